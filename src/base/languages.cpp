// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/languages.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace kriv {
namespace {

// Turns the environment's locale variables into a ranked list of language names without
// duplicates. PreferredLanguages picks the locale, then passes each list entry to AddLocaleName,
// which trims and checks it before Add stores it. Views point into the lookup's strings until Add
// copies them, so those must stay unchanged during a call.
std::string_view Variable(const EnvironmentLookup& lookup, const char* name) {
  const char* value = lookup(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// Names become file names, so only letters, digits and "_" pass.
bool IsPlainName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

void Add(std::vector<std::string>& languages, std::string_view name) {
  // A repeated name keeps its earlier, better place.
  if (std::find(languages.begin(), languages.end(), name) == languages.end()) languages.emplace_back(name);
}

void AddLocaleName(std::vector<std::string>& languages, std::string_view name) {
  // Cut before the check, since IsPlainName refuses "." and "@".
  name = name.substr(0, name.find_first_of(".@"));
  // Without a "_" this is the whole name, so nothing is added twice.
  const std::string_view bare = name.substr(0, name.find('_'));
  if (!IsPlainName(name) || bare == "C" || bare == "POSIX") return;
  Add(languages, name);
  if (bare.size() < name.size()) Add(languages, bare);
}

}  // namespace

std::vector<std::string> PreferredLanguages(const EnvironmentLookup& lookup) {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = Variable(lookup, name);
    if (!locale.empty()) break;
  }
  std::vector<std::string> languages;
  // gettext keeps the C locale's messages in English whatever LANGUAGE asks.
  if (locale.empty() || locale == "C" || locale == "POSIX") return languages;
  std::string_view list = Variable(lookup, "LANGUAGE");
  if (list.empty()) list = locale;
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    // "pt_BR:pt::en" gives "pt_BR", "pt", "en": the second "pt" is a duplicate, and the empty
    // entry fails IsPlainName.
    AddLocaleName(languages, list.substr(0, colon));
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  return languages;
}

std::vector<std::string> PreferredLanguages() {
  return PreferredLanguages([](const char* name) { return std::getenv(name); });
}

}  // namespace kriv
