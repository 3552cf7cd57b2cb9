// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/languages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kriv {
namespace {

// Runs PreferredLanguages over a table of environments and the language lists they should give. A
// lambda over the row's map answers the lookups, so a row states its whole environment. The rows
// go from LANG alone through LANGUAGE lists and the C locales to LC_ALL, LC_MESSAGES and entries
// shaped like paths.
TEST(PreferredLanguages, FollowGettextsOrder) {
  const struct {
    std::map<std::string, std::string> set;
    // In order of preference. A regional name is followed by its plain language, and repeats are
    // dropped: pt_BR:pt:de_CH gives pt_BR, pt, de_CH, de, with one pt.
    std::vector<std::string> languages;
  } cases[] = {
      {{}, {}},
      {{{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}},
      {{{"LANG", "de_AT.UTF-8"}}, {"de_AT", "de"}},
      {{{"LANG", "fr"}}, {"fr"}},
      {{{"LANG", "sr_RS.UTF-8@latin"}}, {"sr_RS", "sr"}},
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
  };
  for (const auto& c : cases) {
    const auto lookup = [&c](const char* name) -> const char* {
      const auto found = c.set.find(name);
      // Null stands for an unset variable and "" for one set to nothing, so the rows can cover
      // both.
      return found == c.set.end() ? nullptr : found->second.c_str();
    };
    std::string named;
    for (const auto& [name, value] : c.set) named += name + "=" + value + " ";
    EXPECT_EQ(PreferredLanguages(lookup), c.languages) << named;
  }
}

}  // namespace
}  // namespace kriv
