// The reason of the last failed disk or file operation.
#include "platform/pc/errors.h"

#include <cstring>

namespace machine {

namespace {
std::string& last_error() {
  static std::string text;
  return text;
}
}  // namespace

void set_error(std::string reason) { last_error() = std::move(reason); }

void set_errno_error(int error) { last_error() = std::strerror(error); }

const char* last_error_text() { return last_error().c_str(); }

}  // namespace machine
