// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace kriv {

// The release, as the build's project declares it: the one version number
// that the programs, the package and the metainfo all show.
[[nodiscard]] std::string_view ProgramVersion();

}  // namespace kriv
