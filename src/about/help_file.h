// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kriv {

struct HelpTopic {
  std::int32_t Number = 0;
  std::string Title;
  std::string Body;  // paragraphs split by empty lines; "- " starts a list line
};

// kriv.hlp: a first line "KRIV HELP 2", then topics, each opened by a line
// "@NNNN Title" and running to the next. Anything it cannot read is skipped;
// reading never fails. Past MaxHelpTopics the topics are skipped too, and a
// title is cut to MaxHelpTitleBytes, as the help window lists them all.
[[nodiscard]] std::vector<HelpTopic> ParseHelpFile(std::string_view text);
inline constexpr std::size_t MaxHelpTopics = 1000;
inline constexpr std::size_t MaxHelpTitleBytes = 200;

// Why a topic is not laid out as Markdown. Laying out a paragraph costs
// about the square of the markup in it (every punctuation mark and line
// break counts), and a list the square of its items: a few kilobytes of
// "*_" would hold the game up for minutes.
enum class TopicFault : std::uint8_t {
  TooLong,       // more than MaxTopicBytes: not shown at all
  TooMuchMarkup  // the squares add up past TopicMarkupBudget: shown as plain text
};
inline constexpr std::size_t MaxTopicBytes = 64u << 10;
// Some ten times what the game's own longest topic costs.
inline constexpr std::uint64_t TopicMarkupBudget = 250'000;
// What laying out a topic costs, in the units of TopicMarkupBudget.
[[nodiscard]] std::uint64_t TopicMarkupCost(const HelpTopic& topic);
[[nodiscard]] std::optional<TopicFault> CheckTopic(const HelpTopic& topic);
[[nodiscard]] std::optional<HelpTopic> FindTopic(const std::vector<HelpTopic>& topics, std::int32_t number);

inline constexpr std::string_view HelpFileHeader = "KRIV HELP 2";

}  // namespace kriv
