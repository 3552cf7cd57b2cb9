// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/line_list.h"
#include "base/file_io.h"
#include "base/letters.h"
#include "fixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <random>
#include <span>

namespace kriv {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  LineList list;
  list.LoadFromText(text);
  std::vector<std::string> lines;
  for (LineNumber i = 0; i < list.Count(); ++i) lines.emplace_back(list.Get(i));
  return lines;
}

struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class LineSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitting, FollowsTheLineRules) { EXPECT_EQ(Lines(GetParam().text), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSplitting,
    ::testing::Values(
        SplitCase{"empty", "", {}}, SplitCase{"crlf", "a\r\nb\r\nc", {"a", "b", "c"}},
        SplitCase{"final_crlf_adds_no_line", "a\r\nb\r\n", {"a", "b"}},
        SplitCase{"empty_last_line_kept", "a\r\n\r\n", {"a", ""}}, SplitCase{"lone_lf", "a\nb\n", {"a", "b"}},
        SplitCase{"lone_cr", "a\rb\r", {"a", "b"}},
        SplitCase{"mixed_ends_and_blank_lines", "a\n\nb\r\rc\r\n\nd", {"a", "", "b", "", "c", "", "d"}},
        SplitCase{"lf_cr_is_two_ends", "a\n\rb", {"a", "", "b"}},
        SplitCase{"ctrl_z_ends_the_text",
                  std::string("a\r\nb\x1A"
                              "c\r\nd"),
                  {"a", "b"}},
        SplitCase{"ctrl_z_after_line_end", std::string("a\r\n\x1A\r\nb"), {"a"}},
        SplitCase{"other_controls_kept", std::string("a\tb\x01\x1B\x7F"), {std::string("a\tb\x01\x1B\x7F")}},
        SplitCase{"long_line_cut_at_255", std::string(300, 'x') + "\r\nnext", {std::string(255, 'x'), "next"}}),
    [](const ::testing::TestParamInfo<SplitCase>& p) { return std::string(p.param.name); });

// The line rules read the plain way, a byte at a time.
struct ReferenceLines {
  std::vector<std::string> kept;
  std::vector<LineNumber> cut;
};

std::string SwapCase(std::string text) {
  for (char& c : text) c = IsLetter(c) ? (c == UpperLetter(c) ? LowerLetter(c) : UpperLetter(c)) : c;
  return text;
}

ReferenceLines SplitByHand(const std::string& text) {
  ReferenceLines lines;
  std::string line;
  bool open = false;
  const auto finish = [&] {
    if (line.size() > LineList::MaxLineLength) lines.cut.push_back(static_cast<LineNumber>(lines.kept.size()));
    lines.kept.push_back(line.substr(0, LineList::MaxLineLength));
    line.clear();
    open = false;
  };
  for (std::size_t i = 0; i < text.size() && text[i] != '\x1A'; ++i) {
    if (text[i] == '\n') {
      finish();
    } else if (text[i] == '\r') {
      finish();
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
      open = true;
    }
  }
  if (open) finish();
  return lines;
}

TEST(LineList, ZeroByteIsALoadFailureAndKeepsTheOldLines) {
  LineList list;
  list.LoadFromText("kept\r\n");
  EXPECT_THROW(list.LoadFromText(std::string("a\r\nb\0c", 6)), FileError);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Get(0), "kept");
  // After a Ctrl-Z the zero byte is not part of the text.
  EXPECT_NO_THROW(list.LoadFromText(std::string("a\x1A\0", 3)));
  // The same far into a text, at every place of a vector.
  std::string lines;
  for (int i = 0; i < 500; ++i) lines += "entry\r\n";
  for (std::size_t at = 3000; at < 3064; ++at) {
    std::string spoilt = lines;
    spoilt[at] = '\0';
    EXPECT_THROW(list.LoadFromText(spoilt), FileError) << at;
    spoilt[at - 1000] = '\x1A';
    list.LoadFromText(spoilt);
    EXPECT_EQ(list.Count(), static_cast<LineNumber>(SplitByHand(spoilt).kept.size())) << at;
  }
}

