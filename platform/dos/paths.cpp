// DOS paths to host paths and back: drives, components, aliases resolved.
#include "platform/dos/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/directory.h"
#include "platform/dos/drives.h"
#include "platform/dos/known_names.h"
#include "platform/dos/names.h"
#include "platform/dos/resolve.h"
#include "platform/pc/errors.h"

namespace dos {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> host_components(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  return parts;
}

std::string join(const std::string& root, const std::string& name) {
  return root == "/" ? "/" + name : root + "/" + name;
}

// Names of folders whose siblings cannot be listed (a parent of mode 0711, as home
// folders often are) get the alias of their own name alone; they are found again by it
// here, since their folder cannot be read to find them.
struct KnownAlias {
  std::string folder, alias, real;
};
std::vector<KnownAlias>& known_aliases() {
  static std::vector<KnownAlias> known;
  return known;
}
bool known_alias(const std::string& folder, std::string_view alias, std::string* real) {
  for (const KnownAlias& k : known_aliases())
    if (k.folder == folder && same_without_case(k.alias, alias)) {
      *real = k.real;
      return true;
    }
  return false;
}

}  // namespace

std::string Walk::host() const {
  std::string out = root;
  for (const std::string& p : parts) out = join(out, p);
  return out;
}

bool working_directory(std::string* host) {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) {
      machine::set_errno_error(errno);
      return false;
    }
    buffer.resize(buffer.size() * 2);
  }
  *host = buffer.data();
  return true;
}

bool resolve_component(const std::string& host_dir, std::string_view dos_name, std::string* real) {
  std::string exact(dos_name);
  struct stat st {};
  if (fstatat(AT_FDCWD, join(host_dir, exact).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    *real = std::move(exact);
    return true;
  }
  if (errno != ENOENT && errno != ENAMETOOLONG) {
    machine::set_errno_error(errno);
    return false;
  }
  std::vector<DirectoryName> names;
  int error = 0;
  if (dos_name.find('~') == std::string_view::npos) {
    // Every alias holds a '~', so only a real name equal without case can match: found
    // without ordering the folder or making its aliases (searchpath reads whole PATH
    // folders so, twice at start-up).
    if (!read_host_names(host_dir, &names, &error)) {
      machine::set_errno_error(error);
      return false;
    }
    int count = 0;
    for (const DirectoryName& n : names)
      if (same_without_case(n.real, dos_name) && ++count == 1) *real = n.real;
    if (count == 1) return true;
    if (count > 1) {
      machine::set_error("ambiguous name: several files match it");
      return false;
    }
    machine::set_errno_error(ENOENT);
    return false;
  }
  Lookup found = Lookup::missing;
  if (!look_up_in(host_dir, dos_name, &found, real, &error)) {
    if (known_alias(host_dir, dos_name, real)) return true;
    machine::set_errno_error(error);
    return false;
  }
  switch (found) {
    case Lookup::found:
      return true;
    case Lookup::ambiguous:
      machine::set_error("ambiguous name: several files match it");
      return false;
    case Lookup::alias_shared:
      machine::set_error("short name now shared by several files");
      return false;
    case Lookup::missing:
      break;
  }
  machine::set_errno_error(ENOENT);
  return false;
}

namespace {

// A path whose every name is the real one, as most are, is found with one lookup where the
// walk would make one a name: each name would resolve to itself. A ".." is left to the walk,
// which refuses a missing name before it.
bool exact_path(std::string_view rest, Walk* walk) {
  Walk exact = *walk;
  std::size_t start = 0;
  while (start < rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !is_separator(rest[end])) ++end;
    const std::string_view part = rest.substr(start, end - start);
    start = end + 1;
    if (part == "..") return false;
    if (!part.empty() && part != ".") exact.parts.emplace_back(part);
  }
  struct stat st {};
  if (exact.parts.size() == walk->parts.size() ||
      fstatat(AT_FDCWD, exact.host().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return false;
  *walk = std::move(exact);
  return true;
}

}  // namespace

bool walk_dos_path(std::string_view rest, Walk* walk, bool* trailing_separator) {
  int drive = kRootDrive;
  if (rest.size() >= 2 && rest[1] == ':') {
    char letter = rest[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') {
      machine::set_error("No such drive");
      return false;
    }
    drive = letter - 'A';
    rest.remove_prefix(2);
  }
  walk->parts.clear();
  if (!drive_root(drive, &walk->root)) {
    machine::set_error("No such drive");
    return false;
  }
  if (!rest.empty() && is_separator(rest[0])) {
    rest.remove_prefix(1);
  } else if (drive == kRootDrive) {
    std::string cwd;
    if (!working_directory(&cwd)) return false;
    walk->parts = host_components(cwd);
  }
  *trailing_separator = !rest.empty() && is_separator(rest.back());
  if (exact_path(rest, walk)) return true;
  std::size_t start = 0;
  while (start < rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !is_separator(rest[end])) ++end;
    std::string_view part = rest.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (walk->at_root()) {
        machine::set_errno_error(ENOENT);
        return false;
      }
      walk->parts.pop_back();
      continue;
    }
    std::string real;
    if (!resolve_component(walk->host(), part, &real)) return false;
    walk->parts.push_back(std::move(real));
  }
  return true;
}

bool dos_form(const std::string& host_absolute, std::string* dos) {
  std::vector<std::string> parts = host_components(host_absolute);
  std::string out = "C:\\";
  std::string dir = "/";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& real = parts[i];
    std::string shown;
    if (is_dos_name(real)) {
      shown = real;
    } else {
      int error = 0;
      if (!shown_name_in(dir, real, &shown, &error)) {
        if (error != EACCES || (shown = shown_names({real}).front()).empty()) {
          machine::set_errno_error(error);
          return false;
        }
        std::string known;
        if (!known_alias(dir, shown, &known)) {
          known_aliases().push_back({dir, shown, real});
        } else if (known != real) {
          // Two such names with one alias: neither could be told from the other.
          machine::set_errno_error(error);
          return false;
        }
      }
      if (shown.empty()) {
        machine::set_errno_error(ENOENT);
        return false;
      }
    }
    if (i > 0) out += '\\';
    out += shown;
    dir = join(dir, real);
  }
  *dos = std::move(out);
  return true;
}

bool host_path(const char* dos_path, std::string* host) {
  if (dos_path == nullptr || host == nullptr) return false;
  if (dos_path[0] == '\0') {
    *host = ".";
    return true;
  }
  Walk walk;
  bool trailing = false;
  if (!walk_dos_path(dos_path, &walk, &trailing)) return false;
  std::string out = walk.host();
  if (trailing && out.back() != '/') out += '/';
  *host = std::move(out);
  return true;
}

}  // namespace dos
