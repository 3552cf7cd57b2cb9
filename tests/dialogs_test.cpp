// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/help_topics.h"
#include "app/kriv_win.h"
#include "fixtures.h"
#include "recording_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace kriv {
namespace {

// Records what is painted. Every character is 13 high, a fixed-pitch one's
// 7/8 as wide as its font has points and a label's 3/4: the letter A of the
// label font is 8 by 13, so u is 8/9 and h is 16, and each character of
// the numbers is 7 wide, as the stand-in for FixedSys has it.
class RecordingCanvas : public ui::Canvas {
 public:
  struct Line {
    int x1, y1, x2, y2;
    ui::Color pen;
  };
  struct Text {
    int x, y;
    std::string text;
    ui::Color brush;
    std::string font;
    int points;
  };
  void SetFont(const ui::Font& font) override {
    font_ = font.Name;
    points_ = font.Points;
  }
  void SetPenColour(ui::Color colour) override { pen_ = colour; }
  void SetBrushColour(ui::Color colour) override { brush_ = colour; }
  void MoveTo(int x, int y) override {
    x_ = x;
    y_ = y;
  }
  void LineTo(int x, int y) override {
    lines.push_back({x_, y_, x, y, pen_});
    MoveTo(x, y);
  }
  void TextOut(int x, int y, std::string_view text) override {
    texts.push_back({x, y, std::string(text), brush_, font_, points_});
  }
  // The letter A of the labels' font is 8 pixels wide, as in the worked
  // example; their other letters are narrower, as a real font's are.
  ui::TextSize TextExtent(std::string_view text) override {
    if (text == "A" && font_ != ui::FixedSys) return {points_, 13};
    return {CharWidth(font_, points_) * static_cast<int>(text.size()), 13};
  }
  static int CharWidth(const std::string& font, int points) {
    return font == ui::FixedSys ? points * 7 / 8 : points * 3 / 4;
  }

  // The texts painted at one height, by x.
  std::map<int, std::string> At(int y) const {
    std::map<int, std::string> row;
    for (const Text& t : texts) {
      // Of two texts at the same spot the later one wins, so the size of a row counts different x
      // positions.
      if (t.y == y) row[t.x] = t.text;
    }
    return row;
  }

  std::vector<Line> lines;
  std::vector<Text> texts;

