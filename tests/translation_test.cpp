// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/translation.h"

#include "app/command_line.h"
#include "app/file_places.h"
#include "base/path_display.h"
#include "language.h"
#include "puzzle/game_types.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kriv {
namespace {

// Arguments are found by number and not by order, so a translation may swap them or use one twice.
TEST(Format, PutsEachArgumentWhereThePatternNamesIt) {
  EXPECT_EQ(Format("%2 before %1", {"one", "two"}), "two before one");
  EXPECT_EQ(Format("%1%1", {"ab"}), "abab");
  // A percent sign that names no argument stays as written.
  EXPECT_EQ(Format("100% of %1, %3", {"it"}), "100% of it, %3");
}

TEST(Format, ReadsALatin1ArgumentAsLatin1InAUtf8Pattern) {
  // A puzzle's answer in a translated (UTF-8) sentence, and in an English one.
  EXPECT_EQ(Format("R\xC3\xA9ponse\xC2\xA0: %1", {"caf\xE9"}), "R\xC3\xA9ponse\xC2\xA0: caf\xC3\xA9");
  // Pattern and argument hold no UTF-8 here, so the byte E9 passes through unchanged.
  EXPECT_EQ(Format("The answer was %1.", {"caf\xE9"}), "The answer was caf\xE9.");
  // The pattern is plain ASCII, but the second argument is UTF-8. That is enough to have the first
  // one converted, so the result does not mix two encodings.
  EXPECT_EQ(Format("%1 in %2", {"Clich\xE9", "Gr\xC3\xBC\xC3\x9F"}), "Clich\xC3\xA9 in Gr\xC3\xBC\xC3\x9F");
}

TEST(Format, CutsUtf8BeforeACharacterAndOtherBytesWhereTold) {
  // A cut at three bytes would split the pair C3 A9, so the whole character goes and two bytes
  // remain. In the next case E9 followed by z is not UTF-8, and the cut falls exactly at three.
  EXPECT_EQ(CutToBytes("ab\xC3\xA9", 3), "ab");
  EXPECT_EQ(CutToBytes("ab\xE9z", 3), "ab\xE9");
  EXPECT_EQ(CutToBytes("abc", 3), "abc");
}

TEST(Translation, WithoutACatalogueEveryTextIsTheEnglishAsWritten) {
  EXPECT_EQ(Tr("Play &same"), "Play &same");
  EXPECT_EQ(Tr("&Clich\xE9"), "&Clich\xE9");
  EXPECT_EQ(TrC("statistics", "5 Letter"), "5 Letter");
  EXPECT_EQ(TrN("%1 wrong guess", "%1 wrong guesses", 1), "%1 wrong guess");
  // Without a catalogue the English rule picks the form: 1 takes the first text, and 0 takes the
  // second.
  EXPECT_EQ(TrN("%1 wrong guess", "%1 wrong guesses", 0), "%1 wrong guesses");
  EXPECT_EQ(Tr(""), "");
  EXPECT_EQ(CatalogueLanguage(), "");
}

TEST(Translation, CataloguesLieBesideAPortableProgramAndInTheInstalledPrefix) {
  const UserEnvironment home{"", "/home/ann"};
  const InstallLayout layout{"bin", "../share/kriv", "../share/locale"};
  // Stands in for the test whether a file exists, and says yes to a single path. The first program
  // therefore has its data beside it and counts as portable, while the second falls back to the
  // layout, where ../share/locale is taken from its bin directory.
  const auto beside = [](const std::string& path) { return path == "/src/build/game/KRIV.DAT"; };
  EXPECT_EQ(FindFilePlaces("/src/build/game/kriv", home, layout, beside).LocaleDir, "/src/build/game/locale/");
  EXPECT_EQ(FindFilePlaces("/opt/kriv/bin/krivdat", home, layout, beside).LocaleDir, "/opt/kriv/share/locale/");
  EXPECT_EQ(BuiltInstallLayout().LocaleFromBin, "../share/locale");
}

// What a text comes out as in one language.
struct Translated {
  const char* what;
  // A callable and not a string, because the caller builds the table before ExpectAll switches the
  // language. A text translated while the table is built would come out in the language in force
  // before the switch.
  std::function<std::string()> text;
  std::string expected;
};

void ExpectAll(const char* locale, const char* language, const std::vector<Translated>& table) {
  // Must outlive the loop below, since the rows are translated there.
  const test::ScopedLanguage scoped(locale, language);
  ASSERT_TRUE(scoped.Ready()) << locale << " is not on this system; scripts/test.sh makes it";
  EXPECT_EQ(CatalogueLanguage(), language);
  for (const Translated& row : table) EXPECT_EQ(row.text(), row.expected) << row.what;
}

// Fixed places, so that the command line can be read without looking at the disk.
const FilePlaces Portable{RunMode::Portable, "/g/",         "/g/",         "/g/",
                          "/g/KRIV.DAT",     "/g/kriv.hlp", "/g/KRIV.INI", "/g/locale/"};

// Some expected strings are split in two because a hex escape takes in each hex digit that
// follows: in \xBC followed by "che" the c would become part of the number. The German sentence
// for an unreadable file contains UTF-8, so the Latin-1 name in it is converted.
TEST(Translation, GermanTexts) {
  ExpectAll(
      "de_DE.UTF-8", "de",
      {{"a menu item with its access letter", [] { return Tr("Play &same"); }, "Gleicher &Typ"},
       {"the accented type name, keyed from Latin-1", [] { return Tr(TypeName(PuzzleType::Cliche)); },
        "Spr\xC3\xBC"
        "che"},
       {"the same English in the statistics", [] { return TrC("statistics", "Hangman"); }, "Galgen"},
       {"a placeholder keeps its argument", [] { return Format(Tr("Letter %1"), {"5"}); }, "Buchstabe 5"},
       {"a Latin-1 name in a translated sentence", [] { return Format(Tr("unable to read %1"), {"Caf\xE9"}); },
        "Caf\xC3\xA9 l\xC3\xA4sst sich nicht lesen"},
       {"a number picks the form", [] { return Format(TrN("%1 fault\n", "%1 faults\n", 2), {"2"}); }, "2 Fehler\n"},
       {"the command line, in quotes of its own", [] { return ReadCommandLine({"--bogus"}, Portable).Err; },
        "kriv: unbekannte Option \xE2\x80\x9E--bogus\xE2\x80\x9C; \xE2\x80\x9Ekriv --help\xE2\x80\x9C nennt die "
        "Optionen\n"}});
}

// The French sentence for an unreadable file is pure ASCII, so here the name keeps its byte E9.
// French uses the singular for 0 as well as 1, and does so even where both English forms are the
// same text.
TEST(Translation, FrenchTexts) {
  ExpectAll(
      "fr_FR.UTF-8", "fr",
      {{"a menu item with its access letter", [] { return Tr("Play &same"); }, "&Rejouer le m\xC3\xAAme type"},
       {"the accented type name, keyed from Latin-1", [] { return Tr(TypeName(PuzzleType::Cliche)); }, "Clich\xC3\xA9"},
       {"a fine space before an exclamation mark", [] { return Tr("Sorry!"); }, "D\xC3\xA9sol\xC3\xA9\xE2\x80\xAF!"},
       {"placeholders keep their arguments",
        [] {
          return Format(Tr("%1 for entry %2 of %3"), {"a", "7", "[x]"});
        },
        "a pour l'entr\xC3\xA9"
        "e 7 de [x]"},
       {"a Latin-1 name in a sentence of ASCII keeps its bytes",
        [] { return Format(Tr("unable to read %1"), {"Caf\xE9"}); }, "impossible de lire Caf\xE9"},
       {"one is singular in French", [] { return Format(TrN("%1 fault\n", "%1 faults\n", 1), {"1"}); },
        "1 d\xC3\xA9"
        "faut\n"},
       {"and so is zero", [] { return TrN("You scored %1 points.", "You scored %1 points.", 0); },
        "Vous marquez %1 point."}});
}

}  // namespace
}  // namespace kriv
