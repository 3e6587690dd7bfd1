// The one way out for every file the tools write: which paths may be written, and
// writing one so that no run, however it ends, leaves a part of a file or a stray one.
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The output name that means standard output: checked and written there, no temporary file.
inline constexpr char kStandardOutput[] = "-";

// Where an output named `given` goes: its path with every symbolic link followed (the
// link is written through, never replaced). False, with the reason in *why, when the
// name may not be written: a folder, a device or any other file that is not regular, a
// file nobody may write, the quote file `input` itself (by any name), or a file that
// one of `earlier` (targets already accepted) names too.
bool check_output(const std::string& given, const std::string& input,
                  const std::vector<std::string>& earlier, std::string* target, std::string* why);

// check_output for many outputs at once: each one against every input and every other
// output, in time that grows with their number. Each of *outputs becomes its target;
// false with the refused name in *refused and the reason in *why.
bool check_outputs(const std::vector<std::string>& inputs, std::vector<std::string>* outputs,
                   std::string* refused, std::string* why);

// Writes `target` (from check_output) through `write`, into a temporary file beside it
// that is renamed over it at the end; the temporary file goes on every way out, an
// ending signal included. The new file takes the mode the user's umask gives. False,
// with the reason in *why, when it could not be written; the old file is then as it was.
bool write_output(const std::string& target,
                  const std::function<bool(std::FILE*, std::string*)>& write, std::string* why);

// The same for an output that is whole in memory: written in one go, no stream between.
bool write_output(const std::string& target, std::string_view bytes, std::string* why);

}  // namespace cli
