// The flow chart, in the extended arithmetic of the price chart and on its week scale.
#include "charts/flow_chart.h"

#include <cmath>

#include "charts/pixels.h"
#include "platform/graphics.h"

using namespace pc;
using charts_detail::Extended;
using charts_detail::Truncate;
using charts_detail::WeekX;

double FindMaxFlow(int weeks, const Week* series) {
  double m = 0;
  for (int i = 0; i < weeks; ++i) {
    const double t = std::fabs(series[i].flow);
    if (t > m) m = t;
  }
  return m;
}

int PlotFlow(int weeks, const Week* series) {
  const int maxy = getmaxy();
  const int maxx = getmaxx();
  const int topy = maxy - 20;
  const int topx = maxx - 20;
  const long n = weeks;  // n + 3 and n + 5 overflow 16 bits near the week limit

  setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
  const double maxflow = FindMaxFlow(weeks, series);
  if (maxflow < 1e-20) return 0;

  const int half = topy / 2;
  // An infinite maxflow gives 0: the polyline then lies on the zero line.
  const double dy = static_cast<double>(static_cast<Extended>(topy - half) / maxflow);
  const double dx = static_cast<double>(static_cast<Extended>(topx - 40) / (n + 3));
  auto flow_y = [&](double v) {
    return maxy - Truncate(static_cast<Extended>(v) * dy + 0.5) - half;
  };

  setcolor(1);
  const int zero = maxy - half;
  line(40, zero, WeekX(n + 5, dx), zero);
  const double temp = series[0].flow;
  moveto(WeekX(1, dx), flow_y(temp));
  for (long i = 1; i < n; ++i) lineto(WeekX(i + 1, dx), flow_y(series[i].flow));
  return 1;
}
