// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace kriv {

// The release, as the build's project declares it: the one version number
// that the programs, the package and the metainfo all show (the about box
// without a patch level of 0).
[[nodiscard]] std::string_view ProgramVersion();

}  // namespace kriv
