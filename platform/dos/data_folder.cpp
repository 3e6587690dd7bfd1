// Where the program's own files lie, and the folders of the PATH search, for the
// driver search of a program that was installed or started from its build tree.
#include "platform/dos/data_folder.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/disk.h"
#include "platform/dos/paths.h"
#include "platform/dos/resolve.h"

namespace pc {

std::vector<std::string> searchfolders() {
  std::vector<std::string> folders;
  std::string cwd;
  folders.push_back(dos::working_directory(&cwd) ? cwd : ".");
  const char* path = std::getenv("PATH");
  if (path == nullptr) return folders;
  std::string_view rest(path);
  while (true) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    folders.emplace_back(dir.empty() ? std::string_view(folders.front()) : dir);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return folders;
}

namespace {

bool is_folder(const char* path) {
  struct stat status {};
  return ::stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// The folder holding `path`'s last component, as a path ("/" for one at the root).
std::string parent_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

std::string& data_folder() {
  static std::string folder = [] {
    // The kernel's link names the file itself, whatever symbolic links started it.
    std::array<char, PATH_MAX> exe{};
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
    const std::string_view path(exe.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
    if (n <= 0 || static_cast<std::size_t>(n) >= exe.size() || path.rfind('/') == path.npos)
      return std::string();
    const std::string own = parent_of(path);
    const std::string above = parent_of(own);
    const std::string share = above + (above == "/" ? "" : "/") + "share/vorlind";
    return is_folder(share.c_str()) ? share : own;
  }();
  return folder;
}

}  // namespace

std::string datafolder() { return data_folder(); }

int dosfolder(const std::string& host, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return -1;
  std::unique_ptr<char, decltype(&std::free)> real(realpath(host.c_str(), nullptr), &std::free);
  if (!real || !is_folder(real.get())) return -1;
  // The real names, which a DOS path resolves before any alias: working out the aliases
  // would read each parent folder whole (all of /tmp, for a folder below it).
  std::string dos = "C:";
  for (const char* p = real.get(); *p != '\0'; ++p) dos += *p == '/' ? '\\' : *p;
  // A backslash in a name would split it: the aliases' form, then.
  if (std::strchr(real.get(), '\\') != nullptr && !dos::dos_form(real.get(), &dos)) return -1;
  if (dos.back() != '\\') dos += '\\';
  if (dos.size() >= static_cast<std::size_t>(size)) return -2;
  std::memcpy(buffer, dos.c_str(), dos.size() + 1);
  return 0;
}

}  // namespace pc

void dos::set_data_folder(std::string host_folder) { pc::data_folder() = std::move(host_folder); }
