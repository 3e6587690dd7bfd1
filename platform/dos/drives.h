// Drive letters of the DOS view: A: the home directory, B: the folder the program
// started in, C: the root of the file system and the current drive, D: onwards the
// volumes mounted under /media, /run/media and /mnt (docs/drives.md).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace dos {

inline constexpr int kHomeDrive = 0;
inline constexpr int kStartDrive = 1;
inline constexpr int kRootDrive = 2;  // also the current drive, always
inline constexpr int kMaxDrives = 26;

// The volumes of a mount table in the /proc/self/mounts format: mount points at or
// under /media and /mnt or under /run/media, in byte order, each once, at most as
// many as there are letters after C:.
std::vector<std::string> volumes_in_mount_table(std::string_view table);

// Reads the home directory and the mount table again; the number of letters in use.
// Nothing is touched but /proc/self/mounts: a dead network mount cannot stall it.
int refresh_drives();

// Letters in use, as last read (read on first use).
int drive_count();

// Host directory that is the root of a drive (0 is A:), without a trailing slash
// except for "/"; false when the letter is not in use or its folder is unknown.
bool drive_root(int drive, std::string* root);

// B: is the working directory at the first use of the disk services, or when this
// is called (start-up calls it through dos::init).
void record_start_folder();

// Records B: (the folder the program started in) and reads the drive table again.
// Without it B: is the working directory at the first disk call: the start folder,
// since the program never changes directory. Tests call it after changing directory.
void init();

}  // namespace dos
