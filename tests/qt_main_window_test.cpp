// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/letters.h"
#include "qt_fixtures.h"

#include "qt/help_viewer.h"
#include "qt/widgets.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScreen>

#include <cmath>
#include <utility>
#include <vector>

namespace kriv {
namespace {

using test::QtWindowTest;

TEST_F(QtWindowTest, HasItsSizeButtonsAndMenu) {
  EXPECT_EQ(view->size(), QSize(316, 386));
  EXPECT_EQ(view->minimumSize(), view->maximumSize());
  EXPECT_FALSE(view->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(view->windowTitle(), QStringLiteral("Kriv #0"));

  int letters = 0;
  for (int n = 1; n <= 50; ++n) {
    auto* button = view->findChild<QPushButton*>(QStringLiteral("btn%1").arg(n));
    ASSERT_NE(button, nullptr) << n;
    ++letters;
    EXPECT_EQ(button->size(), QSize(29, 38));
    EXPECT_FALSE(button->isEnabled());
    // Nothing laid yet: a screen reader passes every cell by.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
              QStringLiteral("Letter %1").arg(n));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(button)->state().invisible) << n;
  }
  EXPECT_EQ(letters, 50);
  auto* btn11 = view->findChild<QPushButton*>(QStringLiteral("btn11"));
  EXPECT_EQ(btn11->mapTo(view.get(), QPoint(0, 0)), QPoint(10 + 3, 69 + 3 + 38));

  QMenu* menu = view->ContextMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->actions().size(), 22);
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Hel&p contents..."));
  EXPECT_EQ(menu->actions()[0]->shortcut(), QKeySequence(Qt::Key_F1));
  EXPECT_TRUE(menu->actions()[3]->isSeparator());
  EXPECT_EQ(menu->actions()[7]->text(), QString::fromUtf8("&Clich\u00e9"));
  EXPECT_EQ(menu->actions()[7]->shortcut(), QKeySequence(Qt::ALT | Qt::Key_C));
  EXPECT_EQ(menu->actions()[16]->shortcut(), QKeySequence(Qt::Key_Escape));
  EXPECT_TRUE(menu->actions()[12]->isCheckable());

  auto* display = view->findChild<QLabel*>(QStringLiteral("lblDisplay"));
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->text(), QStringLiteral("Scrambled word calculator "));
  EXPECT_EQ(display->palette().color(QPalette::Window), QColor(128, 255, 128));
}

TEST_F(QtWindowTest, AMessageBoxAppearsAtTheGivenCornerOrCentred) {
  QRect where;
  QString text;
  CloseNextBox(&where, &text);
  platform.MessageBox("Line one\rLine two", MessageKind::Information, MessageButtons::Ok, 0, 124, 168);
  EXPECT_EQ(where.topLeft(), QPoint(124, 168));
  EXPECT_EQ(text, QStringLiteral("Line one\nLine two"));

  CloseNextBox(&where, &text);
  platform.MessageBox("Centred", MessageKind::Warning, MessageButtons::Ok, 0, std::nullopt, 30);
  EXPECT_EQ(where.y(), 30);
  EXPECT_GT(where.x(), 100);
}

// Under Wayland Qt draws the title bars, with a maximise button on every
// window and none on a sheet: the game's boxes are dialogs with their titles.
// Elsewhere its fixed windows come straight back from maximised.
TEST_F(QtWindowTest, BoxesAreTitledDialogsAndFixedWindowsStayUnmaximised) {
  const QSize size = view->size();
  view->setWindowState(Qt::WindowMaximized);
  QCoreApplication::processEvents();
  EXPECT_FALSE(view->isMaximized());
  EXPECT_EQ(view->size(), size);

  bool checked = false;
  QTimer::singleShot(0, [&checked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowType(), Qt::Dialog);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("kriv"));
    EXPECT_FALSE(box->windowFlags() & Qt::WindowMaximizeButtonHint);
    box->setWindowState(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    EXPECT_FALSE(box->isMaximized());
    box->button(QMessageBox::Ok)->click();
    checked = true;
  });
  window->PutMessage("Well Done!", MessageKind::Custom, MessageButtons::Ok, 0);
  EXPECT_TRUE(checked);
}

