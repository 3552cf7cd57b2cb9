// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as kriv.hlp: reading must end without a fault, every topic
// found must be found again by its number, and telling which topics are too
// costly to lay out must itself cost no more than a pass over the bytes:
// the help window asks it of every topic before laying one out.

#include "about/help_file.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto start = std::chrono::steady_clock::now();
  const auto topics = kriv::ParseHelpFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (topics.size() > kriv::MaxHelpTopics) std::abort();
  for (const auto& topic : topics) {
    if (!kriv::FindTopic(topics, topic.Number)) std::abort();
    if (topic.Title.size() > kriv::MaxHelpTitleBytes) std::abort();
    const auto fault = kriv::CheckTopic(topic);
    const bool fits = topic.Title.size() + topic.Body.size() <= kriv::MaxTopicBytes;
    if (fits != (fault != kriv::TopicFault::TooLong)) std::abort();
    if (!fault && kriv::TopicMarkupCost(topic) > kriv::TopicMarkupBudget) std::abort();
  }
  // A bound on a hang, not a benchmark: a pass over a few kilobytes takes microseconds.
  if (std::chrono::steady_clock::now() - start > std::chrono::seconds(1)) std::abort();
  return 0;
}