TEST(LineList, RecordsLinesThatWereCut) {
  LineList list;
  list.LoadFromText("short\n" + std::string(256, 'y') + "\n" + std::string(255, 'z'));
  EXPECT_EQ(list.LongLines(), std::vector<LineNumber>{1});
  // The shortest cut line, last in the text, at every place of a vector.
  for (std::size_t shift = 0; shift < 32; ++shift) {
    list.LoadFromText(std::string(shift, 'a') + "\n" + std::string(256, 'y'));
    EXPECT_EQ(list.LongLines(), std::vector<LineNumber>{1}) << "after " << shift << " bytes";
  }
}

// Lines of every length from none to past the cut, each with a different
// kind of line end, so that lines fall on every place of the packed blocks
// and a line end falls on every byte of an eight-byte copy, both at the start
// of the file (where few line ends have been dropped) and later on.
TEST(LineList, ReadsBackEveryLineOfAMixedFile) {
  const std::array<std::string_view, 3> ends{"\r\n", "\n", "\r"};
  std::string text;
  std::vector<std::string> expected;
  for (std::size_t pass = 0; pass < 2; ++pass) {
    for (std::size_t length = 0; length <= 300; ++length) {
      std::string line;
      for (std::size_t i = 0; i < length; ++i) line += static_cast<char>('a' + (pass + length + i) % 26);
      text += line;
      text += ends[(pass + length) % ends.size()];
      expected.push_back(line.substr(0, LineList::MaxLineLength));
    }
  }
  text += "last";
  expected.emplace_back("last");

  LineList list;
  list.LoadFromText(text);
  ASSERT_EQ(list.Count(), static_cast<LineNumber>(expected.size()));
  for (LineNumber i = 0; i < list.Count(); ++i) {
    const auto at = static_cast<std::size_t>(i);
    EXPECT_EQ(list.Get(i), expected[at]) << "line " << i;
    const auto first = std::find(expected.begin(), expected.end(), expected[at]) - expected.begin();
    EXPECT_EQ(list.Find(expected[at]), first) << "line " << i;
  }
  EXPECT_EQ(list.LongLines().size(), 2u * 45u);
}

