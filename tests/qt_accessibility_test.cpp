// SPDX-License-Identifier: GPL-3.0-or-later
// The game as a screen reader sees it through Qt's accessibility interfaces.

#include "base/letters.h"
#include "qt/widgets.h"
#include "qt_fixtures.h"
#include "qt_heard.h"
#include "stats/ini.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace kriv {
namespace {

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

QString NameOf(QObject* object) { return Accessible(object)->text(QAccessible::Name); }

// A game left at 5 Letter and Hangman. The status panels show the stored
// totals, 3 wins and 225 points; the table adds up its own rows, and the
// 6 Letter average needs the thousands separator.
class QtAccessibilityTest : public test::QtWindowWithDialogsTest {
 protected:
  [[nodiscard]] std::string SettingsRecord() const override {
    TIniRecord record;
    record.GameType = static_cast<std::uint8_t>(Number(PuzzleType::FiveLetter));
    record.Option = static_cast<std::uint8_t>(Number(PlayOption::Hangman));
    record.StartsByType = {18, 8, 10};
    record.WinsByType = {3, 1, 2};
    record.PointsByType = {225, 23, 12345};
    record.StartsByOption = {18, 0, 0, 4};
    record.WinsByOption = {3, 0, 0, 1};
    record.PointsByOption = {225, 0, 0, 23};
    return test::RecordBytes(record);
  }
  void SetUp() override {
    QtWindowWithDialogsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Activate());
  }
  QString Named(const char* name) { return NameOf(view->findChild<QWidget*>(QString::fromLatin1(name))); }
  // Types each letter of the answer once, answering the praise box.
  void Solve() {
    AnswerBoxes();
    std::set<char> typed;
    for (const char c : UpperText(window->Session().Answer())) {
      if (c != ' ' && typed.insert(c).second) QTest::keyClick(view.get(), LowerLetter(c));
    }
  }
  // The painted table's cells, read while the dialog is open.
  std::vector<std::vector<QString>> Cells() {
    QAccessibleTableInterface* table =
        Accessible(statsView->findChild<QWidget*>(QStringLiteral("PaintedTable")))->tableInterface();
    std::vector<std::vector<QString>> cells;
    for (int r = 0; r < table->rowCount(); ++r) {
      cells.emplace_back();
      for (int c = 0; c < table->columnCount(); ++c)
        cells.back().push_back(table->cellAt(r, c)->text(QAccessible::Name));
    }
    return cells;
  }
};

TEST_F(QtAccessibilityTest, WindowsAreAFrameAndDialogsAndBoxesAreAlerts) {
  EXPECT_EQ(Accessible(view.get())->role(), QAccessible::Window);
  EXPECT_EQ(Accessible(view.get())->text(QAccessible::Name), QStringLiteral("Kriv #0"));
  EXPECT_EQ(Accessible(aboutView.get())->role(), QAccessible::Dialog);
  EXPECT_EQ(Accessible(statsView.get())->role(), QAccessible::Dialog);
  EXPECT_EQ(Accessible(view->findChild<QWidget*>(QStringLiteral("imgInPlay")))->role(), QAccessible::Graphic);
  QAccessible::Role box = QAccessible::NoRole;
  QTimer::singleShot(0, [&box] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    box = Accessible(modal)->role();
    QTest::keyClick(modal, Qt::Key_Return);
  });
  platform.MessageBox("Sorry - game over!", MessageKind::Information, MessageButtons::Ok, 0, 10, 10);
  EXPECT_EQ(box, QAccessible::AlertMessage);
}

