// The contract between the virtual PC and whatever shows it: terminal, window or
// headless. The core calls these; nothing above platform/ ever sees them.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/frontends/browser/access.h"
#include "platform/pc/machine.h"

namespace frontend {

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Name for --version and bug reports ("terminal", "window", "headless").
  virtual const char* name() const = 0;
  // Show the machine; the core calls it only when something changed, and clears the marks after.
  virtual void present(const machine::State& pc) = 0;
  // Move pending keys into pc.keys; timeout_ms < 0 waits until at least one arrived.
  virtual void wait_keys(machine::State& pc, int timeout_ms) = 0;
  // Colour or monochrome display, for the BIOS equipment word.
  virtual bool colour() const = 0;
  // Give the host back and print closing_text on its normal screen; called once, on every way out.
  virtual void restore(std::string_view closing_text) = 0;
};

// The front end in use; null until one is attached (tests, the batch tool).
void attach(std::unique_ptr<FrontEnd> front_end);
FrontEnd* attached();

// What the command line asked for (command_line.h).
struct Wanted {
  std::string display;        // --display, else VORLIND_DISPLAY; empty: by what is attached
  browser::Listen listen;     // the browser's --listen
  std::string token;          // the browser's VORLIND_TOKEN; empty: a random one
};

// Picks the front end named, else terminal or window from what is attached (choose.cpp);
// the browser only when named. Null with *error set when none can run here.
std::unique_ptr<FrontEnd> choose(const Wanted& wanted, std::string* error);

// The front ends, each in a target of its own; null with *error set when it cannot run.
std::unique_ptr<FrontEnd> make_terminal(std::string* error);
std::unique_ptr<FrontEnd> make_window(std::string* error);
// Keys from a script in the headless notation ("abc{Down}{Enter}"); from standard input when null.
std::unique_ptr<FrontEnd> make_headless(const char* script);

}  // namespace frontend