 private:
  std::string font_;
  int points_ = 0;
  ui::Color pen_;
  ui::Color brush_;
  int x_ = 0;
  int y_ = 0;
};

class StatsDialogTest : public ::testing::Test {
 protected:
  StatsDialogTest() { dialog.Stats = &stats; }
  // Each call paints on a new canvas, so the records of two paintings do not mix.
  RecordingCanvas Paint() {
    RecordingCanvas canvas;
    dialog.FormPaint(canvas);
    return canvas;
  }
  // The dialog is built with the platform, so the platform has to be declared before it; it then
  // also outlives the dialog.
  test::RecordingPlatform platform;
  TStatsClass stats;
  TFrmStats dialog{platform};
};

TEST_F(StatsDialogTest, TheFrameRulesAndHeadingsOfTheWorkedExample) {
  const RecordingCanvas canvas = Paint();
  const ui::Color grey{128, 128, 128};
  const std::vector<std::tuple<int, int, int, int, ui::Color>> expected = {
      {12, 28, 311, 28, grey},      {12, 180, 311, 180, grey},     {12, 8, 311, 8, grey},
      {311, 8, 311, 203, grey},     {12, 8, 12, 203, ui::White},   {12, 203, 311, 203, ui::White},
      {12, 27, 311, 27, ui::White}, {12, 179, 311, 179, ui::White}};
  ASSERT_EQ(canvas.lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [x1, y1, x2, y2, pen] = expected[i];
    const auto& line = canvas.lines[i];
    EXPECT_EQ(std::tie(line.x1, line.y1, line.x2, line.y2), std::tie(x1, y1, x2, y2)) << i;
    EXPECT_EQ(line.pen, pen) << i;
  }
  // Each heading ends where its numbers' field does, the first over the labels.
  const std::map<int, std::string> headings = {{18, "Puzzle"},      {99 - 36, "Starts"},  {144 - 24, "Wins"},
                                               {188 - 30, "% Won"}, {246 - 36, "Points"}, {304 - 48, "Pt.  Avg"}};
  EXPECT_EQ(canvas.At(13), headings);
  const std::vector<std::string> labels = {"5 Letter", "6 Letter", "7 Letter", "Cliche", "Music",
                                           "Movies",   "De-Vowel", "Wildcard", "Hangman"};
  for (std::size_t r = 0; r < labels.size(); ++r) {
    const auto row = canvas.At(32 + 16 * static_cast<int>(r));
    ASSERT_EQ(row.size(), 6u) << r;
    EXPECT_EQ(row.at(18), labels[r]);
    for (int x : {71, 116, 160, 204, 262}) EXPECT_EQ(row.count(x), 1u) << r << " " << x;
  }
  EXPECT_EQ(canvas.At(184).size(), 5u);
  for (const auto& t : canvas.texts) {
    if (t.x != 18 && t.y != 13) {
      EXPECT_EQ(t.brush, ui::White) << t.text;  // numbers stand on white boxes
      EXPECT_EQ(t.font, ui::FixedSys);
    }
  }
}

TEST_F(StatsDialogTest, AllZeroShowsZerosAndTheAverageOfTheTotalsAsZeroPointZero) {
  const RecordingCanvas canvas = Paint();
  for (int r = 0; r < 9; ++r) {
    const auto row = canvas.At(32 + 16 * r);
    EXPECT_EQ(row.at(71), "   0");
    EXPECT_EQ(row.at(116), "   0");
    EXPECT_EQ(row.at(160), "   0");
    EXPECT_EQ(row.at(204), "     0");
    EXPECT_EQ(row.at(262), "     0");
  }
  const auto totals = canvas.At(184);
  EXPECT_EQ(totals.at(71), "   0");
  EXPECT_EQ(totals.at(160), "   0");
  // Rows without starts show a bare 0 as their average, whereas the totals keep the decimal place.
  EXPECT_EQ(totals.at(262), "   0.0");
}

// The first argument of the setters tells counters by puzzle type (false) from counters by option
// (true). The six puzzle rows come first and the option rows follow, so Wild Card, option 2, is
// the eighth row, at 32 + 16 * 7 = 144.
TEST_F(StatsDialogTest, NumbersRoundAwayFromZeroWithSeparatorsInTheRowsOnly) {
  stats.SetStarts(false, 1, 8);  // 5 Letter: 1 win of 8
  stats.SetWins(false, 1, 1);
  stats.SetStarts(false, 2, 3);  // 6 Letter: 2 of 3
  stats.SetWins(false, 2, 2);
  stats.SetStarts(false, 3, 5);  // 7 Letter: 23 points in 5 starts
  stats.SetPoints(false, 3, 23);
  stats.SetStarts(false, 4, 3);  // Cliche: started, never won
  stats.SetStarts(true, 2, 10);  // Wild Card: 12345 points in 10 starts
  stats.SetPoints(true, 2, 12345);
  const RecordingCanvas canvas = Paint();
  // 1 / 8 is 12.5 per cent, and the half goes up to 13.
  EXPECT_EQ(canvas.At(32).at(160), "  13");
  EXPECT_EQ(canvas.At(48).at(160), "  67");
  EXPECT_EQ(canvas.At(64).at(262), "   4.6");
  EXPECT_EQ(canvas.At(80).at(160), "   0");
  // Three starts without a point give a bare 0, not 0.0.
  EXPECT_EQ(canvas.At(80).at(262), "     0");
  EXPECT_EQ(canvas.At(144).at(262), "1,234.5");  // never cut to its field
  const auto totals = canvas.At(184);
  EXPECT_EQ(totals.at(71), "  19");  // the option rows are not in the totals
  EXPECT_EQ(totals.at(116), "   3");
  // 3 wins in 8 + 3 + 5 + 3 = 19 starts are 15.8 per cent, shown as 16; below, 23 / 19 = 1.21
  // becomes 1.2.
  EXPECT_EQ(totals.at(160), "  16");
  EXPECT_EQ(totals.at(204), "    23");
  EXPECT_EQ(totals.at(262), "   1.2");

  stats.Clear();
  stats.SetStarts(false, 6, 10);
  stats.SetPoints(false, 6, 12345);
  // The same quotient as in the Wild Card row above, but the totals show it without a thousands
  // separator.
  EXPECT_EQ(Paint().At(184).at(262), "1234.5");
}

// The widest values the counters hold and the quotients they make: each
// stays inside the frame, a gap before the next text of its row; the
// numbers share one size, their own while the dialog has room for them, and
// values that fit keep the worked example's places.
TEST_F(StatsDialogTest, EveryStoredValueShowsInsideTheFrameApartFromTheNext) {
  constexpr std::int32_t Least = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* what;
    std::int32_t starts, wins, points;
    bool ownSize;
  };
  const Case cases[] = {
      {"nothing played", 0, 0, 0, true},
      {"the least a counter holds", Least, Least, Least, false},
      {"a lifetime of play, every puzzle won at its best", 999999, 999999, 24 * 999999, true},
      {"the most", Most, Most, Most, false},
      {"every win and point of one start", 1, Most, Most, false},
  };
  const int gap = static_cast<int>(std::nearbyint(8.0 / 9.0 * StatsCellGap));
  for (const Case& c : cases) {
    for (int index = 1; index < CounterCount; ++index) {
      for (const bool byOption : {false, true}) {
        stats.SetStarts(byOption, index, c.starts);
        stats.SetWins(byOption, index, c.wins);
        stats.SetPoints(byOption, index, c.points);
      }
    }
    const RecordingCanvas canvas = Paint();
    // The frame's right edge is the grey line that runs down.
    const auto down = std::find_if(canvas.lines.begin(), canvas.lines.end(),
                                   [](const RecordingCanvas::Line& l) { return l.x1 == l.x2 && l.y2 > l.y1; });
    ASSERT_NE(down, canvas.lines.end());
    const int frame = down->x1;
    EXPECT_LE(frame, 367 - 12) << c.what;  // inside the dialog, as far from its edge as the left side
    std::map<int, std::map<int, const RecordingCanvas::Text*>> rows;
    std::set<int> sizes;
    for (const RecordingCanvas::Text& t : canvas.texts) {
      rows[t.y][t.x] = &t;
      if (t.font == ui::FixedSys) sizes.insert(t.points);
    }
    EXPECT_EQ(sizes.size(), 1u) << c.what;
    if (c.ownSize) {
      EXPECT_EQ(*sizes.begin(), 8) << c.what;
    }
    for (const auto& [y, row] : rows) {
      int end = 0;
      for (const auto& [x, t] : row) {
        EXPECT_GE(x, end + gap) << c.what << ": " << t->text << " at " << x << "," << y;
        end = x + RecordingCanvas::CharWidth(t->font, t->points) * static_cast<int>(t->text.size());
      }
      EXPECT_LE(end + gap, frame) << c.what << ": the row at " << y;
    }
    if (c.starts == 0) {
      for (int x : {71, 116, 160, 204, 262}) EXPECT_EQ(rows[32].count(x), 1u) << x;
    }
  }
}

