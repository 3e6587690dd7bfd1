// DOS names: what is a valid 8.3 name, the short aliases of other names, and DOS
// wildcard matching. Pure text functions; no file system.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

inline constexpr std::size_t kMaxShownName = 12;  // 8 + '.' + 3

// A name DOS could have held: 1-8 characters, optionally '.' and 1-3 more, from
// DOS's character set (letters of either case, digits, ! # $ % & ' ( ) - @ ^ _ ` { } ~).
bool is_dos_name(std::string_view name);

// The alias a name gets while no other name of its directory shares it: the start,
// '~' and the end of its base, then up to 3 characters of its extension
// ("acme-2023.txt" -> "acm~2023.txt"). Empty when nothing of the base is usable.
std::string plain_alias(std::string_view name);

// The form used where names would share an alias: up to 3 characters of the start,
// '~' and 4 characters derived from the whole name and the salt, then the extension.
std::string hashed_alias(std::string_view name, unsigned salt);

// The names shown for one directory's names, given sorted in byte order and returned
// in the same order. Each result is unique in the directory when compared without
// case, except where two real 8.3 names differ only in case (both are shown as they
// are). Depends only on the set of names, never on the order the host lists them.
std::vector<std::string> shown_names(const std::vector<std::string>& sorted_names);

// DOS matching of a pattern with * and ? against a shown name, without case: each
// side is taken as 8 + 3 characters padded with blanks; '*' fills the rest of its
// part with '?', and '?' matches any character, a blank included. "*.*" matches
// every name; "*" only names without an extension.
bool wildcard_match(std::string_view pattern, std::string_view name);

// A pattern taken apart once, for matching a whole folder's names with it.
class WildcardPattern {
 public:
  explicit WildcardPattern(std::string_view pattern);
  bool matches(std::string_view name) const;  // as wildcard_match(pattern, name)

 private:
  std::array<char, 11> parts_;  // 8 + 3 characters, '?' where anything matches
  bool any_ = false;            // every character '?' ("*.*"): every name matches
};

bool has_wildcards(std::string_view pattern);

// ASCII upper case, the case-blindness DOS had.
std::string upper(std::string_view text);
bool same_without_case(std::string_view a, std::string_view b);

}  // namespace dos
