#include "qt/help_viewer.h"

#include "about/help_file.h"
#include "qt/text.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kriv::qt {
namespace {

// A topic's body as simple HTML: paragraphs, lists, and "- NNNN Title"
// list lines as links to that topic.
QString BodyHtml(const QString& body) {
  QString html;
  bool inList = false;
  for (const QString& paragraph : body.split(QStringLiteral("\n\n"))) {
    const QStringList lines = paragraph.split(QLatin1Char('\n'));
    QString text;
    for (const QString& line : lines) {
      if (line.startsWith(QStringLiteral("- "))) {
        if (!inList) html += text.isEmpty() ? QString() : QStringLiteral("<p>%1</p>").arg(text);
        if (!inList) html += QStringLiteral("<ul>");
        text.clear();
        inList = true;
        const QString item = line.mid(2);
        bool number = false;
        const int topic = item.section(QLatin1Char(' '), 0, 0).toInt(&number);
        html += number ? QStringLiteral("<li><a href=\"topic:%1\">%2</a></li>")
                             .arg(topic)
                             .arg(item.section(QLatin1Char(' '), 1).toHtmlEscaped())
                       : QStringLiteral("<li>%1</li>").arg(item.toHtmlEscaped());
        continue;
      }
      if (inList) {
        html += QStringLiteral("</ul>");
        inList = false;
      }
      text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + line.toHtmlEscaped();
    }
    if (inList) {
      html += QStringLiteral("</ul>");
      inList = false;
    }
    if (!text.isEmpty()) html += QStringLiteral("<p>%1</p>").arg(text);
  }
  return html;
}

}  // namespace

HelpViewer::HelpViewer(QString helpFile) : QWidget(nullptr, Qt::Window), helpFile_(std::move(helpFile)) {
  setObjectName(QStringLiteral("HelpViewer"));
  setWindowTitle(QStringLiteral("Kriv Help"));
  resize(480, 540);
  browser_ = new QTextBrowser(this);
  browser_->setOpenLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    if (url.scheme() == QStringLiteral("topic")) ShowTopic(url.path().toInt());
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
}

void HelpViewer::ShowTopic(std::int32_t topic) {
  // Read afresh each time, so an edited or restored file shows at once.
  QFile file(helpFile_);
  QString html;
  if (!file.open(QIODevice::ReadOnly)) {
    html =
        QStringLiteral("<h3>No help file</h3><p>The help file %1 could not be opened. The game goes on without it.</p>")
            .arg(helpFile_.toHtmlEscaped());
  } else {
    const QByteArray bytes = file.read(4 << 20);
    const auto topics = ParseHelpFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    const auto found = FindTopic(topics, topic);
    if (!found) {
      html = QStringLiteral("<h3>No such topic</h3><p>Help topic %1 is not in %2.</p>")
                 .arg(topic)
                 .arg(helpFile_.toHtmlEscaped());
      if (FindTopic(topics, 1001)) html += QStringLiteral("<p><a href=\"topic:1001\">Contents</a></p>");
    } else {
      html =
          QStringLiteral("<h2>%1</h2>").arg(ToQString(found->Title).toHtmlEscaped()) + BodyHtml(ToQString(found->Body));
      if (topic != 1001 && FindTopic(topics, 1001))
        html += QStringLiteral("<p><a href=\"topic:1001\">Contents</a></p>");
    }
  }
  browser_->setHtml(html);
  show();
  raise();
}

QString HelpViewer::Shown() const { return browser_->toPlainText(); }

}  // namespace kriv::qt
