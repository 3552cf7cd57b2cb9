// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The engine must build and test without any windowing library; only the
// Qt back end may see Qt. Linking Qt into the core defines QT_CORE_LIB, and
// a Qt header pulled in first defines QT_VERSION: either stops its build.
#if defined(KRIV_CORE_BUILD) && (defined(QT_CORE_LIB) || defined(QT_VERSION))
#error "kriv_core must not depend on Qt"
#endif
