// Where the program's own files lie, and the folders of the PATH search, for the
// driver search of a program that was installed or started from its build tree.
#include "platform/dos/data_folder.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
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

std::string& data_folder() {
  namespace fs = std::filesystem;
  static std::string folder = [] {
    std::error_code ec;
    // The kernel's link names the file itself, whatever symbolic links started it.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return std::string();
    const fs::path own = exe.parent_path();
    const fs::path share = own.parent_path() / "share" / "vorlind";
    return fs::is_directory(share, ec) ? share.string() : own.string();
  }();
  return folder;
}

}  // namespace

std::string datafolder() { return data_folder(); }

int dosfolder(const std::string& host, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return -1;
  std::unique_ptr<char, decltype(&std::free)> real(realpath(host.c_str(), nullptr), &std::free);
  std::error_code ec;
  if (!real || !std::filesystem::is_directory(real.get(), ec)) return -1;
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
