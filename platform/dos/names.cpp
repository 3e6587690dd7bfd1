// DOS names: 8.3 validity, short aliases, wildcard matching.
#include "platform/dos/names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace dos {

namespace {

constexpr std::size_t kBase = 8;
constexpr std::size_t kExtension = 3;
constexpr std::size_t kHead = 3;  // start of the base kept in an alias
constexpr std::size_t kTail = 4;  // end of the base kept: dates and numbers live there

// Every name of a folder is tested character by character, several times: one look-up each.
constexpr std::array<bool, 256> kDosCharacters = [] {
  std::array<bool, 256> table{};
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = table[c - 'A' + 'a'] = true;
  for (int c = '0'; c <= '9'; ++c) table[c] = true;
  for (char c : std::string_view("!#$%&'()-@^_`{}~")) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

bool is_dos_character(unsigned char c) { return kDosCharacters[c]; }

char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string usable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (is_dos_character(static_cast<unsigned char>(c))) out += c;
  return out;
}

// Base and extension the way an alias splits a name: at the last dot, unless that
// dot leads the name (".profile") or ends it.
void split(std::string_view name, std::string* base, std::string* extension) {
  std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0 && dot + 1 < name.size()) {
    *base = usable(name.substr(0, dot));
    *extension = usable(name.substr(dot + 1)).substr(0, kExtension);
  } else {
    *base = usable(name);
    extension->clear();
  }
}

std::string with_extension(std::string base, const std::string& extension) {
  if (!extension.empty()) base += '.' + extension;
  return base;
}

// FNV-1a, then a finaliser so that nearby salts spread.
std::uint32_t name_hash(std::string_view name, unsigned salt) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  h ^= salt * 0x9E3779B9u;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

// One part (base or extension) as DOS's 11-character form held it.
template <std::size_t N>
void fill_part(std::string_view text, bool pattern, std::array<char, N>* out) {
  out->fill(' ');
  for (std::size_t i = 0; i < text.size() && i < N; ++i) {
    if (pattern && text[i] == '*') {
      for (std::size_t j = i; j < N; ++j) (*out)[j] = '?';
      return;
    }
    (*out)[i] = to_upper(text[i]);
  }
}

struct Fcb {
  std::array<char, kBase> base;
  std::array<char, kExtension> extension;
};

Fcb expand(std::string_view text, bool pattern) {
  Fcb f{};
  if (!pattern && (text == "." || text == "..")) {
    fill_part(text, false, &f.base);
    f.extension.fill(' ');
    return f;
  }
  std::size_t dot = text.find('.');
  std::string_view base = text.substr(0, dot);
  std::string_view extension;
  if (dot != std::string_view::npos) {
    extension = text.substr(dot + 1);
    extension = extension.substr(0, extension.find('.'));
  }
  fill_part(base, pattern, &f.base);
  fill_part(extension, pattern, &f.extension);
  return f;
}

}  // namespace

bool is_dos_name(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > kBase) return false;
  if (dot != std::string_view::npos && (extension.empty() || extension.size() > kExtension))
    return false;
  for (char c : base)
    if (!is_dos_character(static_cast<unsigned char>(c))) return false;
  for (char c : extension)
    if (!is_dos_character(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string plain_alias(std::string_view name) {
  std::string base, extension;
  split(name, &base, &extension);
  if (base.empty()) return {};
  if (base.size() > kHead + kTail)
    base = base.substr(0, kHead) + '~' + base.substr(base.size() - kTail);
  else
    base += '~';
  return with_extension(std::move(base), extension);
}

std::string hashed_alias(std::string_view name, unsigned salt) {
  static constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string base, extension;
  split(name, &base, &extension);
  bool lower = true;  // a name written in lower case gets a lower-case tail
  for (char c : name)
    if (c >= 'A' && c <= 'Z') lower = false;
  std::string out = base.substr(0, kHead) + '~';
  std::uint32_t h = name_hash(name, salt);
  for (std::size_t i = 0; i < kTail; ++i) {
    char c = kDigits[h % kDigits.size()];
    h /= static_cast<std::uint32_t>(kDigits.size());
    out += (lower && c >= 'A') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return with_extension(std::move(out), extension);
}

std::vector<std::string> shown_names(const std::vector<std::string>& sorted_names) {
  std::vector<std::string> shown(sorted_names.size());
  std::unordered_set<std::string> taken;  // upper-case forms already shown
  taken.reserve(sorted_names.size() * 2);
  std::vector<std::size_t> aliased;
  std::vector<std::string> plain(sorted_names.size());
  std::unordered_map<std::string, int> plain_count;
  for (std::size_t i = 0; i < sorted_names.size(); ++i) {
    const std::string& name = sorted_names[i];
    if (is_dos_name(name)) {
      shown[i] = name;
      taken.insert(upper(name));
    } else {
      aliased.push_back(i);
      plain[i] = plain_alias(name);
      if (!plain[i].empty()) ++plain_count[upper(plain[i])];
    }
  }
  std::vector<std::size_t> hashed;
  for (std::size_t i : aliased) {
    if (plain[i].empty()) {
      hashed.push_back(i);
      continue;
    }
    std::string key = upper(plain[i]);
    if (plain_count[key] == 1 && !taken.contains(key)) {
      shown[i] = plain[i];
      taken.insert(std::move(key));
    } else {
      hashed.push_back(i);
    }
  }
  // In name order, so the salt a name needs does not depend on the host's order.
  // A name that finds no free form in kMaxSalts tries is left without one: it can
  // then be reached only by its real name, never confused with another.
  constexpr unsigned kMaxSalts = 1000;
  for (std::size_t i : hashed) {
    for (unsigned salt = 0; salt < kMaxSalts; ++salt) {
      std::string form = hashed_alias(sorted_names[i], salt);
      std::string key = upper(form);
      if (taken.insert(key).second) {
        shown[i] = std::move(form);
        break;
      }
    }
  }
  return shown;
}

WildcardPattern::WildcardPattern(std::string_view pattern) {
  const Fcb p = expand(pattern, true);
  std::copy(p.base.begin(), p.base.end(), parts_.begin());
  std::copy(p.extension.begin(), p.extension.end(), parts_.begin() + kBase);
  any_ = std::all_of(parts_.begin(), parts_.end(), [](char c) { return c == '?'; });
}

bool WildcardPattern::matches(std::string_view name) const {
  if (any_) return true;
  const Fcb n = expand(name, false);
  for (std::size_t i = 0; i < kBase; ++i)
    if (parts_[i] != '?' && parts_[i] != n.base[i]) return false;
  for (std::size_t i = 0; i < kExtension; ++i)
    if (parts_[kBase + i] != '?' && parts_[kBase + i] != n.extension[i]) return false;
  return true;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  return WildcardPattern(pattern).matches(name);
}

bool has_wildcards(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = to_upper(c);
  return out;
}

bool same_without_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (to_upper(a[i]) != to_upper(b[i])) return false;
  return true;
}

}  // namespace dos
