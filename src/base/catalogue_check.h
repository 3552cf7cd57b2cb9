// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <optional>
#include <string>
#include <string_view>

namespace kriv {

// Why gettext must not be handed a catalogue (a .mo file), or nothing when
// it may: the C library trusts what it reads there, so a table that points
// outside the file, a hash table that never ends a search, or a plural rule
// that divides by zero would end the game. The header is found as gettext
// finds it, and its "plural=" rule is held to PluralRuleFault.
[[nodiscard]] std::optional<std::string> CatalogueFault(std::string_view bytes);

// Why a plural rule (the text after "plural=", up to ";" or the line's end)
// is refused: one gettext's grammar does not read, longer than any language
// needs, or one that can divide or take the remainder by anything but a
// number other than zero, for any n.
[[nodiscard]] std::optional<std::string> PluralRuleFault(std::string_view rule);

}  // namespace kriv
