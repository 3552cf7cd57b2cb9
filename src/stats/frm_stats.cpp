// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/frm_stats.h"

#include "about/help_topics.h"
#include "base/path_display.h"
#include "base/translation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace kriv {
namespace {

// Characters, not bytes: a separator or a translated label may take several bytes of UTF-8.
std::string PadLeft(std::string text, int width) {
  const auto w = static_cast<std::size_t>(std::max(width, 0));
  const std::size_t length = CharacterCount(text);
  return length >= w ? text : std::string(w - length, ' ') + text;
}

std::string PadRight(std::string text, int width) {
  const auto w = static_cast<std::size_t>(std::max(width, 0));
  const std::size_t length = CharacterCount(text);
  return length >= w ? text : text + std::string(w - length, ' ');
}

std::string Grouped(std::uint64_t value, const std::string& separator) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), separator);
  }
  return digits;
}

// Coordinates scale with the letter A and round halves to even.
int Nearest(double value) { return static_cast<int>(std::nearbyint(value)); }

constexpr ui::Color PenGrey{128, 128, 128};

struct Row {
  const char* label;
  bool byOption;
  int index;
};

// The table's own labels: no accent, and one word for the wild card. They
// stand in a narrow column, so they are translated apart from the names.
constexpr const char* Table = "statistics";
constexpr auto Rows = std::to_array<Row>({{TrMarkC("statistics", "5 Letter"), false, Number(PuzzleType::FiveLetter)},
                                          {TrMarkC("statistics", "6 Letter"), false, Number(PuzzleType::SixLetter)},
                                          {TrMarkC("statistics", "7 Letter"), false, Number(PuzzleType::SevenLetter)},
                                          {TrMarkC("statistics", "Cliche"), false, Number(PuzzleType::Cliche)},
                                          {TrMarkC("statistics", "Music"), false, Number(PuzzleType::Music)},
                                          {TrMarkC("statistics", "Movies"), false, Number(PuzzleType::Movies)},
                                          {TrMarkC("statistics", "De-Vowel"), true, Number(PlayOption::DeVowel)},
                                          {TrMarkC("statistics", "Wildcard"), true, Number(PlayOption::WildCard)},
                                          {TrMarkC("statistics", "Hangman"), true, Number(PlayOption::Hangman)}});
static_assert(Rows.size() == TypeCount + OptionCount - 1, "a row for every type and every option but Standard");

// The columns keep the places of the worked example while their texts fit,
// and move right, the frame with them, where a label, a heading or a number
// needs more room: no text is cut, shrunk or painted over another.
constexpr std::array<int, StatsColumns + 1> Edges = {20, 80, 130, 180, 230, 295, 350};
// The characters of each column's field: its numbers, and the heading over
// them, end where the widest number or the field does.
constexpr std::array<std::size_t, StatsColumns> Fields = {8, 4, 4, 4, 6, 6};

struct Columns {
  std::array<int, StatsColumns> Left{};
  std::array<int, StatsColumns> End{};
  int Frame = 0;
};

// A label as it shows: the padding after it would be painted on the dialog's face.
std::string Shown(const std::string& label) { return label.substr(0, label.find_last_not_of(' ') + 1); }

// A heading or a cell as it is read and, for the headings, painted.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string FormatInteger(std::int64_t value, int width) { return PadLeft(std::to_string(value), width); }

std::string FormatQuotient(std::int64_t numerator, std::int64_t denominator, std::int64_t scale, int decimals,
                           bool thousands, const ui::Platform::Separators& separators, int width) {
  if (denominator == 0) return PadLeft("0", width);
  std::int64_t unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;
  // |n| * scale * unit / |d| to the nearest whole, halves away from zero.
  const bool negative = (numerator < 0) != (denominator < 0) && numerator != 0;
  // Counters are 32-bit, so this stays far inside 64 bits.
  const auto n = static_cast<std::uint64_t>(std::llabs(numerator)) * static_cast<std::uint64_t>(scale) *
                 static_cast<std::uint64_t>(unit);
  const auto d = static_cast<std::uint64_t>(std::llabs(denominator));
  const std::uint64_t rounded = (2 * n + d) / (2 * d);
  const std::uint64_t whole = rounded / static_cast<std::uint64_t>(unit);
  std::string text = thousands ? Grouped(whole, separators.Thousands) : std::to_string(whole);
  if (decimals > 0) {
    std::string fraction = std::to_string(rounded % static_cast<std::uint64_t>(unit));
    text += separators.Decimal + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
  }
  if (negative && rounded != 0) text = "-" + text;
  return PadLeft(text, width);
}

