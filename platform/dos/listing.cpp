// The last listing, and the inotify watch that says whether its names still hold.
#include "platform/dos/listing.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>

namespace dos {
namespace {

using Clock = std::chrono::steady_clock;
// Long enough for the picker's second search, far too short for anyone to act between.
constexpr auto kReuseLimit = std::chrono::milliseconds(100);

// Changes of a folder's names. Not IN_ATTRIB: a watch for the entries' attributes makes
// the kernel mark every cached entry of the folder (2 ms for 20,000 names, 5 ms for a
// /tmp full of old names), which would cost more than the reuse saves.
constexpr std::uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_ONLYDIR;

// One inotify instance for the whole run, -1 when there is none: closing an instance
// waits for the kernel (15 ms seen), taking a watch off it does not.
int watcher() {
  static const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  return fd;
}

// Reads what is queued; true when anything concerned wd (or the queue overflowed).
bool heard(int wd) {
  alignas(inotify_event) char buffer[4096];
  bool concerned = false;
  for (;;) {
    const ssize_t n = read(watcher(), buffer, sizeof buffer);
    if (n <= 0) return concerned;  // EAGAIN: nothing more
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->wd == wd || (event->mask & IN_Q_OVERFLOW) != 0) concerned = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

struct Recent {
  std::string host;
  bool at_root = false;
  dev_t device = 0;
  ino_t inode = 0;
  int wd = -1;
  Clock::time_point listed;  // when the listing was complete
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
  if (last && last->host == host_dir && last->at_root == at_root && last->device == st.st_dev &&
      last->inode == st.st_ino && Clock::now() - last->listed < kReuseLimit && !heard(last->wd))
    return last->entries;
  if (last) inotify_rm_watch(watcher(), last->wd);
  last.reset();

  // Watched before listing, so that a change meanwhile counts; what was queued before
  // belongs to older watches.
  int wd = -1;
  if (watcher() >= 0) {
    heard(-1);
    wd = inotify_add_watch(watcher(), host_dir.c_str(), kChanges);
  }
  auto entries = std::make_shared<std::vector<ListedEntry>>();
  if (!list_directory(host_dir, at_root, entries.get(), error)) {
    if (wd >= 0) inotify_rm_watch(watcher(), wd);
    return nullptr;
  }
  if (wd >= 0) last = Recent{host_dir, at_root, st.st_dev, st.st_ino, wd, Clock::now(), entries};
  return entries;
}

}  // namespace dos
