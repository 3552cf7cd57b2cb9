// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls.h"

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

}  // namespace
}  // namespace kriv
