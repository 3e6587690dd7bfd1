// What the core does for every front end: the equipment word (NO_COLOR heeded for all of
// them), and the host given back before a failed internal check aborts.
#include "platform/pc/front_end.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/check.h"

namespace {

class Display final : public frontend::FrontEnd {
 public:
  explicit Display(bool colour) : colour_(colour) {}
  const char* name() const override { return "display"; }
  void present(const machine::State&) override {}
  void wait_keys(machine::State&, int) override {}
  bool colour() const override { return colour_; }
  void restore(std::string_view) override { std::fputs("host given back\n", stderr); }

 private:
  bool colour_;
};

TEST(EquipmentWord, MonochromeWithoutColoursOrWhenNoColorIsSet) {
  struct Case {
    bool colour;
    const char* no_color;  // null: unset
    std::uint16_t expected;
  };
  const Case cases[] = {
      {true, nullptr, machine::kEquipmentColour80}, {true, "1", machine::kEquipmentMono80},
      {true, "", machine::kEquipmentColour80},  // set but empty asks for nothing
      {false, nullptr, machine::kEquipmentMono80},  {false, "", machine::kEquipmentMono80},
  };
  for (const Case& c : cases) {
    if (c.no_color == nullptr)
      unsetenv("NO_COLOR");
    else
      setenv("NO_COLOR", c.no_color, 1);
    EXPECT_EQ(frontend::equipment_word(Display(c.colour)), c.expected)
        << "colour " << c.colour << ", NO_COLOR " << (c.no_color ? c.no_color : "unset");
  }
  unsetenv("NO_COLOR");
}

TEST(InternalCheck, GivesTheHostBackThenSaysWhatFailedAndAborts) {
  EXPECT_DEATH(
      {
        frontend::attach(std::make_unique<Display>(true));
        pc::check_failed("r->Below->Above == r", "textwin/window.cpp", 56);
      },
      "host given back\nvorlind: internal check failed: r->Below->Above == r "
      "\\(textwin/window.cpp:56\\)");
}

}  // namespace
