// Output paths of vorlind-chart: the rules, and the temporary file renamed into place.
#include "tools/cli/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <set>

namespace cli {

namespace {

std::string error_text(int error) { return std::strerror(error); }

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What lstat found at a path: for anything but a link, what stat would have found.
struct Found {
  struct stat status {};
  int error = 0;  // lstat's errno, 0 when it answered
};

// The path with each symbolic link along its last component followed; a link to a file
// that does not exist yet gives that file's path, and *found what is there. False after
// 40 links (a loop).
bool follow_links(std::string path, std::string* target, Found* found, std::string* why) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat& status = found->status;
    found->error = ::lstat(path.c_str(), &status) == 0 ? 0 : errno;
    if (found->error != 0 || !S_ISLNK(status.st_mode)) {
      *target = path;
      return true;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0) {
      *why = "cannot read the link: " + error_text(errno);
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    path = link.front() == '/' ? link : folder_of(path) + "/" + link;
  }
  *why = error_text(ELOOP);
  return false;
}

// One file, however it is named: the folder's identity and the name in it.
struct Identity {
  dev_t dev = 0;
  ino_t ino = 0;
  std::string name;
};
bool identity_of(const std::string& path, Identity* id) {
  struct stat status {};
  if (::stat(folder_of(path).c_str(), &status) != 0) return false;
  id->dev = status.st_dev;
  id->ino = status.st_ino;
  id->name = name_of(path);
  return true;
}
bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // Not both there yet: the same name in the same folder.
  Identity ia, ib;
  return identity_of(a, &ia) && identity_of(b, &ib) && ia.dev == ib.dev && ia.ino == ib.ino &&
         ia.name == ib.name;
}

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "not a regular file (a FIFO)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "not a regular file (a device)";
  if (S_ISSOCK(mode)) return "not a regular file (a socket)";
  return "not a regular file";
}

// ---- the temporary file and the ending signals ------------------------------------------
// What a signal handler needs to remove the temporary file: plain data, set while the
// ending signals are blocked, the name before the folder that makes it count.
constexpr std::size_t kTempName = 32;
std::atomic<int> temp_folder{-1};
char temp_name[kTempName];
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};
constexpr std::size_t kSignals = std::size(kEndingSignals);
// The dispositions found at the first file: a signal then does what it did before.
struct sigaction found_actions[kSignals];

extern "C" void remove_temp_and_end(int signal_number) {
  const int folder = temp_folder.load();
  if (folder >= 0) ::unlinkat(folder, temp_name, 0);
  for (std::size_t i = 0; i < kSignals; ++i)
    if (kEndingSignals[i] == signal_number) ::sigaction(signal_number, &found_actions[i], nullptr);
  std::raise(signal_number);
}

// Once a process, at its first file, not around each one: a dozen system calls a file
// less. A signal the run was started to ignore (nohup, a background shell) stays ignored.
void install_handlers_once() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = remove_temp_and_end;
  sigemptyset(&action.sa_mask);
  // Set and read back in one call; one that was ignored is ignored again at once (and,
  // should it come meanwhile, the handler puts the found disposition back before raising).
  for (std::size_t i = 0; i < kSignals; ++i)
    if (::sigaction(kEndingSignals[i], &action, &found_actions[i]) == 0 &&
        found_actions[i].sa_handler == SIG_IGN)
      ::sigaction(kEndingSignals[i], &found_actions[i], nullptr);
}

// The temporary file while it exists, for the handler; set and cleared with the ending
// signals blocked by the caller, or after the file is gone.
class TempRecord {
 public:
  TempRecord(int folder, const std::string& name) {
    std::memcpy(temp_name, name.c_str(), name.size() + 1);
    temp_folder.store(folder);
  }
  ~TempRecord() { temp_folder.store(-1); }
  TempRecord(const TempRecord&) = delete;
  TempRecord& operator=(const TempRecord&) = delete;
};

// Nine random digits for a temporary name nobody can guess: the kernel's random bytes,
// the library's device only where those cannot be had.
std::uint64_t random_number() {
  std::uint64_t value = 0;
  if (::getrandom(&value, sizeof value, 0) == static_cast<ssize_t>(sizeof value)) return value;
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) | device();
}

