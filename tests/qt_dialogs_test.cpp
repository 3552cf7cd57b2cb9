#include "qt/help_viewer.h"
#include "qt_fixtures.h"

#include <QImage>
#include <QMenu>

#include <functional>
#include <vector>

namespace kriv {
namespace {

using test::QtWindowTest;

class QtDialogsTest : public QtWindowTest {
 protected:
  void SetUp() override {
    QtWindowTest::SetUp();
    window->AboutBox = &about;
    window->FrmStats = &stats;
    aboutView = std::make_unique<qt::FormView>(about, platform, view.get());
    statsView = std::make_unique<qt::FormView>(stats, platform, view.get());
  }
  void TearDown() override {
    aboutView.reset();
    statsView.reset();
    QtWindowTest::TearDown();
  }
  TAboutBox about;
  TFrmStats stats{platform};
  std::unique_ptr<qt::FormView> aboutView;
  std::unique_ptr<qt::FormView> statsView;
};

TEST_F(QtDialogsTest, TheStatisticsDialogPaintsItsTable) {
  window->StatsObj->SetStarts(false, 1, 8);
  window->StatsObj->SetWins(false, 1, 1);
  QImage image;
  QTimer::singleShot(0, [&] {
    image = statsView->grab().toImage();
    QTest::mouseClick(statsView->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
  });
  window->mnuStatistics.Click();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(367, 240));
  // The white rule under the headings and the grey one below it, across the frame.
  int white = 0;
  int grey = 0;
  for (int y = 0; y < 60; ++y) {
    const QColor c = image.pixelColor(150, y);
    white += c == QColor(Qt::white);
    grey += c == QColor(128, 128, 128);
  }
  EXPECT_GE(white, 1);                                       // the rule under the headings
  EXPECT_GE(grey, 1);                                        // the frame's top edge
  EXPECT_EQ(image.pixelColor(2, 2), QColor(192, 192, 192));  // the button face
  // Numbers stand on white boxes: the first row's columns are white around their digits.
  int whiteCells = 0;
  for (int x = 60; x < 300; ++x) whiteCells += image.pixelColor(x, 40) == QColor(Qt::white);
  EXPECT_GT(whiteCells, 50);
  EXPECT_FALSE(stats.CloseRequested && statsView->isVisible());
}

TEST_F(QtDialogsTest, F1InTheAboutBoxOpensItsTopicBesideTheGame) {
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* ok = aboutView->findChild<QPushButton*>(QStringLiteral("OKButton"));
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_F1);
    if (platform.Help() != nullptr) shown = platform.Help()->Shown();
    QTest::keyClick(ok, Qt::Key_Return);
  });
  window->mnuAbout.Click();
  EXPECT_FALSE(aboutView->isVisible());
  // No kriv.hlp beside this test's program: the viewer says so and the game goes on.
  EXPECT_TRUE(shown.contains(QStringLiteral("could not be opened"))) << shown.toStdString();
  EXPECT_TRUE(platform.Help()->isVisible());
  EXPECT_FALSE(platform.Help()->isModal());
  platform.QuitHelp();
  EXPECT_EQ(platform.Help(), nullptr);
}

TEST_F(QtDialogsTest, F1OnAHighlightedMenuItemOpensItsOwnTopic) {
  dir.Write("kriv.hlp", "KRIV HELP 1\n@1009 Playing again\nPress F2.\n@1001 Contents\nAll.\n");
  QMenu* menu = view->ContextMenu();
  menu->popup(view->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  const auto press = [&](const ui::MenuItem& item) {
    menu->setActiveAction(view->ActionFor(&item));
    QTest::keyClick(menu, Qt::Key_F1);
  };
  press(window->mnuExit);  // topic 0: nothing
  EXPECT_EQ(platform.Help(), nullptr);
  press(window->mnuPlaySame);
  ASSERT_NE(platform.Help(), nullptr);
  EXPECT_TRUE(platform.Help()->Shown().contains(QStringLiteral("Playing again")));
  press(window->mnuHelpContent);  // the item's own 1001, not the 1002 of its command
  EXPECT_TRUE(platform.Help()->Shown().contains(QStringLiteral("Contents")));
  menu->close();
}

TEST_F(QtDialogsTest, ComingBackToTheAboutBoxFocusesItsOkButtonAgain) {
  bool focused = false;
  QTimer::singleShot(0, [&] {
    platform.ShowHelp(1007);  // another window takes the keyboard
    QApplication::setActiveWindow(platform.Help());
    about.ActiveControl = nullptr;
    QApplication::setActiveWindow(aboutView.get());
    focused = about.ActiveControl == &about.OKButton;
    about.OKButton.Click();
    aboutView->Sync();
  });
  window->mnuAbout.Click();
  EXPECT_TRUE(focused);
}

// A signal ends the game: whatever box or dialog shows closes at once, and
// no other opens in its place. A stop is for good, so the box has a platform
// of its own.
TEST_F(QtDialogsTest, AStopClosesTheBoxOrDialogShowingAndOpensNoOther) {
  qt::QtPlatform boxes;
  struct Case {
    const char* what;
    qt::QtPlatform& platform;
    std::function<ui::ModalResult(qt::QtPlatform&)> show;
  };
  const std::vector<Case> cases = {
      {"a box", boxes,
       [](qt::QtPlatform& p) {
         return p.MessageBox("Unable to find and/or read KRIV.INI.", MessageKind::Information, MessageButtons::Ok, 0,
                             std::nullopt, std::nullopt);
       }},
      {"a dialog", platform, [this](qt::QtPlatform& p) { return p.ShowModal(stats); }},
  };
  for (const Case& c : cases) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
      shown = QApplication::activeModalWidget() != nullptr || statsView->isVisible();
      c.platform.Stop();
    });
    // A box or dialog left open would never return; this gives up on the test instead.
    QTimer rescue;
    rescue.setSingleShot(true);
    bool rescued = false;
    QObject::connect(&rescue, &QTimer::timeout, [this, &rescued] {
      rescued = true;
      if (QWidget* open = QApplication::activeModalWidget()) open->close();
      statsView->close();
    });
    rescue.start(5000);
    EXPECT_EQ(c.show(c.platform), ui::ModalResult::Cancel) << c.what;
    EXPECT_TRUE(shown) << c.what;
    EXPECT_FALSE(rescued) << c.what;
    EXPECT_FALSE(statsView->isVisible()) << c.what;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.what;
    // Stopped, the platform shows nothing more.
    EXPECT_EQ(c.show(c.platform), ui::ModalResult::Cancel) << c.what;
  }
}

}  // namespace
}  // namespace kriv
