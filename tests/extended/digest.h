// A digest of results of every operation over a fixed operand stream, computed with
// either type: the x87 fixes its value, and our type must give it on every machine.
#pragma once
#include <cstdint>
#include <cstring>

#include "extended/extended.h"
#include "tests/extended/operands.h"

namespace digest {

inline constexpr int kOperands = 1 << 17;

struct Fnv {
  std::uint64_t h = 0xCBF29CE484222325u;
  void Add(const void* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      h ^= static_cast<const unsigned char*>(bytes)[i];
      h *= 0x100000001B3u;
    }
  }
  void Add(bool b) { Add(&b, 1); }
};

template <typename T>
T From(ext::SoftExtended x) {
  if constexpr (std::is_same_v<T, ext::SoftExtended>) {
    return x;
  } else {
    T v = 0;
    std::memcpy(&v, &x.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &x.sign_exponent, 2);
    return v;
  }
}

template <typename T>
void AddValue(Fnv& f, T v) {
  if constexpr (std::is_same_v<T, ext::SoftExtended>) {
    f.Add(&v.significand, 8);
    f.Add(&v.sign_exponent, 2);
  } else {
    f.Add(&v, 10);
  }
}

template <typename T>
std::uint64_t Of() {
  operands::Random r{0xD16E57};
  Fnv f;
  for (int i = 0; i < kOperands; ++i) {
    const ext::SoftExtended sa = operands::Operand(r);
    const T a = From<T>(sa);
    const T b = From<T>(operands::Partner(r, sa));
    for (T v : {a + b, a - b, a * b, a / b, ext::Ceil(a), ext::NextAfter(a, b)}) AddValue(f, v);
    for (bool v : {a < b, a <= b, a == b, ext::IsNan(a)}) f.Add(v);
    const double d = static_cast<double>(a);
    f.Add(&d, sizeof d);
    AddValue(f, static_cast<T>(operands::Double(r)));
    AddValue(f, static_cast<T>(static_cast<std::int64_t>(r.Next())));
    // One draw after the other: the order of a call's arguments differs between machines.
    const bool negative = (r.Next() & 1) != 0;
    const int biased = 16383 - 2 + static_cast<int>(r.Below(32));
    const std::uint64_t significand = r.Next() | operands::kIntegerBit;
    const int n = static_cast<int>(From<T>(operands::Bits(negative, biased, significand)));
    f.Add(&n, sizeof n);
  }
  return f.h;
}

}  // namespace digest
