#include "qt/help_viewer.h"

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kriv::qt {

HelpViewer::HelpViewer(QString helpFile) : QWidget(nullptr, Qt::Window), helpFile_(std::move(helpFile)) {
  setObjectName(QStringLiteral("HelpViewer"));
  setWindowTitle(QStringLiteral("Kriv Help"));
  resize(460, 520);
  browser_ = new QTextBrowser(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
}

void HelpViewer::ShowTopic(std::int32_t topic) {
  if (!QFile::exists(helpFile_)) {
    browser_->setPlainText(QStringLiteral("The help file %1 could not be found.").arg(helpFile_));
  } else {
    browser_->setPlainText(QStringLiteral("Help topic %1 of %2.").arg(topic).arg(helpFile_));
  }
  show();
  raise();
}

}  // namespace kriv::qt
