// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/help_topics.h"
#include "qt/canvas_qt.h"
#include "qt/help_viewer.h"
#include "qt/render_centred.h"
#include "qt/text.h"
#include "qt/widgets.h"

#include <QTextBrowser>
#include "qt_fixtures.h"
#include "recording_platform.h"

#include <qpa/qwindowsysteminterface.h>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QSvgRenderer>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kriv {
namespace {

using test::QtWindowTest;
using QtDialogsTest = test::QtWindowWithDialogsTest;

TEST_F(QtDialogsTest, TheStatisticsDialogPaintsItsTable) {
  window->Session().Stats().SetStarts(false, 1, 8);
  window->Session().Stats().SetWins(false, 1, 1);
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

// The real painter, with the letter A of the label font as tall as a test asks.
class PitchCanvas final : public ui::Canvas {
 public:
  PitchCanvas(QPainter& painter, int pitch) : real_(painter), pitch_(pitch) {}
  void SetFont(const ui::Font& font) override { real_.SetFont(font); }
  void SetPenColour(ui::Color colour) override { real_.SetPenColour(colour); }
  void SetBrushColour(ui::Color colour) override { real_.SetBrushColour(colour); }
  void MoveTo(int x, int y) override { real_.MoveTo(x, y); }
  void LineTo(int x, int y) override { real_.LineTo(x, y); }
  void TextOut(int x, int y, std::string_view text) override { real_.TextOut(x, y, text); }
  ui::TextSize TextExtent(std::string_view text) override {
    return text == "A" ? ui::TextSize{8, pitch_ - 3} : real_.TextExtent(text);
  }

 private:
  qt::QtCanvas real_;
  int pitch_;
};

// Under the headings and above the totals a white line with a grey one
// right below it, at every row pitch a font can give.
TEST(StatsDialogPixels, BothLinesOfEachRuleShowAtEveryPitch) {
  test::RecordingPlatform platform;
  TFrmStats dialog(platform);
  for (const int pitch : {13, 14, 15, 16}) {
    QImage image(367, 240, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    {
      QPainter painter(&image);
      PitchCanvas canvas(painter, pitch);
      dialog.FormPaint(canvas);
    }
    std::vector<int> white;
    std::vector<int> grey;
    for (int y = pitch; y < 12 * pitch; ++y) {  // inside the frame, left of the labels
      const QColor c = image.pixelColor(15, y);
      if (c == QColor(Qt::white)) white.push_back(y);
      if (c == QColor(128, 128, 128)) grey.push_back(y);
    }
    ASSERT_EQ(white.size(), 2u) << "pitch " << pitch;
    ASSERT_EQ(grey.size(), 2u) << "pitch " << pitch;
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(grey[i], white[i] + 1) << "pitch " << pitch << " rule " << i;
  }
}

// The Swiss group separator is a quotation mark, outside Latin-1; the
// table shows it as the locale gives it.
TEST(StatsDialogPixels, AThousandsSeparatorOutsideLatin1ShowsAsTheLocaleGivesIt) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Switzerland));
  qt::QtPlatform platform;
  const ui::Platform::Separators separators = platform.NumberSeparators();
  QLocale::setDefault(QLocale::system());
  EXPECT_EQ(separators.Thousands, "\u2019");
  EXPECT_EQ(separators.Decimal, ".");
  const std::string average = FormatQuotient(12345, 10, 1, 1, true, separators, 6);
  EXPECT_EQ(qt::ToQString(average), QStringLiteral("1\u2019234.5"));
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

TEST_F(QtDialogsTest, HelpAnswersWhileTheStatisticsDialogIsOpenAndTheGameWaits) {
  dir.Write("kriv.hlp",
            "KRIV HELP 2\n@1014 Statistics\nThe table; see [Contents](topic:1001).\n@1001 Contents\nAll.\n");
  std::int32_t afterLink = 0;
  bool closedByEsc = false;
  bool gameBlocked = false;
  bool besideBoth = false;
  view->move(0, 10);  // the test screen is small: leave room on one side
  QTimer::singleShot(0, [&] {
    QTest::mouseClick(statsView->findChild<QPushButton*>(QStringLiteral("HelpBtn")), Qt::LeftButton);
    qt::HelpViewer* help = platform.Help();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    // Real input through the window system, where a modal block would stop it.
    const QPoint link = test::LinkPosition(*help->Browser(), QStringLiteral("topic:1001"));
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, link);
    afterLink = help->Topic();
    besideBoth = !help->frameGeometry().intersects(statsView->frameGeometry()) &&
                 !help->frameGeometry().intersects(view->frameGeometry());
    QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
    closedByEsc = !help->isVisible();
    // The game itself stays held by its dialog.
    ASSERT_FALSE(window->Session().InPlay().Active());
    auto* five = view->findChild<QPushButton*>(QStringLiteral("btn5Letter"));
    QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {}, five->mapTo(view.get(), five->rect().center()));
    gameBlocked = !window->Session().InPlay().Active();
    QTest::mouseClick(statsView->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
  });
  window->mnuStatistics.Click();
  EXPECT_EQ(afterLink, help::Contents);
  EXPECT_TRUE(closedByEsc);
  EXPECT_TRUE(gameBlocked);
  EXPECT_TRUE(besideBoth);
}

