#include "qt/help_viewer.h"
#include "qt_fixtures.h"

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>

namespace kriv {
namespace {

using QtHelpViewerTest = test::QtWindowTest;

// Where a link stands in the browser's viewport, so a click can land on it.
QPoint LinkPosition(const QTextBrowser& browser, const QString& href) {
  for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().anchorHref() != href) continue;
      QTextCursor cursor(browser.document());
      cursor.setPosition(it.fragment().position() + 1);
      return browser.cursorRect(cursor).center();
    }
  }
  return {-1, -1};
}

TEST_F(QtHelpViewerTest, TheHelpViewerShowsATopicAndFollowsItsLinks) {
  dir.Write("kriv.hlp",
            "KRIV HELP 1\n@1001 Contents\nAll topics:\n- 1002 How to play\n@1002 How to play\nClick letters.\n");
  platform.ShowHelp(1001);
  EXPECT_TRUE(platform.Help()->Shown().contains(QStringLiteral("How to play")));

  auto* browser = platform.Help()->findChild<QTextBrowser*>();
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(platform.Help()));
  const QPoint link = LinkPosition(*browser, QStringLiteral("topic:1002"));
  ASSERT_TRUE(browser->viewport()->rect().contains(link)) << link.x() << "," << link.y();
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, link);
  EXPECT_TRUE(platform.Help()->Shown().contains(QStringLiteral("Click letters.")))
      << platform.Help()->Shown().toStdString();

  platform.ShowHelp(1002);
  EXPECT_TRUE(platform.Help()->Shown().contains(QStringLiteral("Click letters.")));
  platform.ShowHelp(4242);
  EXPECT_TRUE(platform.Help()->Shown().contains(QStringLiteral("4242")));
}

}  // namespace
}  // namespace kriv
