// The one way out of the program: the front end gives the host back first.
#include <cstdlib>

#include "platform/console.h"
#include "platform/pc/front_end.h"
#include "platform/pc/screen.h"

namespace pc {

void exit(int status) {
  // A front end that fails while restoring may come back here; end at once then.
  static bool leaving = false;
  if (!leaving) {
    leaving = true;
    if (frontend::FrontEnd* front_end = frontend::attached())
      front_end->restore(machine::closing_text());
  }
  std::exit(status);
}

}  // namespace pc
