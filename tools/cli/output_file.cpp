// Output paths of vorlind-chart: the rules, and the temporary file renamed into place.
#include "tools/cli/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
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

// The path with each symbolic link along its last component followed; a link to a file
// that does not exist yet gives that file's path. False after 40 links (a loop).
bool follow_links(std::string path, std::string* target, std::string* why) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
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
// What a signal handler needs to remove the temporary file: plain data, set before the
// handlers are installed and cleared after they are gone.
constexpr std::size_t kTempName = 32;
std::atomic<int> temp_folder{-1};
char temp_name[kTempName];
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};

extern "C" void remove_temp_and_end(int signal_number) {
  const int folder = temp_folder.load();
  if (folder >= 0) ::unlinkat(folder, temp_name, 0);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// Ending signals remove the temporary file while it exists; the old handlers come back
// with the end of the scope.
class TempGuard {
 public:
  TempGuard(int folder, const std::string& name) {
    std::memcpy(temp_name, name.c_str(), name.size() + 1);
    temp_folder.store(folder);
    struct sigaction action {};
    action.sa_handler = remove_temp_and_end;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
      ::sigaction(kEndingSignals[i], &action, &old_[i]);
  }
  ~TempGuard() {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
      ::sigaction(kEndingSignals[i], &old_[i], nullptr);
    temp_folder.store(-1);
  }
  TempGuard(const TempGuard&) = delete;
  TempGuard& operator=(const TempGuard&) = delete;

 private:
  struct sigaction old_[std::size(kEndingSignals)]{};
};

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
// followed.
bool check_target(const std::string& given, std::string* target, std::string* why) {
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
  if (!follow_links(given, target, why)) return false;
  struct stat status {};
  if (::stat(target->c_str(), &status) == 0) {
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
  } else if (errno != ENOENT) {
    *why = error_text(errno);
    return false;
  }
  return true;
}

// Equal for two names of one file, as same_file says.
std::string identity_key(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0)
    return "i" + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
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
    *refused = given;
    if (!check_target(given, &target, why)) return false;
    given = target;
    if (target == kStandardOutput) continue;
    const std::string key = identity_key(target);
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
  const std::string folder = folder_of(target), name = name_of(target);
  const FolderFd dir(folder);
  if (dir.get() < 0) {
    *why = "cannot open its folder: " + error_text(errno);
    return false;
  }
  // A short name of its own, so that a name near the length limit still has room.
  std::random_device seed;
  std::mt19937 random(seed());
  std::string temp;
  int fd = -1;
  // No ending signal between the file's creation and the guard that removes it.
  sigset_t ending, before;
  sigemptyset(&ending);
  for (const int s : kEndingSignals) sigaddset(&ending, s);
  ::sigprocmask(SIG_BLOCK, &ending, &before);
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = ".vorlind-chart-" + std::to_string(random() % 1000000000u);
    fd = ::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  const int open_error = errno;
  std::optional<TempGuard> guard;
  if (fd >= 0) guard.emplace(dir.get(), temp);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  if (fd < 0) {
    *why = "cannot create a file in its folder: " + error_text(open_error);
    return false;
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    *why = error_text(errno);
    ::close(fd);
    ::unlinkat(dir.get(), temp.c_str(), 0);
    return false;
  }
  std::string reason;
  const bool written = write(file, &reason);
  const bool flushed = std::fflush(file) == 0;
  const int write_error = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !flushed || !closed) {
    ::unlinkat(dir.get(), temp.c_str(), 0);
    *why = !written ? reason : "cannot write: " + error_text(flushed ? errno : write_error);
    return false;
  }
  if (::renameat(dir.get(), temp.c_str(), dir.get(), name.c_str()) != 0) {
    *why = "cannot put it in place: " + error_text(errno);
    ::unlinkat(dir.get(), temp.c_str(), 0);
    return false;
  }
  return true;
}

}  // namespace cli