// Texts of a few kilobytes over an alphabet of line ends, brackets and both
// cases of a letter, with now and then a line past the cut, so that CR LF
// pairs, line starts and long lines fall on every side of the vectors and of
// the marks the list counts from.
TEST(LineList, AgreesWithTheRulesReadByHandOnRandomTexts) {
  test::TempDir dir;
  std::mt19937 random(20261225);
  const std::string alphabet = "\r\n\r\n[aAb";
  for (int round = 0; round < 60; ++round) {
    std::string text;
    const std::size_t size = 1 + random() % 9000;
    while (text.size() < size) {
      if (random() % 20000 == 0) {
        text += '\x1A';  // the text ends here
      } else if (random() % 40 == 0) {
        text.append(250 + random() % 1200, 'x');
      } else {
        text += alphabet[random() % alphabet.size()];
      }
    }
    const ReferenceLines expected = SplitByHand(text);
    // Looked for together as the text loads, lines are found as one by one.
    std::vector<std::string> wanted{"", "[nowhere]"};
    for (std::size_t i = 0; i < expected.kept.size() && i < 12; i += 2) wanted.push_back(SwapCase(expected.kept[i]));
    const std::vector<std::string_view> views(wanted.begin(), wanted.end());
    // Given whole, and read from a file in pieces of a mark's spacing, so
    // that the pieces split lines, CR LF pairs and the texts looked for.
    LineList list;
    list.LoadFromText(text);
    LineList ahead;
    ahead.LoadFromText(text, views);
    const auto file = dir.Write("KRIV.DAT", text);
    LineList read(LineList::AnchorBytes);
    read.LoadFromFile(file.string());
    LineList readAhead(LineList::AnchorBytes);
    readAhead.LoadFromFile(file.string(), views);
    for (const LineList* each : {&list, &read}) {
      const std::string how = (each == &list ? "whole, round " : "in pieces, round ") + std::to_string(round);
      ASSERT_EQ(each->Count(), static_cast<LineNumber>(expected.kept.size())) << how;
      EXPECT_EQ(each->LongLines(), expected.cut) << how;
      std::vector<std::string> walked;
      each->ForEach(0, each->Count(), [&](LineNumber i, std::string_view line) {
        EXPECT_EQ(i, static_cast<LineNumber>(walked.size()));
        walked.emplace_back(line);
      });
      EXPECT_EQ(walked, expected.kept) << how;
      for (std::size_t i = 0; i < expected.kept.size(); ++i) {
        const auto number = static_cast<LineNumber>(i);
        ASSERT_EQ(each->Get(number), expected.kept[i]) << how << ", line " << i;
        const std::string other = SwapCase(expected.kept[i]);
        const auto first = std::find_if(expected.kept.begin(), expected.kept.end(),
                                        [&](const std::string& line) { return UpperText(line) == UpperText(other); });
        ASSERT_EQ(each->Find(other), first - expected.kept.begin()) << how << ", line " << i;
      }
      for (const std::string_view w : views) {
        EXPECT_EQ((each == &list ? ahead : readAhead).Find(w), each->Find(w)) << how << ": " << w;
      }
      const LineNumber from = each->Count() / 3;
      std::vector<std::string> part;
      each->ForEach(from, each->Count(), [&](LineNumber, std::string_view line) { part.emplace_back(line); });
      EXPECT_TRUE(std::equal(part.begin(), part.end(), expected.kept.begin() + from, expected.kept.end())) << how;
    }
  }
}

// A file cut or rewritten while the game runs (a copy over it) gives the
// lines it still holds and empty ones past its end; nothing read from it
// may fail or go past what it holds.
TEST(LineList, AFileCutAfterLoadingGivesWhatItStillHolds) {
  test::TempDir dir;
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += "line" + std::to_string(i) + (i % 7 == 0 ? std::string(300, 'x') : "") + "\r\n";
  const std::size_t middle = text.find("line1500");
  struct Cut {
    const char* what;
    std::size_t size;
  };
  const std::vector<Cut> cuts = {{"to nothing", 0},
                                 {"at a line's start", middle},
                                 {"inside a line", middle + 3},
                                 {"between CR and LF", text.find("\r\n", middle) + 1},
                                 {"by its last byte", text.size() - 1}};
  for (const Cut& cut : cuts) {
    const auto file = dir.Write("KRIV.DAT", text);
    LineList list(LineList::AnchorBytes);
    list.LoadFromFile(file.string());
    ASSERT_EQ(list.Count(), 3000);
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(cut.size)), 0);
    const ReferenceLines left = SplitByHand(text.substr(0, cut.size));
    // The lines the cut leaves read as they now stand; past the cut, empty.
    const auto kept = [&](LineNumber i) {
      const auto at = static_cast<std::size_t>(i);
      return at < left.kept.size() ? left.kept[at] : std::string();
    };
    std::vector<std::string> walked;
    list.ForEach(0, list.Count(), [&](LineNumber, std::string_view line) { walked.emplace_back(line); });
    ASSERT_EQ(walked.size(), 3000u) << cut.what;
    for (LineNumber i = 0; i < list.Count(); ++i) {
      const std::string line = list.Get(i);
      EXPECT_LE(line.size(), LineList::MaxLineLength) << cut.what << ", line " << i;
      EXPECT_EQ(walked[static_cast<std::size_t>(i)], line) << cut.what << ", line " << i;
      EXPECT_EQ(line, kept(i)) << cut.what << ", line " << i;
    }
    const auto last = std::find(left.kept.begin(), left.kept.end(), "line2999");
    EXPECT_EQ(list.Find("line2999"), last == left.kept.end() ? -1 : last - left.kept.begin()) << cut.what;
  }
}

