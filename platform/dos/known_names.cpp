// A few folders' names, each with the watch that says whether they still hold.
#include "platform/dos/known_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/dos/name_watch.h"
#include "platform/dos/names.h"

namespace dos {
namespace {

constexpr std::size_t kMaxFolders = 8;  // the path walked and a few folders beside it

struct Known {
  std::string host;
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};  // also asked, for file systems whose changes the kernel cannot report
  NameWatch watch;
  bool complete = false;
  std::vector<DirectoryName> all;  // when complete: what read_directory gives
  // Names whose alias no other name of the folder shares, worked out alone: (real, shown).
  std::vector<std::pair<std::string, std::string>> alone;
};

std::vector<Known>& known() {  // least recently used first
  static std::vector<Known> folders;
  return folders;
}

bool same_folder(const Known& k, const struct stat& st) {
  return k.device == st.st_dev && k.inode == st.st_ino && k.modified.tv_sec == st.st_mtim.tv_sec &&
         k.modified.tv_nsec == st.st_mtim.tv_nsec;
}

void forget(std::size_t i) {
  unwatch(&known()[i].watch);
  known().erase(known().begin() + static_cast<std::ptrdiff_t>(i));
}

// The folder's record while its names still hold, moved to the end; null otherwise.
Known* still_known(const std::string& host_dir) {
  std::vector<Known>& all = known();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].host != host_dir) continue;
    struct stat st {};
    if (stat(host_dir.c_str(), &st) != 0 || !same_folder(all[i], st) ||
        names_changed(all[i].watch)) {
      forget(i);
      return nullptr;
    }
    std::rotate(all.begin() + static_cast<std::ptrdiff_t>(i),
                all.begin() + static_cast<std::ptrdiff_t>(i) + 1, all.end());
    return &all.back();
  }
  return nullptr;
}

// The folder's names in the host's order, read after a watch on it was taken (the
// record's when there is one). The record to fill is at the end of known() afterwards,
// or there is none when the kernel gives no watch.
bool read_watched(const std::string& host_dir, Known* record, std::vector<DirectoryName>* names,
                  int* error) {
  if (record != nullptr) return read_host_names(host_dir, names, error);
  NameWatch watch = watch_names(host_dir);
  struct stat st {};
  if (stat(host_dir.c_str(), &st) != 0) {
    *error = errno;
    unwatch(&watch);
    return false;
  }
  if (!read_host_names(host_dir, names, error)) {
    unwatch(&watch);
    return false;
  }
  if (watch.wd < 0) return true;
  if (known().size() >= kMaxFolders) forget(0);
  Known k;
  k.host = host_dir;
  k.device = st.st_dev;
  k.inode = st.st_ino;
  k.modified = st.st_mtim;
  k.watch = watch;
  known().push_back(std::move(k));
  return true;
}

Known* last_read(const std::string& host_dir) {
  return !known().empty() && known().back().host == host_dir ? &known().back() : nullptr;
}

// Whether name's first usable characters are head's, without case: an alias keeps them
// first (head is at most the 3 characters before its '~').
bool starts_alike(const std::string& name, std::string_view head) {
  std::size_t matched = 0;
  for (const char& c : name) {
    if (matched == head.size()) break;
    if (!is_dos_name(std::string_view(&c, 1))) continue;
    if (!same_without_case({&c, 1}, head.substr(matched, 1))) return false;
    ++matched;
  }
  return matched == head.size();
}

// The one name whose own alias is `alias` (without case) when no other name has it as
// alias or 8.3 name: then that name shows it, as the whole folder's naming would say.
// Null otherwise, or when alias is no alias (none holds '~' but an alias).
const std::string* alone_with(const std::vector<DirectoryName>& names, std::string_view alias) {
  const std::size_t tilde = alias.find('~');
  if (tilde == std::string_view::npos) return nullptr;
  const std::string_view head = alias.substr(0, std::min<std::size_t>(3, tilde));
  const std::string* found = nullptr;
  for (const DirectoryName& n : names) {
    if (!starts_alike(n.real, head)) continue;
    if (is_dos_name(n.real)) {
      if (same_without_case(n.real, alias)) return nullptr;
    } else if (same_without_case(plain_alias(n.real), alias)) {
      if (found != nullptr) return nullptr;
      found = &n.real;
    }
  }
  return found;
}

// Gives the names their shown forms and keeps them as the folder's whole record.
void keep_all(const std::string& host_dir, std::vector<DirectoryName>* names) {
  give_shown_names(names);
  if (Known* k = last_read(host_dir)) {
    k->complete = true;
    k->all = *names;
    k->alone.clear();
  }
}

}  // namespace

bool shown_name_in(const std::string& host_dir, const std::string& real, std::string* shown,
                   int* error) {
  shown->clear();
  Known* k = still_known(host_dir);
  if (k != nullptr) {
    if (k->complete) {
      for (const DirectoryName& n : k->all)
        if (n.real == real) *shown = n.shown;
      return true;
    }
    for (const auto& [r, s] : k->alone)
      if (r == real) {
        *shown = s;
        return true;
      }
  }
  std::vector<DirectoryName> names;
  if (!read_watched(host_dir, k, &names, error)) return false;
  bool there = false;
  for (const DirectoryName& n : names) there = there || n.real == real;
  if (!there) return true;
  std::string alias = plain_alias(real);
  if (const std::string* one = alone_with(names, alias); one != nullptr && *one == real) {
    if (Known* kept = last_read(host_dir)) kept->alone.emplace_back(real, alias);
    *shown = std::move(alias);
    return true;
  }
  keep_all(host_dir, &names);
  for (const DirectoryName& n : names)
    if (n.real == real) *shown = n.shown;
  return true;
}

bool look_up_in(const std::string& host_dir, std::string_view dos_name, Lookup* result,
                std::string* real, int* error) {
  Known* k = still_known(host_dir);
  if (k != nullptr) {
    std::size_t index = 0;
    if (k->complete) {
      *result = find_name(k->all, dos_name, &index);
      if (*result == Lookup::found) *real = k->all[index].real;
      return true;
    }
    // An alias no other name shares is no other name's real or shown name, even without
    // case: the one name that has it is the answer.
    for (const auto& [r, s] : k->alone)
      if (same_without_case(s, dos_name)) {
        *result = Lookup::found;
        *real = r;
        return true;
      }
  }
  std::vector<DirectoryName> names;
  if (!read_watched(host_dir, k, &names, error)) return false;
  if (const std::string* one = alone_with(names, dos_name)) {
    if (Known* kept = last_read(host_dir)) kept->alone.emplace_back(*one, plain_alias(*one));
    *result = Lookup::found;
    *real = *one;
    return true;
  }
  keep_all(host_dir, &names);
  std::size_t index = 0;
  *result = find_name(names, dos_name, &index);
  if (*result == Lookup::found) *real = names[index].real;
  return true;
}

}  // namespace dos
