// Shared pieces of the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/dos/text_file.h"

namespace fuzz {

// Unlike assert, this stays active under NDEBUG, so callers can put calls that must happen, such
// as mkdir or fclose, inside the condition.
void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

pc::FILE* text_file(const std::uint8_t* bytes, std::size_t size) {
  int fd = memfd_create("fuzz-input", MFD_CLOEXEC);
  require(fd >= 0, "memfd_create");
  // write may take fewer bytes than asked, so the loop goes on from what is done. An empty input
  // skips it and gives an empty file.
  for (std::size_t done = 0; done < size;) {
    ssize_t n = ::write(fd, bytes + done, size - done);
    require(n > 0, "writing the in-memory file");
    done += static_cast<std::size_t>(n);
  }
  // Writing left the offset at the end; without the rewind the first read would meet end of file.
  require(lseek(fd, 0, SEEK_SET) == 0, "rewinding the in-memory file");
  return dos::file_from_descriptor(fd, true);
}

namespace {

std::string make_scratch() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vorlind-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards pattern holds the name of the folder made.
  require(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  // atexit takes a plain function, which cannot capture, so the path needs static storage. The
  // caller's own static is destroyed before the handler runs, while this string, constructed
  // before the handler is registered, outlives it.
  static std::string removed_at_exit;
  removed_at_exit = pattern;
  std::atexit([] {
    // The error_code form keeps a failed removal from throwing during exit.
    std::error_code ec;
    std::filesystem::remove_all(removed_at_exit, ec);
  });
  return pattern;
}

}  // namespace

const std::string& scratch_folder() {
  static const std::string folder = make_scratch();
  return folder;
}

void write_file(const std::string& path, std::string_view bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  require(out != nullptr, "opening a scratch file");
  require(std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size(),
          "writing a scratch file");
  // Buffered bytes may reach the file only at fclose, so a late write error shows here.
  require(std::fclose(out) == 0, "closing a scratch file");
}

bool valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Counts the continuation bytes the lead byte announces; 4 marks a byte that cannot lead. For
    // 0xC3 it is 1, so a text ending in 0xC3 fails the length test below.
    const std::size_t extra = c < 0x80             ? 0
                              : (c & 0xE0) == 0xC0 ? 1
                              : (c & 0xF0) == 0xE0 ? 2
                              : (c & 0xF8) == 0xF0 ? 3
                                                   : 4;
    if (extra == 4 || i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

std::size_t count_byte(std::string_view text, char byte) {
  std::size_t n = 0;
  for (char c : text) n += c == byte;
  return n;
}

bool has_control_byte(std::string_view text) {
  // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes without
  // the cast.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') return true;
  return false;
}

bool all_below(const std::uint8_t* bytes, std::size_t n, int limit) {
  for (std::size_t i = 0; i < n; ++i)
    if (bytes[i] >= limit) return false;
  return true;
}

}  // namespace fuzz