TEST_F(QtAccessibilityTest, StatusPanelsSayWhatTheirNumbersAreAndThePictureItsStage) {
  EXPECT_EQ(Named("lblGmCnt"), QStringLiteral("Wins: 3"));
  EXPECT_EQ(Named("lblShowOption"), QStringLiteral("Play option: Hangman"));
  EXPECT_EQ(Named("lblShowGame"), QStringLiteral("Puzzle type: 5 Letter"));
  EXPECT_EQ(Named("lblScore"), QStringLiteral("Points: 225"));

  // The one picture shown: the others wait hidden in the same place for their turn.
  const auto shown = [this] {
    QStringList names;
    for (const QWidget* widget : view->findChildren<QWidget*>()) {
      if (dynamic_cast<const qt::SvgImage*>(widget) != nullptr && widget->isVisibleTo(view.get()))
        names << widget->objectName();
    }
    return names;
  };
  QTest::keyClick(view.get(), Qt::Key_V, Qt::AltModifier);  // a Movies puzzle, in Hangman play
  EXPECT_EQ(shown(), QStringList{QStringLiteral("imgInPlay")});
  EXPECT_EQ(Named("lblShowGame"), QStringLiteral("Puzzle type: Movies"));
  EXPECT_EQ(Named("imgInPlay"), QStringLiteral("Puzzle in play"));
  QTest::keyClick(view.get(), 'q');  // in none of the Movies answers
  EXPECT_EQ(Named("imgInPlay"), QStringLiteral("1 of %1 wrong guesses").arg(HangmanWrongGuesses));
  QTest::keyClick(view.get(), 'x');
  EXPECT_EQ(Named("imgInPlay"), QStringLiteral("2 of %1 wrong guesses").arg(HangmanWrongGuesses));

  Solve();
  EXPECT_FALSE(window->Session().InPlay().Active());
  EXPECT_EQ(shown(), QStringList{QStringLiteral("imgWin")});
  EXPECT_EQ(Named("lblGmCnt"), QStringLiteral("Wins: 4"));
  // The name carries the number on the screen, which the solve has raised.
  const QString points = view->findChild<QLabel*>(QStringLiteral("lblScore"))->text();
  EXPECT_GT(points.toInt(), 225);
  EXPECT_EQ(Named("lblScore"), QStringLiteral("Points: ") + points);
  EXPECT_EQ(Named("imgWin"), QStringLiteral("Puzzle solved"));
}

// The type and option buttons keep their look and keys; a screen reader
// hears them as choices, checked for the ones in force (5 Letter and
// Hangman here), and each change of a check is told.
TEST_F(QtAccessibilityTest, TheChoicesInForceAreCheckedAndTheButtonsStayButtons) {
  const auto button = [this](const char* name) { return view->findChild<QPushButton*>(QString::fromLatin1(name)); };
  const std::vector<const char*> choices = {"btn5Letter", "btn6Letter", "btn7Letter", "btnCliche", "btnMusic",
                                            "btnMovie",   "btnDVwl",    "btnWild",    "btnHang"};
  const auto checked = [&] {
    std::vector<std::string> names;
    for (const char* name : choices) {
      QAccessibleInterface* choice = Accessible(button(name));
      EXPECT_EQ(choice->role(), QAccessible::CheckBox) << name;
      EXPECT_TRUE(choice->state().checkable) << name;
      if (choice->state().checked) names.emplace_back(name);
    }
    return names;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(checked(), (Names{"btn5Letter", "btnHang"}));
  EXPECT_EQ(Named("btnDVwl"), QStringLiteral("De-Vowel"));
  EXPECT_EQ(Named("btnCliche"), QString::fromUtf8("Clich\u00e9"));
  for (const char* name : {"btnRandom", "btnGotIt", "btn1"}) {
    EXPECT_EQ(Accessible(button(name))->role(), QAccessible::Button) << name;
    EXPECT_FALSE(Accessible(button(name))->state().checkable) << name;
  }
  EXPECT_TRUE(Accessible(button("btnGotIt"))->state().defaultButton);
  EXPECT_EQ(Named("btnRandom"), QStringLiteral("Random play"));

  // Pressed as a screen reader presses it, a choice is in force; its look stays.
  test::HeardEvents heard;
  const QImage look = button("btnDVwl")->grab().toImage();
  QAccessibleActionInterface* actions = Accessible(button("btnDVwl"))->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::pressAction());
  QTRY_VERIFY(window->Session().Option() == PlayOption::DeVowel);
  EXPECT_EQ(checked(), (Names{"btn5Letter", "btnDVwl"}));
  std::vector<QString> told;
  for (const auto& event : heard.events) {
    if (event.type == QAccessible::StateChanged && event.changed.checked)
      told.push_back(event.source->text(QAccessible::Name));
  }
  std::sort(told.begin(), told.end());
  EXPECT_EQ(told, (std::vector<QString>{QStringLiteral("De-Vowel"), QStringLiteral("Hangman")}));
  EXPECT_EQ(button("btnDVwl")->grab().toImage(), look);
  EXPECT_FALSE(button("btnDVwl")->isChecked());

  QTest::keyClick(view.get(), Qt::Key_M, Qt::AltModifier);  // a Music puzzle, by its key
  EXPECT_EQ(checked(), (Names{"btnMusic", "btnDVwl"}));
  // A button that cannot be pressed offers no press.
  QTest::keyClick(view.get(), Qt::Key_H, Qt::ControlModifier);
  QTest::keyClick(view.get(), Qt::Key_M, Qt::AltModifier);  // Hangman play has no Got It
  EXPECT_TRUE(Accessible(button("btnGotIt"))->state().disabled);
  EXPECT_FALSE(Accessible(button("btnGotIt"))
                   ->actionInterface()
                   ->actionNames()
                   .contains(QAccessibleActionInterface::pressAction()));
}

