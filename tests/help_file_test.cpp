// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/help_file.h"
#include "about/help_topics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace kriv {
namespace {

TEST(HelpFile, TheShippedFileHasAUsefulTopicForEveryNumberInUse) {
  std::ifstream in(KRIV_SHIPPED_HELP, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto topics = ParseHelpFile(text);
  for (const std::int32_t number : help::ShippedTopics) {
    const auto topic = FindTopic(topics, number);
    ASSERT_TRUE(topic) << number;
    EXPECT_FALSE(topic->Title.empty()) << number;
    EXPECT_GT(topic->Body.size(), 300u) << number;
  }
}

TEST(HelpFile, TopicsByNumberAndAnythingElseSkipped) {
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
  EXPECT_TRUE(ParseHelpFile(std::string("\0\0@", 3)).empty());
}

}  // namespace
}  // namespace kriv
