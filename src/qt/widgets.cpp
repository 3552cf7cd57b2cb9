// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets.h"

#include "qt/render_centred.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kriv::qt {

namespace {
std::optional<QPalette> platformPalette;
}

void InstallLook() {
  QApplication::setStyle(QStringLiteral("Fusion"));
  if (!platformPalette) platformPalette = QApplication::palette();
  // Every colour follows from the two faces, text included, so a dark
  // platform theme never leaves light text on the game's grey.
  QApplication::setPalette(QPalette(ButtonFace, ToQColor(ui::Grey)));
}

QPalette PlatformPalette() {
  const QPalette source = platformPalette.value_or(QApplication::palette());
  // Every colour set, so a window given this palette no longer inherits the game's.
  QPalette palette;
  for (int group = 0; group < QPalette::NColorGroups; ++group) {
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto g = static_cast<QPalette::ColorGroup>(group);
      const auto r = static_cast<QPalette::ColorRole>(role);
      palette.setBrush(g, r, source.brush(g, r));
    }
  }
  return palette;
}

double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ToQColor(ui::Color colour) { return {colour.Red, colour.Green, colour.Blue}; }

QFont ToQFont(const ui::Font& font) {
  // The game's faces are Windows fonts: a plain sans-serif stands in for
  // them, and a fixed-pitch face for FixedSys.
  // Liberation has the narrow metrics of the originals; DejaVu is the fallback.
  const bool fixed = font.Name == ui::FixedSys;
  QFont result;
  result.setFamilies(fixed ? QStringList{QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}
                           : QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  result.setStyleHint(fixed ? QFont::Monospace : QFont::SansSerif);
  if (font.Points > 0) {
    result.setPointSize(font.Points);
  } else {
    result.setPixelSize(font.Size);
  }
  result.setBold(font.Bold);
  result.setItalic(font.Italic);
  // Laid out letter by letter, unkerned, as the originals were: a text
  // needs no shaper for that, and starting one for each face costs the
  // first paint a millisecond or more. Liberation Sans has every letter the
  // game and its catalogues write, so a sans face asks no other font for
  // missing ones, which costs each face a search of the system's fonts;
  // Liberation Mono lacks the French narrow space and keeps its fallbacks.
  result.setStyleStrategy(fixed ? QFont::PreferNoShaping
                                : QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoFontMerging));
  return result;
}

QString PicturePath(const std::string& picture) {
  return QStringLiteral(":/art/%1.svg").arg(QString::fromStdString(picture));
}

QString BuiltPixelsPath(const std::string& picture, QSize size) {
  const QString name = size.width() == size.height() ? QString::number(size.width())
                                                     : QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
  return QStringLiteral(":/pixels/%1/%2.argb").arg(QString::fromStdString(picture), name);
}

namespace {

// A picture drawn at build time from its SVG, as bare premultiplied pixels
// of the image's size; false for a size the build did not draw.
bool ReadBuiltPixels(const std::string& picture, QImage& image) {
  QFile pixels(BuiltPixelsPath(picture, image.size()));
  if (!pixels.open(QIODevice::ReadOnly) || pixels.size() != image.sizeInBytes()) return false;
  return pixels.read(reinterpret_cast<char*>(image.bits()), image.sizeInBytes()) == image.sizeInBytes();
}

}  // namespace

QIcon PictureIcon(const std::string& picture, int size) {
  // Sharp on the densest screen; the others scale down.
  const qreal ratio = qApp->devicePixelRatio();
  const int side = qRound(size * ratio);
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  // Parsing an SVG on the way to the first paint costs more than reading
  // pixels, so it is parsed only for a scale the build did not draw.
  if (!ReadBuiltPixels(picture, image)) {
    QSvgRenderer renderer(PicturePath(picture));
    image.fill(Qt::transparent);
    QPainter painter(&image);
    RenderCentred(renderer, painter, QRectF(image.rect()));
  }
  image.setDevicePixelRatio(ratio);
  return QIcon(QPixmap::fromImage(std::move(image)));
}