// A cell that holds nothing is hidden from a screen reader, as the eye
// passes its sunken blank; each start shows and hides what its layout
// needs, and the blank between two words is read as a space.
TEST_F(QtAccessibilityTest, CellsThatHoldNothingAreHiddenAndTheBlankIsASpace) {
  const auto cell = [this](int n) { return Accessible(view->findChild<QWidget*>(QStringLiteral("btn%1").arg(n))); };
  const auto readable = [&] {
    std::vector<int> shown;
    for (int n = 1; n <= LetterButtonCount; ++n) {
      if (!cell(n)->state().invisible) shown.push_back(n);
    }
    return shown;
  };
  const auto told = [&](const test::HeardEvents& heard, QAccessible::Event type) {
    std::vector<int> cells;
    for (const auto& event : heard.events) {
      for (int n = 1; n <= LetterButtonCount; ++n) {
        if (event.type == type && event.source == cell(n)) cells.push_back(n);
      }
    }
    std::sort(cells.begin(), cells.end());
    return cells;
  };
  EXPECT_EQ(readable(), std::vector<int>{});

  QTest::keyClick(view.get(), Qt::Key_H, Qt::ControlModifier);  // Standard play
  test::HeardEvents heard;
  QTest::keyClick(view.get(), Qt::Key_M, Qt::AltModifier);  // two words, one a row
  const std::string answer = UpperText(window->Session().Answer());
  const int first = static_cast<int>(answer.find(' '));
  const int second = static_cast<int>(answer.size()) - first - 1;
  std::vector<int> laid;
  for (int n = 1; n <= first + 1; ++n) laid.push_back(n);
  for (int n = 1; n <= second; ++n) laid.push_back(LetterColumns + n);
  EXPECT_EQ(readable(), laid);
  EXPECT_EQ(told(heard, QAccessible::ObjectShow), laid);
  EXPECT_EQ(told(heard, QAccessible::ObjectHide), std::vector<int>{});
  // Each new letter's name told once: a screen reader takes a new puzzle's
  // events for a flood, and drops news, once they pass fifty.
  EXPECT_EQ(told(heard, QAccessible::NameChanged), laid);
  EXPECT_EQ(NameOf(view->findChild<QWidget*>(QStringLiteral("btn%1").arg(first + 1))),
            QStringLiteral("Letter %1: space").arg(first + 1));
  EXPECT_EQ(NameOf(view->findChild<QWidget*>(QStringLiteral("btn1"))).left(10), QStringLiteral("Letter 1: "));
  EXPECT_EQ(NameOf(view->findChild<QWidget*>(QStringLiteral("btn1"))).size(), 11);

  heard.events.clear();
  QTest::keyClick(view.get(), Qt::Key_5, Qt::AltModifier);  // one word of five
  EXPECT_EQ(readable(), (std::vector<int>{1, 2, 3, 4, 5}));
  std::vector<int> emptied(laid.begin() + 5, laid.end());
  EXPECT_EQ(told(heard, QAccessible::ObjectHide), emptied);
  EXPECT_EQ(told(heard, QAccessible::ObjectShow), std::vector<int>{});
}

