// The charts of vorlind-chart: the program's own graphics set-up and chart code, each
// screen written as an indexed PNG.
#pragma once
#include <string>

namespace vorlind_chart {

// GraphMode's search and the font check, done once a process (again: its driver number).
int start_graphics();

// Draws the price chart of the loaded series and writes it to price_png, then draws the
// flow chart over it and writes that to flow_png; an empty name skips its picture. The
// adapter is the one VORLIND_ADAPTER names. 0 when done, else 1 after a message on
// standard error; a graphics start-up that fails ends the process as the program's does.
// Each pixel is a scale x scale block of the picture.
int write_charts(const std::string& price_png, const std::string& flow_png, int scale = 1);

}  // namespace vorlind_chart
