// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QString>

#include <vector>

namespace kriv::test {

// Turns accessibility on, as a screen reader's arrival would, and notes the
// events Qt reports instead of sending them to a bus.
class HeardEvents {
 public:
  HeardEvents() {
    heard_ = &events;
    previous_ = QAccessible::installUpdateHandler(&Hear);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
  }
  ~HeardEvents() {
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    QAccessible::installUpdateHandler(previous_);
    heard_ = nullptr;
  }
  HeardEvents(const HeardEvents&) = delete;
  HeardEvents& operator=(const HeardEvents&) = delete;

  struct Heard {
    QAccessible::Event type;
    const QObject* object;  // the widget that reported it, null for an item of its own
    QAccessible::Role role;
    QString name;
  };
  std::vector<Heard> events;

  // The new names of the objects of `role`, in the order they were said.
  [[nodiscard]] std::vector<QString> Of(QAccessible::Role role) const {
    std::vector<QString> of;
    for (const Heard& heard : events) {
      if (heard.type == QAccessible::NameChanged && heard.role == role) of.push_back(heard.name);
    }
    return of;
  }
  [[nodiscard]] int Count(QAccessible::Event type, const QObject* object) const {
    int count = 0;
    for (const Heard& heard : events) count += heard.type == type && heard.object == object;
    return count;
  }

 private:
  static void Hear(QAccessibleEvent* event) {
    if (heard_ == nullptr) return;
    QAccessibleInterface* source = event->accessibleInterface();
    heard_->push_back({event->type(), event->object(), source != nullptr ? source->role() : QAccessible::NoRole,
                       source != nullptr ? source->text(QAccessible::Name) : QString()});
  }
  static inline std::vector<Heard>* heard_ = nullptr;
  QAccessible::UpdateHandler previous_ = nullptr;
};

}  // namespace kriv::test
