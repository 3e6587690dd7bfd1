// GraphMode and the chart screen: driver search, adapter policy, mode and palette.
#include "app/graph.h"

#include <cstring>

#include "charts/colors.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/graphics.h"

using namespace pc;

namespace {

constexpr char kGraphFailure[] = "\n\n\rError in Graph Mode - *.bgi files must be on path";

// The mode on adapters other than the CGA class.
constexpr int kGraphMode = 1;
// 320 x 200 four colours with fixed palette 3, on CGA, MCGA and ATT400.
constexpr int kFourColourMode = 3;
constexpr int kFourColours = 4;

// EGA 6-bit colours of entries 0 to 6: black, light grey, brown, red with a little blue,
// blue-violet, dusty violet, light grey.
constexpr std::array<signed char, 7> kSixteenColourEntries{0, 7, 20, 44, 29, 28, 7};

bool FourColourAdapter(int graphdriver) {
  return graphdriver == CGA || graphdriver == MCGA || graphdriver == ATT400;
}

}  // namespace

bool FindDriverDirectory(DriverDirectory* directory) {
  directory->fill('\0');
  const char* found = searchpath("egavga.bgi");
  if (found == nullptr) found = searchpath("cga.bgi");
  if (found == nullptr) return true;
  const char* cut = std::strrchr(found, '\\');
  const std::size_t length = cut == nullptr ? 0 : static_cast<std::size_t>(cut - found) + 1;
  if (length >= directory->size()) return false;
  std::memcpy(directory->data(), found, length);
  return true;
}

int OpenGraphics(const char* directory) {
  int graphdriver = DETECT;
  int graphmode = 0;
  // A null directory is one that could not be named: failing beats loading from elsewhere.
  if (directory != nullptr) initgraph(&graphdriver, &graphmode, directory);
  else graphdriver = -1;
  if (graphdriver < 0) {
    cputs(kGraphFailure);
    getch();
    pc::exit(1);
  }
  return graphdriver;
}

int GraphMode() {
  DriverDirectory directory;
  return OpenGraphics(FindDriverDirectory(&directory) ? directory.data() : nullptr);
}

ChartMode AdapterPolicy(int graphdriver, const palettetype& read) {
  ChartMode mode{kGraphMode, read};
  if (FourColourAdapter(graphdriver)) {
    mode.cmode = kFourColourMode;
    MaxColors = kFourColours;
    mode.palette.colors[0] = 0;
  } else {
    MaxColors = read.size;
    for (std::size_t i = 0; i < kSixteenColourEntries.size(); ++i)
      mode.palette.colors[i] = kSixteenColourEntries[i];
  }
  return mode;
}

ChartMode FixChartMode(int graphdriver) {
  palettetype palette;
  getpalette(&palette);
  return AdapterPolicy(graphdriver, palette);
}

void EnterChartMode(const ChartMode& mode) {
  setgraphmode(mode.cmode);
  setallpalette(&mode.palette);
}
