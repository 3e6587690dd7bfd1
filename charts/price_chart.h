// The price and volume chart: scales, axes, grid, weekly bars, trend, purchase line, title.
#pragma once
#include "quotes/series.h"

// Largest of PurchasePrice and every week's hi, low and last.
double FindMaxPrice(int weeks, const Week* series);
// Largest vol, or 0 when no week has a positive volume.
double FindMaxVol(int weeks, const Week* series);
// Draws the whole chart on the graphics screen (weeks >= 1); does not wait for a key.
void Vorlind(int weeks, const Week* series);
