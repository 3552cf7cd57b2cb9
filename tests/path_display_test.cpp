// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/path_display.h"

#include <gtest/gtest.h>

namespace kriv {
namespace {

TEST(PathForDisplay, ShowsUtf8AsItIsAndEachBrokenSequenceAsOneReplacement) {
  const struct {
    std::string_view path;
    std::string_view shown;
  } cases[] = {
      {"/home/ann/games/kriv", "/home/ann/games/kriv"},
      {"/home/ann/caf\xC3\xA9/kriv", "/home/ann/caf\xC3\xA9/kriv"},    // é in UTF-8
      {"/home/ann/caf\xE9/kriv", "/home/ann/caf\xEF\xBF\xBD/kriv"},    // é in Latin-1
      {"/home/ann/caf\xC3", "/home/ann/caf\xEF\xBF\xBD"},              // cut off at the end
      {"/x/\xE2\x82/y", "/x/\xEF\xBF\xBD/y"},                          // a cut-off euro sign
      {"/x/\xC0\xAF", "/x/\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong "/"
      {"/x/\xED\xA0\x80", "/x/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(PathForDisplay(c.path), c.shown) << c.path;
}

}  // namespace
}  // namespace kriv
