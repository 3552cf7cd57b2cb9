// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/languages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kriv {
namespace {

// Checks how language settings become an ordered list of languages to try, and which names are let
// through at all. The first test hands PreferredLanguages a lookup over a table, so its results
// don't depend on the process environment. The name tests pass strings directly to the checking
// functions, while the last one changes real variables, because ReduceLanguageVariables works on
// the environment itself. ScopedVariables brackets those changes so that later tests in the same
// process see the earlier values.
TEST(PreferredLanguages, FollowGettextsOrder) {
  // Each row pairs the variables set with the languages expected, best first. A codeset or
  // modifier is dropped and a region falls back to its bare language, without repeats:
  // pt_BR:pt:de_CH gives pt_BR, pt, de_CH, de.
  const struct {
    std::map<std::string, std::string> set;
    std::vector<std::string> languages;
  } cases[] = {
      {{}, {}},
      {{{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}},
      {{{"LANG", "de_AT.UTF-8"}}, {"de_AT", "de"}},
      {{{"LANG", "fr"}}, {"fr"}},
      {{{"LANG", "sr_RS.UTF-8@latin"}}, {"sr_RS", "sr"}},
      {{{"LANG", "sr_RS@latin"}}, {"sr_RS", "sr"}},
      {{{"LANG", "es_419.UTF-8"}}, {"es_419", "es"}},
      {{{"LANGUAGE", "fr:de"}, {"LANG", "en_GB.UTF-8"}}, {"fr", "de"}},
      {{{"LANGUAGE", "pt_BR:pt:de_CH"}, {"LANG", "de_DE.UTF-8"}}, {"pt_BR", "pt", "de_CH", "de"}},
      {{{"LANGUAGE", ""}, {"LANG", "fr_FR.UTF-8"}}, {"fr_FR", "fr"}},
      {{{"LANGUAGE", "::fr::"}, {"LANG", "de_DE.UTF-8"}}, {"fr"}},
      // The C locale speaks English whatever LANGUAGE asks, as gettext does.
      {{{"LANGUAGE", "fr:de"}}, {}},
      {{{"LANGUAGE", "fr:de"}, {"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, {}},
      {{{"LANGUAGE", "fr"}, {"LANG", "POSIX"}}, {}},
      {{{"LANG", "C.UTF-8"}}, {}},
      // C.UTF-8 is a locale of its own, which gettext lets LANGUAGE override.
      {{{"LANGUAGE", "fr"}, {"LANG", "C.UTF-8"}}, {"fr"}},
      {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, {"fr_FR", "fr"}},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_CA.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, {"fr_CA", "fr"}},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "../../x:de/../y:fr"}}, {"fr"}},
      // A variable that names no locale counts as unset.
      {{{"LC_ALL", "../../../../tmp/x"}, {"LANG", "fr_FR.UTF-8"}}, {"fr_FR", "fr"}},
      {{{"LANG", "../../../../tmp/x"}, {"LANGUAGE", "de"}}, {}},
  };
  for (const auto& c : cases) {
    // Null means unset, which the rows keep apart from a variable set to an empty string. The
    // pointer stays valid because the row outlives the call.
    const auto lookup = [&c](const char* name) -> const char* {
      const auto found = c.set.find(name);
      return found == c.set.end() ? nullptr : found->second.c_str();
    };
    std::string named;
    for (const auto& [name, value] : c.set) named += name + "=" + value + " ";
    EXPECT_EQ(PreferredLanguages(lookup), c.languages) << named;
  }
}

TEST(LanguageNames, OnlyPlainNamesPassAndAListKeepsItsGoodOnes) {
  for (const char* good :
       {"de", "de_DE.UTF-8", "sr_RS@latin", "ca_ES.UTF-8@valencia", "C", "C.UTF-8", "es_419", "en_US.ISO-8859-15"}) {
    EXPECT_TRUE(IsLanguageName(good)) << good;
  }
  for (const char* bad :
       {"", "../../x", "de/..", "de..x", "/tmp/x", ".de", "-de", "_de", "8", "de:fr", "de x", "de\\x", "de%2f"}) {
    EXPECT_FALSE(IsLanguageName(bad)) << bad;
  }
  // The longest name accepted is 64 characters.
  EXPECT_TRUE(IsLanguageName(std::string(64, 'a')));
  EXPECT_FALSE(IsLanguageName(std::string(65, 'a')));
  // Empty items between colons go the same way as bad names, so five items leave two, joined by a
  // single colon.
  EXPECT_EQ(ReducedLanguageList("../../../../tmp/x:fr::de/../y:de_AT"), "fr:de_AT");
  EXPECT_EQ(ReducedLanguageList("../x"), "");
}

// The variables for one test, each set or unset; as they were after.
class ScopedVariables {
 public:
  explicit ScopedVariables(const std::map<std::string, const char*>& set) {
    for (const auto& [name, value] : set) {
      const char* old = std::getenv(name.c_str());
      // The old value is copied before the variable changes, since setenv may invalidate the
      // pointer from getenv. An empty optional records "unset", distinct from an empty string.
      old_[name] = old == nullptr ? std::nullopt : std::optional<std::string>(old);
      if (value == nullptr) {
        ::unsetenv(name.c_str());
      } else {
        ::setenv(name.c_str(), value, 1);
      }
    }
  }
  ~ScopedVariables() {
    for (const auto& [name, value] : old_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  // A copy would restore the variables a second time when destroyed.
  ScopedVariables(const ScopedVariables&) = delete;
  ScopedVariables& operator=(const ScopedVariables&) = delete;

 private:
  std::map<std::string, std::optional<std::string>> old_;
};

TEST(LanguageNames, TheEnvironmentIsReducedBeforeGettextAndQtReadIt) {
  const ScopedVariables set({{"LANGUAGE", "../../../../tmp/x:fr:de/../y"},
                             {"LC_ALL", "../../../../tmp/x"},
                             {"LC_MESSAGES", "/tmp/x"},
                             {"LANG", "de_DE.UTF-8"}});
  ReduceLanguageVariables();
  EXPECT_STREQ(std::getenv("LANGUAGE"), "fr");
  // With no good name left, the variable is removed rather than left empty.
  EXPECT_EQ(std::getenv("LC_ALL"), nullptr);
  EXPECT_EQ(std::getenv("LC_MESSAGES"), nullptr);
  EXPECT_STREQ(std::getenv("LANG"), "de_DE.UTF-8");
  // Nested in the first scope: it saves the reduced "fr" and puts that back before the outer one
  // restores the original.
  const ScopedVariables none(std::map<std::string, const char*>{{"LANGUAGE", "../x"}});
  ReduceLanguageVariables();
  EXPECT_EQ(std::getenv("LANGUAGE"), nullptr);
}

}  // namespace
}  // namespace kriv
