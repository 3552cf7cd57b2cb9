// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/help_file.h"
#include "about/help_topics.h"
#include "app/kriv_win.h"
#include "base/file_places.h"
#include "language.h"
#include "recording_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kriv {
namespace {

// Checks the help parser on small hand-made texts, and checks the shipped help files and board
// pictures through that same parser. ShippedHelpFiles puts English first and the translations
// after it in the order of the language list, and HelpLanguages walks the same list, so file i
// belongs to language i - 1. The tests that compare languages rest on that pairing. An unreadable
// file comes back as "", so the tests need their counts and lookups to notice one.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The English help, then one in each language the build makes.
std::vector<std::string> ShippedHelpFiles() {
  // The language list is split at white space, and the translated files are expected in the same
  // folder as the English one.
  std::vector<std::string> files = {KRIV_SHIPPED_HELP};
  std::istringstream languages(KRIV_SHIPPED_HELP_LANGUAGES);
  for (std::string language; languages >> language;) {
    files.push_back(ProgramDirOf(KRIV_SHIPPED_HELP) + HelpFileNameFor(language));
  }
  return files;
}

// Every "topic:" and "art:" a text names, in order of their names.
std::vector<std::string> Targets(const std::string& body) {
  // The capture leaves out the brackets, so "[a](topic:1001)" yields "topic:1001". Names with
  // capitals or hyphens do not match. Repeats are kept, so a link given twice in one text counts
  // twice when two texts are compared.
  static const std::regex target(R"(\]\(((topic|art):[a-z0-9_]+)\))");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), target); it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1]);
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST(HelpFile, TheShippedFilesHaveAUsefulTopicForEveryNumberInUse) {
  const auto files = ShippedHelpFiles();
  // Without this, an empty language list would let the test pass on the English file alone.
  ASSERT_GT(files.size(), 1u);
  for (const std::string& file : files) {
    const auto topics = ParseHelpFile(Read(file));
    for (const std::int32_t number : help::ShippedTopics) {
      const auto topic = FindTopic(topics, number);
      ASSERT_TRUE(topic) << file << " " << number;
      EXPECT_FALSE(topic->Title.empty()) << file << " " << number;
      // The size is in bytes, so letters outside ASCII count more than once in a UTF-8 text.
      EXPECT_GT(topic->Body.size(), 300u) << file << " " << number;
    }
  }
}

// The languages of the translated helps, in the order of their files.
std::vector<std::string> HelpLanguages() {
  std::vector<std::string> languages;
  std::istringstream list(KRIV_SHIPPED_HELP_LANGUAGES);
  for (std::string language; list >> language;) languages.push_back(language);
  return languages;
}

// A translated topic keeps every link and picture of the English one, so
// no language loses a way on; a picture with words in it may be drawn in
// the language, as NAME_LL.
TEST(HelpFile, EachTranslationLinksAndShowsWhatTheEnglishDoes) {
  const auto files = ShippedHelpFiles();
  const auto english = ParseHelpFile(Read(files.front()));
  const std::vector<std::string> languages = HelpLanguages();
  for (std::size_t i = 1; i < files.size(); ++i) {
    const auto translated = ParseHelpFile(Read(files[i]));
    // The loop below walks the English topics, so it finds missing ones; the equal count is what
    // catches a topic found only in the translation.
    ASSERT_EQ(translated.size(), english.size()) << files[i];
    // For "de" this turns "art:board_de" into "art:board". A picture drawn in some other language,
    // such as "art:board_fr", keeps its ending and fails the comparison.
    const std::regex own("(art:[a-z0-9_]+)_" + languages[i - 1] + "$");
    for (const HelpTopic& topic : english) {
      const auto same = FindTopic(translated, topic.Number);
      ASSERT_TRUE(same) << files[i] << " " << topic.Number;
      std::vector<std::string> targets = Targets(same->Body);
      for (std::string& target : targets) target = std::regex_replace(target, own, "$1");
      // Dropping the ending can upset the order: "art:board_b" sorts before "art:board_de", but
      // "art:board" belongs before "art:board_b".
      std::sort(targets.begin(), targets.end());
      EXPECT_EQ(targets, Targets(topic.Body)) << files[i] << " " << topic.Number;
    }
  }
}

