// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kriv {

// Reads one environment variable; nullptr when it is unset.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Whether a locale or language name from the environment is one: a letter,
// then letters, digits, "_", "@", "." and "-", short, and no "..". Such names
// become file names, so nothing else may pass.
[[nodiscard]] bool IsLanguageName(std::string_view name);
// A LANGUAGE list with only its good names, in their order.
[[nodiscard]] std::string ReducedLanguageList(std::string_view list);
// Reduces LANGUAGE to its good names and unsets an LC_ALL, LC_MESSAGES or
// LANG that names no locale, so gettext, the C library and Qt all read the
// same plain names. Called before the first thread starts.
void ReduceLanguageVariables();

// The player's languages, best first, read as gettext reads them: the first
// of LC_ALL, LC_MESSAGES and LANG that is not empty names the locale, and
// unless it is C or POSIX, a LANGUAGE that is not empty (a list split by
// ":") stands in its place. Each name loses its encoding and modifier, and a
// name with a country is followed by its bare language: "de_AT.UTF-8" gives
// "de_AT", "de". Empty for C, POSIX or nothing set: English. A variable that
// names no locale counts as unset, as ReduceLanguageVariables leaves it.
[[nodiscard]] std::vector<std::string> PreferredLanguages(const EnvironmentLookup& lookup);
// The same for this process.
[[nodiscard]] std::vector<std::string> PreferredLanguages();

}  // namespace kriv
