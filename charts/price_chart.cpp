// The price and volume chart: every product and sum in extended precision, every derived
// value stored as a double, every pixel clamped before it is converted.
#include "charts/price_chart.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "charts/colors.h"
#include "charts/pixels.h"
#include "platform/graphics.h"

using namespace pc;
using charts_detail::Extended;
using charts_detail::Truncate;
using charts_detail::WeekX;
using charts_detail::WholePart;

namespace {

struct ColourPlan {
  int axis;  // axes, week numbers and ticks, price labels and ticks, grid, unit ticks
  int volume;
  int bar;  // high-low bars and close ticks
  int purchase;
  int trend;
};

constexpr ColourPlan kSixteenColours{1, 3, 4, 6, 5};
constexpr ColourPlan kFourColours{3, 1, 2, 1, 1};
constexpr int kTitleColour = 2;

// "%d" of a week number, "%.0f" of the largest double (309 digits), sign and terminator.
constexpr int kLabelSize = 320;

// The grid rule needs a positive step; below 6 / 1.1 every whole unit gets a label.
double GridStep(double gridstep) { return gridstep == 0 ? 1.0 : gridstep; }

// y of a price: no 0.5 is added for prices.
int PriceY(int maxy, double value, double yscale) {
  return maxy - 20 - Truncate(static_cast<Extended>(value) * yscale);
}

void UnitTick(int y) {
  moveto(40, y);
  linerel(-3, 0);
}

// A tick at every whole unit below maxprice. When a unit is at most half a pixel, the
// units cover every row between the first and the last: those rows are drawn once each
// (the same pixels as one tick per unit), so a huge maxprice costs no more than the axis.
void UnitTicks(int maxy, double maxprice, double yscale) {
  if (!(1 < maxprice)) return;
  if (yscale > 0.5) {
    for (long k = 1; k < maxprice; ++k) UnitTick(PriceY(maxy, static_cast<double>(k), yscale));
    return;
  }
  if (!(yscale > 0) || !std::isfinite(maxprice)) {
    UnitTick(maxy - 20);  // a collapsed scale puts every unit on the week axis
    return;
  }
  // The largest whole unit below maxprice; beyond 2^64 every extended value is whole.
  Extended top = ext::Ceil(static_cast<Extended>(maxprice)) - 1;
  if (top >= maxprice) top = ext::NextAfter(static_cast<Extended>(maxprice), 0.0);
  const int first = Truncate(Extended(1.0) * yscale);
  const int last = Truncate(top * yscale);
  for (int row = first; row <= last; ++row) UnitTick(maxy - 20 - row);
}

// The volume lines of the weeks of one column. Each runs from the week axis, and a
// later one overwrites whatever was drawn where it reaches since an earlier one, so a
// line draws only the rows that no later line of its column reaches: the same pixels,
// each written once.
class VolumeLines {
 public:
  void plan(int base, const Week* first, const Week* end, double vscale) {
    lines_.resize(static_cast<std::size_t>(end - first));
    for (std::size_t k = 0; k < lines_.size(); ++k)
      lines_[k].top = base - Truncate(static_cast<Extended>(first[k].vol) * vscale + 0.5);
    // The stretch about the axis that the later lines reach; none yet.
    int low = std::numeric_limits<int>::max(), high = std::numeric_limits<int>::min();
    for (std::size_t k = lines_.size(); k-- > 0;) {
      Line& l = lines_[k];
      l.start = l.top <= base ? std::min(base, low - 1) : std::max(base, high + 1);
      l.drawn = l.top <= base ? l.top <= l.start : l.top >= l.start;
      low = std::min({low, base, l.top});
      high = std::max({high, base, l.top});
    }
  }
  // The k-th week's line, from its first row that no later line reaches.
  void draw(int x, long k) const {
    const Line& l = lines_[static_cast<std::size_t>(k)];
    if (l.drawn) line(x, l.start, x, l.top);
  }

 private:
  struct Line {
    int top = 0, start = 0;
    bool drawn = false;
  };
  std::vector<Line> lines_;
};

}  // namespace

double FindMaxPrice(int weeks, const Week* series) {
  double m = PurchasePrice;
  for (int i = 0; i < weeks; ++i) {
    if (series[i].hi > m) m = series[i].hi;
    if (series[i].low > m) m = series[i].low;
    if (series[i].last > m) m = series[i].last;
  }
  return m;
}

double FindMaxVol(int weeks, const Week* series) {
  double m = 0;
  for (int i = 0; i < weeks; ++i)
    if (series[i].vol > m) m = series[i].vol;
  return m;
}

