// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/text.h"

#include <QStringDecoder>

namespace kriv::qt {

QString ToQString(std::string_view bytes) {
  const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(raw);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(raw);
}

char ToLatin1(QChar c) {
  const char16_t code = c.unicode();
  return code > 0 && code < 256 ? static_cast<char>(code) : '\0';
}

}  // namespace kriv::qt
