// The program's entry: graphics once, then load and chart until the picker is left.
#include "app/driver.h"

#include "app/graph.h"
#include "app/load_dialogue.h"
#include "charts/flow_chart.h"
#include "charts/price_chart.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "quotes/series.h"
#include "textwin/window.h"

using namespace pc;

namespace {
constexpr char kFarewell[] = "Vorlind\r\nThat's All Folks\r\n";
constexpr int kGaveUp = 27;
}  // namespace

void RunDriver(int (*stock_data)(), bool loaded) {
  const ChartMode mode = FixChartMode(GraphMode());

  for (bool first = true;; first = false) {
    // With loaded set, the first pass skips the dialogue and charts the series already in memory.
    // Later passes return to text mode first, because the dialogue is a text screen.
    if (!(first && loaded)) {
      restorecrtmode();
      if (stock_data() == kGaveUp) break;
    }
    // A file that gave no week ends the run too, before either chart is handed a null series.
    if (data == nullptr) break;
    EnterChartMode(mode);
    Vorlind(NumberWeeks, data);
    getch();
    // The second key wait happens only when PlotFlow returns nonzero.
    if (PlotFlow(NumberWeeks, data) != 0) getch();
  }

  closegraph();
  WindowCloseAll();
  cputs(ClosingNote);
  cputs(kFarewell);
}
