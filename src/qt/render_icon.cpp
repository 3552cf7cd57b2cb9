// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: renders the program's SVG icon to a square PNG for the icon
// theme's fixed sizes, or to the bare premultiplied ARGB32 pixels of the
// window icon and the buttons' glyphs (OUT.argb), which the game reads with
// no decoding.
//   kriv_render_icon ICON.svg SIZE OUT.png|OUT.argb

#include "qt/render_centred.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: kriv_render_icon ICON.svg SIZE OUT.png|OUT.argb\n");
    return 2;
  }
  // No application object: the icon has no text, and raster painting needs
  // no platform, so nothing is looked up and nothing is printed.
  const int size = std::atoi(argv[2]);
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid() || size <= 0) {
    std::fprintf(stderr, "kriv_render_icon: cannot render %s at %s\n", argv[1], argv[2]);
    return 1;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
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
