// Opens a quote file through the platform, which refuses what is not a regular file before
// opening it, so that a FIFO or a device never blocks the tool; says why it would not.
#include "tools/cli/quote_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/host_file.h"
#include "platform/pc/errors.h"

namespace cli {

pc::FILE* open_quote_file(const char* path, std::string* reason) {
  // The platform refuses what is not a regular file itself; what it is, is asked after.
  if (pc::FILE* file = dos::open_host_file(path)) return file;
  const std::string refused = machine::last_error_text();
  struct stat status {};
  if (::stat(path, &status) != 0) {
    *reason = std::strerror(errno);
    return nullptr;
  }
  *reason = S_ISDIR(status.st_mode)                              ? "is a directory"
            : S_ISFIFO(status.st_mode)                           ? "not a regular file (a FIFO)"
            : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? "not a regular file (a device)"
            : S_ISSOCK(status.st_mode)                           ? "not a regular file (a socket)"
            : !S_ISREG(status.st_mode)                           ? "not a regular file"
                                                                 : refused;
  return nullptr;
}

}  // namespace cli
