// The reason of the last failed disk or file operation, as the C library's errno kept
// it: the disk services set it, pc::perror and the batch tool read it.
#pragma once
#include <string>

namespace machine {

void set_error(std::string reason);
// The C library's text for an errno value ("No such file or directory").
void set_errno_error(int error);
// The reason last set ("No such file or directory").
const char* last_error_text();

// A search that found no (more) entries, as DOS's "No more files": not a failure of
// the folder itself.
inline constexpr int kNoMoreFiles = -2;
void set_no_more_files();
// The errno value last set (kNoMoreFiles, or -1 for a reason of our own).
int last_error_code();

}  // namespace machine
