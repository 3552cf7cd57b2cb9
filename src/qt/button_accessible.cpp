// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/button_accessible.h"

#include "qt/widgets.h"

#include <QAccessibleWidget>

namespace kriv::qt {
namespace {

// Qt's own button interface lives in its private headers. This one keeps
// what a screen reader uses of it: the name, the press, the focus, the
// disabled and default states. A choice is a check box, as Qt makes a
// checkable button, since Qt's AT-SPI bridge has no toggle button to offer.
class FaceButtonAccessible final : public QAccessibleWidget {
 public:
  explicit FaceButtonAccessible(FaceButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

  [[nodiscard]] QAccessible::Role role() const override {
    return Button()->IsChoice() ? QAccessible::CheckBox : QAccessible::Button;
  }
  [[nodiscard]] QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) {
      if (!Button()->SpokenName().isEmpty()) return Button()->SpokenName();
      QString caption = Button()->text();
      return caption.remove(QLatin1Char('&'));
    }
    return QAccessibleWidget::text(kind);
  }
  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    const FaceButton* button = Button();
    state.checkable = button->IsChoice();
    state.checked = button->InForce();
    state.pressed = button->isDown();
    state.defaultButton = button->isDefault();
    if (button->IsVacant()) {
      state.invisible = true;
      state.focusable = false;
    }
    return state;
  }

  [[nodiscard]] QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) names << pressAction();
    return names + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action != pressAction()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    // Pressed as a click of the mouse presses it, seen going down and up.
    if (widget()->isEnabled()) Button()->animateClick();
  }

 private:
  [[nodiscard]] FaceButton* Button() const { return static_cast<FaceButton*>(widget()); }
};

}  // namespace

QAccessibleInterface* ButtonAccessible(const QString& className, QObject* object) {
  // Our buttons have no meta-object of their own: each is asked for as a QPushButton.
  if (className != QLatin1String("QPushButton")) return nullptr;
  auto* button = dynamic_cast<FaceButton*>(object);
  return button != nullptr ? new FaceButtonAccessible(button) : nullptr;
}

}  // namespace kriv::qt
