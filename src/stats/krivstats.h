#pragma once

#include "stats/stats.h"
#include "ui/canvas.h"
#include "ui/form.h"
#include "ui/platform.h"

#include <cstdint>
#include <string>

namespace kriv {

// The numbers of the statistics table. Every value is right-aligned in its
// field and never cut; rounding takes halves away from zero.
[[nodiscard]] std::string FormatInteger(std::int64_t value, int width);
// numerator / denominator * scale to the given decimals, exactly; with or
// without the thousands separator.
[[nodiscard]] std::string FormatQuotient(std::int64_t numerator, std::int64_t denominator, std::int64_t scale,
                                         int decimals, bool thousands, const ui::Platform::Separators& separators,
                                         int width);

// The statistics dialog: a table painted straight onto its client area, and
// the buttons to close it, open its help and clear the counters.
class TFrmStats : public ui::Form {
 public:
  explicit TFrmStats(ui::Platform& platform);

  void FormShow() override;
  void FormPaint(ui::Canvas& canvas) override { DrawStats(canvas); }
  void DrawStats(ui::Canvas& canvas);
  void btnStatsClearClick(ui::Control* sender);

  // The counters shown; the main window's, set before each showing.
  TStatsClass* Stats = nullptr;

  ui::Button& OKBtn;
  ui::Button& HelpBtn;
  ui::Button& btnStatsClear;

 private:
  ui::Platform& platform_;
};

}  // namespace kriv
