// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/text.h"

#include "base/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace kriv::qt {

QString ToQString(std::string_view display) {
  return QString::fromUtf8(display.data(), static_cast<qsizetype>(display.size()));
}

char TypedByte(QChar c) {
  // A Turkish layout's I key types a dotless i, and shifted, its i key a
  // dotted capital I; the game matches letters in either case.
  constexpr char16_t DotlessSmallI = 0x0131;
  constexpr char16_t DottedCapitalI = 0x0130;
  const char16_t code = c.unicode();
  if (code == DotlessSmallI) return 'i';
  if (code == DottedCapitalI) return 'I';
  return code > 0 && code < 256 ? static_cast<char>(code) : '\0';
}

void UseQtTranslations() {
  static std::unique_ptr<QTranslator> translator;
  if (translator) QCoreApplication::removeTranslator(translator.get());
  translator.reset();
  const std::string language = CatalogueLanguage();
  if (language.empty()) return;
  auto loaded = std::make_unique<QTranslator>();
  if (!loaded->load(QStringLiteral("qtbase_") + QString::fromStdString(language),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return;
  QCoreApplication::installTranslator(loaded.get());
  translator = std::move(loaded);
}

}  // namespace kriv::qt