// The Wayland way: a maximised window takes the size it is given, as the
// compositor insists, with its face centred, and its own size again once
// restored. The title bar maximises a window through its QWindow.
class QtWaylandWindowTest : public test::QtWindowWithDialogsTest {
 protected:
  void SetUp() override {
    platform.TakeGivenSizeWhenMaximised(true);
    QtWindowWithDialogsTest::SetUp();
  }

  static void SetState(QWidget& window, Qt::WindowStates state) {
    window.windowHandle()->setWindowStates(state);
    ASSERT_TRUE(QTest::qWaitFor([&window, state] { return window.windowState() == state; }, 5000));
  }
};

TEST_F(QtWaylandWindowTest, AMaximisedWindowCentresItsFaceAndTakesItsSizeBack) {
  statsView->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(statsView.get()));
  for (qt::FormView* shown : {view.get(), statsView.get()}) {
    SCOPED_TRACE(shown->objectName().toStdString());
    const QSize face = shown->size();
    std::vector<std::pair<QWidget*, QPoint>> places;
    for (QWidget* child : shown->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (!child->isWindow()) places.emplace_back(child, child->pos());
    }
    ASSERT_FALSE(places.empty());

    SetState(*shown, Qt::WindowMaximized);
    ASSERT_TRUE(QTest::qWaitFor([shown, face] { return shown->width() > face.width(); }, 5000));
    const QPoint corner((shown->width() - face.width()) / 2, (shown->height() - face.height()) / 2);
    for (const auto& [child, place] : places)
      EXPECT_EQ(child->pos(), place + corner) << child->objectName().toStdString();
    // Painted from the face's corner, the window's own lines move with it.
    const QImage large = shown->grab().toImage();

    SetState(*shown, Qt::WindowNoState);
    ASSERT_TRUE(QTest::qWaitFor([shown, face] { return shown->maximumSize() == face; }, 5000));
    EXPECT_EQ(shown->size(), face);
    EXPECT_EQ(shown->minimumSize(), face);
    for (const auto& [child, place] : places) EXPECT_EQ(child->pos(), place) << child->objectName().toStdString();
    EXPECT_EQ(large.copy(QRect(corner, face)), shown->grab().toImage());
  }
}

TEST_F(QtWaylandWindowTest, AMaximisedBoxKeepsItsLayoutCentred) {
  bool checked = false;
  QTimer::singleShot(0, [&checked] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    // A failure here still answers the box, so the game goes on.
    const auto check = [box, ok] {
      const QSize size = box->size();
      const QRect place(ok->mapTo(box, QPoint()), ok->size());

      SetState(*box, Qt::WindowMaximized);
      ASSERT_TRUE(QTest::qWaitFor([box, size] { return box->width() > size.width(); }, 5000));
      QCoreApplication::processEvents();  // the layout follows the new size
      const QPoint corner((box->width() - size.width()) / 2, (box->height() - size.height()) / 2);
      EXPECT_EQ(QRect(ok->mapTo(box, QPoint()), ok->size()), place.translated(corner));

      SetState(*box, Qt::WindowNoState);
      ASSERT_TRUE(QTest::qWaitFor([box, size] { return box->maximumSize() == size; }, 5000));
      QCoreApplication::processEvents();
      EXPECT_EQ(box->size(), size);
      EXPECT_EQ(QRect(ok->mapTo(box, QPoint()), ok->size()), place);
    };
    check();
    ok->click();
    checked = true;
  });
  window->PutMessage("Well Done!", MessageKind::Custom, MessageButtons::Ok, 0);
  EXPECT_TRUE(checked);
}

