// The program driver: start-up, the loop of loading and charting, shutdown.
#pragma once

// The whole run with the given load dialogue (StockData in the program): 27 ends the loop.
void RunDriver(int (*stock_data)());
