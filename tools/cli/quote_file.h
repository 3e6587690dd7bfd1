// Opening the quote file named on the command line: regular files only, with a reason.
#pragma once
#include <string>

#include "platform/disk.h"

namespace cli {

// The open file, or null with *reason set ("is a directory", "No such file or directory").
pc::FILE* open_quote_file(const char* path, std::string* reason);

}  // namespace cli