// Whichever label is the widest, the last one too, the numbers keep clear of it.
TEST_F(StatsDialogTest, TheWidestLabelKeepsItsNumbersClear) {
  // One label as wide as a long translation would be.
  class WideLabel final : public RecordingCanvas {
   public:
    explicit WideLabel(std::string label) : label_(std::move(label)) {}
    ui::TextSize TextExtent(std::string_view text) override {
      return text == label_ ? ui::TextSize{90, 13} : RecordingCanvas::TextExtent(text);
    }

   private:
    std::string label_;
  };
  for (const char* label : {"5 Letter", "Cliche", "Wildcard", "Hangman"}) {
    WideLabel canvas(label);
    dialog.FormPaint(canvas);
    const int clear = 18 + 90 + static_cast<int>(std::nearbyint(8.0 / 9.0 * StatsCellGap));
    for (const RecordingCanvas::Text& t : canvas.texts) {
      if (t.font == ui::FixedSys) {
        EXPECT_GE(t.x, clear) << label << ": " << t.text;
      }
    }
  }
}

// A screen reader reads the same numbers as the eye: each cell is the text
// painted at its place, without the padding.
TEST_F(StatsDialogTest, ThePaintedTableIsReadAsPainted) {
  stats.SetStarts(false, 1, 8);
  stats.SetWins(false, 1, 1);
  stats.SetPoints(false, 1, 23);
  stats.SetStarts(true, 2, 10);
  stats.SetPoints(true, 2, 12345);
  const RecordingCanvas canvas = Paint();
  const ui::TextTable table = dialog.PaintedTable();
  ASSERT_EQ(table.Rows.size(), 10u);
  EXPECT_EQ(table.Headings, (std::vector<std::string>{"Puzzle", "Starts", "Wins", "% Won", "Points", "Pt.  Avg"}));
  const auto trimmed = [](std::string text) {
    // A text of blanks alone is emptied here, because erasing up to npos takes it all; the next
    // line then adds 1 to npos, which wraps to 0, and erases nothing.
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  };
  for (std::size_t r = 0; r < table.Rows.size(); ++r) {
    const bool totals = r + 1 == table.Rows.size();
    // The totals need their own height: the regular step would give 32 + 16 * 9 = 176, not 184.
    const auto painted = canvas.At(totals ? 184 : 32 + 16 * static_cast<int>(r));
    std::vector<std::string> read;
    // The totals row has no painted label; it is read as one all the same.
    read.push_back(totals ? std::string(TotalsLabel) : trimmed(painted.at(18)));
    for (int x : {71, 116, 160, 204, 262}) read.push_back(trimmed(painted.at(x)));
    EXPECT_EQ(table.Rows[r], read) << r;
  }
  // 1 win in 8 starts rounds to 13 per cent, and 23 / 8 = 2.875 to 2.9.
  EXPECT_EQ(table.Rows[0], (std::vector<std::string>{"5 Letter", "8", "1", "13", "23", "2.9"}));
  // Only the average has a thousands separator; the points are plain digits.
  EXPECT_EQ(table.Rows[7], (std::vector<std::string>{"Wildcard", "10", "0", "0", "12345", "1,234.5"}));
}

