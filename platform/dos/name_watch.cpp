// One inotify instance, a change count per watched folder, holders counted per watch.
#include "platform/dos/name_watch.h"

#include <pthread.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <map>

namespace dos {
namespace {

// Changes of a folder's names. Not IN_ATTRIB: a watch for the entries' attributes makes
// the kernel mark every cached entry of the folder (2 ms for 20,000 names, 5 ms for a
// /tmp full of old names), which would cost more than any reuse saves.
constexpr std::uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_ONLYDIR;

struct Instance {
  int fd = -1;
  unsigned number = 0;  // 0 until made
  bool forked = false;  // this is a child: the queue is shared with its parent
};
Instance& instance() {
  static Instance in;
  return in;
}

struct Watched {
  int holders = 0;
  std::uint64_t changes = 0;
  bool alive = true;  // false once the kernel dropped the watch itself
};

// By watch descriptor: the kernel gives one folder watched twice the same one.
std::map<int, Watched>& watched() {
  static std::map<int, Watched> all;
  return all;
}

int watcher();

// Counts what is queued against the folders it concerns.
void drain() {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(watcher(), buffer, sizeof buffer);
    if (n <= 0) return;  // EAGAIN: nothing more
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if ((event->mask & IN_Q_OVERFLOW) != 0) {
        for (auto& [wd, w] : watched()) ++w.changes;
        continue;
      }
      auto it = watched().find(event->wd);
      if (it == watched().end()) continue;
      ++it->second.changes;
      if ((event->mask & IN_IGNORED) != 0) it->second.alive = false;
    }
  }
}

// The instance of this process. A child of fork shares its parent's queue, whose events
// either may take: it makes its own and holds none of the parent's watches. Closing an
// instance with watches waits for the kernel (15 ms seen), taking a watch off it does not;
// the child's close only lets go of its share.
int watcher() {
  Instance& in = instance();
  if (in.number == 0 || in.forked) {
    if (in.forked) {
      close(in.fd);
      watched().clear();
    }
    static const bool registered =
        pthread_atfork(nullptr, nullptr, [] { instance().forked = true; }) == 0;
    (void)registered;
    in.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ++in.number;
    in.forked = false;
  }
  return in.fd;
}

}  // namespace

NameWatch watch_names(const std::string& host_dir) {
  if (watcher() < 0) return {};
  drain();  // what is queued belongs to the time before this watch
  const int wd = inotify_add_watch(watcher(), host_dir.c_str(), kChanges);
  if (wd < 0) return {};
  Watched& w = watched()[wd];
  w.alive = true;  // a number the kernel may give out again; its count only grows
  ++w.holders;
  return {wd, w.changes, instance().number};
}

bool names_changed(const NameWatch& watch) {
  if (watch.wd < 0 || watcher() < 0 || watch.instance != instance().number) return true;
  drain();
  auto it = watched().find(watch.wd);
  return it == watched().end() || !it->second.alive || it->second.changes != watch.seen;
}

void unwatch(NameWatch* watch) {
  if (watch->wd < 0 || watcher() < 0 || watch->instance != instance().number) {
    *watch = {};
    return;
  }
  auto it = watched().find(watch->wd);
  if (it != watched().end() && --it->second.holders <= 0) {
    if (it->second.alive) inotify_rm_watch(watcher(), watch->wd);
    watched().erase(it);
  }
  *watch = {};
}

}  // namespace dos
