// Host directories through the DOS view: names, lookups, listings.
#include "platform/dos/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/disk.h"
#include "platform/dos/names.h"

namespace dos {

namespace {

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// A system call can cost a microsecond or more (virtual machines, mitigations): 20,000
// stats one after another took 40 ms there, more than the rest of a listing. Large
// folders are stat'ed by a few helper threads, each on its own slice.
constexpr std::size_t kStatsPerThread = 1000;
constexpr std::size_t kMaxStatThreads = 8;

bool needs_stat(unsigned char type) {
  return type == DT_REG || type == DT_LNK || type == DT_UNKNOWN;
}

}  // namespace

bool read_host_names(const std::string& host_dir, std::vector<DirectoryName>* names, int* error) {
  names->clear();
  DirHandle dir(opendir(host_dir.c_str()));
  if (!dir) {
    *error = errno;
    return false;
  }
  while (dirent* e = readdir(dir.get())) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names->push_back(DirectoryName{e->d_name, {}, e->d_type});
  }
  return true;
}

namespace {

// The names' byte order (positions in names) and the name each shows, in that order.
struct Naming {
  std::vector<std::size_t> order;
  std::vector<std::string> shown;
};

// The first 8 bytes of a name as a number in the same order: most names of a folder
// differ within them, and then sorting touches no string.
std::uint64_t prefix_key(const std::string& name) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 8; ++i)
    key = key << 8 |
          (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);  // a name holds no NUL
  return key;
}

Naming name_all(const std::vector<DirectoryName>& names) {
  struct Keyed {
    std::uint64_t prefix;
    std::size_t index;
  };
  std::vector<Keyed> keyed(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) keyed[i] = {prefix_key(names[i].real), i};
  std::sort(keyed.begin(), keyed.end(), [&names](const Keyed& a, const Keyed& b) {
    return a.prefix != b.prefix ? a.prefix < b.prefix : names[a.index].real < names[b.index].real;
  });
  Naming out;
  out.order.resize(names.size());
  for (std::size_t k = 0; k < keyed.size(); ++k) out.order[k] = keyed[k].index;
  std::vector<std::string> real;
  real.reserve(names.size());
  for (std::size_t i : out.order) real.push_back(names[i].real);
  out.shown = shown_names(real);
  return out;
}

// While it lives, this thread takes no signal; threads started meanwhile inherit that.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_{};
};

// The modes of names[i] for each i in wanted, links followed, 0 where the stat fails.
// When there are many, helper threads take them from construction on, so that the
// caller can go on with other work; names must stay untouched until wait_into.
class ModeJob {
 public:
  ModeJob(int dir_fd, const std::vector<DirectoryName>& names, std::vector<std::size_t> wanted)
      : dir_fd_(dir_fd), names_(names), wanted_(std::move(wanted)), modes_(wanted_.size(), 0) {
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads =
        std::min({wanted_.size() / kStatsPerThread, cores, kMaxStatThreads});
    if (threads < 2) return;
    const std::size_t slice = (wanted_.size() + threads - 1) / threads;
    const SignalsBlocked blocked;  // inherited: a signal always finds the program's own thread
    try {
      while (started_ < wanted_.size()) {
        const std::size_t end = std::min(started_ + slice, wanted_.size());
        helpers_.emplace_back(&ModeJob::stat_slice, this, started_, end);
        started_ = end;
      }
    } catch (const std::system_error&) {
      // No more threads: wait_into does the rest.
    }
  }
  ~ModeJob() { join(); }
  ModeJob(const ModeJob&) = delete;
  ModeJob& operator=(const ModeJob&) = delete;

  // modes, indexed as names, receives the mode of each wanted name.
  void wait_into(std::vector<unsigned>* modes) {
    join();
    stat_slice(started_, wanted_.size());
    started_ = wanted_.size();
    for (std::size_t j = 0; j < wanted_.size(); ++j) (*modes)[wanted_[j]] = modes_[j];
  }

 private:
  void stat_slice(std::size_t begin, std::size_t end) {
    for (std::size_t j = begin; j < end; ++j) {
      struct stat entry {};
      modes_[j] =
          fstatat(dir_fd_, names_[wanted_[j]].real.c_str(), &entry, 0) == 0 ? entry.st_mode : 0u;
    }
  }
  void join() {
    for (std::thread& helper : helpers_)
      if (helper.joinable()) helper.join();
  }

  int dir_fd_;
  const std::vector<DirectoryName>& names_;
  std::vector<std::size_t> wanted_;
  std::vector<unsigned> modes_;  // by position in wanted_
  std::vector<std::thread> helpers_;
  std::size_t started_ = 0;  // wanted_[0, started_) belong to the helpers
};

}  // namespace

void give_shown_names(std::vector<DirectoryName>* names) {
  Naming naming = name_all(*names);
  std::vector<DirectoryName> sorted;
  sorted.reserve(names->size());
  for (std::size_t k = 0; k < naming.order.size(); ++k) {
    DirectoryName& n = (*names)[naming.order[k]];
    sorted.push_back(DirectoryName{std::move(n.real), std::move(naming.shown[k]), n.type});
  }
  *names = std::move(sorted);
}

