// Writing the weekly quote file: to standard output, or to a path as vorlind-chart writes
// its outputs (checked first, then through a temporary file beside it and a rename).
#pragma once
#include <string>

namespace vorlind_import {

// Writes text to path (standard output when empty). A path that is a folder, a device or
// another file that is not regular, a read-only file or the input itself (by any name) is
// refused. False with *why set when it was not written; nothing is left behind then.
bool write_text(const std::string& path, const std::string& input, const std::string& text,
                std::string* why);

}  // namespace vorlind_import
