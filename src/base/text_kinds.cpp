// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/text_kinds.h"

namespace kriv {

// Rewrites Latin-1 as UTF-8, where no character needs more than two bytes.
std::string Latin1ToDisplay(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size() * 2);
  for (const char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      // The top two bits go first, then the low six: 0xE9 becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

}  // namespace kriv
