// The program driver: start-up, the loop of loading and charting, shutdown.
#pragma once

// The whole run with the given load dialogue (StockData in the program): 27 ends the loop.
// loaded: the series holds the command line's file already; it is charted before the
// first dialogue.
void RunDriver(int (*stock_data)(), bool loaded = false);