StatsRow StatsHeadings() {
  // TRANSLATORS: the column headings, each right-aligned over its numbers in a field of 8, 9, 8, 7, 12 and 13
  // characters; keep each about as long as the English.
  return {PadLeft(TrC("statistics", "Puzzle"), 8),  PadLeft(TrC("statistics", "Starts"), 9),
          PadLeft(TrC("statistics", "Wins"), 8),    PadLeft(TrC("statistics", "% Won"), 7),
          PadLeft(TrC("statistics", "Points"), 12), PadLeft(TrC("statistics", "Pt.  Avg "), 13)};
}

std::vector<StatsRow> StatsRowTexts(const TStatsClass* stats, ui::Platform::Separators separators) {
  std::vector<StatsRow> rows;
  rows.reserve(Rows.size() + 1);
  // The totals are single-precision sums, as the table has always kept them.
  float sumStarts = 0;
  float sumWins = 0;
  float sumPoints = 0;
  for (const Row& row : Rows) {
    const std::int32_t s = stats != nullptr ? stats->GetStarts(row.byOption, row.index) : 0;
    const std::int32_t w = stats != nullptr ? stats->GetWins(row.byOption, row.index) : 0;
    const std::int32_t p = stats != nullptr ? stats->GetPoints(row.byOption, row.index) : 0;
    if (!row.byOption) {
      sumStarts += static_cast<float>(s);
      sumWins += static_cast<float>(w);
      sumPoints += static_cast<float>(p);
    }
    rows.push_back({PadRight(TrC(Table, row.label), 8), FormatInteger(s, 4), FormatInteger(w, 4),
                    w > 0 && s > 0 ? FormatQuotient(w, s, 100, 0, true, separators, 4) : FormatInteger(0, 4),
                    FormatInteger(p, 6),
                    p > 0 && s > 0 ? FormatQuotient(p, s, 1, 1, true, separators, 6) : FormatInteger(0, 6)});
  }

  // A float is whole beyond 2^24 and exact below it, so these sums convert
  // without loss; beyond 2^24 they are the float's nearest to the true sum.
  const auto starts = static_cast<std::int64_t>(sumStarts);
  const auto wins = static_cast<std::int64_t>(sumWins);
  const auto points = static_cast<std::int64_t>(sumPoints);
  rows.push_back({PadRight(TrC(Table, TotalsLabel), 8), FormatQuotient(starts, 1, 1, 0, false, separators, 4),
                  FormatQuotient(wins, 1, 1, 0, false, separators, 4),
                  wins > 0 && starts > 0 ? FormatQuotient(wins, starts, 100, 0, true, separators, 4)
                                         : FormatQuotient(0, 1, 1, 0, true, separators, 4),
                  FormatQuotient(points, 1, 1, 0, false, separators, 6),
                  points > 0 && starts > 0 ? FormatQuotient(points, starts, 1, 1, false, separators, 6)
                                           : FormatQuotient(0, 1, 1, 1, false, separators, 6)});
  return rows;
}

