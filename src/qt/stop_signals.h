// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

namespace kriv::qt {

class QtPlatform;

// Catches SIGTERM, SIGINT and SIGHUP for the whole life of the program, and
// ignores SIGXFSZ so that a file-size limit fails the save with its message
// instead of killing the game. Call first thing in main: a signal that comes
// before the event loop runs is kept until it does.
void CatchStopSignals();

// Acts on a caught signal once events run: the box or dialog showing now is
// closed, no other is shown, and the game ends the orderly way.
class StopSignals final : public QObject {
 public:
  explicit StopSignals(QtPlatform& platform);

  // True once a signal came; a start that sees it halts.
  [[nodiscard]] bool Stopped() const { return stopped_; }
  // What ends the session once the main window runs.
  void OnStop(std::function<void()> stop) { stop_ = std::move(stop); }

 private:
  void Stop();

  QtPlatform& platform_;
  std::function<void()> stop_;
  bool stopped_ = false;
};

}  // namespace kriv::qt
