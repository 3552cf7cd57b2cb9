// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/translation.h"
#include "stats/stats.h"
#include "ui/canvas.h"
#include "ui/form.h"
#include "ui/platform.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kriv {

// The numbers of the statistics table. Every value is right-aligned in its
// field and never cut; rounding takes halves away from zero.
[[nodiscard]] std::string FormatInteger(std::int64_t value, int width);
// numerator / denominator * scale to the given decimals, exactly; with or
// without the thousands separator.
[[nodiscard]] std::string FormatQuotient(std::int64_t numerator, std::int64_t denominator, std::int64_t scale,
                                         int decimals, bool thousands, const ui::Platform::Separators& separators,
                                         int width);

// The statistics table's texts exactly as painted, one source for the paint
// and for a screen reader: a row label padded to its field, then starts,
// wins, the share won, points and the average, each right-aligned in its own.
inline constexpr int StatsColumns = 6;
using StatsRow = std::array<std::string, StatsColumns>;
[[nodiscard]] StatsRow StatsHeadings();
// The nine rows of types and options, then the totals over the types. The
// totals row is painted without its label; a listener still needs one.
[[nodiscard]] std::vector<StatsRow> StatsRowTexts(const TStatsClass* stats, ui::Platform::Separators separators);
inline constexpr const char* TotalsLabel = TrMarkC("statistics", "Total");
// The gap every text of the table keeps before the next cell, in the
// table's units (a ninth of the letter A): half a letter.
inline constexpr int StatsCellGap = 4;

// The statistics dialog: a table painted straight onto its client area, and
// the buttons to close it, open its help and clear the counters.
class TFrmStats : public ui::Form {
 public:
  explicit TFrmStats(ui::Platform& platform);

  void FormShow() override;
  void FormPaint(ui::Canvas& canvas) override { DrawStats(canvas); }
  [[nodiscard]] ui::TextTable PaintedTable() const override;
  void MoveCurrentCell(ui::CellMove move) override;
  void DrawStats(ui::Canvas& canvas);
  void btnStatsClearClick(ui::Control* sender);

  // The counters shown; the main window's, set before each showing.
  TStatsClass* Stats = nullptr;

  ui::Button& OKBtn;
  ui::Button& HelpBtn;
  ui::Button& btnStatsClear;

 private:
  ui::Platform& platform_;
  ui::CellPlace current_;
  // Where the last paint put each text.
  std::vector<std::vector<ui::Box>> boxes_;
};

}  // namespace kriv
