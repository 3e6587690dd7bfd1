// DOS disk services over the host: drives, the current directory, directory search
// and the PATH search.
#include "platform/disk.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/dos/directory.h"
#include "platform/dos/drives.h"
#include "platform/dos/listing.h"
#include "platform/dos/lookup.h"
#include "platform/dos/names.h"
#include "platform/dos/paths.h"
#include "platform/dos/resolve.h"
#include "platform/pc/errors.h"

namespace dos {
namespace {

inline constexpr std::size_t kMaxSearchPath = 80;  // answer of searchpath, terminator included
inline constexpr std::size_t kMaxSearches = 8;  // searches abandoned midway are dropped beyond this

struct Search {
  std::uint32_t handle;
  Listing listing;
  std::vector<std::size_t> matches;  // indexes into listing, in its order
  std::size_t next = 0;
};

std::deque<Search>& searches() {
  static std::deque<Search> running;
  return running;
}

std::uint32_t new_handle() {
  static std::uint32_t last = 0;
  if (++last == 0) last = 1;  // 0 means "no search"
  return last;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The entry a name without wildcards means, found as a path component is found;
// npos when none or several.
std::size_t find_listed(const std::vector<ListedEntry>& all, std::string_view name) {
  constexpr std::size_t none = std::string_view::npos;
  if (name == "." || name == "..") {
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].name == name) return i;
    return none;
  }
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].real == name) return i;
  std::size_t found = none;
  int count = 0;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].name == name) {
      found = i;
      ++count;
    }
  if (count == 1) return found;
  count = 0;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (same_without_case(all[i].name, name) || same_without_case(all[i].real, name)) {
      found = i;
      ++count;
    }
  return count == 1 ? found : none;
}

bool fill(const ListedEntry& e, pc::ffblk* block) {
  if (e.name.size() >= sizeof block->ff_name) return false;
  std::memcpy(block->ff_name, e.name.c_str(), e.name.size() + 1);
  block->ff_attrib = e.attribute;
  return true;
}

// Next entry of a running search; -1 (and the search dropped) at its end.
int advance(pc::ffblk* block) {
  auto& running = searches();
  for (auto it = running.begin(); it != running.end(); ++it) {
    if (it->handle != block->ff_search) continue;
    while (it->next < it->matches.size())
      if (fill((*it->listing)[it->matches[it->next++]], block)) return 0;
    running.erase(it);
    block->ff_search = 0;
    machine::set_no_more_files();
    return -1;
  }
  block->ff_search = 0;
  machine::set_no_more_files();
  return -1;
}

bool copy_answer(const std::string& text, std::array<char, kMaxSearchPath>* out) {
  if (text.size() >= out->size()) return false;
  std::memcpy(out->data(), text.c_str(), text.size() + 1);
  return true;
}

// DOS form of a regular file found in a host directory; false when it is none or
// its path does not fit the answer.
bool found_in(const std::string& dir, const char* name, std::array<char, kMaxSearchPath>* out) {
  const std::string file = find_by_case(dir, name);
  if (file.empty()) return false;
  std::unique_ptr<char, decltype(&std::free)> real_dir(realpath(dir.c_str(), nullptr), &std::free);
  if (!real_dir) return false;
  const std::string real(real_dir.get());
  std::string dos;
  return dos_form(real + (real == "/" ? "" : "/") + file.substr(file.rfind('/') + 1), &dos) &&
         copy_answer(dos, out);
}

}  // namespace
}  // namespace dos

