// Stand-in text files over the C library until the DOS view exists: paths are host paths.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/disk.h"
#include "platform/dos/host_file.h"
#include "platform/dos/paths.h"

namespace pc {
// Reads text files through C stdio: a handle from open_host_file owns its stream until pc::fclose
// releases both, and pc::fgets turns CR LF into one newline.
struct FILE {
  std::FILE* host;
};
}  // namespace pc

namespace dos {
namespace {
std::string last_error;
}

pc::FILE* open_host_file(const char* path) {
  std::FILE* host = std::fopen(path, "rb");
  if (host == nullptr) {
    // Copied at once, since later library calls may change errno or strerror's buffer.
    last_error = std::strerror(errno);
    return nullptr;
  }
  return new pc::FILE{host};
}

const char* last_error_text() { return last_error.c_str(); }

bool host_path(const char* dos_path, std::string* host) {
  std::string p = dos_path;
  // Any drive letter is dropped: "C:\DOS\A.TXT" gives "/DOS/A.TXT", and "C:" alone gives ".".
  if (p.size() >= 2 && p[1] == ':') p.erase(0, 2);
  for (char& c : p)
    if (c == '\\') c = '/';
  *host = p.empty() ? "." : p;
  return true;
}
}  // namespace dos

namespace pc {

FILE* fopen(const char* path, const char*) { return dos::open_host_file(path); }

char* fgets(char* buffer, int count, FILE* file) {
  if (file == nullptr || count < 1) return nullptr;
  int n = 0;
  while (n < count - 1) {
    int c = std::getc(file->host);
    if (c == EOF) break;
    if (c == '\r') {
      // Looks one character ahead; a CR without LF stays in the text and the character read goes
      // back to the stream.
      int next = std::getc(file->host);
      if (next == '\n') c = '\n';
      else if (next != EOF) std::ungetc(next, file->host);
    }
    buffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  // Also reached when count is 1; the buffer is then left untouched.
  if (n == 0) return nullptr;
  buffer[n] = '\0';
  return buffer;
}

int fclose(FILE* file) {
  if (file == nullptr) return -1;
  std::fclose(file->host);
  delete file;
  return 0;
}

}  // namespace pc
