// Internal checks of the program's invariants: checked hard in the test builds
// (VORLIND_ASSERTS: the sanitizer and fuzz builds), gone from the shipped one. A check
// that fails gives the host back first (the terminal restored), says what failed on
// standard error and aborts.
#pragma once

namespace pc {

[[noreturn]] void check_failed(const char* condition, const char* file, int line);

}  // namespace pc

#if VORLIND_ASSERTS
#define VORLIND_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : pc::check_failed(#condition, __FILE__, __LINE__))
#else
#define VORLIND_CHECK(condition) static_cast<void>(0)
#endif
