// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls.h"
#include "ui/form.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace kriv {
namespace {

// What a screen reader says: a letter button its number and what it holds,
// the blank between words as a space and nothing when it holds nothing; a
// named label its name and its text; anything else its name or its text.
TEST(SpokenName, NamesAndWhatTheControlsHold) {
  ui::Button letter("btn5", nullptr);
  letter.AccessibleName = "Letter 5";
  ui::Button vacant("btn7", nullptr);
  vacant.AccessibleName = "Letter 7";
  vacant.Vacant = true;
  ui::Button command("btnLeft", nullptr);
  command.AccessibleName = "Take back a letter";
  command.Glyph = "arrow_left";
  ui::Button option("btnDVwl", nullptr);
  option.AccessibleName = "De-Vowel";
  option.Caption = "DVwl";
  ui::Button plain("OKBtn", nullptr);
  plain.Caption = "OK";
  ui::Label status("lblGmCnt", nullptr);
  status.AccessibleName = "Wins";
  ui::Label unnamed("Version", nullptr);
  unnamed.Caption = "Version 1.0";
  ui::Image stage("imgHang3", nullptr);
  stage.AccessibleName = "3 of 7 wrong guesses";
  const std::vector<std::tuple<ui::Control*, std::string, std::string>> cases = {
      {&letter, " ", "Letter 5: space"},
      {&letter, "Q", "Letter 5: Q"},
      {&letter, "*", "Letter 5: *"},
      {&vacant, " ", "Letter 7"},
      {&command, "", "Take back a letter"},
      {&option, "DVwl", "De-Vowel"},
      {&plain, "OK", "OK"},
      {&status, "3", "Wins: 3"},
      {&status, "", "Wins: "},
      {&unnamed, "Version 1.0", "Version 1.0"},
      {&stage, "", "3 of 7 wrong guesses"},
  };
  for (const auto& [control, caption, spoken] : cases) {
    control->Caption = caption;
    EXPECT_EQ(ui::SpokenName(*control), spoken) << control->Name << " \"" << caption << '"';
  }
}

// The keyboard's current cell in a painted table of four rows and three
// columns: each key moves it, and it stops at the edges.
TEST(MovedCell, TheArrowsHomeAndEndStopAtTheEdges) {
  ui::TextTable table;
  table.Headings = {"Puzzle", "Starts", "Wins"};
  table.Rows = {{"a", "1", "2"}, {"b", "3", "4"}, {"c", "5", "6"}, {"d", "7", "8"}};
  using ui::CellMove;
  struct Case {
    ui::CellPlace from;
    CellMove move;
    ui::CellPlace to;
  };
  const std::vector<Case> cases = {
      {{1, 1}, CellMove::Up, {0, 1}},
      {{0, 1}, CellMove::Up, {0, 1}},  // never onto the headings
      {{2, 1}, CellMove::Down, {3, 1}},
      {{3, 1}, CellMove::Down, {3, 1}},
      {{1, 1}, CellMove::Left, {1, 0}},
      {{1, 0}, CellMove::Left, {1, 0}},
      {{1, 1}, CellMove::Right, {1, 2}},
      {{1, 2}, CellMove::Right, {1, 2}},
      {{2, 2}, CellMove::RowStart, {2, 0}},
      {{2, 0}, CellMove::RowEnd, {2, 2}},
      {{2, 1}, CellMove::First, {0, 0}},
      {{1, 1}, CellMove::Last, {3, 2}},
      // A place the table no longer has, as after it shrank, comes back inside first.
      {{7, 5}, CellMove::Up, {2, 2}},
  };
  for (const Case& c : cases) {
    table.CurrentRow = c.from.Row;
    table.CurrentColumn = c.from.Column;
    const ui::CellPlace to = ui::MovedCell(table, c.move);
    EXPECT_EQ(std::tie(to.Row, to.Column), std::tie(c.to.Row, c.to.Column))
        << "from " << c.from.Row << "," << c.from.Column << " by " << static_cast<int>(c.move);
  }
  EXPECT_EQ(ui::MovedCell(ui::TextTable{}, CellMove::Last), ui::CellPlace{});
}

}  // namespace
}  // namespace kriv