TEST_F(QtWindowTest, ABoxIsCentredAsItIsFinallyLaidOutAndNeverWiderThanTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  std::string wrapped;
  for (int i = 0; i < 40; ++i) wrapped += "These words wrap. ";
  const std::string folder = "Unable to write /" + std::string(300, 'f') + "/KRIV.INI.";
  for (const std::string& text : {std::string("Short"), wrapped, folder}) {
    QRect box;
    QString shown;
    CloseNextBox(&box, &shown);
    platform.MessageBox(text, MessageKind::Information, MessageButtons::Ok, 0, std::nullopt, std::nullopt);
    EXPECT_LE(std::abs(box.center().x() - screen.center().x()), 1) << text << " at " << box.x();
    EXPECT_LE(std::abs(box.center().y() - screen.center().y()), 1) << text << " at " << box.y();
    EXPECT_LE(box.width(), screen.width()) << text;
    EXPECT_TRUE(screen.contains(box)) << text;
    // Words are left to Qt to wrap: only a run too long for a line is broken.
    if (text != folder) {
      EXPECT_EQ(shown, QString::fromStdString(text));
    }
  }
}

// Wrapped to fit on the screen, a path is still read and copied as it is:
// no character that is not in the file's name.
TEST_F(QtWindowTest, ALongPathWrapsOnTheScreenAndIsReadAndCopiedWhole) {
  const QString path = QStringLiteral("/home/player/") + QString(60, QLatin1Char('n')) + QStringLiteral("/KRIV.INI");
  const QString text = QStringLiteral("Unable to find and/or read ") + path + QStringLiteral(".");
  QStringList read;
  QString copied;
  int lines = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    lines = label->height() / label->fontMetrics().lineSpacing();
    QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(box);
    for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
      read << alert->text(kind);
    read << QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    copied = QGuiApplication::clipboard()->text();
    box->button(QMessageBox::Ok)->click();
  });
  platform.MessageBox(text.toStdString(), MessageKind::Information, MessageButtons::Ok, 0, std::nullopt, std::nullopt);
  EXPECT_GE(lines, 2);
  for (const QString& said : read) EXPECT_FALSE(said.contains(QChar(0x200B))) << said.toStdString();
  EXPECT_TRUE(read.contains(text)) << read.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(copied, text);
}

// Each kind of box has its own title and icon, and a box with a short text
// is wide enough for its title.
TEST_F(QtWindowTest, EachKindOfBoxHasItsTitleAndIconAndRoomForTheTitle) {
  const struct {
    MessageKind kind;
    const char* text;
    const char* title;
    QMessageBox::Icon icon;
  } cases[] = {
      {MessageKind::Information, "The answer was:Eel", "Information", QMessageBox::Information},
      {MessageKind::Warning, "Sure?", "Warning", QMessageBox::Warning},
      {MessageKind::Error, "No.", "Error", QMessageBox::Critical},
      {MessageKind::Confirmation, "Go on?", "Confirm", QMessageBox::Question},
      {MessageKind::Custom, "Hi", "kriv", QMessageBox::NoIcon},
  };
  for (const auto& c : cases) {
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int width = 0;
    int wanted = 0;
    QTimer::singleShot(0, [&title, &icon, &width, &wanted] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      QApplication::processEvents();  // laid out for good
      title = box->windowTitle();
      icon = box->icon();
      width = box->width();
      wanted = qt::BoxWidthForTitle(title, box->font());
      box->button(QMessageBox::Ok)->click();
    });
    platform.MessageBox(c.text, c.kind, MessageButtons::Ok, 0, 10, 10);
    EXPECT_EQ(title, QString::fromLatin1(c.title)) << c.text;
    EXPECT_EQ(icon, c.icon) << c.text;
    EXPECT_GE(width, wanted) << title.toStdString() << ": " << c.text;
  }
}

TEST_F(QtWindowTest, BoxesStayReadableUnderADarkPlatformPalette) {
  // What a dark platform theme gives the program before the game's look.
  QPalette dark(QColor(53, 53, 53), QColor(42, 42, 42));
  QApplication::setPalette(dark);
  qt::InstallLook();
  QColor text;
  QColor background;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    text = label->palette().color(QPalette::WindowText);
    background = box->palette().color(QPalette::Window);
    box->button(QMessageBox::Ok)->click();
  });
  platform.MessageBox("Sorry - game over!", MessageKind::Information, MessageButtons::Ok, 0, 10, 10);
  EXPECT_EQ(background, QColor(192, 192, 192));  // the game's grey
  EXPECT_GE(qt::Contrast(text, background), 7.0) << text.name().toStdString();
  qt::InstallLook();
}

