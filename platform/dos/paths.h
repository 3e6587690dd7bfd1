// The DOS view of the file system: drive letters, backslashes, 8.3 aliases.
#pragma once
#include <string>

namespace dos {

// Host path of a DOS path ("C:\HOME\ANN\" -> "/home/ann/"); the empty text is the
// working directory. False when the path names nothing that can be resolved.
bool host_path(const char* dos_path, std::string* host);

}  // namespace dos