// Each cell is where its text is painted, as wide as that text: there the
// keyboard's current cell is drawn and a screen reader finds it.
TEST_F(StatsDialogTest, EachCellIsWhereItsTextIsPainted) {
  EXPECT_TRUE(dialog.PaintedTable().Boxes.empty());  // nothing painted yet
  stats.SetStarts(true, 2, 10);
  stats.SetPoints(true, 2, 12345);
  const RecordingCanvas canvas = Paint();
  const ui::TextTable table = dialog.PaintedTable();
  ASSERT_EQ(table.Boxes.size(), table.Rows.size() + 1);
  std::map<std::pair<int, int>, const RecordingCanvas::Text*> painted;
  for (const RecordingCanvas::Text& text : canvas.texts) painted[{text.x, text.y}] = &text;
  for (std::size_t r = 1; r < table.Boxes.size(); ++r) {
    ASSERT_EQ(table.Boxes[r].size(), table.Headings.size()) << r;
    for (std::size_t c = 0; c < table.Headings.size(); ++c) {
      const ui::Box& box = table.Boxes[r][c];
      const auto text = painted.find({box.Left, box.Top});
      const bool totalsLabel = r == table.Boxes.size() - 1 && c == 0;
      if (totalsLabel) {
        // Not painted, but placed where the other labels stand, in the totals' row.
        EXPECT_EQ(std::tie(box.Left, box.Top), std::tie(table.Boxes[1][0].Left, table.Boxes[r][1].Top));
        continue;
      }
      ASSERT_NE(text, painted.end()) << r << " " << c;
      EXPECT_EQ(box.Width, RecordingCanvas::CharWidth(text->second->font, text->second->points) *
                               static_cast<int>(text->second->text.size()))
          << text->second->text;
      EXPECT_EQ(box.Height, 13);
    }
  }
  // The headings share one line, each where it is painted; the last ends
  // where its widest number, 1,234.5, does.
  const std::vector<int> headings = {18, 99 - 36, 144 - 24, 188 - 30, 246 - 36, 262 + 49 - 48};
  for (std::size_t c = 0; c < headings.size(); ++c) {
    EXPECT_EQ(table.Boxes[0][c].Left, headings[c]) << c;
    EXPECT_EQ(table.Boxes[0][c].Top, 13) << c;
  }
}

