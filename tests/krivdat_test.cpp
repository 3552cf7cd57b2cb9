// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/file_io.h"
#include "fixtures.h"
#include "puzzle_file_tool.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kriv {
namespace {

using krivdat::BuildPuzzleFile;
using krivdat::CheckPuzzleFile;
using krivdat::Fault;
using krivdat::ListFile;

// Tests the tool that builds, checks and dumps the puzzle file. The build tests start from
// GoodLists, six lists that build without a fault, spoil one or two of them and look for the
// expected message; the check and dump tests do the same with the sections or bytes of a good
// file. Join turns answers into the text of a list, one per line, and AllFaults flattens reported
// faults into a single string, so that a test can search it for a part or compare the whole.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// The lists stand in the order of the sections, so index 3 is the cliches and 4 the music, and
// tests pick a list to spoil by that index.
std::array<ListFile, TypeCount> GoodLists() {
  std::array<ListFile, TypeCount> lists;
  const auto sections = test::GoodSections();
  const char* names[] = {"5.txt", "6.txt", "7.txt", "cliche.txt", "music.txt", "movies.txt"};
  for (std::size_t i = 0; i < lists.size(); ++i) {
    auto answers = sections[i].answers;
    // The signature depends on the first letters of entries 7 and 11 of some sections, so the
    // build has to find fitting answers and move them there itself.
    std::reverse(answers.begin(), answers.end());  // the signature entries are no longer in place
    // The comment and the blank line must be skipped, not taken for answers; the line count in the
    // first build test would be off otherwise.
    lists[i] = {names[i], "# a comment\n\n" + Join(answers)};
  }
  return lists;
}

// Gives one line per fault, and an empty string when there are none.
std::string AllFaults(const std::vector<Fault>& faults) {
  std::string text;
  for (const auto& f : faults) text += f.where + ": " + f.message + "\n";
  return text;
}

// Tests the result twice, with the tool's own check and with the game's reading code, so the two
// cannot drift apart unnoticed.
TEST(KrivdatBuild, WritesAFileTheGameAcceptsWithTheSignatureInPlace) {
  const auto result = BuildPuzzleFile(GoodLists());
  ASSERT_TRUE(result.faults.empty()) << AllFaults(result.faults);
  EXPECT_TRUE(CheckPuzzleFile("KRIV.DAT", result.puzzleFile).empty());

  test::Game game(result.puzzleFile);
  EXPECT_TRUE(game.clue.CheckSignature());
  EXPECT_EQ(game.clue.GetSectionStart(PuzzleType::FiveLetter), 0);
  // The line before a section's end is its closing blank, and the last section has one too.
  EXPECT_EQ(game.lines.Get(game.clue.SectionEnd(PuzzleType::FiveLetter) - 1), "");
  EXPECT_EQ(game.lines.Get(game.lines.Count() - 1), "");
  // Ten characters of heading and a CR LF make twelve bytes.
  EXPECT_EQ(result.puzzleFile.substr(0, 12), "[5 Letter]\r\n");
  // The first CR LF ends the last answer, the second is the closing blank line.
  EXPECT_EQ(result.puzzleFile.substr(result.puzzleFile.size() - 4), "\r\n\r\n");
  // Every answer of the lists is there once.
  EXPECT_EQ(game.lines.Count(), 6 + 6 + 11 * 4 + 2 + 3);
}

// Each row replaces one good list, so a reported fault comes from that list alone. Rows with
// nothing expected must build.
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
  for (const auto& c : cases) {
    auto lists = GoodLists();
    lists[c.list].text = c.text;
    const auto result = BuildPuzzleFile(lists);
    if (c.expected.empty()) {
      EXPECT_TRUE(result.faults.empty()) << c.what << "\n" << AllFaults(result.faults);
      continue;
    }
    // Searched for as a part, because a list can have more faults than its row names: two answers
    // for [6 Letter] are too few and also lack the letter 'r'.
    EXPECT_NE(AllFaults(result.faults).find(c.expected), std::string::npos) << c.what << "\n"
                                                                            << AllFaults(result.faults);
    // A fault means no output at all, so a caller cannot write a half-good file.
    EXPECT_TRUE(result.puzzleFile.empty()) << c.what;
  }
}