TFrmStats::TFrmStats(ui::Platform& platform)
    : ui::Form("FrmStats"),
      OKBtn(Add<ui::Button>("OKBtn", nullptr)),
      HelpBtn(Add<ui::Button>("HelpBtn", nullptr)),
      btnStatsClear(Add<ui::Button>("btnStatsClear", nullptr)),
      platform_(platform) {
  Caption = Tr("Kriv - Statistics");
  DialogBorder = true;
  ClientWidth = 367;
  ClientHeight = 240;
  SetFrame(0, 0);
  Font = ui::Font{ui::SystemFont, 12, true, false, ui::Black};
  HelpContext = help::Statistics;

  const auto button = [this](ui::Button& b, int left, int width, std::string caption, const char* glyph) {
    b.SetBounds(left, 210, width, 27);
    b.Caption = std::move(caption);
    b.Glyph = glyph;
    b.Font = Font;
  };
  button(OKBtn, 187, 78, Tr("OK"), "check");
  button(HelpBtn, 276, 77, Tr("Help"), "question");
  button(btnStatsClear, 10, 78, Tr("Clear"), "cross");
  OKBtn.Default = true;
  HelpBtn.HelpContext = help::Statistics;
  OKBtn.OnClick = [this](ui::Control*) { Close(); };
  HelpBtn.OnClick = [this](ui::Control*) { platform_.ShowHelp(help::Statistics); };
  btnStatsClear.OnClick = [this](ui::Control* sender) { btnStatsClearClick(sender); };
}

void TFrmStats::FormShow() {
  Caption = Tr("Kriv - Statistics");
  btnStatsClear.Visible = true;
  SetFocus(&OKBtn);
  // Each showing reads from the first row's first cell.
  current_ = {};
}

void TFrmStats::btnStatsClearClick(ui::Control* /*sender*/) {
  const ui::ModalResult answer =
      platform_.MessageBox(Tr("All your stats and scores will be permanently lost! Proceed?"), MessageKind::Warning,
                           MessageButtons::OkCancel, 0, std::nullopt, std::nullopt);
  if (answer != ui::ModalResult::Ok || Stats == nullptr) return;
  Stats->Clear();
  Repaint();
}

ui::TextTable TFrmStats::PaintedTable() const {
  // Spoken without the padding that lines the columns up on the screen.
  ui::TextTable table;
  table.Name = Tr("Statistics");
  for (const std::string& heading : StatsHeadings()) table.Headings.push_back(Trimmed(heading));
  for (const StatsRow& row : StatsRowTexts(Stats, platform_.NumberSeparators())) {
    std::vector<std::string>& cells = table.Rows.emplace_back();
    for (const std::string& text : row) cells.push_back(Trimmed(text));
  }
  // Everything above the buttons.
  table.Width = ClientWidth;
  table.Height = OKBtn.Top;
  if (boxes_.size() == table.Rows.size() + 1) table.Boxes = boxes_;
  table.CurrentRow = current_.Row;
  table.CurrentColumn = current_.Column;
  return table;
}