// The keyboard's current cell starts on the first row's label at each
// showing, walks every row, the totals too, and stays on the table.
TEST_F(StatsDialogTest, TheCurrentCellStartsOnTheFirstLabelAtEachShowing) {
  const auto current = [this] {
    const ui::TextTable table = dialog.PaintedTable();
    return table.Rows[static_cast<std::size_t>(table.CurrentRow)][static_cast<std::size_t>(table.CurrentColumn)];
  };
  stats.SetStarts(false, 1, 8);
  stats.SetPoints(false, 1, 3);
  dialog.FormShow();
  EXPECT_EQ(current(), "5 Letter");
  dialog.MoveCurrentCell(ui::CellMove::Up);
  EXPECT_EQ(current(), "5 Letter");
  dialog.MoveCurrentCell(ui::CellMove::Right);
  EXPECT_EQ(current(), "8");
  dialog.MoveCurrentCell(ui::CellMove::Last);
  EXPECT_EQ(current(), "0.4");  // the totals' average
  dialog.MoveCurrentCell(ui::CellMove::RowStart);
  EXPECT_EQ(current(), "Total");
  dialog.FormShow();
  EXPECT_EQ(current(), "5 Letter");
}

TEST(StatsFormats, FieldsSeparatorsAndHalves) {
  const ui::Platform::Separators german{".", ","};
  // The arguments are numerator, denominator, factor, decimal places, whether to separate
  // thousands, the separators and the field width. Here 1234.5 needs seven characters and is not
  // cut to its field of six.
  EXPECT_EQ(FormatQuotient(12345, 10, 1, 1, true, german, 6), "1.234,5");
  // A separator of several bytes counts as one character of its field.
  const ui::Platform::Separators swiss{"\u2019", "."};
  // The mark takes three bytes in UTF-8. Counted as one character the number is five wide and gets
  // one blank; counted in bytes it would be seven and get none.
  EXPECT_EQ(FormatQuotient(1234, 1, 1, 0, true, swiss, 6), " 1\u2019234");
  EXPECT_EQ(FormatQuotient(12345, 10, 1, 1, true, swiss, 6), "1\u2019234.5");
  EXPECT_EQ(FormatQuotient(1, 8, 100, 0, true, {}, 4), "  13");
  EXPECT_EQ(FormatQuotient(1, 20, 1, 1, false, {}, 6), "   0.1");  // 0.05 rounds up
  // -3.5 goes to -4, so halves move away from zero on the negative side too.
  EXPECT_EQ(FormatQuotient(-7, 2, 1, 0, false, {}, 4), "  -4");
  EXPECT_EQ(FormatQuotient(1234567, 1, 1, 0, true, {}, 4), "1,234,567");
  EXPECT_EQ(FormatInteger(-12, 4), " -12");
  EXPECT_EQ(FormatInteger(123456, 4), "123456");
}

// A full score needs three digits, so each kind of row is tried with it: a puzzle type, an option
// and the totals.
TEST(StatsTable, EveryPuzzleWonIsAHundredPerCent) {
  TStatsClass stats;
  stats.SetStarts(false, Number(PuzzleType::FiveLetter), 4);
  stats.SetWins(false, Number(PuzzleType::FiveLetter), 4);
  stats.SetStarts(true, Number(PlayOption::Hangman), 1);
  stats.SetWins(true, Number(PlayOption::Hangman), 1);
  const std::vector<StatsRow> rows = StatsRowTexts(&stats, {});
  // Column 0 is the label, followed by starts and wins.
  constexpr std::size_t Won = 3;
  EXPECT_EQ(rows.front()[Won], " 100");  // 5 Letter
  EXPECT_EQ(rows[8][Won], " 100");       // Hangman
  EXPECT_EQ(rows.back()[Won], " 100");   // the totals
}

TEST(StatsTable, TheTotalsAreSinglePrecisionSums) {
  TStatsClass stats;
  constexpr std::int32_t Beyond = (1 << 24) + 1;  // the first whole number a float cannot hold
  stats.SetStarts(false, 1, Beyond);
  // Summed as integers the two counters would give 16777218, so the expected text tells the two
  // ways of adding apart.
  stats.SetStarts(false, 2, 1);
  // As floats, 2^24 + 1 is kept as 2^24, and adding 1 rounds back to 2^24.
  EXPECT_EQ(StatsRowTexts(&stats, {}).back()[1], "16777216");
}

