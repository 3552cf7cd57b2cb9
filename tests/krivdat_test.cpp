// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/file_io.h"
#include "fixtures.h"
#include "puzzle_file_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace kriv {
namespace {

using krivdat::BuildPuzzleFile;
using krivdat::CheckPuzzleFile;
using krivdat::Fault;
using krivdat::ListFile;

// Tests the tool that builds KRIV.DAT from six answer lists, checks a finished file and dumps it,
// partly by running the game on the same bytes. The build tests replace single lists in a good set
// and read the faults, the warnings and the resulting bytes. The check tests damage a good file
// made by the shared fixtures and compare the reports, flattened to text with one fault per line.
// Line numbers in the expected texts follow from the layout of the good sections, so a change to
// that fixture moves them. The dump test works from a small file of its own, where the puzzle
// numbers can be counted by hand.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// The place in the array is the puzzle type: 0 to 2 are the word lists, 3 to 5 the phrase lists,
// in the order of the fixture's sections. Tests swap the text of one entry by that number and
// leave the rest buildable, so that faults come from the changed list alone.
std::array<ListFile, TypeCount> GoodLists() {
  std::array<ListFile, TypeCount> lists;
  const auto sections = test::GoodSections();
  const char* names[] = {"5.txt", "6.txt", "7.txt", "cliche.txt", "music.txt", "movies.txt"};
  for (std::size_t i = 0; i < lists.size(); ++i) {
    auto answers = sections[i].answers;
    // Eleven answers turned round put entry 7 at place 5 and entry 11 at place 1. A builder that
    // merely copied the lists would therefore fail the signature check, and only one that moves
    // the answers passes.
    std::reverse(answers.begin(), answers.end());  // the signature entries are no longer in place
    // The comment line and the blank line must be skipped by the builder; taken as answers, they
    // would upset the line count and the comparison with the fixture's answers.
    lists[i] = {names[i], "# a comment\n\n" + Join(answers)};
  }
  return lists;
}

// Keeps the order of the faults and ends each with a line break, so an exact comparison of the
// result also checks their number and order, while a search in it checks for one report among
// others.
std::string AllFaults(const std::vector<Fault>& faults) {
  std::string text;
  for (const auto& f : faults) text += f.where + ": " + f.message + "\n";
  return text;
}

// Takes the built bytes through the checker, then through a game, and last compares the decoded
// entries with the answers that went in.
TEST(KrivdatBuild, WritesAFileTheGameAcceptsWithTheSignatureInPlace) {
  const auto result = BuildPuzzleFile(GoodLists());
  ASSERT_TRUE(result.faults.empty()) << AllFaults(result.faults);
  EXPECT_TRUE(CheckPuzzleFile("KRIV.DAT", result.puzzleFile).empty());

  test::Game game(result.puzzleFile);
  EXPECT_TRUE(game.clue.CheckSignature());
  EXPECT_EQ(game.clue.GetSectionStart(PuzzleType::FiveLetter), 0);
  EXPECT_EQ(game.lines.Get(game.clue.SectionEnd(PuzzleType::FiveLetter) - 1), "");
  EXPECT_EQ(game.lines.Get(game.lines.Count() - 1), "");
  // The heading's 10 characters and CR LF make 12 bytes. The last four bytes are the line end of
  // the last answer followed by that of the empty closing line.
  EXPECT_EQ(result.puzzleFile.substr(0, 12), "[5 Letter]\r\n");
  EXPECT_EQ(result.puzzleFile.substr(result.puzzleFile.size() - 4), "\r\n\r\n");
  // Every answer of the lists is there once: the signature's answers moved
  // onto their places, the others in list order.
  EXPECT_EQ(game.lines.Count(), 6 + 6 + 11 * 4 + 2 + 3);
  const auto sections = test::GoodSections();
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const PuzzleType t = PuzzleTypes[i];
    std::vector<std::string> built;
    // Starting one past the heading and stopping before the closing empty line leaves just the
    // answers. They are stored encoded and must be decoded before they can be compared with the
    // lists.
    game.lines.ForEach(game.clue.GetSectionStart(t) + 1, game.clue.SectionEnd(t) - 1,
                       [&](LineNumber, std::string_view stored) { built.push_back(DecodeEntry(stored)); });
    // The order is pinned for one section. The list came in as ocean, igloo, house, grape, water
    // and so on; "water" is taken out for entry 7 and "ocean" for entry 11, and the other nine
    // fill the remaining places in list order.
    if (t == PuzzleType::FiveLetter) {
      EXPECT_EQ(built, (std::vector<std::string>{"igloo", "house", "grape", "flame", "eagle", "dance", "water", "chair",
                                                 "bread", "apple", "ocean"}));
    }
    // Moving the signature answers changes the order, so both sides are sorted first. Duplicates
    // stay in, which makes a lost answer and a doubled one both show.
    std::sort(built.begin(), built.end());
    auto listed = sections[i].answers;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(built, listed) << SectionHeading(t);
  }
}

