// Fuzz target: the names a directory shows through the DOS view, and the way back
// from a shown name to the one real name, for arbitrary sets of host names.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/dos/directory.h"
#include "platform/dos/names.h"

namespace {

constexpr std::size_t kMaxNames = 300;

// One host name per line; what a POSIX name cannot hold is left out.
std::vector<std::string> names_of(const std::uint8_t* bytes, std::size_t size) {
  std::vector<std::string> names(1);
  for (std::size_t i = 0; i < size && names.size() <= kMaxNames; ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (c == '\n')
      names.emplace_back();
    else if (c != '/' && c != '\0' && names.back().size() < 255)
      names.back() += c;
  }
  std::erase_if(names, [](const std::string& n) { return n.empty() || n == "." || n == ".."; });
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::vector<std::string> real = names_of(bytes, size);
  const std::vector<std::string> shown = dos::shown_names(real);
  fuzz::require(shown.size() == real.size(), "one shown name per name");

  std::vector<dos::DirectoryName> directory;
  for (std::size_t i = 0; i < real.size(); ++i) directory.push_back({real[i], shown[i], 0});

  for (std::size_t i = 0; i < real.size(); ++i) {
    if (dos::is_dos_name(real[i]))
      fuzz::require(shown[i] == real[i], "an 8.3 name is shown as it is");
    std::size_t index = 0;
    fuzz::require(dos::find_name(directory, real[i], &index) == dos::Lookup::found && index == i,
                  "a real name finds itself");
    if (shown[i].empty()) continue;
    fuzz::require(shown[i].size() <= dos::kMaxShownName && dos::is_dos_name(shown[i]),
                  "a shown name is an 8.3 name");
    fuzz::require(dos::wildcard_match("*.*", shown[i]), "*.* matches every name");
    fuzz::require(dos::wildcard_match(shown[i], shown[i]), "a name matches itself");
    fuzz::require(dos::find_name(directory, shown[i], &index) == dos::Lookup::found && index == i,
                  "a shown name leads back");

    bool twin = false;  // two real 8.3 names that differ only in case are both shown as they are
    for (std::size_t j = 0; j < real.size(); ++j) {
      if (j == i || !dos::same_without_case(shown[i], shown[j])) continue;
      fuzz::require(dos::is_dos_name(real[i]) && dos::is_dos_name(real[j]),
                    "shown names differ without case");
      twin = true;
    }
    if (!twin) {
      const std::string upper = dos::upper(shown[i]);
      fuzz::require(dos::find_name(directory, upper, &index) == dos::Lookup::found && index == i,
                    "a shown name leads back whatever its case");
    }
  }

  // Arbitrary patterns against the names: only that nothing breaks.
  if (!real.empty()) {
    const std::string& pattern = real.front();
    for (const std::string& s : shown) static_cast<void>(dos::wildcard_match(pattern, s));
  }
  return 0;
}
