// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/languages.h"

#include "base/letters.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace kriv {
namespace {

// Longer than any locale the system could have.
constexpr std::size_t LongestLanguageName = 64;

// In order of precedence: PreferredLanguages stops at the first that names a locale.
constexpr const char* LocaleVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

// The view points into the looked-up value and lasts only as long as that does. A malformed value
// gives an empty view, so the search moves on to the next variable.
std::string_view Variable(const EnvironmentLookup& lookup, const char* name) {
  const char* value = lookup(name);
  return value == nullptr || !IsLanguageName(value) ? std::string_view() : std::string_view(value);
}

// Empty entries are passed on too: "de::en" gives "de", "" and "en". Both callers' checks drop
// them.
template <typename Fn>
void ForEachListed(std::string_view list, Fn fn) {
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    fn(list.substr(0, colon));
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
}

// Names become file names, so only letters, digits and "_" pass.
bool IsPlainName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// The first mention keeps its place, since order is preference: "de_AT:de_DE" ends as "de_AT",
// "de", "de_DE".
void Add(std::vector<std::string>& languages, std::string_view name) {
  if (std::find(languages.begin(), languages.end(), name) == languages.end()) languages.emplace_back(name);
}

void AddLocaleName(std::vector<std::string>& languages, std::string_view name) {
  // Cut before the checks, so "C.UTF-8" is recognised as "C" and adds nothing.
  name = name.substr(0, name.find_first_of(".@"));
  const std::string_view bare = name.substr(0, name.find('_'));
  // Stricter than IsLanguageName, which lets "-" through; here such a name is dropped.
  if (!IsPlainName(name) || bare == "C" || bare == "POSIX") return;
  Add(languages, name);
  if (bare.size() < name.size()) Add(languages, bare);
}

}  // namespace

bool IsLanguageName(std::string_view name) {
  if (name.empty() || name.size() > LongestLanguageName || !IsLetter(name.front())) return false;
  if (name.find("..") != std::string_view::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '@' || c == '.' || c == '-';
  });
}

// Separators go in only between kept names: "de:../x:en" becomes "de:en", and a list with no good
// name becomes empty.
std::string ReducedLanguageList(std::string_view list) {
  std::string reduced;
  ForEachListed(list, [&reduced](std::string_view name) {
    if (!IsLanguageName(name)) return;
    if (!reduced.empty()) reduced += ':';
    reduced += name;
  });
  return reduced;
}

void ReduceLanguageVariables() {
  for (const char* name : LocaleVariables) {
    const char* value = std::getenv(name);
    // An empty value fails IsLanguageName as well, but it already counts as unset, so it is left
    // alone.
    if (value != nullptr && *value != '\0' && !IsLanguageName(value)) ::unsetenv(name);
  }
  if (const char* list = std::getenv("LANGUAGE"); list != nullptr) {
    // A copy of its own, so it stays valid while setenv replaces the value that list points to.
    const std::string reduced = ReducedLanguageList(list);
    if (reduced.empty()) {
      ::unsetenv("LANGUAGE");
    } else if (reduced != list) {
      ::setenv("LANGUAGE", reduced.c_str(), 1);
    }
  }
}

std::vector<std::string> PreferredLanguages(const EnvironmentLookup& lookup) {
  std::string_view locale;
  for (const char* name : LocaleVariables) {
    locale = Variable(lookup, name);
    if (!locale.empty()) break;
  }
  std::vector<std::string> languages;
  // gettext keeps the C locale's messages in English whatever LANGUAGE asks.
  if (locale.empty() || locale == "C" || locale == "POSIX") return languages;
  const char* listed = lookup("LANGUAGE");
  std::string list = listed == nullptr ? std::string() : ReducedLanguageList(listed);
  // Also reached when LANGUAGE is set but holds no good name; the locale then decides alone.
  if (list.empty()) list = locale;
  // The names are views into list, and Add stores copies, so the result outlives it.
  ForEachListed(list, [&languages](std::string_view name) { AddLocaleName(languages, name); });
  return languages;
}

std::vector<std::string> PreferredLanguages() {
  return PreferredLanguages([](const char* name) { return std::getenv(name); });
}

}  // namespace kriv
