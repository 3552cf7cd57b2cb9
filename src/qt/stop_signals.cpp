// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/stop_signals.h"

#include "qt/platform_qt.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace kriv::qt {
namespace {

// Turns a stop signal into an event: the handler writes a byte to end 1 of a socket pair, and a
// notifier reads it from end 0 in the event loop, where Qt may be called.
int signalPipe[2] = {-1, -1};

void OnSignal(int /*signal*/) {
  const char byte = 1;
  [[maybe_unused]] const auto ignored = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

void CatchStopSignals() {
  std::signal(SIGXFSZ, SIG_IGN);
  // On a second call, or when no pair can be made, the three signals keep the handling they have.
  if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

StopSignals::StopSignals(QtPlatform& platform) : platform_(platform) {
  if (signalPipe[0] < 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
  connect(notifier, &QSocketNotifier::activated, this, [this] {
    char byte = 0;
    [[maybe_unused]] const auto ignored = ::read(signalPipe[0], &byte, 1);
    Stop();
  });
}

void StopSignals::Stop() {
  stopped_ = true;
  platform_.Stop();
  // Empty until OnStop sets it; before that, a start learns of the signal from Stopped().
  if (stop_) stop_();
}

}  // namespace kriv::qt
