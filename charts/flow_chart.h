// The flow chart: the weekly flow as a dashed polyline about a dashed zero line, drawn
// over the price and volume chart on the same horizontal scale.
#pragma once
#include "quotes/series.h"

// Largest absolute weekly flow, 0 when every flow is 0.
double FindMaxFlow(int weeks, const Week* series);
// 0 when there was no flow to draw (nothing drawn), 1 after drawing; no key wait.
int PlotFlow(int weeks, const Week* series);
