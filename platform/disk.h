// DOS disk services as the program calls them: drives, current directory, directory
// search, the PATH search and text files. Paths are in DOS form (C:\HOME\ANN\X.TXT).
// Names that collide with the C library (FILE, fopen, fgets, fclose) are called
// qualified, pc::fopen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

inline constexpr int kMaxDirectory = 64;  // getcurdir's buffer, terminator included
inline constexpr int kMaxFileName = 13;   // 8.3 name and terminator

struct ffblk {
  unsigned char ff_attrib;
  char ff_name[kMaxFileName];
  std::uint32_t ff_search;  // the platform's handle of the running search
};

// Attribute bits.
inline constexpr unsigned char FA_RDONLY = 0x01;
inline constexpr unsigned char FA_HIDDEN = 0x02;
inline constexpr unsigned char FA_SYSTEM = 0x04;
inline constexpr unsigned char FA_LABEL = 0x08;
inline constexpr unsigned char FA_DIREC = 0x10;
inline constexpr unsigned char FA_ARCH = 0x20;

int getdisk();
// Selects a drive; returns the number of drive letters in use.
int setdisk(int drive);
// drive 0 is the current one, 1 is A:. Fills at most kMaxDirectory bytes; 0 on success.
int getcurdir(int drive, char* directory);
int findfirst(const char* pattern, ffblk* block, int attributes);
int findnext(ffblk* block);
// After a findfirst or findnext that found nothing: true when the folder was searched and
// holds no (more) matching entry, false when it could not be searched at all (perror
// then says why), as DOS's ENMFILE and ENOENT told the two apart.
bool nomorefiles();
// Full DOS path of name in the working directory or a PATH directory; null if none.
char* searchpath(const char* name);

// Beyond DOS, for the driver search of an installed program:
// The folders searchpath looks in, in its order, as the host names them.
std::vector<std::string> searchfolders();
// The folder of the program's own driver and font files, from where the executable
// really lies: ../share/vorlind beside its folder when that exists (installed), else its
// own folder (a build tree); "" when unknown.
std::string datafolder();
// A DOS path of a host folder, with its final backslash, in `size` bytes at most: its
// real names (no alias is worked out, so no parent folder is read), for initgraph.
// 0, or -1 when it names no folder, -2 when that path would not fit.
int dosfolder(const std::string& host, char* buffer, int size);

// Our own addition: the entry or file the user is looking at (a DOS path; null for
// none), named by its real name and folder in the titles of the front ends that have one.
void settitlepath(const char* dos_path);

struct FILE;
FILE* fopen(const char* path, const char* mode);
// At most count - 1 characters, up to and with the end of line; CR LF read as LF.
char* fgets(char* buffer, int count, FILE* file);
int fclose(FILE* file);

}  // namespace pc