// Each case puts one text in place of one good list and looks for a part of the report, since a
// bad list may earn further faults: two answers in 6.txt give both the count fault and the missing
// signature letters.
TEST(KrivdatBuild, RefusesFaultyListsNamingFileAndLine) {
  struct Case {
    const char* what;
    std::size_t list;
    std::string text;
    std::string expected;  // empty when the lists build
  };
  const std::vector<Case> cases = {
      {"a word of the wrong length", 0, Join({"apple", "grapes"}),
       "5.txt:2: \"grapes\": not a single word of 5 letters"},
      {"a leading blank", 3, " Break the ice\n", "cliche.txt:1: \" Break the ice\": blank at the start"},
      {"too many words", 4, Join({"Let It Be", "One two three four five"}),
       "music.txt:2: \"One two three four five\": 5 words"},
      {"an answer too long", 5, Join({"Jaws", std::string(45, 'x')}), "movies.txt:2:"},
      {"too few answers", 5, "Jaws\n", "movies.txt: 1 answer; every section needs at least 2"},
      {"an answer twice, case ignored", 4, Join({"Let It Be", "Help!", "let it be"}),
       "music.txt:3: \"let it be\" repeats line 1 (letter case ignored)"},
      {"a byte-order mark", 5, "\xEF\xBB\xBFJaws\nAlien\n", "movies.txt:1: starts with a UTF-8 byte-order mark"},
      {"UTF-8 text", 5, Join({"Jaws", "Am\xC3\xA9lie"}), "movies.txt:2: \"Am\\xC3\\xA9lie\": "},
      {"UTF-8 text named as such", 5, Join({"Jaws", "Am\xC3\xA9lie"}), "it is UTF-8 text"},
      {"lone-CR line ends, as the game reads them", 5, "Jaws\rAlien\r", ""},
      {"CR LF line ends find the faulty line", 5, "Jaws\r\nAlien\r\n\r\n" + std::string(45, 'x') + "\r\n",
       "movies.txt:4:"},
      {"lines of blanks and tabs skipped", 5, "Jaws\n \t \nAlien\n", ""},
      {"a word of the right length, not all letters", 0, Join({"apple", "ch-ir"}),
       "5.txt:2: \"ch-ir\": not a single word of 5 letters"},
      {"lone-CR line ends find the faulty line", 5, "Jaws\rAlien\r\r" + std::string(45, 'x') + "\r", "movies.txt:4:"},
      {"too few answers for the signature", 1, Join({"garden", "bottle"}),
       "6.txt: 2 answers; the signature needs at least 11"},
      {"no answer for the first signature letter", 2,
       Join({"kitchen", "blanket", "morning", "teacher", "holiday", "giraffe", "chicken", "balloon", "rainbow",
             "library", "monster"}),
       "7.txt: no answer starts with 'p' (lower case) for entry 7 of [7 Letter]"},
      {"no answer for the second signature letter", 3,
       Join({"Break the ice", "Time flies", "Hit the hay", "Spill the beans", "Cut corners", "Go the extra mile",
             "A piece of cake", "Bite the bullet", "Under the weather", "Call it a day", "Zip it"}),
       "cliche.txt: no answer starts with 'Y' (upper case) for entry 11 of [Cliche]"},
      {"a list in capitals, both letters at once", 0,
       Join({"APPLE", "BREAD", "CHAIR", "DANCE", "EAGLE", "FLAME", "WATER", "GRAPE", "HOUSE", "IGLOO", "OCEAN"}),
       "5.txt: no answer starts with 'w' (lower case) for entry 7 of [5 Letter], which the file's signature needs; "
       "answers starting with 'W' do not count\n"
       "5.txt: no answer starts with 'o' (lower case) for entry 11 of [5 Letter], which the file's signature needs; "
       "answers starting with 'O' do not count\n"},
      {"too few answers, and the letters named all the same", 1, Join({"garden", "bottle"}),
       "6.txt: no answer starts with 'r' (lower case) for entry 7 of [6 Letter]"},
      {"the signature answers already in place", 3,
       Join({"Break the ice", "Time flies", "Hit the hay", "Spill the beans", "Cut corners", "Go the extra mile",
             "A piece of cake", "Bite the bullet", "Under the weather", "Call it a day", "Yes and no", "Ask away"}),
       ""},
  };
  // A byte-order mark is reported and passed over; the answer after it counts.
  auto marked = GoodLists();
  marked[5].text = "\xEF\xBB\xBFJaws\nAlien\n";
  // The whole report is compared, not a part of it. If the marked line were dropped, Alien would
  // be the only answer left and a second fault, too few answers, would appear.
  EXPECT_EQ(AllFaults(BuildPuzzleFile(marked).faults),
            "movies.txt:1: starts with a UTF-8 byte-order mark; save the list as plain ASCII\n");
  for (const auto& c : cases) {
    auto lists = GoodLists();
    lists[c.list].text = c.text;
    const auto result = BuildPuzzleFile(lists);
    if (c.expected.empty()) {
      EXPECT_TRUE(result.faults.empty()) << c.what << "\n" << AllFaults(result.faults);
      continue;
    }
    EXPECT_NE(AllFaults(result.faults).find(c.expected), std::string::npos) << c.what << "\n"
                                                                            << AllFaults(result.faults);
    // Faults and bytes exclude each other: a caller must never get a partly built file along with
    // a list of faults.
    EXPECT_TRUE(result.puzzleFile.empty()) << c.what;
  }
}

