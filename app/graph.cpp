// GraphMode and the chart screen: driver search, adapter policy, mode and palette.
#include "app/graph.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "charts/colors.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/graphics.h"
#include "text/fixed_text.h"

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
  return CopyText(directory->data(), directory->size(), found, length);
}

namespace {

[[noreturn]] void GraphFailure(const std::vector<std::string>& lines) {
  cputs(kGraphFailure);
  for (const std::string& line : lines) {
    cputs("\r\n");
    cputs(line.c_str());
  }
  getch();
  pc::exit(1);
}

// initgraph from one driver directory; false with the reason it gave.
bool TryGraphics(const char* directory, int* graphdriver, std::string* why) {
  *graphdriver = DETECT;
  int graphmode = 0;
  initgraph(graphdriver, &graphmode, directory);
  if (*graphdriver >= 0) return true;
  *why = grapherrormsg(*graphdriver);
  return false;
}

bool Refused(const std::string& why) { return why.find(": refused: ") != std::string::npos; }

std::string TooLong(const std::string& folder) {
  return folder + ": too long for the driver directory (" +
         std::to_string(kDriverDirectorySize - 1) + " characters in DOS form)";
}

}  // namespace

int OpenGraphics(const char* directory) {
  int graphdriver = DETECT;
  std::string why;
  // A null directory is one that could not be named: failing beats loading from elsewhere.
  if (directory == nullptr || !TryGraphics(directory, &graphdriver, &why)) GraphFailure({});
  return graphdriver;
}

int GraphModeFrom(const std::string& data_folder) {
  const std::vector<std::string> path_folders = searchfolders();
  std::vector<std::string> notes;
  std::vector<std::string> tried;  // DOS forms
  int graphdriver = DETECT;
  std::string why;
  bool refused = false;
  DriverDirectory directory;
  if (FindDriverDirectory(&directory)) {
    if (TryGraphics(directory.data(), &graphdriver, &why)) return graphdriver;
    // Where the search found nothing the working folder was tried, as initgraph reads "".
    if (directory[0] != '\0' || Refused(why)) notes.push_back(why);
    refused = Refused(why);
    DriverDirectory cwd;
    if (directory[0] != '\0')
      tried.emplace_back(directory.data());
    else if (dosfolder(path_folders.front(), cwd.data(), kDriverDirectorySize) == 0)
      tried.emplace_back(cwd.data());
  } else {
    notes.push_back(TooLong("a driver folder on PATH"));
  }
  // A refused file does not end the search: the other folders come next, the data folder last.
  std::vector<std::string> folders;
  if (refused) folders = path_folders;
  if (!data_folder.empty()) folders.push_back(data_folder);
  for (const std::string& folder : folders) {
    DriverDirectory dos;
    const int status = dosfolder(folder, dos.data(), kDriverDirectorySize);
    if (status == -2) notes.push_back(TooLong(folder));
    if (status != 0 || std::find(tried.begin(), tried.end(), dos.data()) != tried.end()) continue;
    tried.emplace_back(dos.data());
    if (TryGraphics(dos.data(), &graphdriver, &why)) return graphdriver;
    if (Refused(why)) notes.push_back(why);
  }
  std::string searched;
  for (const std::string& folder : path_folders)
    searched += (searched.empty() ? "" : ", ") + folder;
  if (!data_folder.empty()) searched += ", " + data_folder;
  notes.insert(notes.begin(), "Searched: " + searched);
  GraphFailure(notes);
}

int GraphMode() { return GraphModeFrom(datafolder()); }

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
