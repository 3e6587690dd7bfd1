// Writing the weekly quote file: to standard output, or to a path through a temporary
// file beside it and a rename, so that an interrupted run never leaves half a file.
#pragma once
#include <string>

namespace vorlind_import {

// False with *why set when it could not be written; nothing is left behind then.
bool write_text(const std::string& path, const std::string& text, std::string* why);

}  // namespace vorlind_import
