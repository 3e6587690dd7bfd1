// Fuzz target: DOS paths through the disk services over a real folder that holds what
// a user's folder may hold (long and clashing names, names that differ only in case,
// bytes above 127, a FIFO, a socket, a symbolic-link loop, a dangling link).
// Each path is resolved, searched with findfirst and findnext, and when it names a
// file, opened and read; every name found must lead back to its own entry.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/disk.h"
#include "platform/dos/drives.h"
#include "platform/dos/paths.h"

namespace {

constexpr std::size_t kMaxPath = 200;
constexpr int kMaxFound = 500;
constexpr int kMaxLines = 200;

std::string tree;

void make(const std::string& relative, bool directory = false) {
  const std::string path = tree + "/" + relative;
  if (directory)
    fuzz::require(mkdir(path.c_str(), 0755) == 0, "making a folder");
  else
    fuzz::write_file(path, "01/05/88 1000 12 3/8 11 7/8 12 1/4\n");
}

void make_tree() {
  tree = fuzz::scratch_folder() + "/tree";
  fuzz::require(mkdir(tree.c_str(), 0755) == 0, "making the tree");
  for (const char* d : {"STOCKS", "long folder name with blanks", "a", "a/b", "a/b/c", "bin"})
    make(d, true);
  for (const char* f :
       {"STOCKS/ACME.TXT", "STOCKS/acme-weekly-2023.txt", "STOCKS/acme-weekly-2024.txt",
        "STOCKS/report-2023.txt", "STOCKS/Report 2023.txt", "STOCKS/case.txt", "STOCKS/CASE.TXT",
        "STOCKS/.hidden",
        "STOCKS/\xc3\x9cnic\xc3\xb6"
        "de.txt",
        "STOCKS/\x01\x7f.txt", "STOCKS/ABCDEFGH.TXT", "STOCKS/many.dots.in.name",
        "long folder name with blanks/x.txt", "a/b/c/deep.txt", "bin/egavga.bgi", "~~~", "..."})
    make(f);
  fuzz::require(chmod((tree + "/STOCKS/ACME.TXT").c_str(), 0444) == 0, "a read-only file");
  fuzz::require(mkfifo((tree + "/STOCKS/pipe").c_str(), 0644) == 0, "a FIFO");
  fuzz::require(symlink("loop2", (tree + "/STOCKS/loop1").c_str()) == 0 &&
                    symlink("loop1", (tree + "/STOCKS/loop2").c_str()) == 0,
                "a symbolic-link loop");
  fuzz::require(symlink("nowhere", (tree + "/STOCKS/dangling").c_str()) == 0, "a dangling link");
  fuzz::require(symlink(".", (tree + "/STOCKS/self").c_str()) == 0, "a link to its own folder");
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = tree + "/STOCKS/socket";
  fuzz::require(s >= 0 && socket_path.size() < sizeof address.sun_path, "a socket");
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  fuzz::require(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0,
                "binding the socket");
}

bool separator(char c) { return c == '\\' || c == '/'; }

// Keeps the walk inside the tree: A: and B: are the tree, C: only relative to it (the
// working directory), letters not in use fail by themselves; no ".." above the start.
bool stays_inside(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') {
    const char letter = static_cast<char>(path[0] & ~0x20);
    const int drive = letter - 'A';
    if (drive >= dos::kRootDrive && drive < dos::drive_count()) {
      if (drive != dos::kRootDrive || (path.size() > 2 && separator(path[2]))) return false;
    }
    path.remove_prefix(2);
  } else if (!path.empty() && separator(path[0])) {
    return false;
  }
  int depth = 0;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !separator(path[end])) ++end;
    const std::string_view part = path.substr(start, end - start);
    if (part == "..")
      --depth;
    else if (!part.empty() && part != ".")
      ++depth;
    if (depth < 0) return false;
    start = end + 1;
  }
  return true;
}

void read_file(const char* path) {
  pc::FILE* file = pc::fopen(path, "rt");
  if (file == nullptr) return;
  char line[80];
  for (int i = 0; i < kMaxLines && pc::fgets(line, sizeof line, file) != nullptr; ++i)
    fuzz::require(std::strlen(line) <= 79, "a read holds at most 79 characters");
  pc::fclose(file);
}

bool valid_attribute(unsigned a) {
  return a == pc::FA_DIREC || a == pc::FA_ARCH || a == pc::FA_RDONLY || a == pc::FA_HIDDEN;
}

void search(const std::string& pattern) {
  // The folder part as findfirst splits it: up to the last separator, or a drive.
  std::size_t cut = pattern.find_last_of("\\/");
  cut = cut != std::string::npos ? cut + 1 : pattern.size() >= 2 && pattern[1] == ':' ? 2 : 0;
  const std::string dir = pattern.substr(0, cut);
  pc::ffblk block{};
  int found = 0;
  for (int r = pc::findfirst(pattern.c_str(), &block, 0x37); r == 0 && found < kMaxFound;
       r = pc::findnext(&block)) {
    ++found;
    fuzz::require(std::memchr(block.ff_name, 0, sizeof block.ff_name) != nullptr,
                  "ff_name terminated");
    fuzz::require(valid_attribute(block.ff_attrib), "attribute of a directory or a regular file");
    const std::string name = block.ff_name;
    fuzz::require(!name.empty() && name.size() <= 12, "ff_name is a name of at most 12 characters");
    if (name == "." || name == "..") continue;
    // The name found leads back to an entry of the same name and kind.
    pc::ffblk again{};
    const std::string path = dir + name;
    fuzz::require(pc::findfirst(path.c_str(), &again, 0x37) == 0, "a name found is found again");
    fuzz::require(name == again.ff_name && again.ff_attrib == block.ff_attrib,
                  "a name found leads back to itself");
    fuzz::require(pc::findnext(&again) != 0, "a name without wildcards is one entry");
    if (block.ff_attrib != pc::FA_DIREC) read_file(path.c_str());
  }
  if (found == kMaxFound) {
    while (pc::findnext(&block) == 0) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_tree();
  setenv("HOME", tree.c_str(), 1);
  setenv("PATH", (tree + "/bin").c_str(), 1);
  fuzz::require(chdir(tree.c_str()) == 0, "entering the tree");
  dos::init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::string path;
  for (std::size_t i = 0; i < size && i < kMaxPath && bytes[i] != 0; ++i)
    path += static_cast<char>(bytes[i]);
  if (!stays_inside(path)) return 0;

  std::string host;
  if (dos::host_path(path.c_str(), &host)) {
    std::string bare = host;
    while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    struct stat st {};
    fuzz::require(lstat(bare.c_str(), &st) == 0, "a path that resolves names something");
    if (S_ISREG(st.st_mode)) read_file(path.c_str());
  }
  search(path);
  if (path.find_first_of("\\/:") == std::string::npos)
    static_cast<void>(pc::searchpath(path.c_str()));

  char directory[pc::kMaxDirectory];
  fuzz::require(pc::getcurdir(0, directory) == 0, "the working directory has a DOS form");
  return 0;
}
