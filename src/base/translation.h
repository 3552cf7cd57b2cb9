// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kriv {

// The game's texts in the player's language, from gettext's catalogues of
// one domain. The English texts are the keys, so a text without a
// translation, or a player without a catalogue, reads the English as written.
inline constexpr const char* TextDomain = "kriv";

// The catalogues lie in FOLDER/LANGUAGE/LC_MESSAGES/kriv.mo. They are read
// out as UTF-8 whatever the locale's own encoding, as Qt expects.
void BindCatalogues(const std::string& folder);
// The player's language, as desktop programs take it (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG, else English), with the catalogues in FOLDER. Called
// first thing, before any text is made and before the first thread; numbers
// follow the locale too. The variables are first reduced to plain names,
// and gettext is handed only a catalogue that ReadOutsideText may read from
// FOLDER's parent and CatalogueFault passes, named by the language found;
// with none, the game speaks English. Gives a line for each catalogue
// passed over: its path and why.
[[nodiscard]] std::vector<std::string> UsePlayersLanguage(const std::string& folder);
// A catalogue is a few dozen kilobytes; anything this big is not one.
inline constexpr std::size_t MaxCatalogueBytes = 4u << 20;

// The English is the game's own, as written in the source: puzzle text, ASCII
// but for the accented type name (see base/text_kinds.h). What comes back is
// display text: the translation, or the English as UTF-8.
[[nodiscard]] std::string Tr(std::string_view english);
// The same English in two places, which another language may word apart.
[[nodiscard]] std::string TrC(std::string_view context, std::string_view english);
// A text whose form follows a number; English has one form for 1, one for the rest.
[[nodiscard]] std::string TrN(std::string_view one, std::string_view many, unsigned long n);

// gettext's catalogues break lines with \n; the game's texts break them with
// \r, as its boxes and labels expect. A text of several lines is written
// with \n, and made the game's after it is translated.
[[nodiscard]] std::string GameLines(std::string text);

// A text kept in a table is marked where it is written, and translated
// where it is shown.
constexpr const char* TrMark(const char* english) { return english; }
constexpr const char* TrMarkC(const char* /*context*/, const char* english) { return english; }

// %1 to %9, each replaced by its argument, in whatever order a translation
// puts them. The pattern and the arguments are display text; an argument of
// the system's bytes (a path in a line of a report) may be no UTF-8, and
// once any part holds UTF-8 beyond ASCII, it is read as Latin-1, so that
// the whole stays one encoding.
[[nodiscard]] std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

// The language of the catalogue in use, as its header names it ("de",
// "fr"); empty while the game speaks English, or where the header names
// something other than a language.
[[nodiscard]] std::string CatalogueLanguage();

}  // namespace kriv
