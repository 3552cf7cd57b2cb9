// The program entry: the main window runs until it is closed; the exit code
// is 0 whatever happened.

#include "app/kriv_win.h"
#include "qt/form_view.h"
#include "qt/platform_qt.h"
#include "qt/text.h"
#include "qt/widgets.h"

#include <QApplication>
#include <QFontDatabase>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int /*signal*/) {
  const char byte = 1;
  [[maybe_unused]] const auto ignored = ::write(signalPipe[1], &byte, 1);
}

// A logout, a kill or Ctrl+C in a terminal closes the window the normal
// way, so the statistics are saved rather than lost.
void CloseOnSignals(QWidget& window, kriv::ui::Form& form) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, &form] {
    char byte = 0;
    [[maybe_unused]] const auto ignored = ::read(signalPipe[0], &byte, 1);
    form.Close();
    window.close();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Reading the system's font list takes longer than building the windows,
  // and the first text drawn waits for it: a helper thread reads it meanwhile.
  std::jthread fontList([] { (void)QFontDatabase::families(); });
  QApplication::setApplicationName(kriv::qt::ToQString(kriv::ApplicationTitle));
  QApplication::setApplicationDisplayName(kriv::qt::ToQString(kriv::ApplicationTitle));
  QApplication::setDesktopFileName(QStringLiteral("io.github.kriv.Kriv"));
  QApplication::setQuitOnLastWindowClosed(false);
  kriv::qt::InstallLook();

  kriv::qt::QtPlatform platform;
  {
    kriv::TFrmMain frmMain(platform);
    frmMain.FormCreate();
    kriv::TAboutBox aboutBox;
    kriv::TFrmStats frmStats(platform);
    frmMain.AboutBox = &aboutBox;
    frmMain.FrmStats = &frmStats;
    kriv::qt::FormView view(frmMain, platform);
    kriv::qt::FormView aboutView(aboutBox, platform, &view);
    kriv::qt::FormView statsView(frmStats, platform, &view);
    frmMain.FormShow();
    view.Sync();
    if (!frmMain.CloseRequested) {
      CloseOnSignals(view, frmMain);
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
  }
  return 0;
}
