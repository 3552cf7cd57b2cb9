// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/path_display.h"

#include <algorithm>

namespace kriv {
namespace {

// The bytes of the UTF-8 sequence that starts at `at`, or 0 when none does;
// `taken` is how far a broken one reaches, so it shows as one replacement.
std::size_t SequenceAt(std::string_view text, std::size_t at, std::size_t& taken) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  // The second byte's range rules out overlong forms, surrogates and code
  // points beyond U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0x80) {
    length = 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  taken = 1;
  while (taken < length && at + taken < text.size()) {
    const auto next = static_cast<unsigned char>(text[at + taken]);
    if (next < (taken == 1 ? low : 0x80) || next > (taken == 1 ? high : 0xBF)) break;
    ++taken;
  }
  return length != 0 && taken == length ? length : 0;
}

}  // namespace

std::string PathForDisplay(std::string_view path) {
  constexpr std::string_view Replacement = "\xEF\xBF\xBD";
  std::string text;
  text.reserve(path.size());
  for (std::size_t at = 0; at < path.size();) {
    std::size_t taken = 0;
    if (const std::size_t length = SequenceAt(path, at, taken); length != 0) {
      text.append(path.substr(at, length));
    } else {
      text.append(Replacement);
    }
    at += taken;
  }
  return text;
}

std::size_t CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string_view CutToBytes(std::string_view text, std::size_t most) {
  if (text.size() <= most) return text;
  std::size_t end = most;
  if (IsUtf8(text)) {
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  }
  return text.substr(0, end);
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t taken = 0;
    const std::size_t length = SequenceAt(text, at, taken);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

}  // namespace kriv
