// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "about/help_file.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QSplitter;
class QTimer;
class QTextBrowser;
class QTextDocument;
class QToolButton;

namespace kriv::qt {

class HelpBrowser;
class HelpTopics;

// A line of the help text, in characters of the window's font: as long as
// reads well, and the shortest worth keeping the topics beside the text.
inline constexpr int HelpLineChars = 66;
inline constexpr int ShortestHelpLine = 48;

// The help window: it runs beside the game, never modal and never waited
// for, and shows one topic of the help file at a time, with links to others,
// a history to go back and forward in, a list of every topic and a find bar.
class HelpViewer final : public QWidget {
 public:
  explicit HelpViewer(std::string helpFile);
  ~HelpViewer() override;

  // Reads the file afresh and shows the topic. A viewer that is not on
  // screen yet opens beside the visible windows of `beside` (the game and
  // any dialog over it), so it hides none of them.
  void ShowTopic(std::int32_t topic, const std::vector<const QWidget*>& beside = {});
  [[nodiscard]] QString Shown() const;
  [[nodiscard]] std::int32_t Topic() const;

  void Back();
  void Forward();
  void Home();
  void ZoomBy(int steps);
  void Find(bool backwards);

  [[nodiscard]] QTextBrowser* Browser() const;
  [[nodiscard]] QListWidget* TopicList() const;
  [[nodiscard]] QLineEdit* FindField() const { return findField_; }
  // The text is drawn for the pane's width: no new width waits to be drawn.
  [[nodiscard]] bool Settled() const;

  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Visit {
    std::int32_t Topic = 0;
    int Scroll = 0;
  };

  void Load();
  void Go(std::int32_t topic);
  // The topic of the visit; with `sameText` the text shown, drawn again.
  void Render(bool sameText = false);
  void Rerender();
  // Render, with the match found or the link the keyboard is on selected
  // again; the topic's scroll is set first.
  void RenderKeepingTheSelection();
  void FitInlinePictures(QTextDocument& page) const;
  void Mark();
  void FillList();
  // The list's width for its longest title, and its height for them all.
  [[nodiscard]] int TitlesWidth() const;
  [[nodiscard]] int TopicsHeight() const;
  // The window's width for the topics and, beside them, a line of text of so many characters.
  [[nodiscard]] int WidthBeside(int chars) const;
  // The topics beside the text while the window is wide enough for both, above it when narrower.
  void Arrange();
  void UpdateControls();
  void Escape();
  [[nodiscard]] QString TopicMarkdown(std::int32_t topic) const;
  // What a topic shows: Markdown, then any text put in as it is.
  struct Page {
    QString Markdown;
    QString Plain;
  };
  [[nodiscard]] Page TopicPage(std::int32_t topic) const;

  std::string helpFile_;
  std::vector<HelpTopic> topics_;
  QString problem_;  // why the file could not be read; empty when it was
  std::vector<Visit> history_;
  std::size_t at_ = 0;
  int zoom_ = 0;
  int fittedWidth_ = -1;  // the text pane's width when its pictures were last fitted
  bool sized_ = false;    // sized for its text once; from then on the player's size
  bool arranged_ = false;

  HelpBrowser* browser_;
  QSplitter* splitter_;
  HelpTopics* list_;
  QToolButton* back_;
  QToolButton* forward_;
  QWidget* findBar_;
  QLineEdit* findField_;
  QLabel* findNote_;
  QTimer* rerender_;
  QPointer<QWidget> returnTo_;
};

// A picture of the game's art for the help, drawn for the screen's pixel
// density so it stays sharp, `scale` times its size on the game's buttons
// and at most `maxWidth` wide. It lies on the button face it has in the
// game, so a dark palette never swallows its black lines.
[[nodiscard]] QImage HelpPicture(const QString& name, double scale, double pixelRatio, double maxWidth);

// Where a window of `size` goes beside `anchor` (both frames, in screen
// pixels), inside `screen`: to the right, else to the left, narrowed to the
// wider side if need be, and over the anchor only when the screen is too
// small, then where it covers the least of it.
[[nodiscard]] QRect PlaceBeside(const QRect& anchor, QSize size, const QRect& screen);

}  // namespace kriv::qt