namespace pc {

int getdisk() { return dos::kRootDrive; }

// The program only ever selects the current drive again, to learn the count; C: stays current.
int setdisk(int) { return dos::refresh_drives(); }

int getcurdir(int drive, char* directory) {
  if (directory == nullptr) return -1;
  int index = drive == 0 ? getdisk() : drive - 1;
  if (index < 0 || index >= dos::drive_count()) {
    machine::set_error("No such drive");
    return -1;
  }
  std::string text;
  if (index == dos::kRootDrive) {
    std::string cwd, dos_text;
    if (!dos::working_directory(&cwd) || !dos::dos_form(cwd, &dos_text)) return -1;
    text = dos_text.substr(3);  // without "C:\"
  }
  // Other drives are never changed into: their current directory is their root.
  if (text.size() >= static_cast<std::size_t>(kMaxDirectory)) {
    machine::set_errno_error(ENAMETOOLONG);
    return -1;
  }
  std::memcpy(directory, text.c_str(), text.size() + 1);
  return 0;
}

int findfirst(const char* pattern, ffblk* block, int attributes) {
  if (pattern == nullptr || block == nullptr) return -1;
  block->ff_search = 0;
  std::string_view text(pattern);
  std::size_t cut = text.size();
  while (cut > 0 && !dos::is_separator(text[cut - 1]) && !(cut == 2 && text[1] == ':')) --cut;
  std::string_view dir = text.substr(0, cut);
  std::string_view name = text.substr(cut);
  if (name.empty()) {
    machine::set_errno_error(ENOENT);
    return -1;
  }
  dos::Walk walk;
  bool trailing = false;
  if (!dos::walk_dos_path(dir, &walk, &trailing)) return -1;
  int error = 0;
  dos::Listing listing = dos::current_listing(walk.host(), walk.at_root(), &error);
  if (!listing) {
    machine::set_errno_error(error);
    return -1;
  }
  const std::vector<dos::ListedEntry>& listed = *listing;
  // Hidden, system and directory entries only when asked for, as DOS searched.
  const unsigned refused = ~static_cast<unsigned>(attributes) & (FA_HIDDEN | FA_SYSTEM | FA_DIREC);
  dos::Search search{dos::new_handle(), listing, {}, 0};
  if (dos::has_wildcards(name)) {
    const dos::WildcardPattern wildcard(name);
    for (std::size_t i = 0; i < listed.size(); ++i)
      if ((listed[i].attribute & refused) == 0 && wildcard.matches(listed[i].name))
        search.matches.push_back(i);
  } else {
    std::size_t i = dos::find_listed(listed, name);
    if (i != std::string_view::npos && (listed[i].attribute & refused) == 0)
      search.matches.push_back(i);
  }
  if (search.matches.empty()) {
    machine::set_no_more_files();
    return -1;
  }
  auto& running = dos::searches();
  if (running.size() >= dos::kMaxSearches) running.pop_front();
  block->ff_search = search.handle;
  running.push_back(std::move(search));
  return dos::advance(block);
}

bool nomorefiles() { return machine::last_error_code() == machine::kNoMoreFiles; }

int findnext(ffblk* block) {
  if (block == nullptr) return -1;
  return dos::advance(block);
}

char* searchpath(const char* name) {
  static std::array<char, dos::kMaxSearchPath> answer{};
  if (name == nullptr || name[0] == '\0') return nullptr;
  if (std::strpbrk(name, "\\/:") != nullptr) {
    // A path rather than a name: only that file.
    std::string host;
    struct stat st {};
    std::string dos;
    if (!dos::host_path(name, &host) || stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      return nullptr;
    std::unique_ptr<char, decltype(&std::free)> real(realpath(host.c_str(), nullptr), &std::free);
    if (!real || !dos::dos_form(real.get(), &dos) || !dos::copy_answer(dos, &answer))
      return nullptr;
    return answer.data();
  }
  if (dos::found_in(".", name, &answer)) return answer.data();
  const char* path = std::getenv("PATH");
  if (path == nullptr) return nullptr;
  // A folder named twice (an empty entry is the working folder) gives the same answer
  // twice: it is asked once.
  std::vector<std::string_view> asked{"."};
  std::string_view rest(path);
  while (true) {
    std::size_t colon = rest.find(':');
    std::string_view dir = rest.substr(0, colon);
    if (dir.empty()) dir = ".";
    if (std::find(asked.begin(), asked.end(), dir) == asked.end()) {
      asked.push_back(dir);
      if (dos::found_in(std::string(dir), name, &answer)) return answer.data();
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return nullptr;
}

}  // namespace pc
