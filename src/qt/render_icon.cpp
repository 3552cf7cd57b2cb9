// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: renders the program's SVG icon to a square PNG for the icon
// theme's fixed sizes, or to the bare premultiplied ARGB32 pixels of the
// window icon, the buttons' glyphs and the main window's pictures
// (OUT.argb), which the game reads with no decoding. SIZE is a side, or
// WIDTHxHEIGHT for a picture that is not square; a COLOUR (#rrggbb) is the
// ground it is drawn on, transparent without one.
//   kriv_render_icon ICON.svg SIZE OUT.png|OUT.argb [COLOUR]

#include "qt/render_centred.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: kriv_render_icon ICON.svg SIZE OUT.png|OUT.argb [COLOUR]\n");
    return 2;
  }
  // No application object: the icon has no text, and raster painting needs
  // no platform, so nothing is looked up and nothing is printed.
  const int width = std::atoi(argv[2]);
  const char* const by = std::strchr(argv[2], 'x');
  const int height = by != nullptr ? std::atoi(by + 1) : width;
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid() || width <= 0 || height <= 0) {
    std::fprintf(stderr, "kriv_render_icon: cannot render %s at %s\n", argv[1], argv[2]);
    return 1;
  }
  // On a ground, drawn as on X's opaque windows, whose blending differs from
  // a transparent image's; the pixels read back the same either way.
  QImage image(width, height, argc == 5 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  image.fill(argc == 5 ? QColor::fromString(QLatin1StringView(argv[4])) : QColor(Qt::transparent));
  QPainter painter(&image);
  kriv::qt::RenderCentred(renderer, painter, QRectF(image.rect()));
  painter.end();
  const QString out = QString::fromLocal8Bit(argv[3]);
  if (!out.endsWith(QStringLiteral(".argb"))) return image.save(out, "PNG") ? 0 : 1;
  QFile file(out);
  const auto bytes = static_cast<qint64>(image.sizeInBytes());
  const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                       file.write(reinterpret_cast<const char*>(image.constBits()), bytes) == bytes;
  return written && file.flush() ? 0 : 1;
}
