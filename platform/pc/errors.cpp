// The reason of the last failed disk or file operation.
#include "platform/pc/errors.h"

#include <cstring>

namespace machine {

namespace {
std::string& last_error() {
  static std::string text;
  return text;
}
int code = 0;
}  // namespace

void set_error(std::string reason) {
  last_error() = std::move(reason);
  code = -1;
}

void set_errno_error(int error) {
  last_error() = std::strerror(error);
  code = error;
}

void set_no_more_files() {
  last_error() = "No more files";
  code = kNoMoreFiles;
}

int last_error_code() { return code; }

const char* last_error_text() { return last_error().c_str(); }

}  // namespace machine
