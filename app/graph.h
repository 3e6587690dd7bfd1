// Start-up of the graphics library and the chart screen that the program fixes for its
// whole run: the driver search, the adapter policy, the mode and palette of each chart.
#pragma once
#include <array>
#include <string>

#include "platform/graphics.h"

// The driver directory handed to initgraph: a DOS path ending in a backslash, or empty.
inline constexpr int kDriverDirectorySize = 80;
using DriverDirectory = std::array<char, kDriverDirectorySize>;

// The directory of the first of "egavga.bgi", "cga.bgi" that searchpath finds, cut after
// its last backslash; empty (the current directory) when neither is found. False, with
// the directory empty, when it would not fit.
bool FindDriverDirectory(DriverDirectory* directory);

// Initialises the library with detection, the drivers and fonts read from `directory`
// (DOS form); returns the driver detected. On failure writes the failure text, waits
// for a key and ends the program with status 1.
int OpenGraphics(const char* directory);

// FindDriverDirectory, then initgraph from there. When that fails on a file refused
// (damaged, foreign), every folder of the PATH search is tried in turn; then the data
// folder ("" for none). On failure the failure text, a line naming the folders
// searched and one for each file refused or folder that did not fit, a key wait and the
// end of the program with status 1.
int GraphModeFrom(const std::string& data_folder);

// GraphModeFrom the program's own data folder.
int GraphMode();

// What every chart of the run is drawn on.
struct ChartMode {
  int cmode;
  pc::palettetype palette;
};

// The adapter policy: the mode, MaxColors and the palette entries for the detected driver,
// from the palette that getpalette read after initialisation.
ChartMode AdapterPolicy(int graphdriver, const pc::palettetype& read);

// getpalette, then the adapter policy: what the run fixes once, after OpenGraphics.
ChartMode FixChartMode(int graphdriver);

// setgraphmode, then the palette again (switching modes resets it).
void EnterChartMode(const ChartMode& mode);