// The focus ring stands out 3 to 1 against the face it is drawn on, whatever
// the desktop's theme; the face stays the game's.
TEST_F(QtWindowTest, TheFocusRingStandsOutUnderADarkPlatformPalette) {
  QPalette dark(QColor(53, 53, 53), QColor(42, 42, 42));
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  QApplication::setPalette(dark);
  qt::InstallLook();
  auto* button = view->findChild<QPushButton*>(QStringLiteral("btnRandom"));
  ASSERT_NE(button, nullptr);
  button->setFocus(Qt::TabFocusReason);
  const QImage shot = button->grab().toImage();
  const QColor ring = shot.pixelColor(2, button->height() / 2);
  const QColor face = shot.pixelColor(6, button->height() / 2);
  EXPECT_EQ(ring.rgb(), qt::FocusRingColour(button->palette()).rgb());
  EXPECT_GE(qt::Contrast(ring, face), 3.0) << ring.name().toStdString() << " on " << face.name().toStdString();
  EXPECT_GE(qt::Contrast(ring, qt::ButtonFace), 3.0) << ring.name().toStdString();
  qt::InstallLook();
}

// Every character of the longest display stays in sight, inside the
// bevels and the margin; a text that fits keeps the display's font.
TEST_F(QtWindowTest, AFortyCharacterDisplayShowsItsFirstCharacter) {
  auto* display = view->findChild<QLabel*>(QStringLiteral("lblDisplay"));
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->geometry(), QRect(2, 2, 268, 21));  // inside the panel's bevel
  const auto inkColumns = [&] {
    const QImage image = display->grab().toImage();
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
      for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(x, y).lightness() < 100) {
          columns.push_back(x);
          break;
        }
      }
    }
    return columns;
  };
  for (const std::string& text :
       {std::string(40, 'W'), std::string("Strawberry redemption everything forever"), std::string("Doctor!")}) {
    window->lblDisplay.Caption = text;
    view->Sync();
    const QString shown = QString::fromStdString(text);
    EXPECT_LE(QFontMetrics(display->font()).horizontalAdvance(shown), display->contentsRect().width()) << text;
    const std::vector<int> ink = inkColumns();
    ASSERT_FALSE(ink.empty()) << text;
    EXPECT_GE(ink.front(), qt::ClickLabel::TextMargin) << text;  // the first character, whole
    EXPECT_LT(ink.back(), display->width() - qt::ClickLabel::TextMargin) << text;
    if (text.size() < 10) {
      EXPECT_EQ(display->font().pixelSize(), 16) << text;
    }
  }
}

// A label is measured only once it shows, so a text too wide before the
// window is first shown is fitted at its first paint.
TEST(QtLabel, ATextSetBeforeTheFirstShowIsFittedWhenItShows) {
  QWidget window;
  window.resize(300, 40);
  auto* label = new qt::ClickLabel(&window);
  label->setGeometry(0, 0, 268, 21);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(16);
  font.setBold(true);
  label->SetWantedFont(font);
  const QString text(40, QLatin1Char('W'));
  label->SetCaption(text);
  EXPECT_NE(label->font(), font);  // nothing measured yet
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  (void)label->grab();  // the first paint
  EXPECT_LT(label->font().pixelSize(), 16);
  EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(text), label->contentsRect().width());
}

