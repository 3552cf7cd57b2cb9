// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as kriv.hlp: reading must end without a fault, and every topic
// found must be found again by its number.

#include "about/help_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto topics = kriv::ParseHelpFile(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& topic : topics) {
    if (!kriv::FindTopic(topics, topic.Number)) std::abort();
  }
  return 0;
}
