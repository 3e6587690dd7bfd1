// start_in: the command line's folder or file, checked before any front end starts.
#include "platform/dos/start_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/disk.h"
#include "platform/dos/drives.h"
#include "platform/dos/paths.h"
#include "platform/dos/resolve.h"

namespace dos {

namespace {

// Moves the process into the folder a run starts from and, for a file, works out its DOS path.
// start_in tests the operand before it changes anything, then changes directory, has the drives
// recorded again, and only then builds the DOS form from the new working directory. If that form
// cannot be had, it tries to go back to the earlier folder. The helpers put their reason in
// *reason and return false, so their result can be passed straight on.
bool errno_reason(const char* what, std::string* reason) {
  *reason = std::string(what) + std::strerror(errno);
  return false;
}

bool can_list(const char* folder, std::string* reason) {
  DIR* dir = opendir(folder);
  if (dir == nullptr) return errno_reason("cannot be listed: ", reason);
  closedir(dir);
  return true;
}

// A file is opened without blocking on it; it is only tried, the program reads it later.
bool can_read(const char* file, std::string* reason) {
  int fd = open(file, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno_reason("cannot be read: ", reason);
  close(fd);
  return true;
}

// "quotes/a.txt" gives "quotes", "/a.txt" gives "/" rather than an empty name, and a bare "a.txt"
// gives ".", so chdir gets a usable name in each case.
std::string parent_of(const std::string& file) {
  std::size_t slash = file.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

}  // namespace

bool start_in(const char* operand, std::string* dos_file, std::string* reason) {
  dos_file->clear();
  struct stat st {};
  if (operand[0] == '\0') {
    *reason = "no such file or folder (an empty name)";
    return false;
  }
  if (stat(operand, &st) != 0) return errno_reason("", reason);
  const bool folder = S_ISDIR(st.st_mode);
  if (!folder && !S_ISREG(st.st_mode)) {
    *reason = "not a folder or a regular file";
    return false;
  }
  std::string start = folder ? std::string(operand) : parent_of(operand);
  if (folder ? !can_list(operand, reason) : !can_read(operand, reason)) return false;

  // Must be read before chdir: the undo below needs an absolute path to come back to.
  std::string before;
  if (!working_directory(&before)) return errno_reason("the working directory: ", reason);
  if (chdir(start.c_str()) != 0) return errno_reason("its folder cannot be entered: ", reason);
  record_start_folder();
  refresh_drives();

  // The load dialogue's pattern is built from getcurdir: it must fit there.
  char directory[pc::kMaxDirectory];
  bool fits = pc::getcurdir(0, directory) == 0;
  std::string here;
  if (fits && !folder) {
    const char* name = std::strrchr(operand, '/');
    // Asked again after the move, which makes a relative operand absolute: "../q/a.txt" given in
    // /home/x yields /home/q here and then /home/q/a.txt. Root is joined separately, or the result
    // would start with "//".
    fits = working_directory(&here) &&
           dos_form(here == "/" ? "/" + std::string(name ? name + 1 : operand)
                                : here + "/" + (name ? name + 1 : operand),
                    dos_file);
  }
  if (!fits) {
    *reason =
        "its path in DOS form is too long for the program (or a folder on the way "
        "cannot be listed)";
    dos_file->clear();
    if (chdir(before.c_str()) == 0) {
      record_start_folder();
      refresh_drives();
    }
    return false;
  }
  return true;
}

}  // namespace dos
