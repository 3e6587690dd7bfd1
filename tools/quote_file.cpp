// Refuses what is not a regular file before the platform opens it, so that a FIFO or a
// device never blocks the tool.
#include "tools/quote_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/host_file.h"
#include "quotes/lineval.h"

namespace chart_tool {

// Opens a quote file, splits it into the reads the quote reader would make, and can put a memory
// file with chosen weeks in its place. An opened file goes to read_all or to keep_weeks, which
// itself calls read_all; either way it is closed there and must not be used again. The reads keep
// their bytes, line ends included, so joining them gives file text again.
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
    *reason = S_ISFIFO(status.st_mode)                               ? "not a regular file (a FIFO)"
              : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)   ? "not a regular file (a device)"
              : S_ISSOCK(status.st_mode)                             ? "not a regular file (a socket)"
                                                                     : "not a regular file";
    return nullptr;
  }
  pc::FILE* file = dos::open_host_file(path);
  if (file == nullptr) *reason = dos::last_error_text();
  return file;
}

std::vector<QuoteRead> read_all(pc::FILE* file) {
  std::vector<QuoteRead> reads;
  char buffer[kMaxLine + 1];
  int line = 1;
  for (int n; (n = dos::read_line(file, buffer, sizeof buffer)) > 0;) {
    reads.push_back({std::string(buffer, static_cast<std::size_t>(n)), line});
    if (buffer[n - 1] == '\n') ++line;
  }
  pc::fclose(file);
  return reads;
}

pc::FILE* keep_weeks(pc::FILE* file, const WeekWindow& window, std::string* reason) {
  std::vector<QuoteRead> kept;
  // read_all has closed file before the window is judged, so a refusal leaves nothing open.
  if (!KeepWeeks(read_all(file), window, &kept, reason)) return nullptr;
  std::string bytes;
  for (const QuoteRead& read : kept) bytes += read.text;
  pc::FILE* memory = dos::memory_file(bytes);
  if (memory == nullptr) *reason = dos::last_error_text();
  return memory;
}

}  // namespace chart_tool
