// The program's own entry, as DOS ran main: the driver with the real load dialogue.
#include "app/driver.h"
#include "app/load_dialogue.h"
#include "platform/program.h"

namespace program {
void main() { RunDriver(StockData); }
}  // namespace program