// The board the Quick start shows is drawn in the help's language: each
// text of it that stands for a control reads as the window shows it there.
TEST(HelpFile, TheBoardOfEachLanguageShowsTheWindowsOwnTexts) {
  const auto files = ShippedHelpFiles();
  std::vector<std::string> languages = HelpLanguages();
  // The empty entry stands for English and shifts the rest by one, so that languages[i] goes with
  // files[i].
  languages.insert(languages.begin(), "");
  // Matches a text element that has an id of letters and digits and holds plain text; one without
  // an id, or with tags nested inside it, is passed over.
  const std::regex text(R"re(<text [^>]*id="([A-Za-z0-9]+)"[^>]*>([^<]*)</text>)re");
  for (std::size_t i = 0; i < languages.size(); ++i) {
    const std::string& language = languages[i];
    const std::string picture = language.empty() ? "board" : "board_" + language;
    const auto start = FindTopic(ParseHelpFile(Read(files[i])), help::QuickStart);
    ASSERT_TRUE(start) << files[i];
    const std::vector<std::string> shown = Targets(start->Body);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "art:" + picture), shown.end()) << files[i];
    std::string locale = "C.UTF-8";
    for (const test::ShippedLanguage& shipped : test::ShippedLanguages()) {
      if (shipped.Code == language) locale = shipped.Locale;
    }
    // Declared before the window so that the language is in force while the window is built and
    // its captions are read, and is given back only after the window is gone.
    const test::ScopedLanguage speaking(locale.c_str(), language.empty() ? "en" : language.c_str());
    ASSERT_TRUE(speaking.Ready()) << locale;
    test::RecordingPlatform platform;
    const TFrmMain window(platform);
    const std::string svg = Read(std::string(KRIV_ART_DIR) + "/" + picture + ".svg");
    int texts = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it, ++texts) {
      const std::string id = (*it)[1];
      const ui::Control* control = window.FindComponent(id);
      // An id that starts with "lbl" may have no control behind it; rfind from position 0 is a
      // test for that prefix.
      ASSERT_TRUE(control != nullptr || id.rfind("lbl", 0) == 0) << picture << ": no control " << id;
      // The option and game labels are compared with the translated names of Standard and
      // FiveLetter, so the picture has to show a game in that state. The text of lblDisplay is
      // compared with itself, which leaves the picture free to show whatever puzzle it likes.
      const std::string expected = id == "lblShowOption" ? Tr(OptionName(PlayOption::Standard))
                                   : id == "lblShowGame" ? Tr(TypeName(PuzzleType::FiveLetter))
                                   : id == "lblDisplay"  ? std::string((*it)[2])
                                                         : control->Caption;
      EXPECT_EQ((*it)[2], expected) << picture << " " << id;
    }
    // An unreadable picture or a changed id layout would give the loop nothing to compare; the
    // fixed count makes that fail. Adding or removing a text with an id means changing this
    // number.
    EXPECT_EQ(texts, 12) << picture;
  }
}

TEST(HelpFile, TopicsByNumberAndAnythingElseSkipped) {
  // Text before the first topic is dropped, and "@x" has no number, so it stays in the body of
  // topic 1001. The blank lines around a body go, the one inside it remains, and the carriage
  // returns of topic 1002 vanish from title and body.
  const auto topics = ParseHelpFile(
      "KRIV HELP 2\nstray text\n@1001 Contents\n\nFirst line.\n- 1002 How to play\n\n@x not a topic\n@1002 How to "
      "play\r\nClick letters.\r\n");
  ASSERT_EQ(topics.size(), 2u);
  EXPECT_EQ(topics[0].Number, 1001);
  EXPECT_EQ(topics[0].Title, "Contents");
  EXPECT_EQ(topics[0].Body, "First line.\n- 1002 How to play\n\n@x not a topic");
  EXPECT_EQ(FindTopic(topics, 1002)->Body, "Click letters.");
  EXPECT_FALSE(FindTopic(topics, 1003));
  EXPECT_TRUE(ParseHelpFile("").empty());
  // The length is given because the zero bytes would otherwise end the string at once.
  EXPECT_TRUE(ParseHelpFile(std::string("\0\0@", 3)).empty());
}

