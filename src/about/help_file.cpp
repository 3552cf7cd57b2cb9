// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/help_file.h"

#include <charconv>

namespace kriv {

// Turns help text into numbered topics and looks them up. The parser goes through the lines once,
// opening a topic at each heading and adding other lines to the newest topic's body, then trims
// the bodies. FindTopic searches in file order and returns a copy, so the first of two topics with
// the same number wins.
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
      // A first line that is not the header is parsed like any other.
      if (line == HelpFileHeader) continue;
    }
    if (line.size() > 1 && line[0] == '@') {
      std::int32_t number = 0;
      const auto [next, error] = std::from_chars(line.data() + 1, line.data() + line.size(), number);
      // A line such as "@home" or "@0" fails here and falls through to become body text.
      if (error == std::errc() && number > 0) {
        std::string_view title = line.substr(static_cast<std::size_t>(next - line.data()));
        while (!title.empty() && title.front() == ' ') title.remove_prefix(1);
        topics.push_back({number, std::string(title), {}});
        // push_back may move the whole vector, so the pointer is taken afresh after each one.
        current = &topics.back();
        continue;
      }
    }
    if (current == nullptr) continue;  // text before the first topic
    current->Body.append(line).push_back('\n');
  }
  for (HelpTopic& topic : topics) {
    while (!topic.Body.empty() && (topic.Body.back() == '\n' || topic.Body.back() == ' ')) topic.Body.pop_back();
    // Only empty lines are cut at the front; the first text line keeps its indent.
    std::size_t lead = 0;
    while (lead < topic.Body.size() && topic.Body[lead] == '\n') ++lead;
    topic.Body.erase(0, lead);
  }
  return topics;
}

std::optional<HelpTopic> FindTopic(const std::vector<HelpTopic>& topics, std::int32_t number) {
  for (const HelpTopic& topic : topics) {
    if (topic.Number == number) return topic;
  }
  return std::nullopt;
}

}  // namespace kriv