// The build must not stop at the first missing letter, or a user would have to mend the lists one
// run at a time. Two sections lack both letters here, so four messages are due.
TEST(KrivdatBuild, ReportsEveryMissingSignatureLetterOfEverySection) {
  auto lists = GoodLists();
  lists[0].text = Join({"apple", "bread"});
  lists[3].text = Join({"Break the ice", "Time flies"});
  const auto faults = AllFaults(BuildPuzzleFile(lists).faults);
  for (const char* need : {"'w' (lower case) for entry 7 of [5 Letter]", "'o' (lower case) for entry 11 of [5 Letter]",
                           "'A' (upper case) for entry 7 of [Cliche]", "'Y' (upper case) for entry 11 of [Cliche]"}) {
    EXPECT_NE(faults.find(need), std::string::npos) << need << "\n" << faults;
  }
  // The help text names the same letters as the faults, so both have to change together.
  const std::string help = krivdat::SignatureHelp();
  EXPECT_NE(help.find("  [5 Letter]: 'w' (lower case) and 'o' (lower case)\n"), std::string::npos) << help;
  EXPECT_NE(help.find("  [Cliche]: 'A' (upper case) and 'Y' (upper case)\n"), std::string::npos) << help;
}

// A repeat within one list is a fault, but across two lists it is only a warning and the file is
// still built. Letter case is ignored here as well.
TEST(KrivdatBuild, WarnsOfAnAnswerInTwoListsNamingBoth) {
  auto lists = GoodLists();
  lists[4].text = Join({"Let It Be", "Jaws", "Yellow Submarine"});
  lists[5].text = Join({"jaws", "Alien"});
  const auto result = BuildPuzzleFile(lists);
  EXPECT_TRUE(result.faults.empty()) << AllFaults(result.faults);
  EXPECT_FALSE(result.puzzleFile.empty());
  EXPECT_EQ(AllFaults(result.warnings), "movies.txt:1: \"jaws\" is also in music.txt:2\n");
}

// Writing the output over a list would destroy the user's input. The comparison must be of files,
// not of path texts, as a dot in the path, a symbolic link and a hard link all reach the same
// list.
TEST(KrivdatBuild, RefusesAnOutputThatIsOneOfItsLists) {
  const test::TempDir dir;
  const auto list = dir.Write("5.txt", "apple\n").string();
  const auto other = dir.Write("6.txt", "garden\n").string();
  std::filesystem::create_symlink(list, dir.Path() / "link.txt");
  std::filesystem::create_hard_link(list, dir.Path() / "hard.txt");
  struct Case {
    std::string output;
    bool refused;
  };
  // The last two names do not exist, so they cannot be one of the lists and are allowed.
  const std::vector<Case> cases = {
      {list, true},
      {(dir.Path() / "." / "5.txt").string(), true},
      {(dir.Path() / "link.txt").string(), true},
      {(dir.Path() / "hard.txt").string(), true},
      {(dir.Path() / "KRIV.DAT").string(), false},
      {(dir.Path() / "7.txt").string(), false},
  };
  for (const auto& c : cases) {
    // The list at risk is passed second, so that the message has to count from 1 and say list 2.
    const auto refusal = krivdat::OutputOverInput(c.output, {other, list});
    EXPECT_EQ(refusal.has_value(), c.refused) << c.output;
    if (refusal) {
      EXPECT_NE(refusal->find("is list 2 (" + list + ")"), std::string::npos) << *refusal;
    }
  }
}