const QIcon& WindowIcon() {
  static const QIcon icon = [] {
    QIcon sized;
    for (const int size : {16, 32, 64, 128}) {
      QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
      if (ReadBuiltPixels("kriv", image)) sized.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return sized;
  }();
  return icon;
}

void BevelPanel::SetLook(ui::Bevel outer, ui::Bevel inner, int width, ui::Color colour) {
  const QColor c = ToQColor(colour);
  if (outer == outer_ && inner == inner_ && width == width_ && c == colour_) return;
  outer_ = outer;
  inner_ = inner;
  width_ = width;
  colour_ = c;
  update();
}

void BevelPanel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), colour_);
  QRect edge = rect();
  const auto bevel = [&](ui::Bevel kind) {
    if (kind == ui::Bevel::None) return;
    const QColor light = kind == ui::Bevel::Raised ? Qt::white : QColor(128, 128, 128);
    const QColor dark = kind == ui::Bevel::Raised ? QColor(128, 128, 128) : Qt::white;
    // Each side a rectangle a pixel thick: a filled rectangle is the raster
    // engine's quickest path, a line with a pen among its slowest.
    for (int i = 0; i < width_; ++i) {
      painter.fillRect(QRect(edge.left(), edge.top(), edge.width(), 1), light);
      painter.fillRect(QRect(edge.left(), edge.top(), 1, edge.height()), light);
      painter.fillRect(QRect(edge.left(), edge.bottom(), edge.width(), 1), dark);
      painter.fillRect(QRect(edge.right(), edge.top(), 1, edge.height()), dark);
      edge.adjust(1, 1, -1, -1);
    }
  };
  bevel(outer_);
  bevel(inner_);
}

namespace {

// The wanted font, or else the largest smaller size of it whose width, as
// widthIn measures it, fits the room, down to the smallest size.
template <typename Width>
QFont FittedFont(const QFont& wanted, qreal room, Width widthIn) {
  QFont fitted = wanted;
  int size = 0;
  while (widthIn(fitted) > room) {
    if (size == 0) size = fitted.pixelSize() > 0 ? fitted.pixelSize() : QFontInfo(fitted).pixelSize();
    if (size <= ClickLabel::SmallestPixelSize) break;
    fitted.setPixelSize(--size);
  }
  return fitted;
}

}  // namespace

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent), wanted_(font()) {
  setContentsMargins(TextMargin, 0, TextMargin, 0);
}

void ClickLabel::SetCaption(const QString& text) {
  if (text == this->text()) return;
  setText(text);
  Fit();
}

void ClickLabel::SetWantedFont(const QFont& font) {
  if (font == wanted_) return;
  wanted_ = font;
  Fit();
}

void ClickLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Fit();
}

void ClickLabel::paintEvent(QPaintEvent* event) {
  if (fitPending_) Fit();
  QLabel::paintEvent(event);
}

void ClickLabel::Fit() {
  // Measuring loads the font, which before the first show waits for the
  // system's font list; a label not yet shown is fitted at its first paint.
  if (!isVisible()) {
    fitPending_ = true;
    return;
  }
  fitPending_ = false;
  const qreal room = contentsRect().width();
  const QStringList lines = text().split(QLatin1Char('\n'));
  // The text is drawn letter by letter, unshaped, so a line is as wide as its
  // letters' advances; measuring the whole string would shape it first.
  const auto widest = [&lines](const QFont& font) {
    const QFontMetricsF metrics(font);
    qreal width = 0;
    for (const QString& line : lines) {
      qreal advance = 0;
      for (const QChar c : line) advance += metrics.horizontalAdvance(c);
      width = std::max(width, advance);
    }
    return width;
  };
  if (const QFont fitted = FittedFont(wanted_, room, widest); fitted != font()) setFont(fitted);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnClick) {
    OnClick();
    return;
  }
  QLabel::mousePressEvent(event);
}

void FaceButton::initStyleOption(QStyleOptionButton* option) const {
  QPushButton::initStyleOption(option);
  // A handful of colour sets in all: a plain search is quick enough.
  static std::vector<QPalette> shared;
  const auto same = std::find(shared.begin(), shared.end(), option->palette);
  if (same != shared.end()) {
    const QPalette::ColorGroup group = option->palette.currentColorGroup();
    option->palette = *same;
    option->palette.setCurrentColorGroup(group);
  } else {
    shared.push_back(option->palette);
  }
}

void FaceButton::SetCaptionFont(const QFont& font) {
  if (font == wanted_ && text() == fitted_ && !fitPending_) return;
  wanted_ = font;
  fitted_ = text();
  // A letter always fits; a caption is measured once shown, as a label is.
  if (fitted_.size() <= 1 || !isVisible()) {
    fitPending_ = fitted_.size() > 1;
    if (this->font() != font) setFont(font);
    return;
  }
  FitCaption();
}

void FaceButton::FitCaption() {
  fitPending_ = false;
  // Drawn letter by letter, unshaped, as the labels are.
  const auto width = [this](const QFont& font) {
    const QFontMetricsF metrics(font);
    qreal advance = 0;
    for (const QChar c : fitted_) advance += c == QLatin1Char('&') ? 0 : metrics.horizontalAdvance(c);
    return advance;
  };
  if (const QFont fitted = FittedFont(wanted_, CaptionRoom(), width); fitted != font()) setFont(fitted);
}

qreal FaceButton::CaptionRoom() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
}

