// Lookup by the three case forms of a name, one stat each.
#include "platform/dos/lookup.h"

#include <sys/stat.h>

namespace dos {

// Returns the first candidate path that stat reports as a regular file, so the order of forms
// decides between names differing only in case.
std::string find_by_case(const std::string& host_dir, std::string_view name) {
  if (name.empty()) return "";
  const std::string exact(name);
  std::string upper = exact, lower = exact;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const std::string dir = host_dir.empty() ? "." : host_dir;
  const std::string prefix = dir.back() == '/' ? dir : dir + "/";
  const std::string* forms[] = {&exact, &upper, &lower};
  for (const std::string* form : forms) {
    // "readme" is its own lower-case form, so only two paths are tried.
    if (form != &exact && *form == exact) continue;
    const std::string path = prefix + *form;
    struct stat st {};
    // Links are followed; a folder of that name does not end the search.
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  return "";
}

}  // namespace dos
