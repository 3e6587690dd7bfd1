// Text files of the DOS view over a host file descriptor (the private part of pc::FILE).
#pragma once
#include "platform/disk.h"

namespace dos {

// Takes ownership of an open descriptor; text mode reads CR LF as LF and ends at
// Ctrl-Z. Reads that would block end the file. Tests use it with pipes.
pc::FILE* file_from_descriptor(int fd, bool text);

}  // namespace dos