void FaceButton::paintEvent(QPaintEvent* event) {
  FitIfPending();
  // A blank caption shows nothing, but laying it out costs each of the
  // board's vacant buttons some 20,000 instructions at the first paint: the
  // face alone is drawn, with the focus frame the style would draw over it.
  if (icon().isNull() && menu() == nullptr && text().trimmed().isEmpty()) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    if (option.state.testFlag(QStyle::State_HasFocus)) {
      QStyleOptionFocusRect frame;
      frame.QStyleOption::operator=(option);
      frame.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
      painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
    }
    DrawFocus(painter);
    return;
  }
  QPushButton::paintEvent(event);
  QPainter painter(this);
  DrawFocus(painter);
}

QColor FocusRingColour(const QPalette& palette) {
  QColor colour = palette.color(QPalette::Active, QPalette::Highlight);
  const QColor face = palette.color(QPalette::Active, QPalette::Button);
  // Darker on a light face, lighter on a dark one, until it stands out.
  const bool lightFace = Contrast(face, Qt::black) > Contrast(face, Qt::white);
  for (int step = 0; step < 8 && Contrast(colour, face) < 3.0; ++step) {
    colour = lightFace ? colour.darker(115) : colour.lighter(115);
  }
  return colour;
}

void DrawFocusRing(QPainter& painter, const QRect& rect, const QColor& colour) {
  // Four filled rectangles: sharp at any whole scale, where a pen's stroke
  // would straddle the pixels.
  constexpr int Width = 2;
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), Width), colour);
  painter.fillRect(QRect(rect.left(), rect.bottom() - Width + 1, rect.width(), Width), colour);
  painter.fillRect(QRect(rect.left(), rect.top(), Width, rect.height()), colour);
  painter.fillRect(QRect(rect.right() - Width + 1, rect.top(), Width, rect.height()), colour);
}

void FaceButton::DrawFocus(QPainter& painter) const {
  QStyleOptionButton option;
  initStyleOption(&option);
  // As the style decides whether to show the focus: once the keyboard has moved it.
  if (!option.state.testFlag(QStyle::State_HasFocus) || !option.state.testFlag(QStyle::State_KeyboardFocusChange))
    return;
  // Inside the frame the style draws, on the face itself.
  DrawFocusRing(painter, rect().adjusted(2, 2, -2, -2), FocusRingColour(palette()));
}

void FaceButton::SetChoice(bool checkable, bool checked) {
  checked = checkable && checked;
  if (checkable == checkable_ && checked == checked_) return;
  const bool told = checked != checked_;
  checkable_ = checkable;
  checked_ = checked;
  if (told && QAccessible::isActive()) {
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
  }
}

void FaceButton::SetVacant(bool vacant) {
  if (vacant == vacant_) return;
  vacant_ = vacant;
  // Whether a screen reader sees it at all: a hidden window's buttons are
  // told of when it shows.
  if (QAccessible::isActive() && isVisible()) {
    QAccessibleEvent event(this, vacant ? QAccessible::ObjectHide : QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
  }
}

void FaceButton::SetSpokenName(const QString& name, bool captionChanges) {
  if (name == spokenName_) return;
  spokenName_ = name;
  if (!captionChanges && QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
}

// The caption stands right of the glyph, 2 pixels from the left edge.
qreal GlyphButton::CaptionRoom() const { return width() - 2 - iconSize().width(); }

void GlyphButton::paintEvent(QPaintEvent* /*event*/) {
  FitIfPending();
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButton, option);  // the bevel and the focus frame
  const QSize size = iconSize();
  const QRect glyph(2, (height() - size.height()) / 2, size.width(), size.height());
  icon().paint(&painter, glyph, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(QRect(glyph.right() + 1, 0, width() - glyph.right() - 1, height()), Qt::AlignCenter, text());
  DrawFocus(painter);
}

void SvgImage::SetPicture(const std::string& picture) {
  if (picture == picture_) return;
  picture_ = picture;
  loaded_ = false;
  built_ = QImage();
  update();
}

void SvgImage::paintEvent(QPaintEvent* /*event*/) {
  if (picture_.empty()) return;
  // The main window's pictures are drawn at build time at their sizes, on
  // the grey of its panel: drawing the SVG here fills enough spans that Qt
  // starts helper threads for it.
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  const auto* panel = dynamic_cast<const BevelPanel*>(parentWidget());
  if (built_.size() != pixels) {
    built_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    const bool onGrey = panel != nullptr && panel->Colour() == ToQColor(ui::Grey);
    if (!onGrey || !ReadBuiltPixels(BuiltOnGrey + picture_, built_)) built_ = QImage();
  }
  if (!built_.isNull()) {
    built_.setDevicePixelRatio(ratio);
    QPainter(this).drawImage(QPoint(0, 0), built_);
    return;
  }
  if (!loaded_) {
    renderer_.load(PicturePath(picture_));
    loaded_ = true;
  }
  if (!renderer_.isValid()) return;
  QPainter painter(this);
  RenderCentred(renderer_, painter, QRectF(rect()));
}

}  // namespace kriv::qt