void Vorlind(int weeks, const Week* series) {
  const int maxy = getmaxy();
  const int maxx = getmaxx();
  const int base = maxy - 20;  // the week axis
  // Wider than the 16-bit count: n + 3, n + 5 and the week-number counter near 32,767.
  const long n = weeks;
  const ColourPlan& plan = MaxColors > 4 ? kSixteenColours : kFourColours;

  settextjustify(CENTER_TEXT, CENTER_TEXT);
  settextstyle(SMALL_FONT, HORIZ_DIR, 0);

  const double highest = FindMaxPrice(weeks, series);
  double maxprice = static_cast<double>(static_cast<Extended>(1.1) * highest);
  // Head-room past the largest double: the scale tops out there, so the highest price
  // still stands at 1 / 1.1 of the plot height.
  if (std::isinf(maxprice) && std::isfinite(highest)) maxprice = std::numeric_limits<double>::max();
  const double maxvol = FindMaxVol(weeks, series);
  const double gridstep = WholePart(static_cast<double>(static_cast<Extended>(maxprice) / 6.0));
  // maxprice 0 or below (or not a number, or so small that the quotient overflows): no
  // price scale, every price on the week axis.
  double yscale =
      maxprice > 0 ? static_cast<double>(static_cast<Extended>(maxy - 40) / maxprice) : 0.0;
  if (!std::isfinite(yscale)) yscale = 0;
  const double xstep = static_cast<double>(static_cast<Extended>(maxx - 60) / (n + 3));
  const double vscale =
      maxvol > 1e-20 ? static_cast<double>(static_cast<Extended>(maxy - 40) / 2.0 / maxvol) : 0.0;

  cleardevice();
  setcolor(plan.axis);
  line(40, base, 40, base - Truncate(static_cast<Extended>(maxprice) * yscale));
  line(40, base, WeekX(n + 5, xstep), base);

  char label[kLabelSize];
  for (long k = 5; k < n; k += 5) {
    const int x = WeekX(k, xstep);
    moveto(x, base);
    linerel(0, 4);
    linerel(0, -6);
    moveto(x, maxy - 10);
    *std::to_chars(label, label + kLabelSize - 1, k).ptr = '\0';  // 6,553 of them at the most
    outtext(label);
  }

  const double step = GridStep(gridstep);
  for (long k = 1; static_cast<Extended>(k) * step < maxprice; ++k) {
    const double level = WholePart(static_cast<double>(static_cast<Extended>(k) * step));
    const int y = PriceY(maxy, level, yscale);
    moveto(20, y);
    // Whole below 2^52, where "%.0f" writes the integer's digits: the digits, then.
    if (level < 0x1p52)
      *std::to_chars(label, label + kLabelSize - 1, static_cast<std::int64_t>(level)).ptr = '\0';
    if (level < 0x1p52 || std::snprintf(label, sizeof label, "%.0f", level) < kLabelSize)
      outtext(label);
    moveto(40, y);
    linerel(-4, 0);
    linerel(6, 0);
    setlinestyle(USERBIT_LINE, 0x0001, NORM_WIDTH);
    line(40, y, WeekX(n + 2, xstep), y);
    setlinestyle(SOLID_LINE, 1, NORM_WIDTH);
  }

  UnitTicks(maxy, maxprice, yscale);

  // Weeks that share a column (most of them on a long chart) draw over each other.
  VolumeLines volume;
  for (long first = 0, end = 0; first < n; first = end) {
    const int x = WeekX(first + 1, xstep);
    for (end = first + 1; end < n && WeekX(end + 1, xstep) == x;) ++end;
    if (vscale > 0) volume.plan(base, series + first, series + end, vscale);
    for (long i = first; i < end; ++i) {
      const Week& week = series[i];
      if (vscale > 0) {
        setcolor(plan.volume);
        volume.draw(x, i - first);
      }
      setcolor(plan.bar);
      line(x, PriceY(maxy, week.hi, yscale), x, PriceY(maxy, week.low, yscale));
      moveto(x, PriceY(maxy, week.last, yscale));
      linerel(2, 0);
      linerel(-4, 0);
    }
  }

  setcolor(plan.purchase);
  setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
  if (PurchasePrice > 0) {
    const int y = PriceY(maxy, PurchasePrice, yscale);
    line(WeekX(PurchaseWeek, xstep), y, WeekX(n, xstep), y);
  }
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);

  // Week i's trend stands two positions right of its bar.
  setcolor(plan.trend);
  moveto(WeekX(3, xstep), PriceY(maxy, series[0].trend, yscale));
  for (long i = 1; i < n; ++i) lineto(WeekX(i + 3, xstep), PriceY(maxy, series[i].trend, yscale));

  int h = textheight(StockName);
  if (h == 0) return;
  if (StockName[0] == '\0') return;
  moveto(maxx / 2, h / 4 + 5);
  setcolor(kTitleColour);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
  outtext(StockName);
  h += textheight(ChartName);
  moveto(maxx / 2, h);
  outtext(ChartName);
}
