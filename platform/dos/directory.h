// Host directories through the DOS view: their names with the names shown, the lookup
// of a DOS name in them, and the listing findfirst walks.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dos {

inline constexpr std::size_t kMaxListed = 32767;  // a directory's entry count is 16-bit

struct DirectoryName {
  std::string real;
  std::string shown;       // empty when the name could get no alias (reachable by real name only)
  unsigned char type = 0;  // the host's d_type, DT_UNKNOWN when it gives none
};

// The names of a host directory without "." and "..", sorted in byte order, with the
// names shown. False with errno in *error when it cannot be read.
bool read_directory(const std::string& host_dir, std::vector<DirectoryName>* names, int* error);

// The same names in the host's order, without the names shown: for lookups that need no alias.
bool read_host_names(const std::string& host_dir, std::vector<DirectoryName>* names, int* error);

// Puts names read by read_host_names in byte order and fills in the names shown: then they
// are what read_directory gives.
void give_shown_names(std::vector<DirectoryName>* names);

enum class Lookup { found, missing, ambiguous, alias_shared };

// The entry a DOS name means: the real name exactly, then a shown name exactly, then
// either without case where exactly one entry matches. alias_shared: the name is an
// alias that several names would have now, so none of them has it.
Lookup find_name(const std::vector<DirectoryName>& names, std::string_view dos_name,
                 std::size_t* index);

struct ListedEntry {
  std::string name;  // shown name, at most 12 characters
  unsigned char attribute;
  std::string real;  // the host's name ("." and ".." for those)
};

// The DOS attribute of a host entry; 0 when it is not listed (neither a directory
// nor a regular file).
unsigned char attribute_of(unsigned mode, std::string_view real_name);

// What findfirst walks in a directory: "." and ".." unless at a drive root, then the
// directories and regular files (symbolic links followed), at most kMaxListed in all.
// A directory that cannot be read or searched yields only "..". False when host_dir is no
// directory at all (nothing listed), with errno in *error.
bool list_directory(const std::string& host_dir, bool at_root, std::vector<ListedEntry>* entries,
                    int* error);

}  // namespace dos
