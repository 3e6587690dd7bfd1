// Runs one disk service for the permission tests, which start it as another user:
//   dos_probe list PATTERN   -> one "name attribute" line per entry
//   dos_probe open PATH      -> the first line, or "error: reason"
#include <cstdio>
#include <cstring>

#include "platform/disk.h"
#include "platform/dos/host_file.h"
#include "platform/pc/errors.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  if (std::strcmp(argv[1], "list") == 0) {
    pc::ffblk block{};
    for (int s = pc::findfirst(argv[2], &block, 0xFFFF); s == 0; s = pc::findnext(&block))
      std::printf("%s %02x\n", block.ff_name, block.ff_attrib);
    return 0;
  }
  if (std::strcmp(argv[1], "open") == 0) {
    pc::FILE* f = pc::fopen(argv[2], "rt");
    if (f == nullptr) {
      std::printf("error: %s\n", machine::last_error_text());
      return 0;
    }
    char line[80];
    std::printf("%s", pc::fgets(line, 80, f) ? line : "");
    pc::fclose(f);
    return 0;
  }
  return 2;
}