class FolderFd {
 public:
  explicit FolderFd(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~FolderFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderFd(const FolderFd&) = delete;
  FolderFd& operator=(const FolderFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

namespace {

// What any output must be, whatever the others are: *target is given with its links
// followed, and *known (when asked for) what was found there.
bool check_target(const std::string& given, std::string* target, std::string* why,
                  Found* known = nullptr) {
  if (given == kStandardOutput) {
    // A picture's bytes would only garble the terminal.
    if (::isatty(STDOUT_FILENO) != 0) {
      *why = "standard output is a terminal: send it to a file or a pipe";
      return false;
    }
    *target = given;
    return true;
  }
  if (given.back() == '/') {
    *why = "names a folder, not a file";
    return false;
  }
  Found found;
  if (!follow_links(given, target, &found, why)) return false;
  if (known != nullptr) *known = found;
  const struct stat& status = found.status;
  if (found.error == 0) {
    if (!S_ISREG(status.st_mode)) {
      *why = kind_of(status.st_mode);
      return false;
    }
    // Root may write any file, and rename replaces one that the user may not write: the
    // mode and the user's own permission both count.
    if ((status.st_mode & 0222) == 0 || ::access(target->c_str(), W_OK) != 0) {
      *why = "is read-only: it is left as it is";
      return false;
    }
  } else if (found.error != ENOENT) {
    *why = error_text(found.error);
    return false;
  }
  return true;
}

// Equal for two names of one file, as same_file says; `known`, when given, is the path's
// status as check_target found it, so that it is not asked again.
std::string identity_key(const std::string& path, const Found* known = nullptr) {
  struct stat asked {};
  const bool there = known != nullptr ? known->error == 0 : ::stat(path.c_str(), &asked) == 0;
  if (there) {
    const struct stat& status = known != nullptr ? known->status : asked;
    return "i" + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
  }
  Identity id;
  if (!identity_of(path, &id)) return "p" + path;
  return "f" + std::to_string(id.dev) + ":" + std::to_string(id.ino) + "/" + id.name;
}

}  // namespace

bool check_output(const std::string& given, const std::string& input,
                  const std::vector<std::string>& earlier, std::string* target, std::string* why) {
  if (!check_target(given, target, why)) return false;
  if (*target == kStandardOutput) return true;
  if (same_file(*target, input)) {
    *why = "is the quote file being read: it is left as it is";
    return false;
  }
  for (const std::string& other : earlier)
    if (same_file(*target, other)) {
      *why = "names the same file as another output";
      return false;
    }
  return true;
}

bool check_outputs(const std::vector<std::string>& inputs, std::vector<std::string>* outputs,
                   std::string* refused, std::string* why) {
  std::set<std::string> input_keys, taken;
  for (const std::string& input : inputs) input_keys.insert(identity_key(input));
  for (std::string& given : *outputs) {
    std::string target;
    Found found;
    *refused = given;
    if (!check_target(given, &target, why, &found)) return false;
    given = target;
    if (target == kStandardOutput) continue;
    const std::string key = identity_key(target, &found);
    if (input_keys.count(key) != 0) {
      *why = "is the quote file being read: it is left as it is";
      return false;
    }
    if (!taken.insert(key).second) {
      *why = "names the same file as another output";
      return false;
    }
  }
  return true;
}

namespace {

// The temporary file beside `target`, filled by `write` through its descriptor, then
// renamed over the target; on every way out it goes, an ending signal included.
bool write_through_temp(const std::string& target,
                        const std::function<bool(int, std::string*)>& write, std::string* why) {
  const std::string folder = folder_of(target), name = name_of(target);
  const FolderFd dir(folder);
  if (dir.get() < 0) {
    *why = "cannot open its folder: " + error_text(errno);
    return false;
  }
  install_handlers_once();
  std::string temp;
  int fd = -1;
  // No ending signal between the file's creation and its record for the handler.
  sigset_t ending, before;
  sigemptyset(&ending);
  for (const int s : kEndingSignals) sigaddset(&ending, s);
  ::sigprocmask(SIG_BLOCK, &ending, &before);
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // A short name of its own, so that a name near the length limit still has room.
    temp = ".vorlind-chart-" + std::to_string(random_number() % 1000000000u);
    fd = ::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  const int open_error = errno;
  std::optional<TempRecord> record;
  if (fd >= 0) record.emplace(dir.get(), temp);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  if (fd < 0) {
    *why = "cannot create a file in its folder: " + error_text(open_error);
    return false;
  }
  if (!write(fd, why)) {
    ::unlinkat(dir.get(), temp.c_str(), 0);
    return false;
  }
  if (::renameat(dir.get(), temp.c_str(), dir.get(), name.c_str()) != 0) {
    *why = "cannot put it in place: " + error_text(errno);
    ::unlinkat(dir.get(), temp.c_str(), 0);
    return false;
  }
  return true;
}

}  // namespace

bool write_output(const std::string& target,
                  const std::function<bool(std::FILE*, std::string*)>& write, std::string* why) {
  if (target == kStandardOutput) {
    std::string reason;
    if (!write(stdout, &reason)) {
      *why = reason;
      return false;
    }
    if (std::fflush(stdout) != 0) {
      *why = "cannot write: " + error_text(errno);
      return false;
    }
    return true;
  }
  return write_through_temp(
      target,
      [&write](int fd, std::string* failure) {
        std::FILE* file = ::fdopen(fd, "wb");
        if (file == nullptr) {
          *failure = error_text(errno);
          ::close(fd);
          return false;
        }
        std::string reason;
        const bool written = write(file, &reason);
        const bool flushed = std::fflush(file) == 0;
        const int write_error = errno;
        const bool closed = std::fclose(file) == 0;
        if (written && flushed && closed) return true;
        *failure = !written ? reason : "cannot write: " + error_text(flushed ? errno : write_error);
        return false;
      },
      why);
}

bool write_output(const std::string& target, std::string_view bytes, std::string* why) {
  if (target == kStandardOutput) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
      *why = "cannot write: " + error_text(errno);
      return false;
    }
    return true;
  }
  return write_through_temp(
      target,
      [bytes](int fd, std::string* failure) {
        std::string_view rest = bytes;
        while (!rest.empty()) {
          const ssize_t n = ::write(fd, rest.data(), rest.size());
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) {
            *failure = "cannot write: " + error_text(n < 0 ? errno : EIO);
            ::close(fd);
            return false;
          }
          rest.remove_prefix(static_cast<std::size_t>(n));
        }
        if (::close(fd) == 0) return true;
        *failure = "cannot write: " + error_text(errno);
        return false;
      },
      why);
}

}  // namespace cli
