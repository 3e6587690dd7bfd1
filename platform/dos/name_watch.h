// Whether a folder's names changed since a moment, as the kernel reports it: one inotify
// instance for the whole run, shared by the caches of listings and of names.
#pragma once
#include <cstdint>
#include <string>

namespace dos {

struct NameWatch {
  int wd = -1;             // -1: no watch, every question answers "changed"
  std::uint64_t seen = 0;  // the folder's count of changes when the watch was taken
  unsigned instance = 0;   // which process's instance gave it: a forked child starts its own
};

// Starts watching host_dir for names created, removed or renamed, and for the folder
// itself moved, removed or unmounted. Taken before the folder is read, so that a change
// meanwhile counts.
NameWatch watch_names(const std::string& host_dir);

// True when a name of the watched folder may have changed since watch_names (or the
// kernel lost events, or there is no watch).
bool names_changed(const NameWatch& watch);

// Gives the watch back; the kernel's watch goes when its last holder lets it go.
void unwatch(NameWatch* watch);

}  // namespace dos
