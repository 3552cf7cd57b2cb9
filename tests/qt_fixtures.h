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
#include <QTimer>

#include <memory>

namespace kriv::test {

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

  // Closes the next message box once it is up, after noting where it stood.
  void CloseNextBox(QPoint* where, QString* text) {
    QTimer::singleShot(0, [where, text] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      *where = box->pos();
      *text = box->text();
      box->button(QMessageBox::Ok)->click();
    });
  }

  TempDir dir;
  qt::QtPlatform platform;
  std::unique_ptr<TFrmMain> window;
  std::unique_ptr<qt::FormView> view;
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