// A left click is the label's own, as on the status totals; a right click
// is left to the window, which opens its menu.
TEST(QtLabel, OnlyALeftClickIsTheLabels) {
  QWidget window;
  window.resize(100, 40);
  auto* label = new qt::ClickLabel(&window);
  label->setGeometry(0, 0, 60, 20);
  int clicks = 0;
  label->OnClick = [&clicks] { ++clicks; };
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(label, Qt::RightButton);
  QTest::mouseClick(label, Qt::MiddleButton);
  EXPECT_EQ(clicks, 0);
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(QtWindowTest, StatusPanelsKeepTheirBevels) {
  auto* panel = view->findChild<QWidget*>(QStringLiteral("pnlGmCnt"));
  auto* label = view->findChild<QLabel*>(QStringLiteral("lblGmCnt"));
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->geometry(), QRect(4, 4, 48, 13));  // inside two bevels of 2 pixels
  const QImage image = panel->grab().toImage();
  const QColor grey(128, 128, 128);
  EXPECT_EQ(image.pixelColor(0, 0), grey);  // the lowered outer bevel
  EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));  // the raised inner one
  EXPECT_EQ(image.pixelColor(image.width() - 3, image.height() - 3), grey);
  EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::black));  // the label's own ground
}

TEST_F(QtWindowTest, EnterAndEscCloseAnOkBox) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    QTimer::singleShot(0, [key] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      QTest::keyClick(box, key);
    });
    EXPECT_EQ(platform.MessageBox("Press a key", MessageKind::Error, MessageButtons::Ok, 0, 10, 10),
              ui::ModalResult::Ok);
  }
  QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
  EXPECT_EQ(platform.MessageBox("Sure?", MessageKind::Warning, MessageButtons::OkCancel, 0, 10, 10),
            ui::ModalResult::Cancel);
}

TEST_F(QtWindowTest, AClickOnTheMainWindowLeavesTheKeyboardWithTheBox) {
  Activate();
  QWidget* keyboard = nullptr;
  QWidget* shown = nullptr;
  QTimer::singleShot(0, [this, &keyboard, &shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    view->activateWindow();  // as a window manager does on a click
    (void)QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }, 5000);
    keyboard = QApplication::activeWindow();
    shown = box;
    box->button(QMessageBox::Ok)->click();
  });
  platform.MessageBox("Sorry - game over!", MessageKind::Information, MessageButtons::Ok, 0, 10, 10);
  EXPECT_EQ(keyboard, shown);
  // Closed, the box gives the keyboard back to the game.
  EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == view.get(); }, 5000));
}

TEST_F(QtWindowTest, F1InABoxOpensTheTopicItNames) {
  dir.Write("kriv.hlp", "KRIV HELP 2\n@1014 Statistics\nThe table.\n");
  for (const std::int32_t topic : {0, 1014}) {
    QTimer::singleShot(0, [] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowActive(box));
      QTest::keyClick(box, Qt::Key_F1);
      QTest::keyClick(box, Qt::Key_Return);
    });
    platform.MessageBox("A box", MessageKind::Information, MessageButtons::Ok, topic, 10, 10);
    if (topic == 0) {
      EXPECT_EQ(platform.Help(), nullptr);
    } else {
      ASSERT_NE(platform.Help(), nullptr);
      EXPECT_TRUE(platform.Help()->Shown().contains(QStringLiteral("The table.")))
          << platform.Help()->Shown().toStdString();
    }
  }
}

TEST_F(QtWindowTest, TheExitButtonClosesTheWindow) {
  auto* exit = view->findChild<QPushButton*>(QStringLiteral("btnExit"));
  ASSERT_NE(exit, nullptr);
  QTest::mouseClick(exit, Qt::LeftButton);
  EXPECT_TRUE(window->CloseRequested);
  EXPECT_FALSE(view->isVisible());
}

TEST_F(QtWindowTest, ARightClickOnABlankLetterOpensTheMenu) {
  auto* blank = view->findChild<QPushButton*>(QStringLiteral("btn11"));
  ASSERT_FALSE(blank->isEnabled());
  bool shown = false;
  // Tied to the view, so a menu that never opens leaves no timer behind.
  QTimer::singleShot(0, view.get(), [this, &shown] {
    QMenu* menu = view->ContextMenu();
    shown = menu->isVisible();
    menu->close();
  });
  // Through the window, as the platform delivers it, so Qt picks the widget under the pointer.
  QTest::mouseClick(view->windowHandle(), Qt::RightButton, {}, blank->mapTo(view.get(), blank->rect().center()));
  EXPECT_TRUE(shown);
}

