// Stand-in for the load dialogue until the file picker exists: nothing is ever chosen.
#include "app/load_dialogue.h"

int StockData() { return 27; }
