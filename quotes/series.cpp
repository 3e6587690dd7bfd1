// Storage of the weekly series and the marker globals.
#include "quotes/series.h"

Week* data = nullptr;
WeekDate* WeekDates = nullptr;
std::int16_t NumberWeeks = 0;
char StockName[kStockNameSize] = {};
char ChartName[kChartNameSize] = {};
double PurchasePrice = 0;
std::int16_t PurchaseWeek = 0;
bool WeeksTruncated = false;
