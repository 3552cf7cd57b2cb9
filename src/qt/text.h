// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace kriv::qt {

// The game's texts are bytes: puzzle texts are Latin-1, while paths from the
// system are UTF-8. Valid UTF-8 is read as such, anything else as Latin-1.
QString ToQString(std::string_view bytes);

// What a typed character is to the game: its Latin-1 byte, or 0 when it has
// none. Either I of a Turkish keyboard, dotless or dotted, is the letter I.
char TypedByte(QChar c);

// Qt's own texts (a box's buttons, the names of keys) in the language the
// game's catalogue speaks, from Qt's translations where the system has them;
// none while the game speaks English, so one window never mixes two.
void UseQtTranslations();

}  // namespace kriv::qt