// A game beside a German puzzle file too, and no French one.
class QtPuzzleLanguageTest : public QtWindowTest {
 protected:
  void SetUp() override {
    dir.Write("KRIV.de.DAT", test::PuzzleText(test::GoodSections()));
    QtWindowTest::SetUp();
  }
};

TEST_F(QtPuzzleLanguageTest, TheLanguagesAreRadioItemsOfASubmenuChosenByTheirAccessLetters) {
  QAction* item = view->ActionFor(&window->mnuPuzzleLanguage);
  ASSERT_NE(item, nullptr);
  QMenu* languages = item->menu();
  ASSERT_NE(languages, nullptr);
  EXPECT_EQ(item->text(), QStringLiteral("Puzzle la&nguage"));
  ASSERT_EQ(languages->actions().size(), 3);
  const QStringList names = {QStringLiteral("&English"), QStringLiteral("&Deutsch"),
                             QString::fromUtf8("&Fran\u00e7ais")};
  for (int i = 0; i < 3; ++i) {
    QAction* language = languages->actions()[i];
    EXPECT_EQ(language->text(), names[i]);
    EXPECT_TRUE(language->isCheckable());
    ASSERT_NE(language->actionGroup(), nullptr);
    EXPECT_TRUE(language->actionGroup()->isExclusive());
  }
  QAction* english = languages->actions()[0];
  QAction* german = languages->actions()[1];
  EXPECT_TRUE(english->isChecked());
  EXPECT_TRUE(german->isEnabled());
  EXPECT_FALSE(languages->actions()[2]->isEnabled());  // no KRIV.fr.DAT here

  // From the keyboard, as a player chooses: the menu, N for the submenu, D for Deutsch.
  QMenu* menu = view->ContextMenu();
  menu->popup(view->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  QTest::keyClick(menu, Qt::Key_N);
  ASSERT_TRUE(QTest::qWaitFor([languages] { return languages->isVisible(); }, 5000));
  QTest::keyClick(languages, Qt::Key_D);
  EXPECT_TRUE(
      QTest::qWaitFor([this] { return window->Session().PuzzleLanguageInUse() == PuzzleLanguage::German; }, 5000));
  EXPECT_TRUE(german->isChecked());
  EXPECT_FALSE(english->isChecked());
  EXPECT_EQ(test::ReadBytes(dir.Path() / "KRIV.LNG"), "de\n");
}

// Real input through Qt: clicks, typed keys, shortcuts and the menu.
class QtPlayTest : public QtWindowTest {
 protected:
  void SetUp() override {
    QtWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Activate());
  }
  QPushButton* Letter(int n) { return view->findChild<QPushButton*>(QStringLiteral("btn%1").arg(n)); }
};

// A blank letter button draws only its face, and looks as the same button
// does when the style lays out its caption too (here beside an icon that
// draws nothing): pushed in while vacant, raised once it is not.
TEST_F(QtPlayTest, ABlankLetterButtonLooksAsOneWhoseCaptionIsLaidOut) {
  QPushButton* blank = Letter(1);
  ASSERT_NE(blank, nullptr);
  ASSERT_EQ(blank->text().trimmed(), QString());
  QPixmap nothing(16, 16);
  nothing.fill(Qt::transparent);
  for (const bool vacant : {true, false}) {
    const auto like = [&](bool laidOut) {
      qt::FaceButton button(nullptr);
      button.setText(blank->text());
      button.setPalette(blank->palette());
      button.setFont(blank->font());
      button.setEnabled(blank->isEnabled());
      button.setDown(vacant);
      button.resize(blank->size());
      if (laidOut) button.setIcon(QIcon(nothing));
      return button.grab().toImage();
    };
    EXPECT_EQ(like(false), like(true)) << (vacant ? "vacant" : "raised");
  }
}

