// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"
#include "base/translation.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kriv::ui {

struct Color {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend constexpr bool operator==(Color, Color) = default;
};

inline constexpr Color Black{0, 0, 0};
inline constexpr Color White{255, 255, 255};
inline constexpr Color Red{255, 0, 0};
inline constexpr Color Yellow{255, 255, 0};
inline constexpr Color Aqua{0, 255, 255};
inline constexpr Color Maroon{128, 0, 0};
inline constexpr Color Grey{192, 192, 192};  // the face of panels and buttons
inline constexpr Color LightGreen{128, 255, 128};
inline constexpr Color Navy{0, 0, 128};
inline constexpr Color Purple{128, 0, 128};

// The families the game asks for; the back end picks the nearest face it has.
inline constexpr const char* SansSerif = "MS Sans Serif";
inline constexpr const char* SmallFonts = "Small Fonts";
inline constexpr const char* SystemFont = "System";
inline constexpr const char* FixedSys = "FixedSys";

struct Font {
  std::string Name = SmallFonts;
  int Size = 13;  // pixels
  bool Bold = false;
  bool Italic = false;
  Color Colour = Black;
  int Points = 0;  // when set, the size in points instead of Size
};

enum class Bevel : std::uint8_t { None, Raised, Lowered };
enum class Alignment : std::uint8_t { Left, Centre, Right };
enum class ControlKind : std::uint8_t { Panel, Label, Button, Image, PopupMenu, MenuItem };

// A control as plain data: the back end mirrors it onto a real widget, the
// game only ever reads and writes these fields.
class Control {
 public:
  Control(ControlKind kind, std::string name, Control* parent) : Kind(kind), Name(std::move(name)), Parent(parent) {}
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const ControlKind Kind;
  const std::string Name;
  Control* const Parent;

  int Tag = 0;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Enabled = true;
  bool Visible = true;
  std::string Caption;
  ui::Font Font;
  std::int32_t HelpContext = 0;
  // What a screen reader calls the control; see SpokenName.
  std::string AccessibleName;

  std::function<void(Control* sender)> OnClick;

  void SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
  }

  void Click() {
    if (OnClick) OnClick(this);
  }
};

class Panel final : public Control {
 public:
  Panel(std::string name, Control* parent) : Control(ControlKind::Panel, std::move(name), parent) {}
  Bevel BevelInner = Bevel::None;
  Bevel BevelOuter = Bevel::Raised;
  int BevelWidth = 1;
  Color Colour = Grey;
  // What the bevels take from each edge; a control that fills the panel
  // fills the room inside them.
  [[nodiscard]] int BorderWidth() const {
    return BevelWidth * ((BevelOuter != Bevel::None ? 1 : 0) + (BevelInner != Bevel::None ? 1 : 0));
  }
};

class Label final : public Control {
 public:
  Label(std::string name, Control* parent) : Control(ControlKind::Label, std::move(name), parent) {}
  Alignment Align = Alignment::Left;
  Color Background = Grey;
};

class Button final : public Control {
 public:
  Button(std::string name, Control* parent) : Control(ControlKind::Button, std::move(name), parent) {}
  std::string Glyph;  // picture id; empty for a text button
  bool Default = false;
  // The held-down look of a blank letter button.
  bool Pushed = false;
  // A choice that is in force or not, which a screen reader says; the look stays.
  bool Checkable = false;
  bool Checked = false;
  // Holds nothing: a screen reader passes it by, as the eye passes a sunken blank.
  bool Vacant = false;
};

class Image final : public Control {
 public:
  Image(std::string name, Control* parent) : Control(ControlKind::Image, std::move(name), parent) {}
  std::string Picture;  // picture id; empty for none
};

// A caption of "-" is a separator; "&" marks the access letter.
class MenuItem final : public Control {
 public:
  MenuItem(std::string name, Control* parent) : Control(ControlKind::MenuItem, std::move(name), parent) {}
  std::string ShortCut;  // "F1", "Alt+5", "Ctrl+D", "Esc", "Alt+F4"; empty for none
  bool Checked = false;
  bool Checkable = false;  // shows room for a check mark
  // A submenu's items, in menu order; none for a plain item.
  std::vector<MenuItem*> Items;
  // Its items are choices of one thing: one checked at a time, shown as radio items.
  bool Exclusive = false;
  [[nodiscard]] bool IsSeparator() const { return Caption == "-"; }
};

class PopupMenu final : public Control {
 public:
  PopupMenu(std::string name, Control* parent) : Control(ControlKind::PopupMenu, std::move(name), parent) {}
  std::vector<MenuItem*> Items;  // in menu order
};

// What a screen reader says for a control. A letter button and a named label
// change their text in play, so they say what they are and then what they now
// hold ("Letter 5: Q", "Letter 6: space", "Wins: 3"); a control without a name
// says its text.
[[nodiscard]] inline std::string SpokenName(const Control& control) {
  const std::string& name = control.AccessibleName;
  switch (control.Kind) {
    case ControlKind::Button: {
      const auto& button = static_cast<const Button&>(control);
      if (name.empty()) return button.Caption;
      if (!button.Glyph.empty() || button.Caption.size() != 1 || button.Vacant) return name;
      // TRANSLATORS: a letter button that holds the blank between two words.
      const std::string shown = button.Caption == " " ? Tr("space") : button.Caption;
      // TRANSLATORS: a screen reader's "Letter 5: Q", the control's name, then what it now shows.
      return Format(Tr("%1: %2"), {name, shown});
    }
    case ControlKind::Label:
      return name.empty() ? control.Caption : Format(Tr("%1: %2"), {name, control.Caption});
    case ControlKind::Panel:
    case ControlKind::Image:
    case ControlKind::PopupMenu:
    case ControlKind::MenuItem:
      break;
  }
  return name;
}

}  // namespace kriv::ui
