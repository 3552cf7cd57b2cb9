// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/form.h"

#include <QMargins>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class QAction;
class QMenu;

namespace kriv::qt {

class FixedSize;
class PaintedTableArea;
class QtPlatform;

// Real widgets for one form, built once. Every event goes to the form's
// handlers, and afterwards the widgets take the form's state again.
class FormView final : public QWidget {
 public:
  FormView(ui::Form& form, QtPlatform& platform, QWidget* parent = nullptr);
  ~FormView() override;

  // Copies the form's state onto the widgets; cheap, as only changes are applied.
  void Sync();
  // Runs fn as an event of this form: the widgets follow, a close request is served.
  void Dispatch(const std::function<void()>& fn);

  [[nodiscard]] QWidget* WidgetFor(const ui::Control* control) const;
  [[nodiscard]] QAction* ActionFor(const ui::Control* control) const;
  [[nodiscard]] QMenu* ContextMenu() const { return menu_; }
  [[nodiscard]] ui::Form& Form() const { return form_; }

  // Shown from a menu: F1 on the highlighted item opens its own topic.
  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Build();
  void BuildMenu(ui::PopupMenu& menu);
  void AddMenuItems(QMenu& menu, const std::vector<ui::MenuItem*>& items, bool exclusive);
  void SyncControl(const ui::Control& control, QWidget& widget);
  // Puts the window's outer corner at the form's Left and Top.
  void Place();
  // The form's outer size from a frame announced or measured.
  void UseFrame(const QMargins& frame);
  bool PreviewKey(QKeyEvent* event);
  bool DialogKey(QKeyEvent* event, QWidget* focus);
  void OpenMenuFromKeyboard();
  [[nodiscard]] QRect PlaceOf(const ui::Control& control) const;
  // Moves the window's own controls with its face's corner.
  void FollowCorner();
  // What the form has asked a screen reader to say, said once the window is active.
  void SayWhenActive();
  void SayNow();

  ui::Form& form_;
  QtPlatform& platform_;
  std::unordered_map<const ui::Control*, QWidget*> widgets_;
  std::unordered_map<const ui::Control*, QAction*> actions_;
  std::unordered_map<const QWidget*, ui::Control*> controlOf_;
  QMenu* menu_ = nullptr;
  PaintedTableArea* table_ = nullptr;
  FixedSize* fixed_ = nullptr;
  QAction* highlighted_ = nullptr;
  int appliedLeft_ = 0;
  int appliedTop_ = 0;
  bool placed_ = false;
  // The frame the window manager said it would give, before the first show.
  std::optional<QMargins> frame_;
  QStringList unsaid_;
  QTimer sayAnyway_;
};

}  // namespace kriv::qt
