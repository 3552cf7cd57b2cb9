// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/kriv_win.h"
#include "fixtures.h"
#include "qt/form_view.h"
#include "qt/platform_qt.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTimer>

#include <memory>
#include <ostream>

// Failures show the texts, not their bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace kriv::test {

// Where a link stands in the browser's window, so a real click can land on it.
inline QPoint LinkPosition(const QTextBrowser& browser, const QString& href) {
  for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().anchorHref() != href) continue;
      QTextCursor cursor(browser.document());
      cursor.setPosition(it.fragment().position() + 1);
      return browser.viewport()->mapTo(browser.window(), browser.cursorRect(cursor).center());
    }
  }
  return {-1, -1};
}

// The real window over the real back end, in a folder with a puzzle file.
class QtWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("KRIV.DAT", PuzzleText(GoodSections()));
    dir.Write("KRIV.INI", SettingsRecord());
    platform.UseProgramFile((dir.Path() / "kriv").string());
    window = std::make_unique<TFrmMain>(platform);
    window->FormCreate();
    view = std::make_unique<qt::FormView>(*window, platform);
    window->FormShow();
    view->show();
    view->Sync();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  }
  void TearDown() override {
    view.reset();
    window->FormDestroy();
  }

  // The KRIV.INI the game starts with: zeros unless a test needs counters.
  [[nodiscard]] virtual std::string SettingsRecord() const { return std::string(TIniRecord::Size, '\0'); }

  // Closes the next message box once it is up, after noting where it stood,
  // frame included, and what it said.
  void CloseNextBox(QRect* where, QString* text) {
    QTimer::singleShot(0, [where, text] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      *where = box->frameGeometry();
      *text = box->text();
      box->button(QMessageBox::Ok)->click();
    });
  }
  // Answers the next box (and any that follow it within the call) with OK,
  // noting the last one's title and text.
  void AnswerBoxes() {
    QTimer::singleShot(0, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxTitle = box->windowTitle();
        boxText = box->text();
        box->button(QMessageBox::Ok)->click();
      }
    });
  }
  // Makes the window the active one, as a player's click would.
  void Activate() {
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
  }

  TempDir dir;
  qt::QtPlatform platform;
  std::unique_ptr<TFrmMain> window;
  std::unique_ptr<qt::FormView> view;
  QString boxTitle;
  QString boxText;
};

// The real window with its About box and statistics dialog, their widgets
// made from the start.
class QtWindowWithDialogsTest : public QtWindowTest {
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

}  // namespace kriv::test