// Two short lists are at fault at once, with two letters missing in each. Neither the low answer
// count nor the first missing letter may end the search, or the user would have to mend the lists
// one letter at a time.
TEST(KrivdatBuild, ReportsEveryMissingSignatureLetterOfEverySection) {
  auto lists = GoodLists();
  lists[0].text = Join({"apple", "bread"});
  lists[3].text = Join({"Break the ice", "Time flies"});
  const auto faults = AllFaults(BuildPuzzleFile(lists).faults);
  for (const char* need : {"'w' (lower case) for entry 7 of [5 Letter]", "'o' (lower case) for entry 11 of [5 Letter]",
                           "'A' (upper case) for entry 7 of [Cliche]", "'Y' (upper case) for entry 11 of [Cliche]"}) {
    EXPECT_NE(faults.find(need), std::string::npos) << need << "\n" << faults;
  }
  const std::string help = krivdat::SignatureHelp();
  // The help text must name the same letters and letter case as the faults do, so a change to the
  // signature has to reach both.
  EXPECT_NE(help.find("  [5 Letter]: 'w' (lower case) and 'o' (lower case)\n"), std::string::npos) << help;
  EXPECT_NE(help.find("  [Cliche]: 'A' (upper case) and 'Y' (upper case)\n"), std::string::npos) << help;
}

TEST(KrivdatBuild, WarnsOfAnAnswerInTwoListsNamingBoth) {
  auto lists = GoodLists();
  lists[4].text = Join({"Let It Be", "Jaws", "Yellow Submarine"});
  lists[5].text = Join({"jaws", "Alien"});
  const auto result = BuildPuzzleFile(lists);
  EXPECT_TRUE(result.faults.empty()) << AllFaults(result.faults);
  EXPECT_FALSE(result.puzzleFile.empty());
  EXPECT_EQ(AllFaults(result.warnings), "movies.txt:1: \"jaws\" is also in music.txt:2\n");
}

