// Folds the keyboard's two-byte extended keys into single codes.
#include "textwin/getkey.h"

#include "platform/console.h"

using namespace pc;

int GetKey() {
  const int c = getch();
  if (c != 0) return c;
  if (kbhit() != 0) return kKeyExtended + getch();
  return kKeyExtended;
}
