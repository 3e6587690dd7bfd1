// Temporary directory trees for the disk-service tests, named so that their DOS
// paths are plain (C:\tmp\vdXXXXXX\...).
#pragma once
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/disk.h"

namespace test {

class Tree {
 public:
  // base: the folder to make the tree in, /tmp unless a test needs another file system.
  explicit Tree(const std::string& base = "/tmp") {
    std::string name = base + "/vdXXXXXX";
    root_ = mkdtemp(name.data());
    chmod(root_.c_str(), 0755);  // an unprivileged helper must reach it
  }
  ~Tree() {
    std::error_code ec;
    // Give back what a test locked away before removing it.
    for (auto& e : std::filesystem::recursive_directory_iterator(
             root_, std::filesystem::directory_options::skip_permission_denied, ec))
      if (e.is_directory(ec) && !e.is_symlink(ec)) chmod(e.path().c_str(), 0755);
    chmod(root_.c_str(), 0755);
    std::filesystem::remove_all(root_, ec);
  }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  const std::string& root() const { return root_; }
  std::string host(const std::string& relative) const {
    return relative.empty() ? root_ : root_ + "/" + relative;
  }
  // The DOS path of a relative host path made of real names.
  std::string dos(const std::string& relative = "") const {
    std::string out = "C:" + host(relative);
    for (char& c : out)
      if (c == '/') c = '\\';
    return out;
  }

  void file(const std::string& relative, const std::string& content = "x\n",
            mode_t mode = 0644) const {
    std::ofstream(host(relative), std::ios::binary) << content;
    chmod(host(relative).c_str(), mode);
  }
  void dir(const std::string& relative, mode_t mode = 0755) const {
    mkdir(host(relative).c_str(), 0755);
    chmod(host(relative).c_str(), mode);
  }
  void link(const std::string& target, const std::string& relative) const {
    if (symlink(target.c_str(), host(relative).c_str()) != 0) std::abort();
  }
  void fifo(const std::string& relative) const { mkfifo(host(relative).c_str(), 0644); }
  // The listening socket stays open for the tree's life.
  void socket(const std::string& relative) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = host(relative);
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
    listen(fd, 1);
    sockets_.push_back(fd);
  }

 private:
  std::string root_;
  std::vector<int> sockets_;
};

struct Entry {
  std::string name;
  int attribute;
  bool operator==(const Entry&) const = default;
};
inline void PrintTo(const Entry& e, std::ostream* os) {
  *os << e.name << "/0x" << std::hex << e.attribute;
}

// Everything findfirst and findnext give for a pattern, in their order.
inline std::vector<Entry> list(const std::string& pattern, int attributes = 0xFFFF) {
  std::vector<Entry> out;
  pc::ffblk block{};
  for (int status = pc::findfirst(pattern.c_str(), &block, attributes); status == 0;
       status = pc::findnext(&block))
    out.push_back({block.ff_name, block.ff_attrib});
  return out;
}

inline std::vector<std::string> names(const std::vector<Entry>& entries) {
  std::vector<std::string> out;
  for (const Entry& e : entries) out.push_back(e.name);
  return out;
}

// Keeps the working directory of a test from leaking into the next.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

}  // namespace test
