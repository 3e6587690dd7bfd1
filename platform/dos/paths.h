// The DOS view of the file system: drive letters, backslashes, 8.3 aliases.
#pragma once
#include <string>

namespace dos {

// Host path of a DOS path ("C:\HOME\ANN\" -> "/home/ann/"); the empty text is the
// working directory. False when the path names nothing that can be resolved.
// Each component is found as the DOS view shows it: the real name exactly, then an
// alias or a name without case where exactly one entry matches. A trailing
// backslash gives a trailing slash.
bool host_path(const char* dos_path, std::string* host);

}  // namespace dos
