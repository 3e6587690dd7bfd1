// Host directories through the DOS view: names, lookups, listings.
#include "platform/dos/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/dos/names.h"
#include "platform/disk.h"

namespace dos {

namespace {

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

}  // namespace

bool read_directory(const std::string& host_dir, std::vector<DirectoryName>* names, int* error) {
  names->clear();
  DirHandle dir(opendir(host_dir.c_str()));
  if (!dir) {
    *error = errno;
    return false;
  }
  errno = 0;
  while (dirent* e = readdir(dir.get())) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names->push_back(DirectoryName{e->d_name, {}, e->d_type});
  }
  std::sort(names->begin(), names->end(),
            [](const DirectoryName& a, const DirectoryName& b) { return a.real < b.real; });
  std::vector<std::string> real;
  real.reserve(names->size());
  for (const DirectoryName& n : *names) real.push_back(n.real);
  std::vector<std::string> shown = shown_names(real);
  for (std::size_t i = 0; i < names->size(); ++i) (*names)[i].shown = std::move(shown[i]);
  return true;
}

Lookup find_name(const std::vector<DirectoryName>& names, std::string_view dos_name, std::size_t* index) {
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

bool list_directory(const std::string& host_dir, bool at_root, std::vector<ListedEntry>* entries, int* error) {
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
  bool readable = faccessat(AT_FDCWD, host_dir.c_str(), X_OK, AT_EACCESS) == 0 &&
                  read_directory(host_dir, &names, &read_error);
  if (!at_root) {
    if (readable) entries->push_back({".", pc::FA_DIREC, "."});
    entries->push_back({"..", pc::FA_DIREC, ".."});
  }
  if (!readable) return true;
  int dir_fd = open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return true;
  for (const DirectoryName& n : names) {
    if (entries->size() >= kMaxListed) break;
    if (n.shown.empty()) continue;
    unsigned char attribute;
    if (n.type == DT_DIR) {
      // No stat: a mount point below is never touched by listing its parent.
      attribute = pc::FA_DIREC;
    } else if (n.type == DT_REG || n.type == DT_LNK || n.type == DT_UNKNOWN) {
      struct stat entry {};
      if (fstatat(dir_fd, n.real.c_str(), &entry, 0) != 0) continue;  // dangling link, loop, no access
      attribute = attribute_of(entry.st_mode, n.real);
    } else {
      continue;  // FIFO, socket, device
    }
    if (attribute != 0) entries->push_back({n.shown, attribute, n.real});
  }
  close(dir_fd);
  return true;
}

}  // namespace dos
