// Stand-in for the platform's one way out, for builds whose platform has no console
// yet: linked after vorlind_platform, so the platform's own pc::exit wins once it exists.
#include <cstdlib>

#include "platform/console.h"
#include "platform/frontends/front_end.h"

namespace pc {

[[noreturn]] void exit(int status) {
  if (frontend::FrontEnd* front_end = frontend::attached()) front_end->restore("");
  std::exit(status);
}

}  // namespace pc