TEST_F(QtPlayTest, ShortcutsStartPuzzlesAndSetOptions) {
  view->findChild<QPushButton*>(QStringLiteral("btnRandom"))->setFocus(Qt::TabFocusReason);
  QTest::keyClick(view.get(), Qt::Key_5, Qt::AltModifier);
  EXPECT_EQ(window->Session().Type(), PuzzleType::FiveLetter);
  EXPECT_EQ(QApplication::focusWidget(), view.get());  // a start gives the keyboard to the board
  EXPECT_TRUE(window->Session().InPlay().Active());
  EXPECT_TRUE(Letter(1)->isEnabled());
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Letter(1))->text(QAccessible::Name).left(10),
            QStringLiteral("Letter 1: "));
  EXPECT_TRUE(Letter(6)->isDown());  // blank buttons look pushed in

  QTest::keyClick(view.get(), Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(window->Session().Option(), PlayOption::Hangman);
  EXPECT_TRUE(view->ActionFor(&window->mnuHangman)->isChecked());
  auto* option = view->findChild<QLabel*>(QStringLiteral("lblShowOption"));
  EXPECT_EQ(option->text(), QStringLiteral("Hangman"));

  QTest::keyClick(view.get(), Qt::Key_F2);  // another puzzle of the same type, now in Hangman play
  EXPECT_EQ(Letter(1)->text(), QStringLiteral("A"));
  EXPECT_EQ(Letter(26)->text(), QStringLiteral("Z"));

  AnswerBoxes();
  QTest::keyClick(view.get(), Qt::Key_F5);
  EXPECT_TRUE(boxText.startsWith(QStringLiteral("The answer was:")));
  EXPECT_FALSE(window->Session().InPlay().Active());
}

TEST_F(QtPlayTest, ARealClickTypedLettersAndThePraiseBox) {
  QTest::keyClick(view.get(), Qt::Key_M, Qt::AltModifier);  // Music: two entries
  const std::string answer(UpperText(window->Session().Answer()));
  // Click the first letter with the mouse, type the rest.
  QPushButton* first = nullptr;
  for (int n = 1; n <= 50 && first == nullptr; ++n) {
    if (Letter(n)->isEnabled() && Letter(n)->text() == QString(QLatin1Char(answer[0]))) first = Letter(n);
  }
  ASSERT_NE(first, nullptr);
  QTest::mouseClick(first, Qt::LeftButton);
  EXPECT_FALSE(first->isEnabled());
  auto* display = view->findChild<QLabel*>(QStringLiteral("lblDisplay"));
  EXPECT_EQ(display->text(), QString(QLatin1Char(answer[0])).toLower());

  AnswerBoxes();
  QTest::keyClicks(view.get(), QString::fromLatin1(answer.substr(1)).toLower());
  EXPECT_EQ(boxTitle, QStringLiteral("kriv"));  // the praise box is titled with the program's name
  EXPECT_TRUE(boxText.contains(QStringLiteral("You scored")));
  EXPECT_TRUE(display->text().endsWith(QLatin1Char('!')));
  EXPECT_EQ(display->palette().color(QPalette::WindowText), QColor(128, 0, 128));
}

// A typed character is the window's: with the focus on a letter button, the
// space bar enters the blank between two words and presses nothing else.
TEST_F(QtPlayTest, TheSpaceBarOnAFocusedLetterEntersTheBlankAlone) {
  QTest::keyClick(view.get(), Qt::Key_C, Qt::AltModifier);  // a saying: words and blanks
  QPushButton* letter = nullptr;
  for (int n = 1; n <= 50 && letter == nullptr; ++n) {
    if (Letter(n)->isEnabled() && Letter(n)->text() != QStringLiteral(" ")) letter = Letter(n);
  }
  ASSERT_NE(letter, nullptr);
  letter->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), letter);
  // Through the window, as the platform delivers a key to the focused control.
  QTest::keyClick(view->windowHandle(), Qt::Key_Space);
  EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("lblDisplay"))->text(), QStringLiteral(" "));
  EXPECT_TRUE(letter->isEnabled());
  EXPECT_FALSE(letter->isDown());  // not left held down by a key it never should have had
}

