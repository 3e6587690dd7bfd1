// Text files by ordinary host path, for the batch tool: the same reading rules as
// pc::fopen, without the DOS view.
#pragma once
#include "platform/disk.h"

namespace dos {

// Opens a regular file for reading; null with the reason in machine::last_error_text().
pc::FILE* open_host_file(const char* path);

// One read as pc::fgets reads, without the terminator: the number of bytes stored (a
// zero byte of the file among them), 0 at the end.
int read_line(pc::FILE* file, char* buffer, int count);

}  // namespace dos
