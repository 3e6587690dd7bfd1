// Out of memory in the window stack: the message, the key wait, exit status 1.
// Linked with --wrap=malloc so that one chosen allocation can fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/pc/front_end.h"
#include "platform/pc/machine.h"
#include "textwin/window.h"

namespace {
bool fail_next_malloc = false;
}

extern "C" void* __real_malloc(std::size_t size);
extern "C" void* __wrap_malloc(std::size_t size) {
  if (fail_next_malloc) {
    fail_next_malloc = false;
    return nullptr;
  }
  return __real_malloc(size);
}

namespace {

// Answers a key wait with one key and shows on the way out what the screen ended with.
class Witness : public frontend::FrontEnd {
 public:
  const char* name() const override { return "witness"; }
  void present(const machine::State&) override {}
  void wait_keys(machine::State& pc, int timeout_ms) override {
    if (timeout_ms < 0) {
      ++waits_;
      pc.keys.push_back('k');
    }
  }
  bool colour() const override { return true; }
  void restore(std::string_view closing_text) override {
    std::fprintf(stderr, "waited=%d|%.*s|\n", waits_, static_cast<int>(closing_text.size()),
                 closing_text.data());
  }

 private:
  int waits_ = 0;
};

using ::testing::AllOf;
using ::testing::HasSubstr;

TEST(WindowMemory, NoSwapBufferEndsAtOnceWithStatus1) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no swap buffer yet
  EXPECT_EXIT(
      {
        frontend::attach(std::make_unique<Witness>());
        fail_next_malloc = true;
        WindowOpen(1, 5, 10, 5, 22, 0x17, 0x74, nullptr, nullptr);
      },
      ::testing::ExitedWithCode(1),
      AllOf(HasSubstr("Memory error in Windows"), HasSubstr("waited=0")));
}

TEST(WindowMemory, NoWindowBlockWaitsForAKeyThenEndsWithStatus1) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        frontend::attach(std::make_unique<Witness>());
        WindowOpen(0, 1, 25, 1, 80, 0x07, 0x07, nullptr, nullptr);
        pc::cputs("first window");
        fail_next_malloc = true;
        WindowOpen(1, 5, 10, 5, 22, 0x17, 0x74, nullptr, nullptr);
      },
      ::testing::ExitedWithCode(1),
      AllOf(HasSubstr("first window"), HasSubstr("Memory Error"), HasSubstr("waited=1")));
}

}  // namespace
