// A display that passes everything to the host's but raises an error when it
// is shown the cleared screen that a fault plan names, so that a test can make
// a screen operation fail, e.g. inside an error handler.
#pragma once

#include <memory>

#include "faults/fault_plan.h"
#include "screen/backend.h"

namespace quorvell::faults {

class FaultyDisplay : public Display {
 public:
  FaultyDisplay(Display& host, FaultPlan plan) : host_(host), plan_(std::move(plan)) {}

  void Refresh(const Screen& screen) override;
  void Bell() override { host_.Bell(); }
  void ShowInformation(std::string_view text) override { host_.ShowInformation(text); }

 private:
  Display& host_;
  FaultPlan plan_;
  // A cleared screen is counted when it follows a screen that showed text,
  // so the several refreshes of one clear count once.
  bool last_was_blank_ = false;
  int cleared_screens_ = 0;
};

}  // namespace quorvell::faults
