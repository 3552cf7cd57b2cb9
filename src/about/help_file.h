// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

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
// reading never fails.
[[nodiscard]] std::vector<HelpTopic> ParseHelpFile(std::string_view text);
[[nodiscard]] std::optional<HelpTopic> FindTopic(const std::vector<HelpTopic>& topics, std::int32_t number);

inline constexpr std::string_view HelpFileHeader = "KRIV HELP 2";

}  // namespace kriv
