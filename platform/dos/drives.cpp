// Drive letters of the DOS view: home, start folder, root, mounted volumes.
#include "platform/dos/drives.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>

namespace dos {

namespace {

// The drive table, held once per process by drives(). A drive number is turned into a host folder
// by drive_root, and refresh_drives fills the table again.
struct Drives {
  std::string home;
  // Unset until record_start_folder has run; an empty string means that it ran and found no
  // working directory.
  std::optional<std::string> start;
  // Sorted and without duplicates: volumes[i] is drive kRootDrive + 1 + i, so a new mount that
  // sorts earlier shifts the letters after it.
  std::vector<std::string> volumes;
  bool read = false;
};

Drives& drives() {
  static Drives d;
  return d;
}

// A lone "/" stays as it is, while "/mnt/usb//" becomes "/mnt/usb".
std::string without_trailing_slash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// A HOME that is unset or relative is passed over for the user database, and "/" is the last
// resort, so the result is an absolute path.
std::string home_directory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return without_trailing_slash(home);
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return without_trailing_slash(found->pw_dir);
  return "/";
}

// Mount tables write blanks, tabs, new lines and backslashes as \ooo.
std::string unescape(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // Three characters must follow the backslash, or it is copied as it stands. For \040 the value
    // goes 0, 4, 32: a blank.
    if (field[i] == '\\' && i + 3 < field.size()) {
      bool octal = true;
      int value = 0;
      for (std::size_t j = 1; j <= 3; ++j) {
        if (field[i + j] < '0' || field[i + j] > '7') {
          octal = false;
          break;
        }
        value = value * 8 + (field[i + j] - '0');
      }
      if (octal) {
        out += static_cast<char>(value);
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

// The '/' test after the prefix keeps "/mnt2" from counting as below "/mnt". "/run/media" itself
// is no volume, only what lies under it.
bool is_volume(std::string_view point) {
  auto at_or_under = [&](std::string_view top) {
    return point == top || (point.size() > top.size() && point.substr(0, top.size()) == top &&
                            point[top.size()] == '/');
  };
  auto under = [&](std::string_view top) { return at_or_under(top) && point != top; };
  return at_or_under("/media") || at_or_under("/mnt") || under("/run/media");
}

void ensure_read() {
  if (!drives().read) refresh_drives();
}

}  // namespace

std::vector<std::string> volumes_in_mount_table(std::string_view table) {
  std::vector<std::string> points;
  std::size_t start = 0;
  while (start < table.size()) {
    std::size_t end = table.find('\n', start);
    if (end == std::string_view::npos) end = table.size();
    std::string_view line = table.substr(start, end - start);
    start = end + 1;
    std::size_t first = line.find(' ');
    if (first == std::string_view::npos) continue;
    std::size_t second = line.find(' ', first + 1);
    // The mount point is the second field. It is unescaped only after the split, since a decoded
    // blank would otherwise end the field early.
    std::string point = unescape(line.substr(
        first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
    point = without_trailing_slash(point);
    if (is_volume(point)) points.push_back(point);
  }
  std::sort(points.begin(), points.end());
  // unique drops equal neighbours only, hence the sort before it.
  points.erase(std::unique(points.begin(), points.end()), points.end());
  // Keeps drive_count() from exceeding kMaxDrives.
  if (points.size() > static_cast<std::size_t>(kMaxDrives - kRootDrive - 1))
    points.resize(static_cast<std::size_t>(kMaxDrives - kRootDrive - 1));
  return points;
}

namespace {

// Read whole by hand: the streams would cost every start of every program their set-up.
std::string mount_table() {
  std::string text;
  const int fd = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  // A read error other than an interruption ends the loop, and what was read so far is still used.
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

}  // namespace

int refresh_drives() {
  Drives& d = drives();
  // Set before drive_count() is called below: that goes through ensure_read, which would otherwise
  // call back here without end.
  d.read = true;
  d.home = home_directory();
  // Recorded once, so later refreshes leave the start folder alone even if the working directory
  // has changed.
  if (!d.start) record_start_folder();
  d.volumes = volumes_in_mount_table(mount_table());
  return drive_count();
}

int drive_count() {
  ensure_read();
  return kRootDrive + 1 + static_cast<int>(drives().volumes.size());
}

// On false, *root is left as it was.
bool drive_root(int drive, std::string* root) {
  // C: needs no table: every path the driver search walks is on it.
  if (drive == kRootDrive) {
    root->assign(1, '/');  // not = "/": gcc 12 warns falsely of overlap (its bug 105329)
    return true;
  }
  ensure_read();
  const Drives& d = drives();
  if (drive == kHomeDrive) {
    *root = d.home;
  } else if (drive == kStartDrive) {
    if (!d.start || d.start->empty()) return false;
    *root = *d.start;
  } else if (drive == kRootDrive) {
    *root = "/";
  } else if (drive > kRootDrive && drive < drive_count()) {
    *root = d.volumes[static_cast<std::size_t>(drive - kRootDrive - 1)];
  } else {
    return false;
  }
  return true;
}

void record_start_folder() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // The buffer doubles from 4096 bytes; the last try is made with 2 MiB, the first size above
    // the limit.
    if (errno != ERANGE || buffer.size() > (1u << 20)) {
      drives().start = std::string();  // the working directory is gone: B: leads nowhere
      return;
    }
    buffer.resize(buffer.size() * 2);
  }
  drives().start = without_trailing_slash(buffer.data());
}

void init() {
  record_start_folder();
  refresh_drives();
}

}  // namespace dos
