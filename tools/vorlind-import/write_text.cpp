// The weekly file written whole or not at all.
#include "tools/vorlind-import/write_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vorlind_import {

bool write_text(const std::string& path, const std::string& text, std::string* why) {
  if (path.empty()) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
      return true;
    *why = "standard output: cannot write";
    return false;
  }
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    *why = "cannot create a file beside " + path + ": " + std::strerror(errno);
    return false;
  }
  // mkstemp makes it private; the file gets the mode any new file of the user's gets.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const int write_errno = errno;
  const bool closed = ::close(fd) == 0;
  if (written != text.size() || !closed) {
    ::unlink(temp.c_str());
    *why =
        "cannot write " + path + ": " + std::strerror(written != text.size() ? write_errno : errno);
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    *why = "cannot rename " + temp + " to " + path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace vorlind_import
