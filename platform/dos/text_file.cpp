// Text files: pc::FILE over a non-blocking host descriptor, fopen of DOS paths,
// open_host_file of host paths, fgets with DOS text-mode line ends.
#include "platform/dos/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/dos/host_file.h"
#include "platform/dos/paths.h"
#include "platform/pc/errors.h"
#include "platform/pc/machine.h"

namespace pc {

// Owns its descriptor.
struct FILE {
  int fd;
  bool text;
  // What is left to read of the size the file had when it was opened: a file that keeps
  // growing ends there.
  std::uint64_t left;
  bool ended = false;
  std::size_t position = 0;
  std::size_t length = 0;
  // In text mode, where the buffer holds its next CR and its next Ctrl-Z (length: none
  // more); found once per buffer and again only when passed, not once per line.
  std::size_t next_cr = 0;
  std::size_t next_ctrl_z = 0;
  std::array<char, 4096> buffer{};
  std::chrono::steady_clock::time_point polled{};

  FILE(int descriptor, bool text_mode, std::uint64_t size)
      : fd(descriptor), text(text_mode), left(size) {}
  ~FILE() { close(fd); }
  FILE(const FILE&) = delete;
  FILE& operator=(const FILE&) = delete;

  // The next byte without taking it; -1 at the end.
  int peek() {
    if (position == length && !refill()) return -1;
    return static_cast<unsigned char>(buffer[position]);
  }
  int take() {
    int c = peek();
    if (c >= 0) ++position;
    return c;
  }
  // Copies buffered bytes up to `max`, stopping before any byte a line read must judge (in
  // text mode CR and Ctrl-Z) and after the line end, which sets *line_end; the number
  // copied. Spares the per-byte checks of take().
  std::size_t take_plain(char* out, std::size_t max, bool* line_end) {
    const char* in = buffer.data() + position;
    const std::size_t available = std::min(max, length - position);
    std::size_t k = before(in, '\n', available);
    if (text) {
      if (next_cr < position) next_cr = position + before(in, '\r', length - position);
      if (next_ctrl_z < position) next_ctrl_z = position + before(in, '\x1a', length - position);
      k = std::min(k, std::min(next_cr, next_ctrl_z) - position);
    }
    *line_end = k < available && in[k] == '\n';
    if (*line_end) ++k;
    std::memcpy(out, in, k);
    position += k;
    return k;
  }

 private:
  // How many of the n bytes at in come before the first c.
  static std::size_t before(const char* in, char c, std::size_t n) {
    const void* at = std::memchr(in, c, n);
    return at != nullptr ? static_cast<std::size_t>(static_cast<const char*>(at) - in) : n;
  }

  bool refill() {
    while (!ended) {
      poll();
      if (left == 0) break;
      ssize_t n = read(fd, buffer.data(),
                       static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), left)));
      if (n > 0) {
        position = 0;
        length = static_cast<std::size_t>(n);
        next_cr = before(buffer.data(), '\r', length);
        next_ctrl_z = before(buffer.data(), '\x1a', length);
        left -= static_cast<std::uint64_t>(n);
        return true;
      }
      if (n < 0 && errno == EINTR) continue;
      // End of file; EAGAIN too: a file that delivers nothing now ends instead of hanging.
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) machine::set_errno_error(errno);
      ended = true;
    }
    ended = true;
    return false;
  }

  // A long read has no key wait: the screen ("Reading Data") is shown before the first
  // read, and signals are acted on every kPollInterval while it goes on.
  static constexpr auto kPollInterval = std::chrono::milliseconds(50);
  void poll() {
    const auto now = std::chrono::steady_clock::now();
    if (polled != std::chrono::steady_clock::time_point{} && now - polled < kPollInterval) return;
    polled = now;
    machine::poll_host();
  }
};

}  // namespace pc

namespace dos {

namespace {

constexpr int kCtrlZ = 0x1A;  // DOS's end of a text file

const char kNotRegular[] = "not a regular file";

pc::FILE* open_regular(const char* path, bool text) {
  struct stat st {};
  // Checked before opening: opening a FIFO or a device can block or act.
  if (stat(path, &st) != 0) {
    machine::set_errno_error(errno);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    machine::set_error(kNotRegular);
    return nullptr;
  }
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    machine::set_errno_error(errno);
    return nullptr;
  }
  // It may have been swapped for something else in between.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    machine::set_error(kNotRegular);
    return nullptr;
  }
  // A file that reports no size is made as it is read (under /proc and /sys); some never
  // end (/proc/self/pagemap), so it is read up to a size no quote file needs.
  constexpr std::uint64_t kGeneratedFileLimit = std::uint64_t{64} << 20;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  return new pc::FILE(fd, text, size != 0 ? size : kGeneratedFileLimit);
}

}  // namespace

pc::FILE* file_from_descriptor(int fd, bool text) { return new pc::FILE(fd, text, UINT64_MAX); }

pc::FILE* open_host_file(const char* path) {
  if (path == nullptr || path[0] == '\0') {
    machine::set_errno_error(ENOENT);
    return nullptr;
  }
  return open_regular(path, true);
}

}  // namespace dos

namespace pc {

FILE* fopen(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  std::string_view m(mode);
  // The program writes no files; only reading is offered.
  if (m.empty() || m[0] != 'r' || m.find_first_of("wa+") != std::string_view::npos) {
    machine::set_error("only reading is supported");
    return nullptr;
  }
  std::string host;
  if (path[0] == '\0') {
    machine::set_errno_error(ENOENT);
    return nullptr;
  }
  if (!dos::host_path(path, &host)) return nullptr;
  return dos::open_regular(host.c_str(), m.find('b') == std::string_view::npos);
}

char* fgets(char* buffer, int count, FILE* file) {
  int n = dos::read_line(file, buffer, count);
  if (n == 0) return nullptr;
  buffer[n] = '\0';
  return buffer;
}

int fclose(FILE* file) {
  if (file == nullptr) return -1;
  delete file;
  return 0;
}

}  // namespace pc

namespace dos {

int read_line(pc::FILE* file, char* buffer, int count) {
  // Fewer than 2 bytes hold no character: nothing could ever be read.
  if (buffer == nullptr || file == nullptr || count < 2) return 0;
  int n = 0;
  while (n < count - 1) {
    bool line_end = false;
    n += static_cast<int>(
        file->take_plain(buffer + n, static_cast<std::size_t>(count - 1 - n), &line_end));
    if (line_end || n == count - 1) break;
    int c = file->take();
    if (c < 0) break;
    if (file->text && c == dos::kCtrlZ) {
      file->ended = true;
      file->position = file->length;
      break;
    }
    if (file->text && c == '\r' && file->peek() == '\n') c = file->take();
    buffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  return n;
}

}  // namespace dos
