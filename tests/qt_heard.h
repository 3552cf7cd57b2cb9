// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QString>

#include <utility>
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
    QAccessible::Id id;            // the object, told apart from another of the same name
    QAccessibleInterface* source;  // null for a widget's own event without an interface
    QAccessible::State changed;    // of a state change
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
  // Where the focus went from the event `from` on, as a screen reader hears
  // it: only a focus on another object than the one before.
  [[nodiscard]] std::vector<std::pair<QAccessible::Role, QString>> Focuses(std::size_t from = 0) const {
    std::vector<std::pair<QAccessible::Role, QString>> heard;
    QAccessible::Id before = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i].type != QAccessible::Focus) continue;
      if (i >= from && events[i].id != before) heard.emplace_back(events[i].role, events[i].name);
      before = events[i].id;
    }
    return heard;
  }
  // The names of the objects an event of this kind came from, in order.
  [[nodiscard]] std::vector<QString> NamesOf(QAccessible::Event type) const {
    std::vector<QString> of;
    for (const Heard& heard : events) {
      if (heard.type == type) of.push_back(heard.name);
    }
    return of;
  }
  [[nodiscard]] int Count(QAccessible::Event type, const QObject* object, std::size_t from = 0) const {
    int count = 0;
    for (std::size_t i = from; i < events.size(); ++i) count += events[i].type == type && events[i].object == object;
    return count;
  }

 private:
  static void Hear(QAccessibleEvent* event) {
    if (heard_ == nullptr) return;
    QAccessibleInterface* source = event->accessibleInterface();
    QAccessible::State changed;
    if (event->type() == QAccessible::StateChanged)
      changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    if (source == nullptr) {
      heard_->push_back({event->type(), event->object(), QAccessible::NoRole, {}, 0, nullptr, changed});
      return;
    }
    heard_->push_back({event->type(), event->object(), source->role(), source->text(QAccessible::Name),
                       QAccessible::uniqueId(source), source, changed});
  }
  static inline std::vector<Heard>* heard_ = nullptr;
  QAccessible::UpdateHandler previous_ = nullptr;
};

}  // namespace kriv::test
