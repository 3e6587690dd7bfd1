// The last listing and the inotify watch that says whether it still holds.
#include "platform/dos/listing.h"

#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>

namespace dos {
namespace {

using Clock = std::chrono::steady_clock;
// inotify hears only this machine's changes; a network folder's own are bounded so.
constexpr auto kReuseLimit = std::chrono::seconds(2);

// Events in a folder that change what a listing of it holds; attribute changes of the
// entries in it (chmod) included.
constexpr std::uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;

class Watch {
 public:
  explicit Watch(const std::string& dir) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0 && inotify_add_watch(fd_, dir.c_str(), kChanges | IN_ONLYDIR) < 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~Watch() {
    if (fd_ >= 0) close(fd_);
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  bool active() const { return fd_ >= 0; }
  // Nothing heard since the watch began (an overflow of the queue is heard too).
  bool quiet() const {
    int pending = 0;
    return fd_ >= 0 && ioctl(fd_, FIONREAD, &pending) == 0 && pending == 0;
  }

 private:
  int fd_;
};

struct Recent {
  std::string host;
  bool at_root = false;
  dev_t device = 0;
  ino_t inode = 0;
  Clock::time_point taken;
  std::unique_ptr<Watch> watch;
  Listing entries;
};

std::optional<Recent>& recent() {
  static std::optional<Recent> last;
  return last;
}

}  // namespace

Listing current_listing(const std::string& host_dir, bool at_root, int* error) {
  struct stat st {};
  if (stat(host_dir.c_str(), &st) != 0) {
    *error = errno;
    return nullptr;
  }
  std::optional<Recent>& last = recent();
  const Clock::time_point now = Clock::now();
  if (last && last->host == host_dir && last->at_root == at_root && last->device == st.st_dev &&
      last->inode == st.st_ino && now - last->taken < kReuseLimit && last->watch->quiet())
    return last->entries;
  last.reset();

  auto watch = std::make_unique<Watch>(host_dir);  // before listing: a change meanwhile counts
  auto entries = std::make_shared<std::vector<ListedEntry>>();
  if (!list_directory(host_dir, at_root, entries.get(), error)) return nullptr;
  if (watch->active()) last = Recent{host_dir, at_root, st.st_dev, st.st_ino, now, std::move(watch), entries};
  return entries;
}

}  // namespace dos
