// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/help_file.h"
#include "about/help_topics.h"
#include "app/file_places.h"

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

// Checks the help files the build ships, then the parser on a small text of its own. The build
// passes in the English file's path and the list of languages, from which ShippedHelpFiles derives
// the other names in the same folder. English has to stay first in that list, because the
// translation test takes the front entry as its model and compares the rest with it.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The English help, then one in each language the build makes.
std::vector<std::string> ShippedHelpFiles() {
  std::vector<std::string> files = {KRIV_SHIPPED_HELP};
  std::istringstream languages(KRIV_SHIPPED_HELP_LANGUAGES);
  // Extraction splits on white space, so the language list is separated by blanks.
  for (std::string language; languages >> language;) {
    files.push_back(ProgramDirOf(KRIV_SHIPPED_HELP) + HelpFileNameFor(language));
  }
  return files;
}

// Every "topic:" and "art:" a text names, in order of their names.
std::vector<std::string> Targets(const std::string& body) {
  // Matches the end of a link such as "[Rules](topic:rules)" and captures "topic:rules", prefix
  // included. Names with capitals or hyphens do not match.
  static const std::regex target(R"(\]\(((topic|art):[a-z0-9_]+)\))");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(body.begin(), body.end(), target); it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1]);
  }
  // Sorting lets a translation put its links in another order. Duplicates stay, so the number of
  // times a target is named must agree too.
  std::sort(found.begin(), found.end());
  return found;
}

TEST(HelpFile, TheShippedFilesHaveAUsefulTopicForEveryNumberInUse) {
  const auto files = ShippedHelpFiles();
  // With the English file alone, the translation test's loop would have nothing to compare.
  ASSERT_GT(files.size(), 1u);
  for (const std::string& file : files) {
    const auto topics = ParseHelpFile(Read(file));
    for (const std::int32_t number : help::ShippedTopics) {
      const auto topic = FindTopic(topics, number);
      // Has to stop the test on failure, as the lines below dereference the result.
      ASSERT_TRUE(topic) << file << " " << number;
      EXPECT_FALSE(topic->Title.empty()) << file << " " << number;
      EXPECT_GT(topic->Body.size(), 300u) << file << " " << number;
    }
  }
}

// A translated topic keeps every link and picture of the English one, so
// no language loses a way on.
TEST(HelpFile, EachTranslationLinksAndShowsWhatTheEnglishDoes) {
  const auto files = ShippedHelpFiles();
  const auto english = ParseHelpFile(Read(files.front()));
  for (std::size_t i = 1; i < files.size(); ++i) {
    const auto translated = ParseHelpFile(Read(files[i]));
    // Equal counts catch extra topics in a translation; the lookup by number below catches missing
    // ones.
    ASSERT_EQ(translated.size(), english.size()) << files[i];
    for (const HelpTopic& topic : english) {
      const auto same = FindTopic(translated, topic.Number);
      ASSERT_TRUE(same) << files[i] << " " << topic.Number;
      EXPECT_EQ(Targets(same->Body), Targets(topic.Body)) << files[i] << " " << topic.Number;
    }
  }
}

TEST(HelpFile, TopicsByNumberAndAnythingElseSkipped) {
  // Text before the first topic is dropped, while "@x" has no number after the @ and so stays in
  // the body of 1001. Blank lines around a body go, those inside remain, and the carriage returns
  // of topic 1002 disappear.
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
  // The length is given because the literal starts with a zero byte, at which a plain C string
  // would end.
  EXPECT_TRUE(ParseHelpFile(std::string("\0\0@", 3)).empty());
}

}  // namespace
}  // namespace kriv
