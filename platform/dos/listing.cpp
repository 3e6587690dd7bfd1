// The last listing, and the watch that says whether its names still hold.
#include "platform/dos/listing.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <optional>

#include "platform/dos/name_watch.h"

namespace dos {
namespace {

using Clock = std::chrono::steady_clock;
// Long enough for the picker's second search, far too short for anyone to act between.
constexpr auto kReuseLimit = std::chrono::milliseconds(100);

struct Recent {
  std::string host;
  bool at_root = false;
  dev_t device = 0;
  ino_t inode = 0;
  NameWatch watch;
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
      last->inode == st.st_ino && Clock::now() - last->listed < kReuseLimit &&
      !names_changed(last->watch))
    return last->entries;
  if (last) unwatch(&last->watch);
  last.reset();

  NameWatch watch = watch_names(host_dir);
  auto entries = std::make_shared<std::vector<ListedEntry>>();
  if (!list_directory(host_dir, at_root, entries.get(), error)) {
    unwatch(&watch);
    return nullptr;
  }
  if (watch.wd >= 0) {
    last = Recent{host_dir, at_root, st.st_dev, st.st_ino, watch, Clock::now(), entries};
  }
  return entries;
}

}  // namespace dos