TEST(LineList, FindIgnoresAsciiCaseOnlyAndTakesTheFirstMatch) {
  // Found as the file loads or when asked, the answers are the same.
  const std::array<std::string_view, 3> ahead{"[Music]", "[Cliche] ", "[cLiChE]"};
  for (const std::span<const std::string_view> findAhead :
       {std::span<const std::string_view>(), std::span<const std::string_view>(ahead)}) {
    LineList list;
    list.LoadFromText("title\n[CLICHE]\n[cliche]\n[Cliche] \n\xC9t\xE9\n", findAhead);
    EXPECT_EQ(list.Find("[Cliche]"), 1);
    EXPECT_EQ(list.Find("[cLiChE]"), 1);
    EXPECT_EQ(list.Find("[Cliche] "), 3);
    EXPECT_EQ(list.Find("\xE9t\xE9"), -1);  // accented letters are not letters
    EXPECT_EQ(list.Find("[Music]"), -1);
  }
}

TEST(LineList, FindsALineThatStartsWhereAPieceOfTheFileDoes) {
  test::TempDir dir;
  const auto at = [&](char before) {
    // A heading on the first byte of the second piece, after a line end or
    // inside a line, and again on a line of its own later.
    std::string text(LineList::AnchorBytes - 1, 'x');
    text += before;
    text += "[Music]\nother\n[music]\n";
    LineList list(LineList::AnchorBytes);
    list.LoadFromFile(dir.Write("KRIV.DAT", text).string());
    return list.Find("[MUSIC]");
  };
  EXPECT_EQ(at('\n'), 1);
  EXPECT_EQ(at('\r'), 1);
  EXPECT_EQ(at('y'), 2);
}

TEST(LineList, GetOutsideTheRangeThrows) {
  LineList list;
  list.LoadFromText("only\n");
  EXPECT_THROW((void)list.Get(1), std::out_of_range);
  EXPECT_THROW((void)list.Get(-1), std::out_of_range);
  EXPECT_THROW(list.ForEach(0, 2, [](LineNumber, std::string_view) {}), std::out_of_range);
}

TEST(LineList, NumbersLinesPast32767) {
  std::string text;
  for (int i = 0; i < 40000; ++i) text += "line" + std::to_string(i) + "\r\n";
  text += "[Movies]\r\n";
  LineList list;
  list.LoadFromText(text);
  EXPECT_EQ(list.Count(), 40001);
  EXPECT_EQ(list.Find("[Movies]"), 40000);
  EXPECT_EQ(list.Get(39999), "line39999");
}

TEST(LineList, LoadFromFileFailsCleanly) {
  test::TempDir dir;
  LineList list;
  EXPECT_THROW(list.LoadFromFile((dir.Path() / "KRIV.DAT").string()), FileError);
  std::filesystem::create_directory(dir.Path() / "folder");
  EXPECT_THROW(list.LoadFromFile((dir.Path() / "folder").string()), FileError);
  const auto file = dir.Write("KRIV.DAT", "a\r\nb\r\n");
  list.LoadFromFile(file.string());
  EXPECT_EQ(list.Count(), 2);
}

TEST(LineList, LoadFromFileRefusesAFileOverTheCap) {
  test::TempDir dir;
  // Sparse; its zero bytes lie past the Ctrl-Z that ends the text, so only the
  // cap can refuse it.
  const auto file = dir.Write("KRIV.DAT", "a\r\nb\r\n\x1A");
  const auto resize = [&](std::size_t size) { ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(size)), 0); };
  LineList list;
  resize(LineList::MaxFileBytes);
  list.LoadFromFile(file.string());
  EXPECT_EQ(list.Count(), 2);
  resize(LineList::MaxFileBytes + 1);
  try {
    list.LoadFromFile(file.string());
    ADD_FAILURE() << "a file over the cap was loaded";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("file too large"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace kriv
