// Refuses what is not a regular file before the platform opens it, so that a FIFO or a
// device never blocks the tool.
#include "tools/cli/quote_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/host_file.h"
#include "platform/pc/errors.h"

namespace cli {

pc::FILE* open_quote_file(const char* path, std::string* reason) {
  struct stat status {};
  if (::stat(path, &status) != 0) {
    *reason = std::strerror(errno);
    return nullptr;
  }
  if (S_ISDIR(status.st_mode)) {
    *reason = "is a directory";
    return nullptr;
  }
  if (!S_ISREG(status.st_mode)) {
    *reason = S_ISFIFO(status.st_mode)                             ? "not a regular file (a FIFO)"
              : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? "not a regular file (a device)"
              : S_ISSOCK(status.st_mode)                           ? "not a regular file (a socket)"
                                                                   : "not a regular file";
    return nullptr;
  }
  pc::FILE* file = dos::open_host_file(path);
  if (file == nullptr) *reason = machine::last_error_text();
  return file;
}

}  // namespace cli
