// Where a run starts: the folder named on the command line, or a file's folder, becomes
// the working directory before the disk services first look, so that B: and the
// picker's first listing are there.
#pragma once
#include <string>

namespace dos {

// operand: a folder or a file, as the user wrote it. Changes the working directory and
// records B:; for a file, *dos_file is its DOS path (empty for a folder). False with
// *reason ("No such file or directory", "cannot be listed: ...") and nothing changed
// when it cannot be used.
bool start_in(const char* operand, std::string* dos_file, std::string* reason);

}  // namespace dos
