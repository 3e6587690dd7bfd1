// Load dialogue: chooses a quote file and reads it.
#pragma once

// 27 when nothing was chosen; 1 after a file was read (data null when it had no week).
int StockData();
