// The colour count global; the program driver sets it before the first chart.
#include "charts/colors.h"

std::int16_t MaxColors = 0;