TEST_F(StatsDialogTest, ClearAsksAndOnlyOkClears) {
  stats.SetStarts(false, 1, 5);
  // The platform gives these answers in turn, the first click getting Cancel and the second Ok.
  platform.answers = {ui::ModalResult::Cancel, ui::ModalResult::Ok};
  dialog.btnStatsClear.Click();
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].text, "All your stats and scores will be permanently lost! Proceed?");
  EXPECT_EQ(platform.boxes[0].kind, MessageKind::Warning);
  EXPECT_EQ(platform.boxes[0].buttons, MessageButtons::OkCancel);
  // The box is asked for without a position.
  EXPECT_FALSE(platform.boxes[0].left || platform.boxes[0].top);
  EXPECT_EQ(stats.GetStarts(false, 1), 5);
  // After Cancel nothing has changed, so no repaint may be requested either.
  EXPECT_FALSE(dialog.RepaintRequested);
  dialog.btnStatsClear.Click();
  EXPECT_EQ(stats.GetStarts(false, 1), 0);
  EXPECT_TRUE(dialog.RepaintRequested);
}

TEST_F(StatsDialogTest, TheButtonsAndHelp) {
  EXPECT_EQ(dialog.ClientWidth, 367);
  EXPECT_EQ(dialog.ClientHeight, 240);
  EXPECT_TRUE(dialog.OKBtn.Default);
  dialog.HelpBtn.Click();
  EXPECT_EQ(platform.helpTopics, std::vector<std::int32_t>{help::Statistics});
  // No real window appears in the test, so the handler is called by hand; it puts the focus on OK.
  dialog.FormShow();
  EXPECT_EQ(dialog.ActiveControl, &dialog.OKBtn);
  EXPECT_EQ(dialog.HelpTopicFor(dialog.ActiveControl), help::Statistics);
  dialog.OKBtn.Click();
  EXPECT_TRUE(dialog.CloseRequested);
}

// The main window with its two dialogs.
class DialogsFromTheWindowTest : public ::testing::Test {
 protected:
  // The order matters: both files must lie in the folder of programFile before FormCreate runs,
  // and the window needs its two dialogs before one of them can be opened.
  void SetUp() override {
    dir.Write("KRIV.DAT", test::PuzzleText(test::GoodSections()));
    dir.Write("KRIV.INI", std::string(405, '\0'));
    platform.programFile = (dir.Path() / "kriv").string();
    window.FormCreate();
    window.AboutBox = &about;
    window.FrmStats = &statsDialog;
    window.FormShow();
    window.SetFrame(6, 28);
    // The dialogs learn their frame only as they are prepared for showing.
    platform.frame = {6, 28};
  }
  // Runs before the members are destroyed, so the window is shut down while its platform and the
  // temporary folder still exist.
  void TearDown() override { window.FormDestroy(); }

  test::TempDir dir;
  test::RecordingPlatform platform;
  TFrmMain window{platform};
  TAboutBox about;
  TFrmStats statsDialog{platform};
};

TEST_F(DialogsFromTheWindowTest, StatisticsOpenCentredFromMenuF9AndBothCounts) {
  window.Left = 100;
  window.Top = 50;
  for (ui::Control* opener :
       std::initializer_list<ui::Control*>{&window.mnuStatistics, &window.lblGmCnt, &window.lblScore}) {
    opener->Click();
    ASSERT_EQ(platform.modalForms.back(), &statsDialog);
    EXPECT_EQ(statsDialog.Left, 100 + 322 / 2 - 373 / 2);
    EXPECT_EQ(statsDialog.Top, 50 + 414 / 2 - 268 / 2);
    EXPECT_EQ(statsDialog.Stats, &window.Session().Stats());
    EXPECT_EQ(statsDialog.HelpContext, help::Statistics);
  }
  EXPECT_EQ(platform.modalForms.size(), 3u);
}

TEST_F(DialogsFromTheWindowTest, TheAboutBoxIsCentredOverTheWindowEvenOffTheScreen) {
  window.Left = -200;
  window.Top = 700;
  window.mnuAbout.Click();
  ASSERT_EQ(platform.modalForms.back(), &about);
  EXPECT_EQ(about.Left, 322 / 2 - 200 - 288 / 2);
  EXPECT_EQ(about.Top, 414 / 2 + 700 - 264 / 2);
  EXPECT_EQ(about.OKButton.Left, 288 / 2 - 34);
  EXPECT_EQ(about.ActiveControl, &about.OKButton);
  EXPECT_EQ(about.HelpTopicFor(about.ActiveControl), help::About);  // F1 in the about box

  window.Left = 10;
  about.ActiveControl = nullptr;
  window.SetFocus(&window.btnExit);
  window.mnuAbout.Click();
  EXPECT_EQ(about.Left, 322 / 2 + 10 - 288 / 2);
  EXPECT_EQ(about.ActiveControl, &about.OKButton);
  EXPECT_EQ(window.ActiveControl, nullptr);  // the window takes the keyboard back
}

