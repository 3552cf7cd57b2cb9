// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace kriv::ui {

std::string RunningProgramFile() {
  std::error_code error;
  // With an error_code this reports failure instead of throwing; error is then set and the result
  // is "".
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

void Platform::ReportError(std::string_view reason) { std::cerr << "kriv: " << reason << '\n'; }

std::vector<ScreenArea> Platform::Screens() const {
  // Screen() is virtual, so the one area follows whatever size the platform gives.
  const ScreenSize primary = Screen();
  return {{0, 0, primary.Width, primary.Height}};
}

}  // namespace kriv::ui
