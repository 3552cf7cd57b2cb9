// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/message.h"
#include "ui/canvas.h"
#include "ui/controls.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kriv::ui {

// Keys the game tells apart; everything else arrives as a typed character.
enum class Key : std::uint8_t { Other, Backspace, Escape, Enter, Space, F1, F2, F3, F5, F7, F9, Menu };

// A place in the client area, in pixels.
struct Box {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const Box&, const Box&) = default;
};

// The keys that move a table's current cell: the arrows, Home and End along
// its row, Ctrl+Home and Ctrl+End to its first and last cells.
enum class CellMove : std::uint8_t { Up, Down, Left, Right, RowStart, RowEnd, First, Last };

// A table that a form paints itself, as a screen reader reads it: the column
// headings, then rows of cell texts, over a part of the client area.
struct TextTable {
  std::string Name;
  std::vector<std::string> Headings;
  std::vector<std::vector<std::string>> Rows;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  // Where each text is painted, the headings' row first and then the rows;
  // none until the form has painted the table.
  std::vector<std::vector<Box>> Boxes;
  // The cell the keyboard is on, always one of the rows', never a heading.
  int CurrentRow = 0;
  int CurrentColumn = 0;
  friend bool operator==(const TextTable&, const TextTable&) = default;
};

// Where a move takes the table's current cell: it stops at the edges.
struct CellPlace {
  int Row = 0;
  int Column = 0;
  friend bool operator==(const CellPlace&, const CellPlace&) = default;
};
[[nodiscard]] CellPlace MovedCell(const TextTable& table, CellMove move);

// A window as plain data: its controls in creation order, found by name.
class Form {
 public:
  explicit Form(std::string name) : Name(std::move(name)) {}
  virtual ~Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string Name;
  std::string Caption;
  // The outer frame's place and size on the screen, in pixels.
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;
  // A dialog's border: a Close box but no minimise box.
  bool DialogBorder = false;
  bool KeyPreview = false;
  std::int32_t HelpContext = 0;
  ui::Font Font;
  PopupMenu* ContextMenu = nullptr;
  // The control with the keyboard focus; null for the window itself.
  Control* ActiveControl = nullptr;

  template <typename T>
  T& Add(std::string name, Control* parent) {
    auto control = std::make_unique<T>(std::move(name), parent);
    T& added = *control;
    controls_.push_back(std::move(control));
    return added;
  }

  // Letter case is ignored, as the window system's lookup does.
  [[nodiscard]] Control* FindComponent(std::string_view name) const;
  [[nodiscard]] const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

  // Gives the keyboard focus to a control, or to the window itself.
  void SetFocus(Control* control = nullptr) {
    ActiveControl = control;
    FocusRequest = control;
    FocusRequested = true;
  }
  Control* FocusRequest = nullptr;
  bool FocusRequested = false;

  // Asks the window to close; the event loop ends once it has.
  void Close() { CloseRequested = true; }
  bool CloseRequested = false;

  // Outer size from the client size, once the back end knows its frame.
  void SetFrame(int frameWidth, int frameHeight) {
    Width = ClientWidth + frameWidth;
    Height = ClientHeight + frameHeight;
  }

  // Its outer frame centred on an area of the screen, such as a screen or
  // another window, wherever that lies.
  void CentreOn(int left, int top, int width, int height) {
    Left = left + width / 2 - Width / 2;
    Top = top + height / 2 - Height / 2;
  }

  // Shown, and made the active window, each time it is shown.
  virtual void FormShow() {}
  virtual void FormActivate() {}
  // Paints what the form draws itself, under its controls.
  virtual void FormPaint(Canvas& /*canvas*/) {}
  // What FormPaint paints, for a screen reader; no headings when it paints no table.
  [[nodiscard]] virtual TextTable PaintedTable() const { return {}; }
  // Moves the painted table's current cell, as the keyboard asks.
  virtual void MoveCurrentCell(CellMove /*move*/) {}

  // The help topic of a control: its own, or the nearest enclosing one's,
  // up to the form's.
  [[nodiscard]] std::int32_t HelpTopicFor(const Control* control) const {
    for (; control != nullptr; control = control->Parent) {
      if (control->HelpContext != 0) return control->HelpContext;
    }
    return HelpContext;
  }

  // Lines for a screen reader to say, in order, once the window shows what they tell.
  void Announce(std::string text) {
    if (!text.empty()) Announcements.push_back(std::move(text));
  }
  std::vector<std::string> Announcements;

  // Asks for a repaint at once (a dialog that paints its own content).
  void Repaint() { RepaintRequested = true; }
  bool RepaintRequested = false;

  // Window-level keys, seen before the focused control when KeyPreview is on.
  // Return true when the key was used.
  virtual bool FormKeyDown(Key /*key*/) { return false; }
  virtual bool FormKeyPress(char /*c*/) { return false; }

 private:
  std::vector<std::unique_ptr<Control>> controls_;
};

}  // namespace kriv::ui
