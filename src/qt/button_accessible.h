// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleInterface>
#include <QString>

namespace kriv::qt {

// What a screen reader finds for one of the game's buttons: a push button,
// or a check box for a choice that is in force or not, hidden while it holds
// nothing. Null for any other object or class name.
QAccessibleInterface* ButtonAccessible(const QString& className, QObject* object);

}  // namespace kriv::qt