bool read_directory(const std::string& host_dir, std::vector<DirectoryName>* names, int* error) {
  if (!read_host_names(host_dir, names, error)) {
    names->clear();
    return false;
  }
  give_shown_names(names);
  return true;
}

Lookup find_name(const std::vector<DirectoryName>& names, std::string_view dos_name,
                 std::size_t* index) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i].real == dos_name) {
      *index = i;
      return Lookup::found;
    }
  std::size_t count = 0;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i].shown == dos_name) {
      *index = i;
      ++count;
    }
  if (count == 1) return Lookup::found;
  count = 0;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (same_without_case(names[i].real, dos_name) || same_without_case(names[i].shown, dos_name)) {
      *index = i;
      ++count;
    }
  if (count == 1) return Lookup::found;
  if (count > 1) return Lookup::ambiguous;
  // Say why an alias seen earlier no longer leads anywhere.
  if (dos_name.find('~') != std::string_view::npos) {
    int sharing = 0;
    for (const DirectoryName& n : names)
      if (!is_dos_name(n.real) && same_without_case(plain_alias(n.real), dos_name)) ++sharing;
    if (sharing > 1) return Lookup::alias_shared;
  }
  return Lookup::missing;
}

unsigned char attribute_of(unsigned mode, std::string_view real_name) {
  if (S_ISDIR(mode)) return pc::FA_DIREC;
  if (!S_ISREG(mode)) return 0;
  // Hidden exactly, so the program's filter leaves dot files out whatever their mode.
  if (!real_name.empty() && real_name[0] == '.') return pc::FA_HIDDEN;
  if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return pc::FA_RDONLY;
  return pc::FA_ARCH;
}

bool list_directory(const std::string& host_dir, bool at_root, std::vector<ListedEntry>* entries,
                    int* error) {
  entries->clear();
  struct stat st {};
  if (stat(host_dir.c_str(), &st) != 0) {
    *error = errno;
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *error = ENOTDIR;
    return false;
  }
  std::vector<DirectoryName> names;
  int read_error = 0;
  // Names that can be read but not searched lead nowhere: list such a directory as unreadable.
  const bool readable = faccessat(AT_FDCWD, host_dir.c_str(), X_OK, AT_EACCESS) == 0 &&
                        read_host_names(host_dir, &names, &read_error);
  if (!at_root) {
    if (readable) entries->push_back({".", pc::FA_DIREC, "."});
    entries->push_back({"..", pc::FA_DIREC, ".."});
  }
  // A root has no ".." to leave by: one that cannot be read is a failure to say.
  if (!readable && at_root) {
    *error = read_error != 0 ? read_error : EACCES;
    return false;
  }
  if (!readable) return true;
  int dir_fd = open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return true;

  // Only what the type does not settle is stat'ed; never a directory, so that a mount
  // point below is not touched by listing its parent.
  std::vector<unsigned> modes(names.size(), 0);  // indexed as names
  std::unique_ptr<ModeJob> early;
  const bool all_fit = names.size() <= kMaxListed - entries->size();
  if (all_fit) {
    // The usual case: the stats run while the names are ordered and given aliases.
    std::vector<std::size_t> wanted;
    for (std::size_t i = 0; i < names.size(); ++i)
      if (needs_stat(names[i].type)) wanted.push_back(i);
    early = std::make_unique<ModeJob>(dir_fd, names, std::move(wanted));
  }
  Naming naming = name_all(names);
  // Called once for each k, after the stats: the strings move into the entry.
  auto take = [&](std::size_t k) {  // the k-th name in byte order
    DirectoryName& n = names[naming.order[k]];
    std::string& shown = naming.shown[k];
    if (shown.empty()) return;  // no alias could be made: reachable by its real name only
    unsigned char attribute;
    if (n.type == DT_DIR)
      attribute = pc::FA_DIREC;
    else if (needs_stat(n.type))
      attribute =
          attribute_of(modes[naming.order[k]], n.real);  // 0 for a dangling link, a loop, no access
    else
      return;  // FIFO, socket, device
    if (attribute != 0) entries->push_back({std::move(shown), attribute, std::move(n.real)});
  };
  if (all_fit) {
    early->wait_into(&modes);
    entries->reserve(entries->size() + names.size());
    for (std::size_t k = 0; k < names.size(); ++k) take(k);
  } else {
    // A folder past the count: stat'ed in batches no longer than the room left, so only
    // as far as the listing reaches.
    for (std::size_t next = 0; next < names.size() && entries->size() < kMaxListed;) {
      const std::size_t end = std::min(names.size(), next + (kMaxListed - entries->size()));
      std::vector<std::size_t> wanted;
      for (std::size_t k = next; k < end; ++k)
        if (!naming.shown[k].empty() && needs_stat(names[naming.order[k]].type))
          wanted.push_back(naming.order[k]);
      ModeJob(dir_fd, names, std::move(wanted)).wait_into(&modes);
      for (; next < end; ++next) take(next);
    }
  }
  close(dir_fd);
  return true;
}

}  // namespace dos