TEST(AboutBox, SaysTheGameIsFreeSoftware) {
  const TAboutBox about;
  EXPECT_EQ(about.Copyright.Caption, "Kriv is free software under the GNU GPL,\rversion 3 or later, with no warranty.");
}

TEST(AboutBox, ShowsTheProgramsVersion) {
  // Without an argument the box takes the version of the running program.
  EXPECT_EQ(TAboutBox().Version.Caption, TAboutBox(ProgramVersion()).Version.Caption);
  // A third part is left out only when it is exactly 0: "1.2.0" becomes 1.2, but the 10 of
  // "2.0.10" stays whole, and a version of two parts is shown as it is.
  const std::vector<std::pair<std::string_view, std::string>> cases = {{"1.0.0", "Version 1.0"},
                                                                       {"1.2.0", "Version 1.2"},
                                                                       {"1.2.3", "Version 1.2.3"},
                                                                       {"2.0.10", "Version 2.0.10"},
                                                                       {"3.1", "Version 3.1"}};
  for (const auto& [version, text] : cases) EXPECT_EQ(TAboutBox(version).Version.Caption, text) << version;
}

TEST_F(DialogsFromTheWindowTest, HelpFromTheWindowAndTheTopicsOfTheMenu) {
  window.btnHelp.Click();
  window.mnuHelpContent.Click();  // F1
  // Clicking the contents item opens How to Play, although the item's own help topic, checked
  // below, is Contents.
  EXPECT_EQ(platform.helpTopics, (std::vector<std::int32_t>{help::HowToPlay, help::HowToPlay}));
  const std::map<std::string, std::int32_t> topics = {{"mnuHelpContent", help::Contents},
                                                      {"mnuPlaySame", help::PlayingAgain},
                                                      {"mnuPlayRandom", help::PlayingAgain},
                                                      {"mnu5Letter", help::Words},
                                                      {"mnuCliche", help::Phrases},
                                                      {"mnuDevowel", help::DeVowel},
                                                      {"mnuWildCard", help::WildCard},
                                                      {"mnuHangman", help::Hangman},
                                                      {"mnuClearGuess", help::Contents},
                                                      {"mnuGotIt", help::Words},
                                                      {"mnuStatistics", help::Statistics},
                                                      {"mnuAbout", help::About},
                                                      {"mnuExit", 0}};
  // An item with topic 0, such as Exit, has no help page of its own.
  for (const auto& [name, topic] : topics) EXPECT_EQ(window.FindComponent(name)->HelpContext, topic) << name;
}

TEST_F(DialogsFromTheWindowTest, EveryTopicOfTheFormsIsOneTheGameOpensAndQuickStartIsNone) {
  // Quick start is our own number: reached from the contents, never by a route.
  EXPECT_EQ(std::count(help::Topics.begin(), help::Topics.end(), help::QuickStart), 0);
  // Opening both dialogs first means their topics are checked as they stand after the window has
  // prepared them. The handlers get no sender here, so they must work without one.
  window.mnuStatisticsClick(nullptr);
  window.mnuAboutClick(nullptr);
  const std::set<std::int32_t> topics(help::Topics.begin(), help::Topics.end());
  for (const ui::Form* form : std::initializer_list<const ui::Form*>{&window, &about, &statsDialog}) {
    // Zero means no topic of its own and is allowed; any other number must be in the list of
    // topics that the game opens.
    EXPECT_TRUE(form->HelpContext == 0 || topics.count(form->HelpContext) == 1) << form->Name;
    for (const auto& control : form->Controls()) {
      EXPECT_TRUE(control->HelpContext == 0 || topics.count(control->HelpContext) == 1) << control->Name;
    }
  }
}

}  // namespace
}  // namespace kriv