TEST(KrivdatBuild, RefusesAnOutputThatIsOneOfItsLists) {
  const test::TempDir dir;
  const auto list = dir.Write("5.txt", "apple\n").string();
  const auto other = dir.Write("6.txt", "garden\n").string();
  // Both links lead to the same file under another name, which a comparison of path texts would
  // miss; writing the output through either would destroy the list.
  std::filesystem::create_symlink(list, dir.Path() / "link.txt");
  std::filesystem::create_hard_link(list, dir.Path() / "hard.txt");
  struct Case {
    std::string output;
    bool refused;
  };
  // The last two outputs do not exist yet. The one called 7.txt is accepted although it is named
  // like a list, because it is not among the inputs given.
  const std::vector<Case> cases = {
      {list, true},
      {(dir.Path() / "." / "5.txt").string(), true},
      {(dir.Path() / "link.txt").string(), true},
      {(dir.Path() / "hard.txt").string(), true},
      {(dir.Path() / "KRIV.DAT").string(), false},
      {(dir.Path() / "7.txt").string(), false},
  };
  for (const auto& c : cases) {
    // The file in question is passed second, so a check that looked only at the first input would
    // let it through. The refusal counts lists from 1, hence "list 2".
    const auto refusal = krivdat::OutputOverInput(c.output, {other, list});
    EXPECT_EQ(refusal.has_value(), c.refused) << c.output;
    if (refusal) {
      EXPECT_NE(refusal->find("is list 2 (" + list + ")"), std::string::npos) << *refusal;
    }
  }
}

