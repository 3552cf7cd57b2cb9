// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/translation.h"
#include "app/file_places.h"
#include "base/path_display.h"

#include <gtest/gtest.h>

namespace kriv {
namespace {

TEST(Format, PutsEachArgumentWhereThePatternNamesIt) {
  EXPECT_EQ(Format("%2 before %1", {"one", "two"}), "two before one");
  EXPECT_EQ(Format("%1%1", {"ab"}), "abab");
  // A percent sign that names no argument stays as written.
  EXPECT_EQ(Format("100% of %1, %3", {"it"}), "100% of it, %3");
}

TEST(Format, ReadsALatin1ArgumentAsLatin1InAUtf8Pattern) {
  // A puzzle's answer in a translated (UTF-8) sentence, and in an English one.
  EXPECT_EQ(Format("R\xC3\xA9ponse\xC2\xA0: %1", {"caf\xE9"}), "R\xC3\xA9ponse\xC2\xA0: caf\xC3\xA9");
  EXPECT_EQ(Format("The answer was %1.", {"caf\xE9"}), "The answer was caf\xE9.");
  EXPECT_EQ(Format("%1 in %2", {"Clich\xE9", "Gr\xC3\xBC\xC3\x9F"}), "Clich\xC3\xA9 in Gr\xC3\xBC\xC3\x9F");
}

TEST(Format, CutsUtf8BeforeACharacterAndOtherBytesWhereTold) {
  EXPECT_EQ(CutToBytes("ab\xC3\xA9", 3), "ab");
  EXPECT_EQ(CutToBytes("ab\xE9z", 3), "ab\xE9");
  EXPECT_EQ(CutToBytes("abc", 3), "abc");
}

TEST(Translation, WithoutACatalogueEveryTextIsTheEnglishAsWritten) {
  EXPECT_EQ(Tr("Play &same"), "Play &same");
  EXPECT_EQ(Tr("&Clich\xE9"), "&Clich\xE9");
  EXPECT_EQ(TrC("statistics", "5 Letter"), "5 Letter");
  EXPECT_EQ(TrN("%1 wrong guess", "%1 wrong guesses", 1), "%1 wrong guess");
  EXPECT_EQ(TrN("%1 wrong guess", "%1 wrong guesses", 0), "%1 wrong guesses");
  EXPECT_EQ(Tr(""), "");
  EXPECT_EQ(CatalogueLanguage(), "");
}

TEST(Translation, CataloguesLieBesideAPortableProgramAndInTheInstalledPrefix) {
  const UserEnvironment home{"", "/home/ann"};
  const InstallLayout layout{"bin", "../share/kriv", "../share/locale"};
  const auto beside = [](const std::string& path) { return path == "/src/build/game/KRIV.DAT"; };
  EXPECT_EQ(FindFilePlaces("/src/build/game/kriv", home, layout, beside).LocaleDir, "/src/build/game/locale/");
  EXPECT_EQ(FindFilePlaces("/opt/kriv/bin/krivdat", home, layout, beside).LocaleDir, "/opt/kriv/share/locale/");
  EXPECT_EQ(BuiltInstallLayout().LocaleFromBin, "../share/locale");
}

}  // namespace
}  // namespace kriv