TEST_F(QtDialogsTest, F1OnAHighlightedMenuItemOpensItsOwnTopic) {
  dir.Write("kriv.hlp", "KRIV HELP 2\n@1009 Playing again\nPress F2.\n@1001 Contents\nAll.\n");
  QMenu* menu = view->ContextMenu();
  menu->popup(view->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  const auto press = [&](const ui::MenuItem& item) {
    menu->setActiveAction(view->ActionFor(&item));
    QTest::keyClick(menu, Qt::Key_F1);
  };
  // Whatever the help window's showing sets going, as its being made active,
  // is done with before the menu is looked at.
  const auto delivered = [] {
    QWindowSystemInterface::flushWindowSystemEvents();
    QCoreApplication::processEvents();
  };
  press(window->mnuExit);  // topic 0: nothing
  delivered();
  EXPECT_EQ(platform.Help(), nullptr);
  press(window->mnuPlaySame);
  ASSERT_NE(platform.Help(), nullptr);
  EXPECT_TRUE(platform.Help()->Shown().contains(QStringLiteral("Playing again")));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(platform.Help()));
  delivered();
  EXPECT_TRUE(menu->isVisible());  // the first F1 leaves the menu open, as the later ones do
  press(window->mnuHelpContent);   // the item's own 1001, not the 1002 of its command
  EXPECT_TRUE(platform.Help()->Shown().contains(QStringLiteral("Contents")));
  delivered();
  EXPECT_TRUE(menu->isVisible());
  menu->close();
}

// Both dialogs close with Esc, as with their OK button.
TEST_F(QtDialogsTest, EscClosesTheStatisticsDialogAndTheAboutBox) {
  for (auto* item : {&window->mnuStatistics, &window->mnuAbout}) {
    qt::FormView* dialog = item == &window->mnuAbout ? aboutView.get() : statsView.get();
    bool shown = false;
    bool closedByEsc = false;
    QTimer::singleShot(0, [&] {
      shown = dialog->isVisible();
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus != nullptr && focus->window() == dialog ? focus : dialog, Qt::Key_Escape);
      closedByEsc = !dialog->isVisible();
      if (dialog->isVisible()) dialog->close();  // so that the test ends either way
    });
    item->Click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(closedByEsc) << item->Name;
    EXPECT_FALSE(dialog->isVisible());
  }
}

