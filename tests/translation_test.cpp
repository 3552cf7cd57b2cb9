// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/translation.h"

#include "app/command_line.h"
#include "base/catalogue_check.h"
#include "base/file_places.h"
#include "base/path_display.h"
#include "fixtures.h"
#include "language.h"
#include "puzzle/game_types.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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

// As display text: the accented type name, written in Latin-1, comes back in UTF-8.
TEST(Translation, WithoutACatalogueEveryTextIsTheEnglishAsWritten) {
  EXPECT_EQ(Tr("Play &same"), "Play &same");
  EXPECT_EQ(Tr("&Clich\xE9"), "&Clich\xC3\xA9");
  EXPECT_EQ(TrC("menu", "Clich\xE9"), "Clich\xC3\xA9");
  EXPECT_EQ(TrC("statistics", "5 Letter"), "5 Letter");
  EXPECT_EQ(TrN("%1 wrong guess", "%1 wrong guesses", 1), "%1 wrong guess");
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

TEST(Translation, GermanTexts) {
  ExpectAll(
      "de_DE.UTF-8", "de",
      {{"a menu item with its access letter", [] { return Tr("Play &same"); }, "Gleicher &Typ"},
       {"the accented type name, keyed from Latin-1", [] { return Tr(TypeName(PuzzleType::Cliche)); },
        "Spr\xC3\xBC"
        "che"},
       {"the same English in the menu", [] { return TrC("menu", "5 Letter"); }, "5 Buchstaben"},
       {"an empty text stays empty, not the catalogue's header", [] { return Tr(""); }, ""},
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

namespace fs = std::filesystem;

// A catalogue as msgfmt writes one: the texts in order, each with its NUL,
// and a hash table of a prime size that gettext searches. A text with a
// plural is written "one\0many".
std::string MoBytes(const std::map<std::string, std::string>& texts) {
  const auto word = [](std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
  };
  const auto count = static_cast<std::uint32_t>(texts.size());
  std::uint32_t hashSize = count * 4 / 3 + 3;
  const auto prime = [](std::uint32_t n) {
    for (std::uint32_t d = 2; d * d <= n; ++d)
      if (n % d == 0) return false;
    return true;
  };
  while (!prime(hashSize)) ++hashSize;
  const std::uint32_t originals = 28;
  const std::uint32_t translations = originals + 8 * count;
  const std::uint32_t hashTable = translations + 8 * count;
  std::uint32_t strings = hashTable + 4 * hashSize;
  std::string head;
  for (const std::uint32_t value : {0x950412deU, 0U, count, originals, translations, hashSize, hashTable})
    word(head, value);
  std::string originalTable;
  std::string translationTable;
  std::string data;
  std::vector<std::uint32_t> hash(hashSize, 0);
  std::uint32_t index = 0;
  for (const auto& [original, translation] : texts) {
    word(originalTable, static_cast<std::uint32_t>(original.size()));
    word(originalTable, strings + static_cast<std::uint32_t>(data.size()));
    data += original + '\0';
    word(translationTable, static_cast<std::uint32_t>(translation.size()));
    word(translationTable, strings + static_cast<std::uint32_t>(data.size()));
    data += translation + '\0';
    // gettext's own hash of the key, up to its first NUL.
    std::uint32_t value = 0;
    for (const char c : std::string_view(original.c_str())) {
      value = (value << 4) + static_cast<unsigned char>(c);
      if (const std::uint32_t high = value & (0xFU << 28); high != 0) value ^= (high >> 24) ^ high;
    }
    std::uint32_t at = value % hashSize;
    const std::uint32_t step = 1 + value % (hashSize - 2);
    while (hash[at] != 0) at = at >= hashSize - step ? at - (hashSize - step) : at + step;
    hash[at] = ++index;
  }
  std::string hashBytes;
  for (const std::uint32_t entry : hash) word(hashBytes, entry);
  return head + originalTable + translationTable + hashBytes + data;
}

std::string Header(const std::string& plural, const std::string& language = "de") {
  return "Content-Type: text/plain; charset=UTF-8\nLanguage: " + language +
         "\nPlural-Forms: nplurals=2; plural=" + plural + ";\n";
}

// A German catalogue whose texts show where they came from.
std::string PlantedCatalogue(const std::string& plural, const std::string& name = "PLANTED",
                             const std::string& language = "de") {
  return MoBytes({{"", Header(plural, language)},
                  {"Play &same", name},
                  {std::string("%1 fault\n") + '\0' + "%1 faults\n", name + " one" + '\0' + name + " many"}});
}

TEST(CatalogueCheck, PluralRulesThatCannotDivideByZeroPassAndOthersAreRefused) {
  const std::string safe[] = {
      "0",
      "n != 1",
      "n>1",
      "(n != 1)",
      "n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2",
      "n==1 ? 0 : n==2 ? 1 : 2",
      "n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2",
      "(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2",
      "n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3",
      "n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5",
      "!(n == 1)",
      "n / (4 - 2) % 3",
      "n != 1; trailing text gettext never reads",
      "n != 1\ntrailing text gettext never reads",
      // As long as a rule may be.
      "n" + std::string(255, ' '),
  };
  for (const std::string& rule : safe) EXPECT_EQ(PluralRuleFault(rule), std::nullopt) << rule;
  const std::string divides = "its plural rule may divide by zero";
  const std::string unreadable = "its plural rule is not one the game can check";
  const std::pair<std::string, std::string> refused[] = {
      {"n/0", divides},
      {"n%0", divides},
      {"n % (2 - 2)", divides},
      {"n / n", divides},
      {"n % (n + 1)", divides},
      {"n == 1 ? 0 : 1 / 0", divides},
      // Zero for every n but 0: a choice by n is no constant.
      {"n % (n ? 0 : 3)", divides},
      // gettext's numbers wrap: 2 to the 64th is 0.
      {"n % 18446744073709551616", divides},
      {"n = 1", unreadable},
      {"n !! 1", unreadable},
      {"", unreadable},
      {"(n != 1", unreadable},
      {"n != 1 ? 0", unreadable},
      {"n\r", unreadable},
      {"-n", unreadable},
      {std::string(300, '(') + "n" + std::string(300, ')'), unreadable},
      {"n" + std::string(256, ' '), unreadable},
  };
  for (const auto& [rule, reason] : refused) EXPECT_EQ(PluralRuleFault(rule), reason) << rule;
}

TEST(CatalogueCheck, TheBuiltCataloguesPassAndDamagedOnesAreRefused) {
  for (const test::ShippedLanguage& language : test::ShippedLanguages()) {
    const std::string built = test::ReadBytes(fs::path(KRIV_BUILT_CATALOGUES) / language.Code / "LC_MESSAGES/kriv.mo");
    ASSERT_FALSE(built.empty()) << language.Code;
    EXPECT_EQ(CatalogueFault(built), std::nullopt) << language.Code;
  }
  const std::string good = PlantedCatalogue("n != 1");
  EXPECT_EQ(CatalogueFault(good), std::nullopt);
  const auto with = [&good](std::size_t at, std::uint32_t value) {
    std::string bytes = good;
    for (int shift = 0; shift < 32; shift += 8) bytes[at++] = static_cast<char>((value >> shift) & 0xFF);
    return bytes;
  };
  const std::string damaged = "a damaged catalogue";
  const std::string notOne = "not a gettext catalogue";
  const std::pair<std::string, std::string> cases[] = {
      {"", notOne},
      {"KRIV HELP 2\n@1001 Contents\nnot a catalogue at all", notOne},
      {with(4, 1U << 16), notOne},
      {with(4, 1), notOne},
      {with(8, 1000), damaged},          // more texts than the file holds
      {with(12, 0xFFFFFFF0U), damaged},  // the originals' table outside the file
      {with(28, 0xFFFFFF), damaged},     // a text longer than the file
      {with(32, 1), damaged},            // a text over the magic number, with no NUL at its end
      {with(20, 4), damaged},            // a hash table whose size is no prime
      {with(52, 7), damaged},            // a hash table pointing past the texts
      {good.substr(0, good.size() - 1), damaged},
      {MoBytes({{"", Header("n/0")}}), "its plural rule may divide by zero"},
      {PlantedCatalogue("n%0"), "its plural rule may divide by zero"},
      // gettext takes the first "plural=" of the header, wherever it stands.
      {MoBytes({{"", "X-Note: plural=n/0\n" + Header("n != 1")}}), "its plural rule may divide by zero"},
      // A second key gettext's search would take for the header.
      {MoBytes({{"", Header("n != 1")}, {std::string("\0x", 2), Header("n/0")}}), damaged},
  };
  for (const auto& [bytes, reason] : cases) EXPECT_EQ(CatalogueFault(bytes), reason) << bytes.size();
  // An empty place of the hash table made to name a text: the last one, or one past it.
  const auto word = [](const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
      value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
  };
  const std::uint32_t count = word(good, 8);
  std::size_t emptyPlace = word(good, 24);
  while (word(good, emptyPlace) != 0) emptyPlace += 4;
  EXPECT_EQ(CatalogueFault(with(emptyPlace, count)), std::nullopt);
  EXPECT_EQ(CatalogueFault(with(emptyPlace, count + 1)), damaged);
  // Made on a machine of the other byte order: every word of the header and the tables swapped.
  std::string swapped = good;
  const auto swap = [&](std::size_t at) {
    std::reverse(swapped.begin() + static_cast<long>(at), swapped.begin() + static_cast<long>(at) + 4);
  };
  const std::uint32_t hashSize = word(good, 20);
  for (std::size_t at = 0; at < word(good, 24) + 4 * hashSize; at += 4) swap(at);
  EXPECT_EQ(CatalogueFault(swapped), std::nullopt);
  // A hash table with no empty place never ends a search for a text not in it,
  // however few its places, once gettext uses it.
  for (const std::uint32_t places : {3U, 5U}) {
    std::string full = MoBytes({{"", Header("n != 1")}, {"a", "b"}});
    const std::size_t hashAt = word(full, 24);
    full[20] = static_cast<char>(places);
    for (std::uint32_t i = 0; i < places; ++i) full[hashAt + 4 * i] = 1;
    EXPECT_EQ(CatalogueFault(full), damaged) << places;
  }
}

// A portable game's folder, with German and French catalogues of its own
// that name themselves.
struct PortableFolder {
  explicit PortableFolder(const std::string& name = "game") : game(dir.Path() / name) { fs::create_directory(game); }
  test::TempDir dir;
  fs::path game;  // the program's folder
  fs::path Catalogue(const std::string& language) const {
    return game / "locale" / language / "LC_MESSAGES" / "kriv.mo";
  }
  void Plant(const std::string& language, const std::string& bytes) const {
    fs::create_directories(Catalogue(language).parent_path());
    std::ofstream(Catalogue(language), std::ios::binary) << bytes;
  }
  [[nodiscard]] std::string Locale() const { return (game / "locale").string() + "/"; }
};

// In a child of its own, as the game starts: the environment, the language
// chosen, then what the texts come out as; its exit code tells the test.
int StartIn(const std::map<std::string, std::string>& set, const std::string& locale,
            const std::function<bool(const std::vector<std::string>&)>& check, bool asPlayer = false) {
  return test::RunInChild(
      [&] {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(name);
        for (const auto& [name, value] : set) ::setenv(name.c_str(), value.c_str(), 1);
        return check(UsePlayersLanguage(locale)) ? 0 : 1;
      },
      asPlayer);
}

bool Says(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

TEST(PlayersLanguage, ACatalogueThatDividesByZeroIsPassedOverAndTheGameSpeaksEnglish) {
  for (const char* plural : {"n/0", "n%0", "(n%(n-n))"}) {
    // In a folder whose name is not UTF-8, named as it can be shown.
    const PortableFolder folder("caf\xE9");
    folder.Plant("de", PlantedCatalogue(plural));
    // A plural text makes gettext work out the rule: unguarded, the child dies of SIGFPE.
    const int result = StartIn({{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, folder.Locale(), [&](const auto& passedOver) {
      return Format(TrN("%1 fault\n", "%1 faults\n", 5), {"5"}) == "5 faults\n" && Tr("Play &same") == "Play &same" &&
             CatalogueLanguage().empty() &&
             Says(passedOver, PathForDisplay(folder.Catalogue("de").string()) + ": its plural rule may divide by zero");
    });
    EXPECT_EQ(result, 0) << plural;
  }
}

TEST(PlayersLanguage, TheNextLanguageStandsInForOnePassedOver) {
  PortableFolder folder;
  folder.Plant("de", PlantedCatalogue("n/0"));
  folder.Plant("fr", PlantedCatalogue("n > 1", "FRENCH"));
  EXPECT_EQ(
      StartIn({{"LANG", "C.UTF-8"}, {"LANGUAGE", "de:fr"}}, folder.Locale(),
              [](const auto&) { return Tr("Play &same") == "FRENCH" && std::string(std::getenv("LANGUAGE")) == "fr"; }),
      0);
}

// Qt's own translations are looked up by the language the header names.
TEST(PlayersLanguage, AHeaderThatNamesNoLanguageGivesNone) {
  const PortableFolder folder;
  folder.Plant("de", PlantedCatalogue("n != 1", "GERMAN", "../../../../tmp/x"));
  EXPECT_EQ(StartIn({{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, folder.Locale(),
                    [](const auto&) { return Tr("Play &same") == "GERMAN" && CatalogueLanguage().empty(); }),
            0);
}

TEST(PlayersLanguage, ALanguageNameThatLeadsOutOfTheFolderReadsNothingThere) {
  PortableFolder folder;
  folder.Plant("de", PlantedCatalogue("n != 1", "GERMAN"));
  // Planted somewhere else, reached only by a name with "..".
  test::TempDir elsewhere;
  fs::create_directories(elsewhere.Path() / "x/LC_MESSAGES");
  std::ofstream(elsewhere.Path() / "x/LC_MESSAGES/kriv.mo", std::ios::binary) << PlantedCatalogue("n != 1");
  const std::string up = "../../../../../../../../../.." + (elsewhere.Path() / "x").string();
  const struct {
    std::map<std::string, std::string> set;
    std::string expected;
  } cases[] = {
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", up}}, "Play &same"},
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", up + ":de"}}, "GERMAN"},
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "de/../" + up}}, "Play &same"},
      {{{"LC_ALL", up}, {"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, "GERMAN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StartIn(c.set, folder.Locale(), [&](const auto&) { return Tr("Play &same") == c.expected; }), 0)
        << c.set.rbegin()->second;
  }
}

// Someone other than the player and the folder's owner (root).
constexpr uid_t Intruder = 4242;

// Played by a player, not root: a catalogue is read only where it and each
// folder on its way belong to the player, root or the folder's owner, no one
// else may write it, and no one else may replace a folder on its way.
TEST(PlayersLanguage, ACatalogueAnotherUserCouldHavePlantedIsPassedOver) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to plant as another user";
  // Each part from the program's folder down to the catalogue.
  const auto parts = [](const PortableFolder& f) {
    return std::vector<fs::path>{f.game, f.game / "locale", f.game / "locale/de", f.game / "locale/de/LC_MESSAGES",
                                 f.Catalogue("de")};
  };
  const auto give = [](const fs::path& path, uid_t owner, gid_t group) {
    ASSERT_EQ(::lchown(path.c_str(), owner, group), 0) << path;
  };
  const struct {
    const char* what;
    std::function<void(const PortableFolder&)> plant;
    std::string reason;  // "" when the catalogue is read
  } cases[] = {
      {"the player's own, in a folder of theirs", [](const PortableFolder&) {}, ""},
      {"one root put there", [&](const PortableFolder& f) { give(f.Catalogue("de"), 0, 0); }, ""},
      {"the games folder's owner's, below it",
       [&](const PortableFolder& f) {
         for (const fs::path& part : parts(f)) give(part, Intruder, Intruder);
       },
       ""},
      {"below a sticky folder of the player's",
       [](const PortableFolder& f) { ASSERT_EQ(::chmod((f.game / "locale").c_str(), 01777), 0); }, ""},
      {"one its owner's private group may write",
       [](const PortableFolder& f) { ASSERT_EQ(::chmod(f.Catalogue("de").c_str(), 0664), 0); }, ""},
      {"the catalogue another user's", [&](const PortableFolder& f) { give(f.Catalogue("de"), Intruder, Intruder); },
       "kriv.mo: a file of another user's"},
      {"the locale folder another user's, in a sticky folder anyone may write",
       [&](const PortableFolder& f) {
         ASSERT_EQ(::chmod(f.game.c_str(), 01777), 0);
         for (const fs::path& part : parts(f)) {
           if (part != f.game) give(part, Intruder, Intruder);
         }
       },
       "/locale: a folder of another user's"},
      {"a folder on the way that anyone may write",
       [](const PortableFolder& f) { ASSERT_EQ(::chmod((f.game / "locale/de").c_str(), 0777), 0); },
       "LC_MESSAGES: others may write the folder it lies in"},
      {"a catalogue anyone may write",
       [](const PortableFolder& f) { ASSERT_EQ(::chmod(f.Catalogue("de").c_str(), 0666), 0); },
       "kriv.mo: others may write it"},
      {"a catalogue another group may write",
       [&](const PortableFolder& f) {
         give(f.Catalogue("de"), test::ChildUser(), 100);
         ASSERT_EQ(::chmod(f.Catalogue("de").c_str(), 0664), 0);
       },
       "kriv.mo: others may write it"},
      {"a link on the way",
       [](const PortableFolder& f) {
         fs::rename(f.game / "locale/de", f.game / "locale/elsewhere");
         fs::create_directory_symlink("elsewhere", f.game / "locale/de");
       },
       "/locale/de: a link, which is not followed here"},
      {"a link for the catalogue",
       [](const PortableFolder& f) {
         fs::rename(f.Catalogue("de"), f.Catalogue("de").parent_path() / "elsewhere.mo");
         fs::create_symlink("elsewhere.mo", f.Catalogue("de"));
       },
       "kriv.mo: a link, which is not followed here"},
  };
  for (const auto& c : cases) {
    const PortableFolder folder;
    ASSERT_EQ(::chmod(folder.dir.Path().c_str(), 0755), 0);
    folder.Plant("de", PlantedCatalogue("n != 1", "GERMAN"));
    for (const fs::path& part : parts(folder)) give(part, test::ChildUser(), test::ChildUser());
    c.plant(folder);
    // A language with no catalogue at all comes first: missing is no fault to tell.
    const int result = StartIn(
        {{"LANG", "C.UTF-8"}, {"LANGUAGE", "it:de"}}, folder.Locale(),
        [&](const auto& passedOver) {
          if (c.reason.empty()) return Tr("Play &same") == "GERMAN" && passedOver.empty();
          return Tr("Play &same") == "Play &same" && Says(passedOver, c.reason);
        },
        true);
    EXPECT_EQ(result, 0) << c.what;
  }
}

}  // namespace
}  // namespace kriv
