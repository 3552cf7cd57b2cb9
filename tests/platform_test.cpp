// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording_platform.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace kriv {
namespace {

// Captures standard error to check the prefix and line end that ReportError adds.
TEST(Platform, AReportedErrorIsOneLineOnStandardError) {
  test::RecordingPlatform platform;
  std::ostringstream err;
  std::streambuf* const old = std::cerr.rdbuf(err.rdbuf());
  // The qualified name calls the base class's version, past any override in the recording class.
  platform.ui::Platform::ReportError("unable to load the puzzles: KRIV.DAT: No such file or directory");
  std::cerr.rdbuf(old);
  EXPECT_EQ(err.str(), "kriv: unable to load the puzzles: KRIV.DAT: No such file or directory\n");
}

}  // namespace
}  // namespace kriv
