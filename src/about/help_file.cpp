// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/help_file.h"

#include "base/path_display.h"

#include <charconv>

namespace kriv {

// Turns help text into topics and judges whether each is cheap enough to lay out as Markdown.
// Parsing makes one pass over the lines, adding each to the latest topic opened, then trims the
// bodies. The cost estimate reads a finished topic's title and body, and the check compares length
// first, then that estimate, with fixed limits. Lookup scans the parsed list by number.
std::vector<HelpTopic> ParseHelpFile(std::string_view text) {
  std::vector<HelpTopic> topics;
  HelpTopic* current = nullptr;
  std::size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first) {
      first = false;
      if (line == HelpFileHeader) continue;
    }
    if (line.size() > 1 && line[0] == '@') {
      std::int32_t number = 0;
      const auto [next, error] = std::from_chars(line.data() + 1, line.data() + line.size(), number);
      // A line such as "@abc", "@0" or a number too large for 32 bits opens no topic and falls
      // through as body text.
      if (error == std::errc() && number > 0) {
        if (topics.size() == MaxHelpTopics) break;
        std::string_view title = line.substr(static_cast<std::size_t>(next - line.data()));
        while (!title.empty() && title.front() == ' ') title.remove_prefix(1);
        topics.push_back({number, std::string(CutToBytes(title, MaxHelpTitleBytes)), {}});
        // Taken afresh after each push_back, which may move the topics and leave the old pointer
        // dangling.
        current = &topics.back();
        continue;
      }
    }
    if (current == nullptr) continue;  // text before the first topic
    current->Body.append(line).push_back('\n');
  }
  for (HelpTopic& topic : topics) {
    while (!topic.Body.empty() && (topic.Body.back() == '\n' || topic.Body.back() == ' ')) topic.Body.pop_back();
    // Only newlines are dropped here, so the first line keeps its indent.
    std::size_t lead = 0;
    while (lead < topic.Body.size() && topic.Body[lead] == '\n') ++lead;
    topic.Body.erase(0, lead);
  }
  return topics;
}

namespace {

bool IsMarkup(char c) {
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

// A line that opens an item of a list: "- ", "* ", "+ ", "1. " or "1) ",
// also inside a quote or another list.
bool OpensItem(std::string_view line) {
  std::size_t at = line.find_first_not_of(" \t>");
  if (at == std::string_view::npos) return false;
  if (line[at] == '-' || line[at] == '*' || line[at] == '+') {
    ++at;
  } else {
    const std::size_t digits = line.find_first_not_of("0123456789", at);
    if (digits == at || digits == std::string_view::npos || (line[digits] != '.' && line[digits] != ')')) return false;
    at = digits + 1;
  }
  // A bare marker counts as an item, but "1.5" does not, as a digit follows the dot.
  return at == line.size() || line[at] == ' ' || line[at] == '\t';
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

std::uint64_t TopicMarkupCost(const HelpTopic& topic) {
  std::uint64_t cost = 0;
  std::uint64_t paragraph = 0;
  std::uint64_t items = 0;
  // Two adjacent lines "*a*" and "b." make 3 + 2 = 5, costing 25; a blank line between them gives
  // 9 + 4 = 13.
  const auto endParagraph = [&] {
    cost += paragraph * paragraph;
    paragraph = 0;
  };
  // The title is a paragraph of its own, the heading.
  for (const char c : topic.Title) paragraph += IsMarkup(c) ? 1U : 0U;
  endParagraph();
  std::string_view body = topic.Body;
  while (!body.empty()) {
    const std::size_t end = body.find('\n');
    const std::string_view line = body.substr(0, end);
    // Without the npos case, end + 1 would wrap to 0 and the loop would never end.
    body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
    if (IsBlank(line)) {
      endParagraph();
      continue;
    }
    // Blank lines do not reset this count, so separate lists are charged as one.
    items += OpensItem(line) ? 1U : 0U;
    paragraph += 1;  // the line's break
    for (const char c : line) paragraph += IsMarkup(c) ? 1U : 0U;
  }
  endParagraph();
  return cost + items * items;
}

std::optional<TopicFault> CheckTopic(const HelpTopic& topic) {
  if (topic.Title.size() + topic.Body.size() > MaxTopicBytes) return TopicFault::TooLong;
  if (TopicMarkupCost(topic) > TopicMarkupBudget) return TopicFault::TooMuchMarkup;
  return std::nullopt;
}

// Returns a copy; of topics sharing a number, the first wins.
std::optional<HelpTopic> FindTopic(const std::vector<HelpTopic>& topics, std::int32_t number) {
  for (const HelpTopic& topic : topics) {
    if (topic.Number == number) return topic;
  }
  return std::nullopt;
}

}  // namespace kriv
