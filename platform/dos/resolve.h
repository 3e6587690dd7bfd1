// Walking DOS paths to host paths and back; the pieces the disk services share.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// Where a DOS path leads on the host: the drive's root and the real names below it.
struct Walk {
  std::string root;                // host folder of the drive
  std::vector<std::string> parts;  // real names below root
  std::string host() const;        // root joined with parts, no trailing slash
  bool at_root() const { return parts.empty(); }
};

// Walks every component of a DOS path ("C:\A\B", "A:X", "X\Y", "" for the working
// directory); '/' counts as a separator too. False with the reason set.
bool walk_dos_path(std::string_view dos_path, Walk* walk, bool* trailing_separator);

// The real name a DOS component means in a host directory; false with the reason set.
bool resolve_component(const std::string& host_dir, std::string_view dos_name, std::string* real);

// "C:\..." for an absolute host path (each component as the DOS view shows it);
// false when a component cannot be shown.
bool dos_form(const std::string& host_absolute, std::string* dos);

// The working directory as an absolute host path; false with the reason set.
bool working_directory(std::string* host);

}  // namespace dos
