// SPDX-License-Identifier: GPL-3.0-or-later
// The game as a screen reader sees it through Qt's accessibility interfaces.

#include "base/letters.h"
#include "qt_fixtures.h"
#include "qt_heard.h"
#include "stats/ini.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>

#include <set>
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
    for (const char c : window->ClueObj->GetAnswerUpper()) {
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

  QTest::keyClick(view.get(), Qt::Key_V, Qt::AltModifier);  // a Movies puzzle, in Hangman play
  EXPECT_EQ(Named("lblShowGame"), QStringLiteral("Puzzle type: Movies"));
  EXPECT_EQ(Named("imgInPlay"), QStringLiteral("Puzzle in play"));
  QTest::keyClick(view.get(), 'q');  // in none of the Movies answers
  EXPECT_EQ(Named("imgInPlay"), QStringLiteral("1 of %1 wrong guesses").arg(HangmanWrongGuesses));
  QTest::keyClick(view.get(), 'x');
  EXPECT_EQ(Named("imgInPlay"), QStringLiteral("2 of %1 wrong guesses").arg(HangmanWrongGuesses));

  Solve();
  EXPECT_FALSE(window->RoundObj->Active());
  EXPECT_EQ(Named("lblGmCnt"), QStringLiteral("Wins: 4"));
  // The name carries the number on the screen, which the solve has raised.
  const QString points = view->findChild<QLabel*>(QStringLiteral("lblScore"))->text();
  EXPECT_GT(points.toInt(), 225);
  EXPECT_EQ(Named("lblScore"), QStringLiteral("Points: ") + points);
  EXPECT_EQ(Named("imgWin"), QStringLiteral("Puzzle solved"));
}

TEST_F(QtAccessibilityTest, TheDisplayReadsItsTextAndAnnouncesEachChange) {
  QTest::keyClick(view.get(), Qt::Key_H, Qt::ControlModifier);  // Hangman off: Standard play
  QTest::keyClick(view.get(), Qt::Key_5, Qt::AltModifier);
  EXPECT_EQ(Named("lblDisplay"), QStringLiteral("Display: "));
  const char first = LowerLetter(window->ClueObj->GetAnswer()[0]);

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

}  // namespace
}  // namespace kriv
