// Holds the front end in use for the whole run, and what every front end shares.
#include "platform/pc/env.h"
#include "platform/pc/front_end.h"

namespace frontend {

namespace {
std::unique_ptr<FrontEnd>& slot() {
  static std::unique_ptr<FrontEnd> front_end;
  return front_end;
}
}  // namespace

void attach(std::unique_ptr<FrontEnd> front_end) { slot() = std::move(front_end); }

FrontEnd* attached() { return slot().get(); }

bool no_color_wanted() { return machine::env_set("NO_COLOR"); }

std::uint16_t equipment_word(const FrontEnd& front_end) {
  return front_end.colour() && !no_color_wanted() ? machine::kEquipmentColour80
                                                  : machine::kEquipmentMono80;
}

}  // namespace frontend
