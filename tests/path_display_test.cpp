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
      {"/home/ann/caf\xC3\xA9/kriv", "/home/ann/caf\xC3\xA9/kriv"},                    // é in UTF-8
      {"/home/ann/caf\xE9/kriv", "/home/ann/caf\xEF\xBF\xBD/kriv"},                    // é in Latin-1
      {"/home/ann/caf\xC3", "/home/ann/caf\xEF\xBF\xBD"},                              // cut off at the end
      {"/x/\xE2\x82/y", "/x/\xEF\xBF\xBD/y"},                                          // a cut-off euro sign
      {"/x/\xC0\xAF", "/x/\xEF\xBF\xBD\xEF\xBF\xBD"},                                  // an overlong "/"
      {"/x/\xED\xA0\x80", "/x/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // a surrogate
      {"/x/\xE0\x80\xAF", "/x/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong "/" in three bytes
      {"/x/\xF0\x80\x80\xAF", "/x/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // and in four
      {"/x/\xF0\x9F\x8E\xB2", "/x/\xF0\x9F\x8E\xB2"},                                  // a four-byte character, a die
      {"/x/\xF4\x8F\xBF\xBF", "/x/\xF4\x8F\xBF\xBF"},                                  // the last code point
      {"/x/\xF4\x90\x80\x80", "/x/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past it
      {"/x/\xF5\x80\x80\x80", "/x/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // no lead byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathForDisplay(c.path), c.shown) << c.path;
    EXPECT_EQ(IsUtf8(c.path), c.path == c.shown) << c.path;
  }
}

TEST(CutToBytes, CutsUtf8BeforeACharacterAndOtherBytesWhereTold) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"ab\xC3\xA9", "ab"},      // not inside the é
      {"ab\xE9z", "ab\xE9"},     // Latin-1: any byte is a character
      {"ab\xE9\xA9", "ab\xE9"},  // even before one that would continue a UTF-8 sequence
      {"abc", "abc"},
  };
  for (const auto& [text, cut] : cases) EXPECT_EQ(CutToBytes(text, 3), cut) << text;
}

}  // namespace
}  // namespace kriv