void TFrmStats::DrawStats(ui::Canvas& canvas) {
  canvas.SetBrushColour(ui::Grey);
  ui::Font label{ui::SansSerif, 11, true, false, ui::Black};
  label.Points = 8;
  canvas.SetFont(label);
  const ui::TextSize a = canvas.TextExtent("A");
  const int h = a.Height + 3;
  const float u = static_cast<float>(a.Width) / 9.0f;
  const auto X = [u](double k) { return Nearest(static_cast<double>(u) * k); };
  const auto Y = [h](double k) { return Nearest(static_cast<double>(h) * k); };
  const int gap = X(StatsCellGap);
  // Headings stand in one line, so they keep a whole letter apart.
  const int headingGap = X(2 * StatsCellGap);

  const std::vector<StatsRow> rows = StatsRowTexts(Stats, platform_.NumberSeparators());
  const std::size_t totals = rows.size() - 1;
  StatsRow headings = StatsHeadings();
  std::array<int, StatsColumns> headingWidths{};
  for (std::size_t c = 0; c < StatsColumns; ++c) {
    headings[c] = Trimmed(headings[c]);
    headingWidths[c] = canvas.TextExtent(headings[c]).Width;
  }
  int labelsWidth = 0;
  for (std::size_t r = 0; r < totals; ++r)
    labelsWidth = std::max(labelsWidth, canvas.TextExtent(Shown(rows[r][0])).Width);

  // The numbers share one size: their own, or, where even the dialog's
  // width is too narrow for them, the largest smaller one that fits.
  ui::Font numbers{ui::FixedSys, 11, false, false, ui::Black};
  numbers.Points = 8;
  canvas.SetFont(numbers);
  const int tall = canvas.TextExtent("0").Height;
  const int widest = std::max(X(Edges.back()), ClientWidth - X(13));
  Columns columns;
  for (;; --numbers.Points) {
    canvas.SetFont(numbers);
    columns.Left[0] = X(Edges[0]);
    int rowsEnd = columns.Left[0] + labelsWidth;
    int headingsEnd = columns.Left[0] + headingWidths[0];
    for (std::size_t c = 1; c < StatsColumns; ++c) {
      int need = 0;
      for (const StatsRow& row : rows) need = std::max(need, canvas.TextExtent(row[c]).Width);
      const int width = std::max(need, canvas.TextExtent(std::string(Fields[c], '0')).Width);
      const int left = std::max({X(Edges[c]), rowsEnd + gap, headingsEnd + headingGap + headingWidths[c] - width});
      columns.Left[c] = left;
      columns.End[c] = left + width;
      rowsEnd = headingsEnd = columns.End[c];
    }
    columns.Frame = std::max(X(Edges.back()), rowsEnd + gap);
    if (columns.Frame <= widest || numbers.Points <= 1) break;
  }

  // Each white rule has its grey line on the row below; at some pitches
  // (15 pixels) both would round to the same row and one would be lost.
  const int headRule = Y(1.7);
  const int headShade = std::max(Y(1.75), headRule + 1);
  const int totalsRule = Y(11.2);
  const int totalsShade = std::max(Y(11.25), totalsRule + 1);
  const int right = columns.Frame;

  canvas.SetPenColour(PenGrey);
  canvas.MoveTo(X(13), headShade);
  canvas.LineTo(right, headShade);
  canvas.MoveTo(X(13), totalsShade);
  canvas.LineTo(right, totalsShade);
  canvas.MoveTo(X(13), h / 2);
  canvas.LineTo(right, h / 2);
  canvas.LineTo(right, Y(12.7));
  canvas.SetPenColour(ui::White);
  canvas.MoveTo(X(13), h / 2);
  canvas.LineTo(X(13), Y(12.7));
  canvas.LineTo(right, Y(12.7));
  canvas.MoveTo(X(13), headRule);
  canvas.LineTo(right, headRule);
  canvas.MoveTo(X(13), totalsRule);
  canvas.LineTo(right, totalsRule);

  // Where each text lands, the headings first, for the keyboard's current
  // cell and a screen reader.
  std::vector<std::vector<ui::Box>> boxes(rows.size() + 1, std::vector<ui::Box>(StatsColumns));
  const auto paint = [&canvas](int x, int y, const std::string& text) {
    canvas.TextOut(x, y, text);
    const ui::TextSize size = canvas.TextExtent(text);
    return ui::Box{x, y, size.Width, size.Height};
  };

  // The first heading over the labels; the others end where their numbers do.
  canvas.SetFont(label);
  for (std::size_t c = 0; c < StatsColumns; ++c) {
    const int x = c == 0 ? columns.Left[0] : columns.End[c] - headingWidths[c];
    boxes[0][c] = paint(x, Y(0.8), headings[c]);
  }
  for (std::size_t r = 0; r < totals; ++r)
    boxes[r + 1][0] = paint(columns.Left[0], h * static_cast<int>(r + 2), Shown(rows[r][0]));
  // The totals' label is not painted, but the keyboard may stand on it.
  const ui::TextSize total = canvas.TextExtent(Shown(rows[totals][0]));
  boxes[totals + 1][0] = ui::Box{columns.Left[0], Y(11.5), total.Width, total.Height};

  canvas.SetFont(numbers);
  canvas.SetBrushColour(ui::White);
  // Smaller numbers stand in the middle of their row.
  const int shift = (tall - canvas.TextExtent("0").Height) / 2;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int y = (r == totals ? Y(11.5) : h * static_cast<int>(r + 2)) + shift;
    for (std::size_t c = 1; c < StatsColumns; ++c) boxes[r + 1][c] = paint(columns.Left[c], y, rows[r][c]);
  }
  boxes_ = std::move(boxes);
}

void TFrmStats::MoveCurrentCell(ui::CellMove move) { current_ = ui::MovedCell(PaintedTable(), move); }

}  // namespace kriv
