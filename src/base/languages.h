// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <functional>
#include <string>
#include <vector>

namespace kriv {

// Reads one environment variable; nullptr when it is unset.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The player's languages, best first, read as gettext reads them: the first
// of LC_ALL, LC_MESSAGES and LANG that is not empty names the locale, and
// unless it is C or POSIX, a LANGUAGE that is not empty (a list split by
// ":") stands in its place. Each name loses its encoding and modifier, and a
// name with a country is followed by its bare language: "de_AT.UTF-8" gives
// "de_AT", "de". Empty for C, POSIX or nothing set: English.
[[nodiscard]] std::vector<std::string> PreferredLanguages(const EnvironmentLookup& lookup);
// The same for this process.
[[nodiscard]] std::vector<std::string> PreferredLanguages();

}  // namespace kriv