TEST(KrivdatCheck, NamesBytesThatCutOrGarbleTheText) {
  const std::string good = test::PuzzleText(test::GoodSections());
  // Adding 10 to this offset, eight for the heading and two for its CR LF, gives the start of the
  // first movie.
  const std::size_t movies = good.find("[Movies]");
  std::string latin1AsUtf8;  // what an editor makes of the file when it saves it as UTF-8
  for (const char c : good) {
    const auto byte = static_cast<unsigned char>(c);
    // ASCII bytes are the same in both encodings. A higher one becomes two: E9 gives C0 | 3 and 80
    // | 29 hex, so C3 A9.
    if (byte < 0x80) {
      latin1AsUtf8 += c;
    } else {
      latin1AsUtf8 += static_cast<char>(0xC0 | (byte >> 6));
      latin1AsUtf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  struct Case {
    const char* what;
    std::string bytes;
    std::string expected;  // empty when there is no fault
  };
  const std::vector<Case> cases = {
      {"a Ctrl-Z inside [Movies]", good.substr(0, movies + 10) + "\x1A" + good.substr(movies + 10),
       "KRIV.DAT:58: a Ctrl-Z ends the text here; the game ignores the " + std::to_string(good.size() - movies - 10) +
           " bytes after it"},
      {"a Ctrl-Z with one byte after it", good + "\x1A\n", "the game ignores the 1 byte after it"},
      {"a Ctrl-Z that closes the file", good + "\x1A", ""},
      {"a byte-order mark", "\xEF\xBB\xBF" + good, "KRIV.DAT:1: starts with a UTF-8 byte-order mark"},
      {"a file saved as UTF-8", latin1AsUtf8, "KRIV.DAT:2: UTF-8 text from here on"},
  };
  for (const auto& c : cases) {
    const auto faults = AllFaults(CheckPuzzleFile("KRIV.DAT", c.bytes));
    if (c.expected.empty()) {
      EXPECT_EQ(faults, "") << c.what;
    } else {
      EXPECT_NE(faults.find(c.expected), std::string::npos) << c.what << "\n" << faults;
    }
  }
}

// Several faults in one file must all be reported, none hiding another.
TEST(KrivdatCheck, ReportsEachFaultWithItsLine) {
  auto sections = test::GoodSections();
  sections[4].answers = {"Yellow Submarine", "One two three four five", "Let It Be"};  // 5 words
  sections[4].closingBlank = false;                                                    // so "Let It Be" is never drawn
  sections[5].answers = {"Jaws"};                                                      // too few to draw
  sections[1].answers[3] = "grapes!";                                                  // not a word of 6 letters
  // An over-long line before the first heading: ignored by the game, but cut all the same.
  const std::string text = std::string(300, 'x') + "\r\n" + test::PuzzleText(sections);
  const auto faults = AllFaults(CheckPuzzleFile("KRIV.DAT", text));
  EXPECT_NE(faults.find("KRIV.DAT:1: longer than 255"), std::string::npos) << faults;
  EXPECT_NE(faults.find("KRIV.DAT:19: entry \"grapes!\": not a single word of 6 letters"), std::string::npos) << faults;
  EXPECT_NE(faults.find("\"One two three four five\": 5 words"), std::string::npos) << faults;
  EXPECT_NE(faults.find("[Movies] has 1 entry that can be drawn"), std::string::npos) << faults;
  EXPECT_NE(faults.find("last line of [Music] is never drawn"), std::string::npos) << faults;
}

// A file large enough to be shared out among the cores, in sections of
// unequal size, every entry at fault after the first few: each is reported
// once, in the order of the lines, wherever the runs of lines part.
TEST(KrivdatCheck, ReportsEachFaultOfALargeFileOnceInLineOrder) {
  // The entries at the front stay good; the padding "1984" is at fault in every section.
  auto sections = test::GoodSections();
  std::vector<std::string> expected;
  std::size_t line = 0;  // counted from 1, the heading's
  for (std::size_t s = 0; s < sections.size(); ++s) {
    auto& answers = sections[s].answers;
    // Sections grow from 7000 to 42000 entries, so equal runs of lines cannot coincide with the
    // sections.
    answers.resize(7000 * (s + 1), "1984");
    for (std::size_t i = 0; i < answers.size(); ++i) {
      if (answers[i] == "1984") expected.push_back("KRIV.DAT:" + std::to_string(line + 2 + i));
    }
    // The answers plus the heading and the closing blank.
    line += answers.size() + 2;
  }
  std::vector<std::string> reported;
  for (const Fault& f : CheckPuzzleFile("KRIV.DAT", test::PuzzleText(sections))) reported.push_back(f.where);
  // Comparing whole lists catches a fault that is lost, doubled or out of order.
  EXPECT_EQ(reported, expected);
}

TEST(KrivdatCheck, ReportsHeadingsAndSignature) {
  auto sections = test::GoodSections();
  std::swap(sections[4], sections[5]);  // [Movies] before [Music]
  // Still starts with 'o', so entry 11 of [5 Letter] remains good and no fault may name that
  // section. Entries count from 1, so index 10 is entry 11.
  sections[0].answers[10] = "otter";
  sections[2].answers[6] = "apricot";  // should start with 'p'
  const auto faults = AllFaults(CheckPuzzleFile("KRIV.DAT", test::PuzzleText(sections)));
  EXPECT_NE(faults.find("heading [Music] comes after [Movies]"), std::string::npos) << faults;
  EXPECT_NE(faults.find("signature: entry 7 of [7 Letter] must start with 'p'"), std::string::npos) << faults;
  EXPECT_EQ(faults.find("of [5 Letter]"), std::string::npos) << faults;

  sections = test::GoodSections();
  sections.erase(sections.begin() + 1);
  const auto missing = AllFaults(CheckPuzzleFile("KRIV.DAT", test::PuzzleText(sections)));
  EXPECT_NE(missing.find("heading [6 Letter] missing"), std::string::npos) << missing;

  // The length is given because a string built from the literal alone would end at the zero byte:
  // ten for the heading, two for CR LF and the zero make 13.
  const auto zero = AllFaults(CheckPuzzleFile("KRIV.DAT", std::string("[5 Letter]\r\n\0", 13)));
  EXPECT_NE(zero.find("cannot load"), std::string::npos) << zero;
}

TEST(KrivdatDump, PrintsDecodedEntriesWithTheirPuzzleNumbers) {
  const auto dump = krivdat::DumpPuzzleFile("KRIV.DAT", test::PuzzleText(test::GoodSections()));
  EXPECT_NE(dump.find("[5 Letter]\n      1  apple\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Back to the Future\n"), std::string::npos);
  // The backslash is escaped as well, so a printed \x always stands for an escaped byte and never
  // for text.
  EXPECT_EQ(krivdat::Printable("a\xE9\\"), "a\\xE9\\x5C");
}

// A section's end is found from the heading after it, so without [Music] the cliches cannot be
// drawn although they are in the file. The dump must show what the game sees, not what the bytes
// hold.
TEST(KrivdatDump, StopsASectionWhereTheGameDoes) {
  auto sections = test::GoodSections();
  sections.erase(sections.begin() + 4);  // no [Music]: the game draws no cliche
  const auto dump = krivdat::DumpPuzzleFile("KRIV.DAT", test::PuzzleText(sections));
  EXPECT_NE(dump.find("[Cliche] (nothing the game can draw)\n[Music] (missing)\n[Movies]\n"), std::string::npos)
      << dump;
  EXPECT_EQ(dump.find("Break the ice"), std::string::npos) << dump;

  // A file that cannot be loaded must throw instead of giving an empty dump; reaching the line
  // after the call is the failure. The message has to begin with the name passed in.
  try {
    (void)krivdat::DumpPuzzleFile("broken.dat", std::string("[5 Letter]\r\n\0", 13));
    ADD_FAILURE() << "a byte 0 loads";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("broken.dat: byte 0", 0), 0u) << e.what();
  }
}

}  // namespace
}  // namespace kriv
