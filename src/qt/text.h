// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace kriv::qt {

// Display text, which is UTF-8 (see base/text_kinds.h): the engine made
// its puzzle text and its paths into display text before they got here.
QString ToQString(std::string_view display);

// What a typed character is to the game: its byte of puzzle text, Latin-1,
// the one way from display text back to it; 0 when it has
// none. Either I of a Turkish keyboard, dotless or dotted, is the letter I.
char TypedByte(QChar c);

// Qt's own texts (a box's buttons, the names of keys) in the language the
// game's catalogue speaks, from Qt's translations where the system has them;
// none while the game speaks English, so one window never mixes two.
void UseQtTranslations();

}  // namespace kriv::qt
