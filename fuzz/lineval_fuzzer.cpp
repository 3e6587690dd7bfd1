// Fuzz target: EliminateCommas, CompactBlanks, NormalizeData and LineVal on arbitrary
// text of up to one read of a quote line.
#include <array>
#include <cmath>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "quotes/lineval.h"

namespace {

using Line = std::array<char, kLineWorkSize>;

// The input as the reader hands a text over: up to its first NUL, at most one read.
Line line_of(const std::uint8_t* bytes, std::size_t size) {
  Line line{};
  std::size_t n = 0;
  while (n < size && n < kMaxLine && bytes[n] != 0) ++n;
  std::memcpy(line.data(), bytes, n);
  return line;
}

bool compact(const char* text) {
  if (text[0] == ' ') return false;
  return std::strstr(text, "  ") == nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const Line input = line_of(bytes, size);

  Line commas = input;
  EliminateCommas(commas.data());
  fuzz::require(std::strchr(commas.data(), ',') == nullptr, "no comma left");

  Line blanks = input;
  CompactBlanks(blanks.data());
  fuzz::require(compact(blanks.data()), "blanks compacted");

  Line fractions = input;
  NormalizeData(fractions.data());
  fuzz::require(std::memchr(fractions.data(), 0, fractions.size()) != nullptr,
                "NormalizeData keeps its text terminated");
  fuzz::require(std::strchr(fractions.data(), '/') == nullptr,
                "every fraction of a quote line rewritten");
  if (std::strchr(input.data(), '/') != nullptr)
    fuzz::require(compact(fractions.data()), "rewritten text compacted");
  else
    fuzz::require(std::strcmp(fractions.data(), input.data()) == 0,
                  "a text without a slash left as it is");

  Line values = input;
  double v[4] = {-1, -1, -1, -1};
  LineVal(values.data(), &v[0], &v[1], &v[2], &v[3]);
  for (double x : v)
    fuzz::require(!std::isnan(x) && x >= 0,
                  "a value is read from its first digit: never negative or NaN");
  return 0;
}