TEST_F(QtPlayTest, F7AndEnterStartTheFinishAndTheMenuOpensFromTheKeyboard) {
  QTest::keyClick(view.get(), Qt::Key_V, Qt::AltModifier);
  QTest::keyClick(view.get(), Qt::Key_F7);
  EXPECT_EQ(window->Session().InPlay().GotItStep(), 1);
  EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("lblDisplay"))->text(),
            QStringLiteral("Click first and last letters: "));
  QTest::keyClick(view.get(), Qt::Key_Escape);  // Esc takes letters back: the finish stays
  QTest::keyClick(view.get(), Qt::Key_Return);  // the default button begins it again
  EXPECT_EQ(window->Session().InPlay().GotItStep(), 1);
  // The keypad's Enter is Enter too.
  QTest::keyClick(view.get(), Qt::Key_V, Qt::AltModifier);
  ASSERT_EQ(window->Session().InPlay().GotItStep(), 0);
  QTest::keyClick(view.get(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(window->Session().InPlay().GotItStep(), 1);

  bool shown = false;
  QTimer::singleShot(0, [this, &shown] {
    QMenu* menu = view->ContextMenu();
    shown = menu->isVisible();
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(20, 20), view->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(view.get(), &event);
  EXPECT_TRUE(shown);
}

TEST_F(QtPlayTest, TheMenuKeyAndShiftF10OpenTheMenu) {
  QTest::keyClick(view.get(), Qt::Key_M, Qt::AltModifier);
  const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {{Qt::Key_Menu, Qt::NoModifier},
                                                                       {Qt::Key_F10, Qt::ShiftModifier}};
  // Each showing is counted, and closed once it is up.
  QMenu* menu = view->ContextMenu();
  int shown = 0;
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &shown] {
    ++shown;
    QTimer::singleShot(0, menu, &QMenu::close);
  });
  for (QWidget* target : {static_cast<QWidget*>(view.get()), static_cast<QWidget*>(Letter(1))}) {
    for (const auto& [key, modifiers] : keys) {
      target->setFocus();
      shown = 0;
      // Through the window, as the platform delivers a key to the focused control.
      QTest::keyClick(view->windowHandle(), key, modifiers);
      EXPECT_EQ(shown, 1) << target->objectName().toStdString() << " "
                          << QKeySequence(key | modifiers).toString().toStdString();
    }
  }
  EXPECT_TRUE(window->Session().InPlay().Active());  // nothing else happened
  EXPECT_EQ(window->Session().InPlay().UndoCount(), 0);
}

// What a typed key gives the game is its text's Latin-1 byte, whatever the
// key; a Turkish keyboard's two I keys give I, so its players can type one.
TEST(QtTypedKeys, EachTextGivesTheGameItsByte) {
  struct Typist final : ui::Form {
    Typist() : ui::Form("Typist") { KeyPreview = true; }
    bool FormKeyPress(char c) override {
      typed += c;
      return true;
    }
    std::string typed;
  } form;
  qt::QtPlatform platform;
  qt::FormView view(form, platform);
  const struct {
    QString text;
    std::string typed;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  } keys[] = {
      {QStringLiteral("\u0131"), "i"},     // dotless small i: the Turkish I key
      {QStringLiteral("\u0130"), "I"},     // capital I with a dot: the Turkish i key, shifted
      {QStringLiteral("I"), "I"},          // the I of other keyboards
      {QStringLiteral("i"), "i"},          // and its small i
      {QStringLiteral("\u00E9"), "\xE9"},  // Latin-1 letters keep their byte
      {QStringLiteral("\u00DF"), "\xDF"},  // one with no capital too
      {QStringLiteral("\u03A9"), ""},      // no Latin-1 byte: nothing
      {QStringLiteral("Q"), "Q", Qt::ShiftModifier},
      // A chord that is no shortcut of the game's types nothing.
      {QStringLiteral("q"), "", Qt::AltModifier},
      {QStringLiteral("q"), "", Qt::ControlModifier},
      {QStringLiteral("q"), "", Qt::MetaModifier},
  };
  for (const auto& key : keys) {
    form.typed.clear();
    QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, key.modifiers, key.text);
    QApplication::sendEvent(&view, &event);
    EXPECT_EQ(form.typed, key.typed) << key.text.toStdString() << " " << key.modifiers.toInt();
  }
}

}  // namespace
}  // namespace kriv
