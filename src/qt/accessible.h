// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/form.h"

#include <QWidget>

#include <functional>

namespace kriv::qt {

// Gives the game's own widgets the roles a screen reader expects: a window
// is a frame or a dialog, a picture a picture, a painted table a table.
void InstallAccessibility();

// Says a line to a screen reader as soon as it can, wherever the keyboard is.
void Announce(QWidget& window, const QString& text);

// Lies over a table that its form paints, invisible and deaf to the mouse,
// so that a screen reader finds the table's cells where they are painted.
// Tab stops on it: its current cell is then drawn with a focus ring and
// told to a screen reader as the focus.
class PaintedTableArea final : public QWidget {
 public:
  PaintedTableArea(QWidget* parent, std::function<ui::TextTable()> source);
  [[nodiscard]] const ui::TextTable& Table() const { return table_; }
  // Takes the form's table again, and tells a screen reader of each cell
  // whose text changed, and of the current cell when it moved.
  void Refresh();
  // Where the form's corner lies in its window (away from it in a maximised one).
  void SetCorner(QPoint corner);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void TellCurrentCell();

  [[nodiscard]] QRect Place() const;

  std::function<ui::TextTable()> source_;
  ui::TextTable table_;
  QPoint corner_;
};

}  // namespace kriv::qt
