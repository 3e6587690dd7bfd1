// The weekly file written whole or not at all.
#include "tools/vorlind-import/write_text.h"

#include <cstdio>

#include "tools/cli/output_file.h"

namespace vorlind_import {

bool write_text(const std::string& path, const std::string& input, const std::string& text,
                std::string* why) {
  if (path.empty()) {
    // The flush is part of the test: fwrite may only fill the buffer, and a full disk would then
    // show up at the flush.
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
      return true;
    *why = "standard output: cannot write";
    return false;
  }
  std::string target;
  // The write goes to the target that check_output fills in, while messages keep the path as the
  // user gave it.
  if (!cli::check_output(path, input, {}, &target, why)) {
    *why = path + ": " + *why;
    return false;
  }
  const auto write = [&text](std::FILE* out, std::string*) {
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
  };
  if (cli::write_output(target, write, why)) return true;
  *why = path + ": " + *why;
  return false;
}

}  // namespace vorlind_import
