#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>

class QTextBrowser;

namespace kriv::qt {

// The help window: it runs beside the game, never modal and never waited
// for, and shows one topic of the help file at a time, with links to others.
class HelpViewer final : public QWidget {
 public:
  explicit HelpViewer(QString helpFile);
  void ShowTopic(std::int32_t topic);
  [[nodiscard]] QString Shown() const;

 private:
  QString helpFile_;
  QTextBrowser* browser_;
};

}  // namespace kriv::qt