TEST_F(QtAccessibilityTest, TheDisplayReadsItsTextAndAnnouncesEachChange) {
  QTest::keyClick(view.get(), Qt::Key_H, Qt::ControlModifier);  // Hangman off: Standard play
  QTest::keyClick(view.get(), Qt::Key_5, Qt::AltModifier);
  EXPECT_EQ(Named("lblDisplay"), QStringLiteral("Display: "));
  const char first = LowerLetter(window->Session().Answer()[0]);

  test::HeardEvents heard;
  QTest::keyClick(view.get(), first);
  const QString one = QStringLiteral("Display: ") + QChar::fromLatin1(first);
  EXPECT_EQ(Named("lblDisplay"), one);
  EXPECT_EQ(heard.Of(QAccessible::StaticText), std::vector<QString>{one});

  heard.events.clear();
  AnswerBoxes();
  QTest::keyClick(view.get(), Qt::Key_F5);  // give up: the answer in a box, then "Game over"
  EXPECT_EQ(Named("lblDisplay"), QStringLiteral("Display: Game over"));
  const std::vector<QString> said = heard.Of(QAccessible::StaticText);
  EXPECT_NE(std::find(said.begin(), said.end(), QStringLiteral("Display: Game over")), said.end());
}

TEST_F(QtAccessibilityTest, TheStatisticsTableReadsTheNumbersItPaintsAndFollowsAClear) {
  using Rows = std::vector<std::vector<QString>>;
  const auto row = [](std::initializer_list<const char*> texts) {
    std::vector<QString> cells;
    for (const char* text : texts) cells.push_back(QString::fromLatin1(text));
    return cells;
  };
  Rows opened;
  Rows cleared;
  QStringList headings;
  QAccessible::Role role = QAccessible::NoRole;
  std::vector<QString> heard;
  QTimer::singleShot(0, [&] {
    auto* area = statsView->findChild<QWidget*>(QStringLiteral("PaintedTable"));
    ASSERT_NE(area, nullptr);
    role = Accessible(area)->role();
    QAccessibleTableInterface* table = Accessible(area)->tableInterface();
    for (int c = 0; c < table->columnCount(); ++c) headings << table->columnDescription(c);
    opened = Cells();
    test::HeardEvents names;
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(Accessible(box)->role(), QAccessible::AlertMessage);
      box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(statsView->findChild<QPushButton*>(QStringLiteral("btnStatsClear")), Qt::LeftButton);
    cleared = Cells();
    heard = names.Of(QAccessible::Cell);
    QTest::mouseClick(statsView->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
  });
  window->mnuStatistics.Click();

  EXPECT_EQ(role, QAccessible::Table);
  EXPECT_EQ(headings, (QStringList{QStringLiteral("Puzzle"), QStringLiteral("Starts"), QStringLiteral("Wins"),
                                   QStringLiteral("% Won"), QStringLiteral("Points"), QStringLiteral("Pt.  Avg")}));
  ASSERT_EQ(opened.size(), 10u);
  EXPECT_EQ(opened[0], row({"5 Letter", "8", "1", "13", "23", "2.9"}));
  EXPECT_EQ(opened[1], row({"6 Letter", "10", "2", "20", "12345", "1,234.5"}));
  EXPECT_EQ(opened[2], row({"7 Letter", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(opened[8], row({"Hangman", "4", "1", "25", "23", "5.8"}));
  // The totals add up the types only, without thousands separators.
  EXPECT_EQ(opened[9], row({"Total", "18", "3", "17", "12368", "687.1"}));

  ASSERT_EQ(cleared.size(), 10u);
  EXPECT_EQ(cleared[1], row({"6 Letter", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(cleared[9], row({"Total", "0", "0", "0", "0", "0.0"}));
  // Each number that changed is announced once: five each in the 5 Letter,
  // 6 Letter and Hangman rows and in the totals.
  EXPECT_EQ(heard.size(), 20u);
}

// Tab from the button the dialog opens on reaches the table; the arrows,
// Home and End move its current cell, which a screen reader is told of as
// the focus, with its column's heading and its row's label, and which is
// drawn with a ring. Enter still presses OK.
TEST_F(QtAccessibilityTest, TabReachesTheTableWhoseArrowsMoveAFocusedCell) {
  struct Stop {
    QString focused;  // the cell the table reports as its focus
    QString told;     // the last focus a screen reader heard of
    bool ring = false;
  };
  std::vector<Stop> stops;
  QString rowHeader;
  QString columnHeader;
  bool headingsFocusable = true;
  bool closedByEnter = false;
  QTimer::singleShot(0, [&] {
    QApplication::setActiveWindow(statsView.get());
    auto* area = statsView->findChild<QWidget*>(QStringLiteral("PaintedTable"));
    ASSERT_NE(area, nullptr);
    QAccessibleInterface* accessible = Accessible(area);
    QAccessibleTableInterface* table = accessible->tableInterface();
    const QColor ring = qt::FocusRingColour(statsView->palette());
    test::HeardEvents heard;
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
      QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
      QCoreApplication::processEvents();  // the cell's focus follows the area's
    };
    const auto note = [&] {
      Stop stop;
      QAccessibleInterface* focus = accessible->focusChild();
      int focusedCells = 0;
      for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
          QAccessibleInterface* cell = table->cellAt(r, c);
          EXPECT_TRUE(cell->state().focusable);
          if (!cell->state().focused) continue;
          ++focusedCells;
          EXPECT_EQ(cell, focus);
        }
      }
      EXPECT_LE(focusedCells, 1);
      // Drawn around the current cell's text, just outside it, whether or not the table has the keyboard.
      const ui::TextTable painted = stats.PaintedTable();
      if (QAccessibleInterface* current = table->cellAt(painted.CurrentRow, painted.CurrentColumn)) {
        const QImage shot = statsView->grab().toImage();
        const QRect rect = current->rect().translated(-statsView->mapToGlobal(QPoint(0, 0)));
        stop.ring = shot.pixel(rect.left() - 2, rect.center().y()) == ring.rgb() &&
                    shot.pixel(rect.center().x(), rect.bottom() + 2) == ring.rgb();
      }
      stop.focused = focus != nullptr ? focus->text(QAccessible::Name) : QString();
      const std::vector<QString> told = heard.NamesOf(QAccessible::Focus);
      stop.told = told.empty() ? QString() : told.back();
      stops.push_back(stop);
    };
    note();  // on OK
    press(Qt::Key_Tab);
    note();
    for (const auto& [k, modifiers] : std::vector<std::pair<int, Qt::KeyboardModifiers>>{
             {Qt::Key_Right, Qt::NoModifier},
             {Qt::Key_Down, Qt::KeypadModifier},  // the keypad's arrows too
             {Qt::Key_End, Qt::NoModifier},
             {Qt::Key_Right, Qt::NoModifier},  // already at the row's end
             {Qt::Key_End, Qt::ControlModifier},
             {Qt::Key_Down, Qt::NoModifier},  // already on the last row
             {Qt::Key_Home, Qt::NoModifier},
             {Qt::Key_Up, Qt::NoModifier},
             {Qt::Key_Home, Qt::ControlModifier},
             {Qt::Key_Up, Qt::NoModifier},  // the headings are no stop
         }) {
      press(k, modifiers);
      note();
    }
    QAccessibleTableCellInterface* won = table->cellAt(0, 3)->tableCellInterface();
    for (QAccessibleInterface* header : won->rowHeaderCells()) rowHeader += header->text(QAccessible::Name);
    for (QAccessibleInterface* header : won->columnHeaderCells()) columnHeader += header->text(QAccessible::Name);
    headingsFocusable = accessible->child(0)->state().focusable;
    press(Qt::Key_Tab);  // on to Help: the table no longer has the keyboard
    note();
    press(Qt::Key_Tab, Qt::ShiftModifier);
    press(Qt::Key_Return);
    closedByEnter = stats.CloseRequested;
    if (!closedByEnter) stats.OKBtn.Click();
  });
  window->mnuStatistics.Click();

  const std::vector<std::pair<const char*, const char*>> expected = {
      {"", ""},
      {"5 Letter", "5 Letter"},
      {"8", "8"},
      {"10", "10"},
      {"1,234.5", "1,234.5"},
      {"1,234.5", "1,234.5"},
      {"687.1", "687.1"},
      {"687.1", "687.1"},
      {"Total", "Total"},
      {"Hangman", "Hangman"},
      {"5 Letter", "5 Letter"},
      {"5 Letter", "5 Letter"},
      {"", "Help"},
  };
  ASSERT_EQ(stops.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(stops[i].focused, QString::fromUtf8(expected[i].first)) << i;
    EXPECT_EQ(stops[i].ring, !stops[i].focused.isEmpty()) << i;
    if (i > 0) {
      EXPECT_EQ(stops[i].told, QString::fromUtf8(expected[i].second)) << i;
    }
  }
  EXPECT_EQ(rowHeader, QStringLiteral("5 Letter"));
  EXPECT_EQ(columnHeader, QStringLiteral("% Won"));
  EXPECT_FALSE(headingsFocusable);
  EXPECT_TRUE(closedByEnter);
}

// The keyboard's place is a ring 2 pixels wide in the highlight colour on
// the face of each kind of button, sharp at twice the scale, and only there.
TEST_F(QtAccessibilityTest, TheFocusIsARingOfTheHighlightColourOnEachButton) {
  const QColor ring = qt::FocusRingColour(view->palette());
  // Across the middle of the button, from its left edge, in device pixels.
  const auto across = [&ring](QWidget* button, qreal scale) {
    QImage image(button->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    button->render(&image);
    std::string marks;
    for (int x = 0; x < qRound(8 * scale); ++x) marks += image.pixel(x, image.height() / 2) == ring.rgb() ? '#' : '.';
    return marks;
  };
  QTest::keyClick(view.get(), Qt::Key_5, Qt::AltModifier);  // the letters can take the focus
  for (const char* name : {"btn1", "btn5Letter", "btnDVwl", "btnRandom"}) {
    auto* button = view->findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_EQ(across(button, 1), "........") << name;
    button->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(across(button, 1), "..##....") << name;
    EXPECT_EQ(across(button, 2), "....####........") << name;
  }
  std::string dialogButton;
  QTimer::singleShot(0, [&] {
    QApplication::setActiveWindow(statsView.get());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);  // from OK to Clear
    dialogButton = across(statsView->findChild<QPushButton*>(QStringLiteral("btnStatsClear")), 1);
    stats.OKBtn.Click();
  });
  window->mnuStatistics.Click();
  EXPECT_EQ(dialogButton, "..##....");
}

// A click gives a dialog button the keyboard, and the player must see where it went.
TEST_F(QtAccessibilityTest, AMouseClickLeavesAVisibleFocusFrame) {
  QImage before;
  QImage after;
  bool closedByKeys = false;
  QTimer::singleShot(0, [&] {
    QApplication::setActiveWindow(statsView.get());
    auto* help = statsView->findChild<QPushButton*>(QStringLiteral("HelpBtn"));
    before = help->grab().toImage();
    // Pressed and let go outside, so the button takes the focus but does nothing.
    QTest::mousePress(help, Qt::LeftButton);
    QTest::mouseRelease(help, Qt::LeftButton, {}, QPoint(-10, -10));
    EXPECT_TRUE(help->hasFocus());
    after = help->grab().toImage();
    QTest::keyClick(statsView.get(), Qt::Key_Tab);
    QTest::keyClick(statsView.get(), Qt::Key_Tab);  // past Clear, back to OK
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    closedByKeys = stats.CloseRequested;
    if (!closedByKeys) stats.OKBtn.Click();
  });
  window->mnuStatistics.Click();
  ASSERT_FALSE(before.isNull());
  EXPECT_NE(before, after);
  EXPECT_TRUE(closedByKeys);  // Tab and Space reached OK
}

// Each notification shown, with where it stands in the tree.
struct NewsLine {
  QString text;
  QAccessible::Role parentRole;
  QAccessibleInterface* window;
};
std::vector<NewsLine> News(const test::HeardEvents& heard) {
  std::vector<NewsLine> news;
  for (const auto& event : heard.events) {
    if (event.type != QAccessible::ObjectShow || event.role != QAccessible::Notification) continue;
    QAccessibleInterface* parent = event.source->parent();
    news.push_back({event.name, parent != nullptr ? parent->role() : QAccessible::NoRole,
                    parent != nullptr ? parent->parent() : nullptr});
  }
  return news;
}

// Orca speaks a notification as it shows, wherever the keyboard is, and
// one in a status bar without naming its role: the game's news goes there.
TEST_F(QtAccessibilityTest, EachStepsNewsShowsOnceInTheWindowsStatusBar) {
  test::HeardEvents heard;
  QTest::keyClick(view.get(), Qt::Key_H, Qt::ControlModifier);
  QTest::keyClick(view.get(), Qt::Key_5, Qt::AltModifier);
  const char first = LowerLetter(window->Session().Answer()[0]);
  QTest::keyClick(view.get(), first);
  QTest::keyClick(view.get(), Qt::Key_Backspace);
  const std::vector<NewsLine> news = News(heard);
  ASSERT_EQ(news.size(), 4u);
  EXPECT_EQ(news[0].text, QStringLiteral("Play option Standard."));
  EXPECT_TRUE(news[1].text.startsWith(QStringLiteral("5 Letter, Standard. Letters "))) << news[1].text.toStdString();
  EXPECT_EQ(news[2].text, QStringLiteral("Guess %1.").arg(QChar::fromLatin1(UpperLetter(first))));
  EXPECT_EQ(news[3].text, QStringLiteral("Guess empty."));
  for (const NewsLine& line : news) {
    EXPECT_EQ(line.parentRole, QAccessible::StatusBar);
    EXPECT_EQ(line.window, Accessible(view.get()));
  }
  // The status bar is one of the window's children, so a reader walking the tree finds it.
  QAccessibleInterface* frame = Accessible(view.get());
  QAccessibleInterface* bar = frame->child(frame->childCount() - 1);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->role(), QAccessible::StatusBar);
  EXPECT_EQ(frame->indexOfChild(bar), frame->childCount() - 1);
  EXPECT_EQ(bar->child(0)->text(QAccessible::Name), QStringLiteral("Guess empty."));
}

// A box's close makes the window active again a moment later, and a screen
// reader then names the window and its focus: news waits for that, not long.
TEST_F(QtAccessibilityTest, NewsForAWindowNotActiveWaitsForItsActivation) {
  test::HeardEvents heard;
  QApplication::setActiveWindow(aboutView.get());
  aboutView->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(aboutView.get()));
  view->Dispatch([this] { window->Announce("The first news."); });
  EXPECT_TRUE(News(heard).empty());
  Activate();
  EXPECT_TRUE(QTest::qWaitFor([&heard] { return !News(heard).empty(); }, 5000));
  ASSERT_EQ(News(heard).size(), 1u);
  EXPECT_EQ(News(heard)[0].text, QStringLiteral("The first news."));

  // A window that never comes back still says its news.
  QApplication::setActiveWindow(aboutView.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(aboutView.get()));
  view->Dispatch([this] {
    window->Announce("Said");
    window->Announce("in one line.");
  });
  EXPECT_TRUE(QTest::qWaitFor([&heard] { return News(heard).size() == 2; }, 5000));
  EXPECT_EQ(News(heard).back().text, QStringLiteral("Said in one line."));
  aboutView->hide();
}

}  // namespace
}  // namespace kriv
