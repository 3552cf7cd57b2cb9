// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/translation.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace kriv::test {

// A test in another language: its locale, made by the test command, and the
// catalogues the build compiled; English again after.
class ScopedLanguage {
 public:
  ScopedLanguage(const char* locale, const char* language) {
    if (const char* old = std::getenv("LANGUAGE"); old != nullptr) old_ = old;
    if (*locale == '\0') return;
    ::setenv("LANGUAGE", language, 1);
    locale_ = std::setlocale(LC_ALL, locale) != nullptr;
    BindCatalogues(KRIV_BUILT_CATALOGUES);
  }
  ~ScopedLanguage() {
    std::setlocale(LC_ALL, "C");
    if (old_.empty()) {
      ::unsetenv("LANGUAGE");
    } else {
      ::setenv("LANGUAGE", old_.c_str(), 1);
    }
  }
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;
  // False when the system lacks the locale; scripts/test.sh makes it.
  [[nodiscard]] bool Ready() const { return locale_; }

 private:
  std::string old_;
  bool locale_ = false;
};

// A language the game ships, and the locale its tests play in; that is
// empty where scripts/packages.sh names none for it.
struct ShippedLanguage {
  std::string Code;
  std::string Locale;
};
inline void PrintTo(const ShippedLanguage& language, std::ostream* out) { *out << language.Code; }

// Every language of po/LINGUAS, so a new one is held to the same checks.
inline std::vector<ShippedLanguage> ShippedLanguages() {
  std::vector<ShippedLanguage> languages;
  std::istringstream list(KRIV_TEST_LANGUAGES);
  for (std::string item; list >> item;) {
    const std::size_t equals = item.find('=');
    languages.push_back({item.substr(0, equals), equals == std::string::npos ? "" : item.substr(equals + 1)});
  }
  return languages;
}

// The language's test, in that language: a language without a locale fails.
inline std::string LanguageName(const ::testing::TestParamInfo<ShippedLanguage>& info) { return info.param.Code; }

}  // namespace kriv::test