// Enter presses the button that has the focus; each Tab stop is a button.
TEST_F(QtDialogsTest, EnterPressesTheFocusedButtonAndTabNeverLandsOnNothing) {
  dir.Write("kriv.hlp", "KRIV HELP 2\n@1014 Statistics\nThe table.\n");
  window->Session().Stats().SetStarts(false, 1, 5);
  // A key to whatever has the focus in the dialog, made the active window first.
  const auto press = [](QWidget* dialog, Qt::Key key) {
    QApplication::setActiveWindow(dialog);
    QTest::keyClick(dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog, key);
  };
  const auto focused = [](QWidget* dialog) {
    return dialog->focusWidget() != nullptr ? dialog->focusWidget()->objectName() : QString();
  };
  std::vector<QString> tabStops;
  bool asked = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = statsView.get();
    for (int i = 0; i < 5; ++i) {
      tabStops.push_back(focused(dialog));
      press(dialog, Qt::Key_Tab);
    }
    dialog->findChild<QPushButton*>(QStringLiteral("HelpBtn"))->setFocus();
    press(dialog, Qt::Key_Return);
    dialog->findChild<QPushButton*>(QStringLiteral("btnStatsClear"))->setFocus();
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      asked = box != nullptr;
      if (box != nullptr) box->button(QMessageBox::Cancel)->click();
    });
    press(dialog, Qt::Key_Enter);
    dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->setFocus();
    press(dialog, Qt::Key_Return);
    if (dialog->isVisible()) dialog->close();  // so that the test ends either way
  });
  window->mnuStatistics.Click();
  // The table, read cell by cell, is the stop after the button the dialog opens on.
  EXPECT_EQ(tabStops,
            (std::vector<QString>{QStringLiteral("OKBtn"), QStringLiteral("PaintedTable"), QStringLiteral("HelpBtn"),
                                  QStringLiteral("btnStatsClear"), QStringLiteral("OKBtn")}));
  ASSERT_NE(platform.Help(), nullptr);  // Help answered Enter
  EXPECT_TRUE(platform.Help()->Shown().contains(QStringLiteral("The table.")));
  EXPECT_TRUE(asked);                                           // so did Clear
  EXPECT_EQ(window->Session().Stats().GetStarts(false, 1), 5);  // and Cancel kept the counters
  platform.QuitHelp();

  // The about box has a single stop: Tab keeps the focus on OK.
  QString afterTab;
  bool closedByEnter = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = aboutView.get();
    press(dialog, Qt::Key_Tab);
    afterTab = focused(dialog);
    press(dialog, Qt::Key_Return);
    closedByEnter = !dialog->isVisible();
    if (dialog->isVisible()) dialog->close();
  });
  window->mnuAbout.Click();
  EXPECT_EQ(afterTab, QStringLiteral("OKButton"));
  EXPECT_TRUE(closedByEnter);
}

