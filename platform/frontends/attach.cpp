// Holds the front end in use for the whole run.
#include "platform/frontends/front_end.h"

namespace frontend {

namespace {
std::unique_ptr<FrontEnd>& slot() {
  static std::unique_ptr<FrontEnd> front_end;
  return front_end;
}
}  // namespace

void attach(std::unique_ptr<FrontEnd> front_end) { slot() = std::move(front_end); }

FrontEnd* attached() { return slot().get(); }

}  // namespace frontend
