// The front end of batch runs: shows nothing, answers every key wait at once, and puts
// what the program left on the text screen (a fatal path's message) on standard error.
#pragma once
#include <array>
#include <string>

#include "platform/pc/front_end.h"

namespace vorlind_chart {

class BatchFrontEnd final : public frontend::FrontEnd {
 public:
  const char* name() const override { return "batch"; }
  void present(const machine::State& pc) override;
  void wait_keys(machine::State& pc, int timeout_ms) override;
  bool colour() const override { return true; }
  void restore(std::string_view closing_text) override;

 private:
  // The text screen last presented, made into text only when it is put out: most runs
  // never need it.
  std::array<machine::Cell, machine::kRows * machine::kColumns> cells_{};
  bool have_cells_ = false;
};

}  // namespace vorlind_chart