// An editor that saves the file as UTF-8 turns each byte over 127 into two.
TEST(KrivdatCheck, NamesAFileSavedAsUtf8) {
  std::string latin1AsUtf8;
  for (const char c : test::PuzzleText(test::GoodSections())) {
    // Where char is signed, a byte over 127 is negative and would pass the test for plain ASCII
    // below; the cast keeps it in the range 128 to 255.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      latin1AsUtf8 += c;
    } else {
      // The two top bits go into the first byte and the six low bits into the second: 0xE9 gives
      // 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
      latin1AsUtf8 += static_cast<char>(0xC0 | (byte >> 6));
      latin1AsUtf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  const auto faults = AllFaults(CheckPuzzleFile("KRIV.DAT", latin1AsUtf8));
  EXPECT_EQ(faults.rfind("KRIV.DAT:2: UTF-8 text from here on", 0), 0u) << faults;
}

// A good file as sections changed by the case, with the given line ends.
std::string GoodFileWith(const std::function<void(std::vector<test::Section>&)>& change,
                         const std::string& lineEnd = "\r\n") {
  auto sections = test::GoodSections();
  // The change is made to the sections before they are encoded and joined, so a case can give
  // answers in clear text. Adding or removing answers moves the line numbers of everything after
  // them.
  change(sections);
  return test::PuzzleText(sections, lineEnd);
}

// The good file's first lines, each with its line end.
std::string FirstLines(const std::string& text, std::size_t count) {
  std::size_t end = 0;
  // Each round steps past one CR LF. The text must have at least that many line ends, since a
  // failed search would wrap the position round to the start. With 7 lines of the good file, the
  // heading and entries 1 to 6 remain and entry 7 is the first one missing.
  for (std::size_t i = 0; i < count; ++i) end = text.find("\r\n", end) + 2;
  return text.substr(0, end);
}

// The text with line number (from 1) replaced by a plain line, or with the
// plain line put before it when insert is set.
std::string WithPlainLine(const std::string& text, std::size_t number, const std::string& line, bool insert = false) {
  std::size_t start = 0;
  for (std::size_t i = 1; i < number; ++i) start = text.find("\r\n", start) + 2;
  const std::size_t end = insert ? start : text.find("\r\n", start) + 2;
  return text.substr(0, start) + line + "\r\n" + text.substr(end);
}

// Every report of the checker, each from the smallest damage that makes it,
// with the whole of what it says. The good file: headings on lines 1, 14, 27,
// 40, 53 and 57 (counted from 1), the signature's entries 7 and 11 lines
// after the first four, 61 lines.
TEST(KrivdatCheck, ReportsEachFaultOnItsLineAndNothingElse) {
  using Sections = std::vector<test::Section>;
  const std::string good = test::PuzzleText(test::GoodSections());
  const auto ctrlZOnStarWars = [](const std::string& lineEnd) {
    std::string text = GoodFileWith([](Sections&) {}, lineEnd);
    const std::size_t at = text.find(*EncodeEntry("Star Wars"));
    return text.substr(0, at) + "\x1A" + text.substr(at);
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> report;
  };
  const std::vector<Case> cases = {
      {"the good file", good, {}},
      {"the good file with LF line ends", GoodFileWith([](Sections&) {}, "\n"), {}},
      {"the good file with CR line ends", GoodFileWith([](Sections&) {}, "\r"), {}},
      {"headings in other letter case",
       GoodFileWith([](Sections& s) {
         s[0].heading = "[5 LETTER]";
         s[3].heading = "[cliche]";
       }),
       {}},
      {"a Ctrl-Z that closes the file", good + "\x1A", {}},
      // A Ctrl-Z at the start of line 59 leaves [Movies] one entry, its last line.
      {"a Ctrl-Z in [Movies], CR LF line ends",
       ctrlZOnStarWars("\r\n"),
       {"KRIV.DAT:59: a Ctrl-Z ends the text here; the game ignores the 33 bytes after it",
        "KRIV.DAT:57: [Movies] has 0 entries that can be drawn; at least 2 are needed",
        "KRIV.DAT:58: the last line of [Movies] is never drawn; it should be empty"}},
      {"a Ctrl-Z in [Movies], LF line ends",
       ctrlZOnStarWars("\n"),
       {"KRIV.DAT:59: a Ctrl-Z ends the text here; the game ignores the 30 bytes after it",
        "KRIV.DAT:57: [Movies] has 0 entries that can be drawn; at least 2 are needed",
        "KRIV.DAT:58: the last line of [Movies] is never drawn; it should be empty"}},
      {"a Ctrl-Z in [Movies], CR line ends",
       ctrlZOnStarWars("\r"),
       {"KRIV.DAT:59: a Ctrl-Z ends the text here; the game ignores the 30 bytes after it",
        "KRIV.DAT:57: [Movies] has 0 entries that can be drawn; at least 2 are needed",
        "KRIV.DAT:58: the last line of [Movies] is never drawn; it should be empty"}},
      {"a Ctrl-Z with one byte after it",
       good + "\x1A\n",
       {"KRIV.DAT:62: a Ctrl-Z ends the text here; the game ignores the 1 byte after it"}},
      {"a Ctrl-Z on line 3 of lines before the headings, CR line ends",
       "title\rby\r\x1A\r" + good,
       {"KRIV.DAT:3: a Ctrl-Z ends the text here; the game ignores the " + std::to_string(good.size() + 1) +
            " bytes after it",
        "KRIV.DAT: heading [5 Letter] missing", "KRIV.DAT: heading [6 Letter] missing",
        "KRIV.DAT: heading [7 Letter] missing", "KRIV.DAT: heading [Cliche] missing",
        "KRIV.DAT: heading [Music] missing", "KRIV.DAT: heading [Movies] missing", "KRIV.DAT: signature check fails"}},
      {"a byte-order mark hides the first heading",
       "\xEF\xBB\xBF" + good,
       {"KRIV.DAT:1: starts with a UTF-8 byte-order mark, which the game reads as part of the line",
        "KRIV.DAT: heading [5 Letter] missing", "KRIV.DAT: signature check fails"}},
      {"a byte-order mark and UTF-8 text",
       "\xEF\xBB\xBFtitle\r\nCaf\xC3\xA9\r\n",
       {"KRIV.DAT:1: starts with a UTF-8 byte-order mark, which the game reads as part of the line",
        "KRIV.DAT:2: UTF-8 text from here on: the file was likely saved as UTF-8 by an editor, and the game, which "
        "reads single bytes, decodes its entries wrong",
        "KRIV.DAT: heading [5 Letter] missing", "KRIV.DAT: heading [6 Letter] missing",
        "KRIV.DAT: heading [7 Letter] missing", "KRIV.DAT: heading [Cliche] missing",
        "KRIV.DAT: heading [Music] missing", "KRIV.DAT: heading [Movies] missing", "KRIV.DAT: signature check fails"}},
      {"a byte 0",
       good.substr(0, 20) + std::string(1, '\0') + good.substr(20),
       {"KRIV.DAT: the game cannot load it: byte 0 at offset 20: not a text file"}},
      {"an empty file",
       "",
       {"KRIV.DAT: heading [5 Letter] missing", "KRIV.DAT: heading [6 Letter] missing",
        "KRIV.DAT: heading [7 Letter] missing", "KRIV.DAT: heading [Cliche] missing",
        "KRIV.DAT: heading [Music] missing", "KRIV.DAT: heading [Movies] missing", "KRIV.DAT: signature check fails"}},
      {"a line of 256 characters before the headings",
       std::string(256, 'x') + "\r\n" + good,
       {"KRIV.DAT:1: longer than 255 characters; the game drops the rest"}},
      {"a line of 255 characters before the headings", std::string(255, 'x') + "\r\n" + good, {}},
      {"a heading with a blank after it",
       GoodFileWith([](Sections& s) { s[2].heading = "[7 Letter] "; }),
       {"KRIV.DAT: heading [7 Letter] missing", "KRIV.DAT: signature check fails"}},
      {"[Music] missing: [Cliche] ends nowhere",
       GoodFileWith([](Sections& s) { s.erase(s.begin() + 4); }),
       {"KRIV.DAT: heading [Music] missing"}},
      {"[Music] after [Movies]",
       GoodFileWith([](Sections& s) { std::swap(s[4], s[5]); }),
       {"KRIV.DAT:52: entry \"\": empty answer",
        "KRIV.DAT:58: heading [Music] comes after [Movies] on line 53; the sections must be in type order",
        "KRIV.DAT:57: entry \"\": empty answer"}},
      {"a section of one entry",
       GoodFileWith([](Sections& s) { s[5].answers = {"Jaws"}; }),
       {"KRIV.DAT:57: [Movies] has 1 entry that can be drawn; at least 2 are needed"}},
      {"a section of no entry",
       GoodFileWith([](Sections& s) { s[4].answers.clear(); }),
       {"KRIV.DAT:53: [Music] has 0 entries that can be drawn; at least 2 are needed"}},
      {"a section ending on an entry, two left to draw",
       GoodFileWith([](Sections& s) {
         s[4].answers.emplace_back("Let It Be");
         s[4].closingBlank = false;
       }),
       {"KRIV.DAT:56: the last line of [Music] is never drawn; it should be empty"}},
      {"a section ending on an entry, one left to draw",
       GoodFileWith([](Sections& s) { s[4].closingBlank = false; }),
       {"KRIV.DAT:53: [Music] has 1 entry that can be drawn; at least 2 are needed",
        "KRIV.DAT:55: the last line of [Music] is never drawn; it should be empty"}},
      {"the file ending on an entry",
       GoodFileWith([](Sections& s) { s[5].closingBlank = false; }),
       {"KRIV.DAT:60: the last line of [Movies] is never drawn; it should be empty"}},
      {"an entry of each section at fault",
       GoodFileWith([](Sections& s) {
         s[0].answers[1] = "bred";
         s[0].answers[2] = "ch-ir";
         s[1].answers[1] = "bottles";
         s[2].answers[1] = "blank it";
         s[3].answers[1] = "Time  flies";
         s[4].answers[1] = "One two three four five";
         s[5].answers[1] = "1984";
       }),
       {"KRIV.DAT:3: entry \"bred\": not a single word of 5 letters, as the 5 Letter section needs",
        "KRIV.DAT:4: entry \"ch-ir\": not a single word of 5 letters, as the 5 Letter section needs",
        "KRIV.DAT:16: entry \"bottles\": not a single word of 6 letters, as the 6 Letter section needs",
        "KRIV.DAT:29: entry \"blank it\": not a single word of 7 letters, as the 7 Letter section needs",
        "KRIV.DAT:42: entry \"Time  flies\": doubled blank",
        "KRIV.DAT:55: entry \"One two three four five\": 5 words; the board has rows for 4",
        "KRIV.DAT:59: entry \"1984\": no letter to play"}},
      {"a heading again in a word section",
       WithPlainLine(good, 16, "[5 Letter]"),
       {"KRIV.DAT:16: heading [5 Letter] appears again; the game reads it as an entry"}},
      {"headings again in phrase sections, in any letter case",
       WithPlainLine(WithPlainLine(WithPlainLine(good, 61, "[cliche]", true), 59, "[5 LETTER]", true), 55, "[Music]"),
       {"KRIV.DAT:55: heading [Music] appears again; the game reads it as an entry",
        "KRIV.DAT:59: heading [5 LETTER] appears again; the game reads it as an entry",
        "KRIV.DAT:62: heading [cliche] appears again; the game reads it as an entry"}},
      {"the first signature letter",
       GoodFileWith([](Sections& s) { s[0].answers[6] = "Water"; }),
       {"KRIV.DAT:8: signature: entry 7 of [5 Letter] must start with 'w'"}},
      {"the last signature letter",
       GoodFileWith([](Sections& s) { s[3].answers[10] = "you snooze, you lose"; }),
       {"KRIV.DAT:51: signature: entry 11 of [Cliche] must start with 'Y'"}},
      {"every signature letter",
       GoodFileWith([](Sections& s) {
         for (std::size_t k = 0; k < 4; ++k) {
           s[k].answers[6][0] = 'x';
           s[k].answers[10][0] = 'x';
         }
       }),
       {"KRIV.DAT:8: signature: entry 7 of [5 Letter] must start with 'w'",
        "KRIV.DAT:12: signature: entry 11 of [5 Letter] must start with 'o'",
        "KRIV.DAT:21: signature: entry 7 of [6 Letter] must start with 'r'",
        "KRIV.DAT:25: signature: entry 11 of [6 Letter] must start with 'd'",
        "KRIV.DAT:34: signature: entry 7 of [7 Letter] must start with 'p'",
        "KRIV.DAT:38: signature: entry 11 of [7 Letter] must start with 'l'",
        "KRIV.DAT:47: signature: entry 7 of [Cliche] must start with 'A'",
        "KRIV.DAT:51: signature: entry 11 of [Cliche] must start with 'Y'"}},
      {"an empty signature entry",
       GoodFileWith([](Sections& s) { s[1].answers[10] = ""; }),
       {"KRIV.DAT:25: entry \"\": empty answer", "KRIV.DAT:25: signature: entry 11 of [6 Letter] must start with 'd'"}},
      {"the file cut just before entry 11 of [Cliche]",
       FirstLines(good, 50),
       {"KRIV.DAT: heading [Music] missing", "KRIV.DAT: heading [Movies] missing",
        "KRIV.DAT: signature: the file ends before entry 11 of [Cliche] must start with 'Y'"}},
      {"the file cut just before entry 7 of [5 Letter]",
       FirstLines(good, 7),
       {"KRIV.DAT: heading [6 Letter] missing", "KRIV.DAT: heading [7 Letter] missing",
        "KRIV.DAT: heading [Cliche] missing", "KRIV.DAT: heading [Music] missing", "KRIV.DAT: heading [Movies] missing",
        "KRIV.DAT: signature: the file ends before entry 7 of [5 Letter] must start with 'w'",
        "KRIV.DAT: signature: the file ends before entry 11 of [5 Letter] must start with 'o'"}},
  };
  for (const auto& c : cases) {
    std::string expected;
    for (const std::string& line : c.report) expected += line + "\n";
    // Comparing the whole text makes an extra report fail a case just as a missing one does.
    EXPECT_EQ(AllFaults(CheckPuzzleFile("KRIV.DAT", c.bytes)), expected) << c.what;
  }
}

// Whatever is cut from a good file, the checker ends with its report, and a
// file it passes is one the game starts with and draws every type from.
TEST(KrivdatCheck, EndsOnEveryCutOfAGoodFileAndPassesOnlyWhatTheGameTakes) {
  const std::string good = test::PuzzleText(test::GoodSections());
  std::vector<std::string> damaged;
  // Sizes run from 0, the empty file, to one byte short of the whole, so cuts also fall inside
  // headings, inside entries and between CR and LF.
  for (std::size_t size = 0; size < good.size(); ++size) damaged.push_back(good.substr(0, size));
  // The good file ends with CR LF, so after the last line the start equals the size and the loop
  // ends. Its 61 lines give 122 more texts, one with the line dropped and one with it doubled.
  for (std::size_t start = 0; start < good.size(); start = good.find("\r\n", start) + 2) {
    const std::size_t next = good.find("\r\n", start) + 2;
    damaged.push_back(good.substr(0, start) + good.substr(next));  // a line dropped
    damaged.push_back(good.substr(0, next) + good.substr(start));  // a line twice
  }
  for (const std::string& bytes : damaged) {
    std::vector<Fault> faults;
    ASSERT_NO_THROW(faults = CheckPuzzleFile("KRIV.DAT", bytes)) << testing::PrintToString(bytes);
    ASSERT_NO_THROW((void)krivdat::DumpPuzzleFile("KRIV.DAT", bytes));
    // A new game for each text keeps messages from one damaged file out of the verdict on the
    // next.
    test::Game game(bytes);
    bool drawsEveryType = true;
    for (const PuzzleType t : PuzzleTypes) {
      game.clue.NewPuzzle(t);
      // A type counts as drawn only if the game has shown no message so far and has an answer. The
      // flag stays false once one type fails.
      drawsEveryType = drawsEveryType && game.messages.messages.empty() && !game.clue.GetAnswer().empty();
    }
    // The rule runs one way: no faults means the game must take the file, but a file with faults
    // may still be playable. The other branch asks only that a failed signature check in the game
    // is also named in the report.
    if (faults.empty()) {
      EXPECT_TRUE(game.clue.CheckSignature() && drawsEveryType) << testing::PrintToString(bytes);
    } else if (!game.clue.CheckSignature()) {
      EXPECT_NE(AllFaults(faults).find("signature"), std::string::npos) << testing::PrintToString(bytes);
    }
  }
}

// A file large enough to be shared out among the cores, in sections of
// unequal size, every entry at fault after the first few: each is reported
// once, in the order of the lines, wherever the runs of lines part.
TEST(KrivdatCheck, ReportsEachFaultOfALargeFileOnceInLineOrder) {
  auto sections = test::GoodSections();
  std::vector<std::string> expected;
  std::size_t line = 0;  // counted from 1, the heading's
  for (std::size_t s = 0; s < sections.size(); ++s) {
    auto& answers = sections[s].answers;
    // The sections get 7000, 14000 and so on up to 42000 answers. Growing keeps the good answers
    // in front, signature entries among them, and "1984" is at fault in a word section and in a
    // phrase section alike.
    answers.resize(7000 * (s + 1), "1984");
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (answers[i] == "1984") expected.push_back("KRIV.DAT:" + std::to_string(line + 2 + i));
    }
    // The two extra lines are the heading and the closing blank.
    line += answers.size() + 2;
  }
  std::vector<std::string> reported;
  for (const Fault& f : CheckPuzzleFile("KRIV.DAT", test::PuzzleText(sections))) reported.push_back(f.where);
  // Equal vectors rule out lost, repeated and misplaced reports at once; only the places are
  // compared, not the messages.
  EXPECT_EQ(reported, expected);
}