// The help files that once froze the game on F1 for minutes, each a topic
// of its own: emphasis marks that never close, and links back to back.
std::string Repeated(std::string_view part, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += part;
  return text;
}

TEST(HelpFile, ATopicTooCostlyToLayOutIsToldApartAndTheShippedOnesAreNot) {
  for (const std::string& file : ShippedHelpFiles()) {
    for (const HelpTopic& topic : ParseHelpFile(Read(file))) {
      EXPECT_EQ(CheckTopic(topic), std::nullopt) << file << " " << topic.Number;
      // Room to spare, so a longer topic written later still shows.
      EXPECT_LT(TopicMarkupCost(topic) * 4, TopicMarkupBudget) << file << " " << topic.Number;
    }
  }
  // Length alone does not decide. 8,000 bytes of list items are refused for their markup, while
  // 64,800 bytes of plain words pass. The same 2,500 links fail when run together (16 bytes each,
  // 40,000 in all) and pass as separate paragraphs, though that text is longer. At 80,000 bytes
  // the "*_" text is reported as TooLong instead of TooMuchMarkup, so the length fault takes
  // precedence.
  const struct {
    const char* what;
    HelpTopic topic;
    std::optional<TopicFault> fault;
  } cases[] = {
      {"20 kB of *_", {1001, "Contents", Repeated("*_", 10'000)}, TopicFault::TooMuchMarkup},
      {"40 kB of *_", {1001, "Contents", Repeated("*_", 20'000)}, TopicFault::TooMuchMarkup},
      {"80 kB of *_", {1001, "Contents", Repeated("*_", 40'000)}, TopicFault::TooLong},
      {"320 kB of links", {1001, "Contents", Repeated("[a](topic:1001) ", 20'000)}, TopicFault::TooLong},
      {"40 kB of links", {1001, "Contents", Repeated("[a](topic:1001) ", 2'500)}, TopicFault::TooMuchMarkup},
      {"a list of 1,000 items, each a paragraph",
       {1001, "Contents", Repeated("- item\n\n", 1'000)},
       TopicFault::TooMuchMarkup},
      {"the longest title, all markup", {1001, Repeated("*_", MaxHelpTitleBytes / 2), "Text."}, std::nullopt},
      {"the same links a paragraph each", {1001, "Contents", Repeated("[a](topic:1001)\n\n", 2'500)}, std::nullopt},
      {"64 kB of plain words",
       {1001, "Contents", Repeated("word word word word word word word\n\n", 1'800)},
       std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckTopic(c.topic), c.fault) << c.what;
}

TEST(HelpFile, TheListKeepsItsFirstTopicsAndShortTitles) {
  std::string text = "KRIV HELP 2\n";
  // Five topics more than the limit are written, followed by a second topic 1 with a huge title.
  // The last topic kept must be number MaxHelpTopics, which shows that a full list turns later
  // topics away and does not push out earlier ones.
  for (std::size_t i = 1; i <= MaxHelpTopics + 5; ++i) text += "@" + std::to_string(i) + " Topic\nText.\n";
  text += "@1 " + std::string(1000, 'T') + "\n";
  const auto topics = ParseHelpFile(text);
  ASSERT_EQ(topics.size(), MaxHelpTopics);
  EXPECT_EQ(topics.back().Number, static_cast<std::int32_t>(MaxHelpTopics));
  // Uses a list of its own, since the long title above comes after the limit and is never kept;
  // here the 1,000 letters are cut to exactly MaxHelpTitleBytes.
  EXPECT_EQ(ParseHelpFile("@7 " + std::string(1000, 'T') + "\n").front().Title.size(), MaxHelpTitleBytes);
}

}  // namespace
}  // namespace kriv
