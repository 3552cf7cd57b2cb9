// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/translation.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace kriv::test {

// A test in another language: its locale, made by the test command, and the
// catalogues the build compiled; English again after.
class ScopedLanguage {
 public:
  ScopedLanguage(const char* locale, const char* language) {
    if (const char* old = std::getenv("LANGUAGE"); old != nullptr) old_ = old;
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

}  // namespace kriv::test
