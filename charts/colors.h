// The colour count the charts may assume, fixed once by the program driver.
#pragma once
#include <cstdint>

// 4 in the four-colour modes, the palette size otherwise; chooses the colour plan.
extern std::int16_t MaxColors;
