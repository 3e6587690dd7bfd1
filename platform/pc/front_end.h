// The contract between the virtual PC and whatever shows it (terminal, window,
// headless, ...): the core calls these five operations; nothing above platform/ sees them.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/pc/machine.h"

namespace frontend {

// How a front end ends the run: for a normal end or a fault of its own (the window
// closed, a key script that cannot go on) it calls pc::exit, which calls restore and
// then ends the process; only an ending signal is handled by the front end itself,
// which restores and then ends by that signal (restore must be safe to call twice).
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Name for --version and bug reports ("terminal", "window", "headless").
  virtual const char* name() const = 0;
  // Show the machine; the core calls it only when something changed, and clears the marks after.
  virtual void present(const machine::State& pc) = 0;
  // Move pending keys into pc.keys; timeout_ms < 0 waits until at least one arrived.
  virtual void wait_keys(machine::State& pc, int timeout_ms) = 0;
  // Whether the display can show colours; the equipment word also heeds NO_COLOR.
  virtual bool colour() const = 0;
  // Give the host back and print closing_text on its normal screen; called once, on every way out.
  virtual void restore(std::string_view closing_text) = 0;
};

// The front end in use; null until one is attached (tests, the batch tool).
void attach(std::unique_ptr<FrontEnd> front_end);
FrontEnd* attached();

// NO_COLOR set and not empty: the user asks for the monochrome look, on every front end.
bool no_color_wanted();
// The BIOS equipment word for a display: monochrome without colours or when NO_COLOR asks.
std::uint16_t equipment_word(const FrontEnd& front_end);

}  // namespace frontend
