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

// The font at its own size, or else the largest smaller size at which
// every text fits the room: a value too wide for its cell is never cut, nor
// painted over the next one.
ui::Font Fitting(ui::Canvas& canvas, ui::Font font, const std::vector<std::string>& texts, int room) {
  for (; font.Points > 1; --font.Points) {
    canvas.SetFont(font);
    if (std::all_of(texts.begin(), texts.end(),
                    [&canvas, room](const std::string& text) { return canvas.TextExtent(text).Width <= room; }))
      break;
  }
  canvas.SetFont(font);
  return font;
}

// A label as it shows: the padding after it is painted on the dialog's face.
std::string Shown(const std::string& label) { return label.substr(0, label.find_last_not_of(' ') + 1); }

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
  const auto trimmed = [](const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
  };
  ui::TextTable table;
  table.Name = Tr("Statistics");
  for (const std::string& heading : StatsHeadings()) table.Headings.push_back(trimmed(heading));
  for (const StatsRow& row : StatsRowTexts(Stats, platform_.NumberSeparators())) {
    std::vector<std::string>& cells = table.Rows.emplace_back();
    for (const std::string& text : row) cells.push_back(trimmed(text));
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

  // Each white rule has its grey line on the row below; at some pitches
  // (15 pixels) both would round to the same row and one would be lost.
  const int headRule = Y(1.7);
  const int headShade = std::max(Y(1.75), headRule + 1);
  const int totalsRule = Y(11.2);
  const int totalsShade = std::max(Y(11.25), totalsRule + 1);

  canvas.SetPenColour(PenGrey);
  canvas.MoveTo(X(13), headShade);
  canvas.LineTo(X(350), headShade);
  canvas.MoveTo(X(13), totalsShade);
  canvas.LineTo(X(350), totalsShade);
  canvas.MoveTo(X(13), h / 2);
  canvas.LineTo(X(350), h / 2);
  canvas.LineTo(X(350), Y(12.7));
  canvas.SetPenColour(ui::White);
  canvas.MoveTo(X(13), h / 2);
  canvas.LineTo(X(13), Y(12.7));
  canvas.LineTo(X(350), Y(12.7));
  canvas.MoveTo(X(13), headRule);
  canvas.LineTo(X(350), headRule);
  canvas.MoveTo(X(13), totalsRule);
  canvas.LineTo(X(350), totalsRule);

  const std::vector<StatsRow> rows = StatsRowTexts(Stats, platform_.NumberSeparators());
  // Where each text lands, the headings first, for the keyboard's current
  // cell and a screen reader.
  std::vector<std::vector<ui::Box>> boxes(rows.size() + 1, std::vector<ui::Box>(StatsColumns));
  const auto place = [&canvas](int x, int y, const std::string& text) {
    const ui::TextSize size = canvas.TextExtent(text);
    return ui::Box{x, y, size.Width, size.Height};
  };

  const StatsRow headingTexts = StatsHeadings();
  std::string headings;
  for (std::size_t c = 0; c < StatsColumns; ++c) {
    if (!headings.empty()) headings += " ";
    boxes[0][c] = place(X(20) + canvas.TextExtent(headings).Width, Y(0.8), headingTexts[c]);
    headings += headingTexts[c];
  }
  canvas.TextOut(X(20), Y(0.8), headings);

  // Each cell reaches to the next column, the last to the frame, and its
  // text keeps a gap before the next.
  static constexpr std::array Edges = {20, 80, 130, 180, 230, 295, 350};
  static_assert(Edges.size() == StatsColumns + 1, "where each column starts, and the frame");
  const auto room = [&X](std::size_t column) { return X(Edges[column + 1]) - X(Edges[column]) - X(StatsCellGap); };
  const std::size_t totals = rows.size() - 1;
  // The labels share one size, the largest at which all of them fit.
  std::vector<std::string> labels;
  for (std::size_t r = 0; r < totals; ++r) labels.push_back(Shown(rows[r][0]));
  Fitting(canvas, label, labels, room(0));
  for (std::size_t r = 0; r < totals; ++r) {
    canvas.TextOut(X(Edges[0]), h * static_cast<int>(r + 2), rows[r][0]);
    boxes[r + 1][0] = place(X(Edges[0]), h * static_cast<int>(r + 2), rows[r][0]);
  }
  // The totals' label is not painted, but the keyboard may stand on it.
  boxes[totals + 1][0] = place(X(Edges[0]), Y(11.5), rows[totals][0]);

  ui::Font numbers{ui::FixedSys, 11, false, false, ui::Black};
  numbers.Points = 8;
  canvas.SetFont(numbers);
  const int tall = canvas.TextExtent("0").Height;
  canvas.SetBrushColour(ui::White);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int y = r == totals ? Y(11.5) : h * static_cast<int>(r + 2);
    for (std::size_t c = 1; c < StatsColumns; ++c) {
      Fitting(canvas, numbers, {rows[r][c]}, room(c));
      // A smaller number stands in the middle of its row.
      const int top = y + (tall - canvas.TextExtent(rows[r][c]).Height) / 2;
      canvas.TextOut(X(Edges[c]), top, rows[r][c]);
      boxes[r + 1][c] = place(X(Edges[c]), top, rows[r][c]);
    }
  }
  boxes_ = std::move(boxes);
}

void TFrmStats::MoveCurrentCell(ui::CellMove move) { current_ = ui::MovedCell(PaintedTable(), move); }

}  // namespace kriv
