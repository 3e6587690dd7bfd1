// Writes a generated file aside and renames it, so an interrupted build leaves no half file.
#pragma once
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

namespace fontgen {

inline bool write_whole_file(const std::string& path, std::span<const char> data) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "cannot write %s\n", temp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::fprintf(stderr, "cannot rename %s: %s\n", temp.c_str(), ec.message().c_str());
    return false;
  }
  return true;
}

}  // namespace fontgen
