// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/controls.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSvgRenderer>
#include <QWidget>

#include <functional>
#include <string>

namespace kriv::qt {

// The face of the game's buttons and windows, whatever the desktop's theme.
inline const QColor ButtonFace{212, 212, 212};

// One look everywhere, with the grey face of the game's panels.
void InstallLook();
// The desktop's own colours, as they were before the game's look: windows
// that are not the game's, such as help, follow them.
QPalette PlatformPalette();

// The contrast of two colours, from 1 (none) to 21 (black on white).
[[nodiscard]] double Contrast(const QColor& a, const QColor& b);

QColor ToQColor(ui::Color colour);
QFont ToQFont(const ui::Font& font);
QString PicturePath(const std::string& picture);
// A picture as an icon of one size, drawn once. An icon made from the SVG
// file itself would parse it again for every mode it is drawn in, and load
// an icon plugin first, all on the way to the first paint.
QIcon PictureIcon(const std::string& picture, int size);
// Where the build keeps a picture drawn at a size in pixels; a picture
// named with BuiltOnGrey before it is drawn on the grey panel colour.
QString BuiltPixelsPath(const std::string& picture, QSize size);
inline constexpr const char* BuiltOnGrey = "on-grey/";
// The window icon of every window.
const QIcon& WindowIcon();

// A panel with the window system's bevels: an outer and an inner one, each
// raised or lowered, of a given width.
class BevelPanel final : public QWidget {
 public:
  explicit BevelPanel(QWidget* parent) : QWidget(parent) {}
  void SetLook(ui::Bevel outer, ui::Bevel inner, int width, ui::Color colour);
  [[nodiscard]] const QColor& Colour() const { return colour_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ui::Bevel outer_ = ui::Bevel::None;
  ui::Bevel inner_ = ui::Bevel::None;
  int width_ = 1;
  QColor colour_;
};

// A label that reports clicks, like the status totals. Its text keeps a
// small margin from the edges, and a text too wide for the room is shown in
// a smaller size of the font, so that no character is cut off.
class ClickLabel final : public QLabel {
 public:
  explicit ClickLabel(QWidget* parent);
  std::function<void()> OnClick;
  void SetCaption(const QString& text);
  void SetWantedFont(const QFont& font);

  // Room between the text and each side edge.
  static constexpr int TextMargin = 2;
  // Text is never shrunk below this, in pixels.
  static constexpr int SmallestPixelSize = 6;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Fit();
  QFont wanted_;
  bool fitPending_ = false;
};

// The keyboard's place, drawn over a control's face: a ring 2 pixels wide
// just inside the rectangle, in the palette's highlight colour made dark
// enough to stand out 3 to 1 against the button face, as a focus ring must.
QColor FocusRingColour(const QPalette& palette);
void DrawFocusRing(QPainter& painter, const QRect& rect, const QColor& colour);

// A push button drawn as any other. The style keeps each face it draws by
// palette, and a palette set on one button is its own even when its colours
// are another's, so every letter button's face would be drawn afresh; this
// one draws with the first palette of the same colours. Qt's own paint asks
// this initStyleOption.
class FaceButton : public QPushButton {
 public:
  explicit FaceButton(QWidget* parent) : QPushButton(parent) {}
  // The caption's font; a caption too wide for the button's fixed room, as
  // a translation may be, is shown in a smaller size of it.
  void SetCaptionFont(const QFont& font);

  // What a screen reader hears beyond what the button shows: whether it is
  // a choice and in force, and a button that holds nothing to read. Each
  // change is told to a screen reader; the look stays as it is.
  void SetChoice(bool checkable, bool checked);
  void SetVacant(bool vacant);
  // What a screen reader calls it; a new caption tells the new name, a name
  // that changes alone is told here. Not the widget's accessible name, whose
  // every change Qt tells again after the caption's: a new puzzle's fifty
  // letters would tell a screen reader twice as much, which it reads as a flood.
  void SetSpokenName(const QString& name, bool captionChanges);
  [[nodiscard]] const QString& SpokenName() const { return spokenName_; }
  [[nodiscard]] bool IsChoice() const { return checkable_; }
  [[nodiscard]] bool InForce() const { return checked_; }
  [[nodiscard]] bool IsVacant() const { return vacant_; }

 protected:
  void initStyleOption(QStyleOptionButton* option) const override;
  void paintEvent(QPaintEvent* event) override;
  // The focus ring over whatever the style drew, when the keyboard is here.
  void DrawFocus(QPainter& painter) const;
  void FitCaption();
  void FitIfPending() {
    if (fitPending_) FitCaption();
  }
  // How wide the caption may be.
  [[nodiscard]] virtual qreal CaptionRoom() const;

 private:
  QFont wanted_;
  QString fitted_;
  bool fitPending_ = false;
  bool checkable_ = false;
  bool checked_ = false;
  bool vacant_ = false;
  QString spokenName_;
};

// A dialog button with a glyph and a caption: the glyph 2 pixels from the
// left edge, the caption centred in the room to its right.
class GlyphButton final : public FaceButton {
 public:
  explicit GlyphButton(QWidget* parent) : FaceButton(parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
  [[nodiscard]] qreal CaptionRoom() const override;
};

// A picture drawn from an SVG of the game's resources, sharp at any size.
class SvgImage final : public QWidget {
 public:
  explicit SvgImage(QWidget* parent) : QWidget(parent) {}
  void SetPicture(const std::string& picture);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string picture_;
  // Read when first drawn: most pictures wait hidden for their turn.
  bool loaded_ = false;
  QSvgRenderer renderer_;
  // The build's drawing at the widget's size, when it has one.
  QImage built_;
};

}  // namespace kriv::qt