// Only what the game can draw, each entry after the puzzle number it shows.
TEST(KrivdatDump, PrintsTheEntriesTheGameDrawsWithTheirPuzzleNumbers) {
  const std::string text = test::PuzzleText({
      {"[5 Letter]", {"apple", "bread"}},
      {"[6 Letter]", {}},
      {"[7 Letter]", {"kitchen"}},
      {"[Cliche]", {"Break the ice", "Time flies"}},  // no [Music] after it: nothing drawn
      {"[Movies]", {"Jaws", "Caf\xE9", "Alien"}, false},
  });
  EXPECT_EQ(krivdat::DumpPuzzleFile("KRIV.DAT", text),
            "[5 Letter]\n      1  apple\n      2  bread\n"
            "[6 Letter] (nothing the game can draw)\n"
            "[7 Letter]\n      7  kitchen\n"
            "[Cliche] (nothing the game can draw)\n"
            "[Music] (missing)\n"
            "[Movies]\n     14  Jaws\n     15  Caf\\xE9\n");
  // The backslash is escaped too, so that a backslash in an entry cannot be mistaken for the start
  // of an escaped byte.
  EXPECT_EQ(krivdat::Printable("a\xE9\\"), "a\\xE9\\x5C");

  // The length of 13 has to be given: 12 bytes of heading and line end, then the zero byte, at
  // which a plain C string would stop. Here the dump must throw, and the message must start with
  // the name passed in.
  try {
    (void)krivdat::DumpPuzzleFile("broken.dat", std::string("[5 Letter]\r\n\0", 13));
    ADD_FAILURE() << "a byte 0 loads";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("broken.dat: byte 0", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace kriv
