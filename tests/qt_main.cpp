// SPDX-License-Identifier: GPL-3.0-or-later
// Qt tests run without a display unless one is asked for.

#include "qt/widgets.h"

#include <gtest/gtest.h>
#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (as the build does) needs no Qt, and so says nothing.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  kriv::qt::InstallLook();
  return RUN_ALL_TESTS();
}