TEST_F(QtDialogsTest, ComingBackToTheAboutBoxFocusesItsOkButtonAgain) {
  bool focused = false;
  QTimer::singleShot(0, [&] {
    platform.ShowHelp(help::About);  // another window takes the keyboard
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
    rescue.start(5000);
    EXPECT_EQ(c.show(c.platform), ui::ModalResult::Cancel) << c.what;
    EXPECT_FALSE(rescued) << c.what << " shown after the stop";
  }
}

// The dialogs' widgets are made when the game first places them, after the
// main window's first paint, and belong to the main window from then on.
class QtLaterDialogsTest : public QtWindowTest {
 protected:
  void SetUp() override {
    QtWindowTest::SetUp();
    window->AboutBox = &about;
    window->FrmStats = &stats;
    platform.AddViewWhenShown(about, *view);
    platform.AddViewWhenShown(stats, *view);
  }
  TAboutBox about;
  TFrmStats stats{platform};
};

TEST_F(QtLaterDialogsTest, ADialogIsMadeWhenFirstPlacedOnceAndOwnedByTheMainWindow) {
  EXPECT_EQ(platform.ViewOf(about), nullptr);
  EXPECT_EQ(platform.ViewOf(stats), nullptr);
  // Made, but not shown, so that its frame is known before it is placed.
  platform.Prepare(stats);
  ASSERT_NE(platform.ViewOf(stats), nullptr);
  EXPECT_FALSE(platform.ViewOf(stats)->isVisible());
  EXPECT_EQ(platform.ViewOf(stats)->parentWidget(), view.get());
  std::vector<qt::FormView*> shown;
  for (int round = 0; round < 2; ++round) {
    QTimer::singleShot(0, [&] {
      qt::FormView* dialog = platform.ViewOf(about);
      shown.push_back(dialog);
      if (dialog == nullptr) return;
      EXPECT_TRUE(dialog->isVisible());
      EXPECT_EQ(dialog->parentWidget(), view.get());
      EXPECT_EQ(dialog->size(), QSize(about.ClientWidth, about.ClientHeight));
      about.OKButton.Click();
      dialog->Sync();
    });
    window->mnuAbout.Click();
  }
  ASSERT_EQ(shown.size(), 2U);
  ASSERT_NE(shown[0], nullptr);
  EXPECT_EQ(shown[1], shown[0]);
}

// The glyphs drawn at build time are the pixels their SVG gives, at every
// size a button asks for, and every glyph of the game has them.
TEST(GlyphPixels, EachGlyphOfTheGameIsDrawnAtBuildTimeAsItsSvgDrawsIt) {
  qt::QtPlatform platform;
  TFrmMain main(platform);
  TAboutBox about;
  TFrmStats stats(platform);
  std::set<std::string> glyphs;
  for (const ui::Form* form : {static_cast<const ui::Form*>(&main), static_cast<const ui::Form*>(&about),
                               static_cast<const ui::Form*>(&stats)}) {
    for (const auto& control : form->Controls()) {
      if (control->Kind != ui::ControlKind::Button) continue;
      const auto& button = static_cast<const ui::Button&>(*control);
      if (!button.Glyph.empty()) glyphs.insert(button.Glyph);
    }
  }
  ASSERT_FALSE(glyphs.empty());
  for (const std::string& glyph : glyphs) {
    for (const int side : {18, 20, 36, 40}) {
      const QString path = QStringLiteral(":/pixels/%1/%2.argb").arg(qt::ToQString(glyph)).arg(side);
      QFile pixels(path);
      ASSERT_TRUE(pixels.open(QIODevice::ReadOnly)) << path.toStdString();
      QImage built(side, side, QImage::Format_ARGB32_Premultiplied);
      ASSERT_EQ(pixels.size(), built.sizeInBytes()) << path.toStdString();
      pixels.read(reinterpret_cast<char*>(built.bits()), built.sizeInBytes());
      QImage drawn(side, side, QImage::Format_ARGB32_Premultiplied);
      drawn.fill(Qt::transparent);
      QPainter painter(&drawn);
      painter.setRenderHint(QPainter::Antialiasing);
      QSvgRenderer(qt::PicturePath(glyph)).render(&painter, QRectF(0, 0, side, side));
      painter.end();
      EXPECT_EQ(built, drawn) << path.toStdString();
    }
  }
}

// A bevel's light sides are drawn first, so its two corners where a light
// side meets a dark one take the dark colour; the face fills what is inside.
TEST(BevelPixels, TheDarkSidesCoverTheCornersTheyShareWithTheLightOnes) {
  qt::BevelPanel panel(nullptr);
  panel.resize(6, 5);
  panel.SetLook(ui::Bevel::Raised, ui::Bevel::Lowered, 1, ui::Grey);
  const QImage image = panel.grab().toImage();
  const QColor white(Qt::white);
  const QColor dark(128, 128, 128);
  const auto at = [&image](int x, int y) { return image.pixelColor(x, y); };
  EXPECT_EQ(at(0, 0), white);
  EXPECT_EQ(at(4, 0), white);
  EXPECT_EQ(at(5, 0), dark);
  EXPECT_EQ(at(0, 4), dark);
  EXPECT_EQ(at(5, 4), dark);
  // The lowered inner bevel, one pixel in: dark above and left, light below and right.
  EXPECT_EQ(at(1, 1), dark);
  EXPECT_EQ(at(1, 3), white);
  EXPECT_EQ(at(4, 1), white);
  EXPECT_EQ(at(4, 3), white);
  EXPECT_EQ(at(2, 2), qt::ToQColor(ui::Grey));
}

// Every picture the main window shows is drawn at build time, on its
// panel's grey, at the size of each of its places for pictures (the one in
// play shows the others' pictures), on plain and doubled screens.
TEST(PicturePixels, EachPictureOfTheMainWindowIsDrawnAtBuildTimeOnItsPanel) {
  qt::QtPlatform platform;
  TFrmMain main(platform);
  std::set<std::string> pictures;
  std::set<std::pair<int, int>> places;
  for (const auto& control : main.Controls()) {
    if (control->Kind != ui::ControlKind::Image) continue;
    ASSERT_EQ(control->Parent, &main.PnlMain) << control->Name;
    const auto& image = static_cast<const ui::Image&>(*control);
    if (!image.Picture.empty()) pictures.insert(image.Picture);
    places.emplace(image.Width, image.Height);
  }
  ASSERT_GE(pictures.size(), 9U);
  ASSERT_EQ(places.size(), 2U);
  for (const std::string& picture : pictures) {
    for (const auto& [width, height] : places) {
      for (const int scale : {1, 2}) {
        const QSize size(width * scale, height * scale);
        const QString path = qt::BuiltPixelsPath(qt::BuiltOnGrey + picture, size);
        QFile pixels(path);
        ASSERT_TRUE(pixels.open(QIODevice::ReadOnly)) << path.toStdString();
        QImage built(size, QImage::Format_RGB32);
        ASSERT_EQ(pixels.size(), built.sizeInBytes()) << path.toStdString();
        pixels.read(reinterpret_cast<char*>(built.bits()), built.sizeInBytes());
        QImage drawn(size, QImage::Format_RGB32);
        drawn.fill(qt::ToQColor(ui::Grey));
        QPainter painter(&drawn);
        QSvgRenderer renderer(qt::PicturePath(picture));
        qt::RenderCentred(renderer, painter, QRectF(drawn.rect()));
        painter.end();
        EXPECT_EQ(built, drawn) << path.toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace kriv
