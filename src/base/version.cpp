// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/version.h"

namespace kriv {

std::string_view ProgramVersion() { return KRIV_VERSION; }

}  // namespace kriv
