// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry: the main window runs until it is closed; the exit code
// is 0 whatever happened, but for a command line that ends the run first.

#include "app/command_line.h"
#include "app/kriv_win.h"
#include "base/file_places.h"
#include "base/translation.h"
#include "qt/activation.h"
#include "qt/form_view.h"
#include "qt/platform_qt.h"
#include "qt/session_bus.h"
#include "qt/single_copy.h"
#include "qt/stop_signals.h"
#include "qt/text.h"
#include "qt/widgets.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QPointer>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <optional>
#include <string_view>
#include <thread>

namespace {

// Qt aborts without a display; a game started from a terminal that has
// none says so in a line instead.
bool DisplayNamed(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "-platform" || std::string_view(argv[i]) == "-display") return true;
  }
  return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  kriv::FilePlaces places = kriv::FindFilePlaces(kriv::ui::RunningProgramFile());
  for (const std::string& passedOver : kriv::UsePlayersLanguage(places.LocaleDir))
    std::cerr << "kriv: " << kriv::Format(kriv::Tr("not using %1"), {passedOver}) << "\n";
  // Most players never choose: the puzzles read ahead are the interface's.
  places.UsePuzzles(kriv::DefaultPuzzleLanguage(kriv::CatalogueLanguage()));
  // --help and --version need no display, so they come before Qt.
  if (const auto done = kriv::HandleCommandLine(argc, argv, std::cout, std::cerr)) return *done;
  if (!DisplayNamed(argc, argv)) {
    std::cerr << "kriv: " << kriv::Tr("no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is set)")
              << "\n";
    return 1;
  }
  // Before the first thread: it may set the environment.
  const bool sessionBusWithinReach = kriv::qt::LeaveOutAnUnreachableSessionBus();
  kriv::qt::CatchStopSignals();
  // A long puzzle file is read while Qt starts; the start waits for it at
  // the step that needs it.
  std::future<kriv::LineList> puzzles = kriv::ReadPuzzlesAhead(places.PuzzleFile);
  // A later copy hands it to the copy it brings to the front.
  const std::string launchToken = kriv::qt::LaunchToken();
  QApplication app(argc, argv);
  kriv::qt::UseQtTranslations();
  // Reading the system's font list takes longer than building the windows,
  // and the first text drawn waits for it: a helper thread reads it meanwhile.
  std::jthread fontList([] { (void)QFontDatabase::families(); });
  // The first change to a widget starts accessibility, which waits for the
  // session bus: a second thread connects to it meanwhile.
  std::jthread sessionBus;
  if (sessionBusWithinReach) sessionBus = std::jthread([] { (void)QDBusConnection::sessionBus(); });
  QApplication::setApplicationName(kriv::qt::ToQString(kriv::ApplicationTitle));
  QApplication::setDesktopFileName(QStringLiteral("io.github.kriv.Kriv"));
  QApplication::setQuitOnLastWindowClosed(false);
  kriv::qt::InstallLook();

  kriv::qt::QtPlatform platform;
  kriv::qt::StopSignals stop(platform);
  const std::string& settingsFile = places.SettingsFile;
  std::optional<kriv::qt::SingleCopy> copy(std::in_place, settingsFile);
  const std::string displays = kriv::qt::ThisCopysDisplays();
  if (!copy->Owner()) return kriv::qt::HandOverToOwner(*copy, settingsFile, platform, launchToken, displays);
  kriv::qt::WarnWhenUnlocked(*copy, settingsFile, platform);
  QPointer<QWidget> mainWindow;
  copy->Serve([&mainWindow](const std::string& token) { kriv::qt::BringToFront(mainWindow, token); }, displays);
  {
    kriv::TFrmMain frmMain(platform);
    // Each save first makes sure we still own the settings file.
    frmMain.FormCreate(places, std::move(puzzles), &copy->Lock());
    // A signal during a start-up box ends the start as a halt would.
    if (stop.Stopped()) frmMain.Halting = true;
    kriv::TAboutBox aboutBox;
    kriv::TFrmStats frmStats(platform);
    frmMain.AboutBox = &aboutBox;
    frmMain.FrmStats = &frmStats;
    kriv::qt::FormView view(frmMain, platform);
    platform.AddViewWhenShown(aboutBox, view);
    platform.AddViewWhenShown(frmStats, view);
    mainWindow = &view;
    frmMain.FormShow();
    view.Sync();
    if (!frmMain.CloseRequested) {
      // A logout, a kill or Ctrl+C in a terminal closes the window the
      // normal way, so the statistics are saved rather than lost.
      stop.OnStop([&view, &frmMain] {
        frmMain.Close();
        view.close();
      });
      view.show();
      view.Sync();
      // The loop ends when the main window closes, whatever other window is open.
      struct Quitter : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
          if (event->type() == QEvent::Close)
            QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
          return false;
        }
      } quitter;
      view.installEventFilter(&quitter);
      QApplication::exec();
    }
    frmMain.FormDestroy();
    stop.OnStop(nullptr);
    // All is saved and the window gone: once a later copy may take over,
    // the system frees the rest sooner than taking Qt apart piece by piece.
    copy.reset();
    std::fflush(nullptr);
    std::_Exit(0);
  }
}
