// The reason of the last failed disk or file operation, for pc::perror.
#pragma once
#include <string>

namespace dos {

void set_error(std::string reason);
// The C library's text for an errno value ("No such file or directory").
void set_errno_error(int error);

}  // namespace dos
