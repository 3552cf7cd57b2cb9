// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <string>
#include <string_view>

namespace kriv {

// A path as the player is shown it: its bytes read as UTF-8, each broken or
// cut-off sequence one U+FFFD, so the text out is always valid UTF-8. The
// path itself stays bytes; only what is shown changes.
[[nodiscard]] std::string PathForDisplay(std::string_view path);

// Whether bytes are well-formed UTF-8 throughout; plain ASCII is.
[[nodiscard]] bool IsUtf8(std::string_view text);
// The characters of UTF-8 text, which a translated text's several-byte
// letters and a locale's separators count one each.
[[nodiscard]] std::size_t CharacterCount(std::string_view text);
// At most so many bytes of a text; UTF-8 text is cut before a character,
// never inside one, so a translated text stays UTF-8.
[[nodiscard]] std::string_view CutToBytes(std::string_view text, std::size_t most);

}  // namespace kriv
