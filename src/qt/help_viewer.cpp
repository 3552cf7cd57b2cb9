// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/help_viewer.h"

#include "about/help_topics.h"
#include "base/file_io.h"
#include "base/path_display.h"
#include "base/translation.h"
#include "qt/text.h"
#include "qt/widgets.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace kriv::qt {
namespace {

// A help file is a few dozen kilobytes; anything this big is not one.
constexpr std::size_t MaxHelpBytes = 4u << 20;
constexpr int PicturePixels = 32;  // the game's buttons show their pictures at this size
constexpr int ZoomLimit = 12;
constexpr int PictureIndent = 8;  // room for a picture inside a list or a quote
constexpr int PageLines = 40;

}  // namespace

QImage HelpPicture(const QString& name, double scale, double pixelRatio, double maxWidth) {
  QSvgRenderer renderer(PicturePath(name.toStdString()));
  if (!renderer.isValid()) return {};
  QSizeF size = renderer.defaultSize();
  if (size.width() <= PicturePixels) size.scale(PicturePixels, PicturePixels, Qt::KeepAspectRatio);
  size *= scale;
  // A big picture, such as the board, narrows to the pane rather than scroll.
  if (size.width() > maxWidth && maxWidth > PicturePixels) size.scale(maxWidth, size.height(), Qt::KeepAspectRatio);
  QImage image((size * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(pixelRatio);
  image.fill(ButtonFace);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(QPointF(0, 0), size));
  return image;
}

namespace {

// Markdown treats these as markup; a file name shown in the text must not.
QString Literal(const QString& text) {
  QString result;
  for (const QChar c : text) {
    if (QStringLiteral("\\`*_[]<>#!|").contains(c)) result += QLatin1Char('\\');
    result += c;
  }
  return result;
}

}  // namespace

// The text pane: it fetches only the game's own pictures, never a file or
// the network.
class HelpBrowser final : public QTextBrowser {
 public:
  explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    connect(this, &QTextEdit::selectionChanged, this, [this] { Announce(); });
  }
  double Scale = 1.0;

  QVariant loadResource(int type, const QUrl& name) override {
    if (type == QTextDocument::ImageResource && name.scheme() == QStringLiteral("art"))
      return HelpPicture(name.path(), Scale, devicePixelRatioF(),
                         viewport()->width() - 2 * document()->documentMargin() - 2 * PictureIndent);
    return {};
  }

  // The link the keyboard is on: the selection, when it is a link's text.
  [[nodiscard]] QString FocusedLink() const {
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) return {};
    QTextCursor inside(document());
    inside.setPosition(cursor.selectionStart() + 1);
    return inside.charFormat().anchorHref();
  }

  // Says what the pane shows, or the link the keyboard is on, to a screen reader.
  void SetTitle(const QString& title) {
    title_ = title;
    Announce();
  }

 protected:
  // Tab and Shift+Tab stop at the pane, then at each link in turn, as in a
  // web page: from the link the keyboard is on, or from where the reader
  // is, and past the last link (or back from the pane) on to the window's
  // other controls.
  bool focusNextPrevChild(bool next) override {
    if (!hasFocus()) return QTextEdit::focusNextPrevChild(next);
    const QTextCursor now = textCursor();
    const bool onLink = !FocusedLink().isEmpty();
    std::optional<QTextCursor> link;
    if (onLink) {
      link = next ? LinkAfter(now.selectionEnd()) : LinkBefore(now.selectionStart());
    } else if (next) {
      link = LinkAfter(ReadingPlace());
    }
    if (link) {
      FocusLink(*link);
      return true;
    }
    DropLink();
    if (onLink && !next) return true;  // back from the first link: the pane itself
    return QTextEdit::focusNextPrevChild(next);
  }

  void focusInEvent(QFocusEvent* event) override {
    QTextBrowser::focusInEvent(event);
    // Reached with Shift+Tab from the controls after it, the keyboard lands on the last link in view.
    if (event->reason() != Qt::BacktabFocusReason) return;
    const QTextCursor bottom = cursorForPosition(viewport()->rect().bottomRight());
    if (const auto link = LinkBefore(bottom.position() + 1); link && link->selectionEnd() > ReadingPlace()) {
      FocusLink(*link);
    }
  }

  void focusOutEvent(QFocusEvent* event) override {
    // A link stays the keyboard's while the window is away, not once it has moved on.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) DropLink();
    QTextBrowser::focusOutEvent(event);
  }

 private:
  // Where the reader is: the top of the view.
  [[nodiscard]] int ReadingPlace() const { return cursorForPosition(QPoint(0, 0)).position(); }

  // The first link that starts at or after `from`, selected whole.
  [[nodiscard]] std::optional<QTextCursor> LinkAfter(int from) const {
    std::optional<QTextCursor> found;
    ForEachLink([&](int start, int end) {
      if (found || start < from) return;
      found = Selection(start, end);
    });
    return found;
  }
  // The last link that ends at or before `to`.
  [[nodiscard]] std::optional<QTextCursor> LinkBefore(int to) const {
    std::optional<QTextCursor> found;
    ForEachLink([&](int start, int end) {
      if (end <= to) found = Selection(start, end);
    });
    return found;
  }
  // Each link of the text in order, a run of fragments with one target.
  template <typename Fn>
  void ForEachLink(Fn fn) const {
    int start = -1;
    int end = -1;
    QString href;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QString target = fragment.charFormat().isAnchor() ? fragment.charFormat().anchorHref() : QString();
        if (!target.isEmpty() && target == href && fragment.position() == end) {
          end += fragment.length();
          continue;
        }
        if (!href.isEmpty()) fn(start, end);
        href = target;
        start = fragment.position();
        end = start + fragment.length();
      }
    }
    if (!href.isEmpty()) fn(start, end);
  }
  [[nodiscard]] QTextCursor Selection(int start, int end) const {
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor;
  }

  // Selected, the link shows in the highlight colour; Return follows it.
  void FocusLink(const QTextCursor& link) {
    setTextCursor(link);
    ensureCursorVisible();
  }
  void DropLink() {
    if (FocusedLink().isEmpty()) return;
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    // Where the reader has scrolled to since, the text stays.
    const int scroll = verticalScrollBar()->value();
    setTextCursor(cursor);
    verticalScrollBar()->setValue(scroll);
  }
  // A screen reader says the pane's name as it changes.
  void Announce() {
    const QString link = FocusedLink().isEmpty() ? QString() : textCursor().selectedText();
    const QString name = link.isEmpty() ? title_ : ToQString(Tr("Link: %1")).arg(link);
    if (accessibleName() != name) setAccessibleName(name);
  }

  QString title_;
};

namespace {

// The topic chosen shows in the highlight colour while the list has the
// keyboard, and paler while the keyboard is elsewhere, so Tab shows where it went.
class TopicDelegate final : public QStyledItemDelegate {
 public:
  explicit TopicDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (view_->hasFocus() || !option->state.testFlag(QStyle::State_Selected)) return;
    const QColor mark = option->palette.color(QPalette::Highlight);
    const QColor page = option->palette.color(QPalette::Base);
    const auto mix = [](int a, int b) { return (a + 2 * b) / 3; };
    option->palette.setColor(QPalette::Highlight, QColor(mix(mark.red(), page.red()), mix(mark.green(), page.green()),
                                                         mix(mark.blue(), page.blue())));
    option->palette.setColor(QPalette::HighlightedText, option->palette.color(QPalette::Text));
  }

 private:
  QAbstractItemView* view_;
};

}  // namespace

HelpViewer::HelpViewer(std::string helpFile) : QWidget(nullptr, Qt::Window), helpFile_(std::move(helpFile)) {
  setObjectName(QStringLiteral("HelpViewer"));
  setWindowTitle(ToQString(Tr("Kriv Help")));
  // The game paints its own grey face; help follows the desktop, dark or light.
  setPalette(PlatformPalette());
  setAutoFillBackground(true);

  auto* tools = new QHBoxLayout;
  tools->setContentsMargins(4, 4, 4, 0);
  const auto tool = [&](const QString& text, QStyle::StandardPixmap icon, const QString& tip) {
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setIcon(style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    // Reached with Tab; a click leaves the keyboard where it was, in the text.
    button->setFocusPolicy(Qt::TabFocus);
    tools->addWidget(button);
    return button;
  };
  back_ = tool(ToQString(Tr("Back")), QStyle::SP_ArrowBack, ToQString(Tr("Back (Alt+Left)")));
  forward_ = tool(ToQString(Tr("Forward")), QStyle::SP_ArrowForward, ToQString(Tr("Forward (Alt+Right)")));
  QToolButton* home = tool(ToQString(Tr("Contents")), QStyle::SP_DirHomeIcon, ToQString(Tr("Contents (Alt+Home)")));
  tools->addStretch();
  QToolButton* find = tool(ToQString(Tr("Find")), QStyle::SP_FileDialogContentsView, ToQString(Tr("Find (Ctrl+F)")));
  QToolButton* smaller = tool(ToQString(Tr("Smaller")), QStyle::SP_ArrowDown, ToQString(Tr("Smaller text (Ctrl+-)")));
  QToolButton* larger = tool(ToQString(Tr("Larger")), QStyle::SP_ArrowUp, ToQString(Tr("Larger text (Ctrl++)")));
  // Icons only, so the window can narrow to the room beside the game.
  for (QToolButton* button : {find, smaller, larger}) button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  back_->setObjectName(QStringLiteral("Back"));
  forward_->setObjectName(QStringLiteral("Forward"));
  home->setObjectName(QStringLiteral("Contents"));
  find->setObjectName(QStringLiteral("Find"));
  smaller->setObjectName(QStringLiteral("Smaller"));
  larger->setObjectName(QStringLiteral("Larger"));

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("Topics"));
  list_->setAccessibleName(ToQString(Tr("Help topics")));
  list_->setItemDelegate(new TopicDelegate(list_));
  list_->setTextElideMode(Qt::ElideRight);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  browser_ = new HelpBrowser(this);
  browser_->setOpenLinks(false);
  splitter_ = new QSplitter(this);
  splitter_->addWidget(list_);
  splitter_->addWidget(browser_);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setChildrenCollapsible(false);

  findBar_ = new QWidget(this);
  auto* findLayout = new QHBoxLayout(findBar_);
  findLayout->setContentsMargins(4, 0, 4, 4);
  findLayout->addWidget(new QLabel(ToQString(Tr("Find:")), findBar_));
  findField_ = new QLineEdit(findBar_);
  findField_->setObjectName(QStringLiteral("FindField"));
  findField_->setClearButtonEnabled(true);
  findLayout->addWidget(findField_, 1);
  findNote_ = new QLabel(findBar_);
  findLayout->addWidget(findNote_);
  findBar_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addLayout(tools);
  layout->addWidget(splitter_, 1);
  layout->addWidget(findBar_);

  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    if (url.scheme() == QStringLiteral("topic")) Go(url.path().toInt());
  });
  // The arrow keys choose a topic, and the choice opens it; so does Return.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) Go(list_->item(row)->data(Qt::UserRole).toInt());
  });
  connect(list_, &QListWidget::itemActivated, this,
          [this](const QListWidgetItem* item) { Go(item->data(Qt::UserRole).toInt()); });
  connect(findField_, &QLineEdit::textEdited, this, [this] {
    QTextCursor start = browser_->textCursor();
    start.movePosition(QTextCursor::Start);
    browser_->setTextCursor(start);
    Find(false);
  });
  connect(findField_, &QLineEdit::returnPressed, this,
          [this] { Find((QApplication::keyboardModifiers() & Qt::ShiftModifier) != 0); });

  const auto action = [this](std::initializer_list<QKeySequence> keys, auto fn) {
    auto* act = new QAction(this);
    QList<QKeySequence> unique;
    for (const QKeySequence& key : keys) {
      if (!key.isEmpty() && !unique.contains(key)) unique.append(key);  // a key twice is ambiguous to Qt
    }
    act->setShortcuts(unique);
    act->setShortcutContext(Qt::WindowShortcut);
    connect(act, &QAction::triggered, this, fn);
    addAction(act);
    return act;
  };
  action({QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Backspace), QKeySequence(QKeySequence::Back)},
         [this] { Back(); });
  action({QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(QKeySequence::Forward)}, [this] { Forward(); });
  action({QKeySequence(Qt::ALT | Qt::Key_Home)}, [this] { Home(); });
  action({QKeySequence(Qt::Key_Escape)}, [this] { Escape(); });
  action({QKeySequence(Qt::CTRL | Qt::Key_W)}, [this] { close(); });
  const auto showFind = [this] {
    findBar_->show();
    findField_->setFocus();
    findField_->selectAll();
  };
  action({QKeySequence(Qt::CTRL | Qt::Key_F)}, showFind);
  action({QKeySequence(Qt::Key_F3)}, [this] { Find(false); });
  action({QKeySequence(Qt::SHIFT | Qt::Key_F3)}, [this] { Find(true); });
  action({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, [this] { ZoomBy(1); });
  action({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { ZoomBy(-1); });
  action({QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { ZoomBy(-zoom_); });
  connect(back_, &QToolButton::clicked, this, [this] { Back(); });
  connect(forward_, &QToolButton::clicked, this, [this] { Forward(); });
  connect(home, &QToolButton::clicked, this, [this] { Home(); });
  connect(find, &QToolButton::clicked, this, showFind);
  connect(smaller, &QToolButton::clicked, this, [this] { ZoomBy(-1); });
  connect(larger, &QToolButton::clicked, this, [this] { ZoomBy(1); });

  rerender_ = new QTimer(this);
  rerender_->setSingleShot(true);
  rerender_->setInterval(100);
  connect(rerender_, &QTimer::timeout, this, [this] { Rerender(); });

  // The mouse's own back and forward buttons, wherever the pointer is.
  browser_->viewport()->installEventFilter(this);
  list_->viewport()->installEventFilter(this);
  installEventFilter(this);
  // Tab goes as the window reads: the buttons, the topics, the text and its links, the find bar.
  QWidget* previous = back_;
  for (QWidget* next :
       std::initializer_list<QWidget*>{forward_, home, find, smaller, larger, list_, browser_, findField_}) {
    setTabOrder(previous, next);
    previous = next;
  }
  browser_->setFocus();
}

HelpViewer::~HelpViewer() = default;

QTextBrowser* HelpViewer::Browser() const { return browser_; }

void HelpViewer::Load() {
  topics_.clear();
  problem_.clear();
  // Read as the puzzle file is: no waiting on a FIFO or a device, no huge file.
  try {
    const std::string bytes = ReadWholeFile(helpFile_, MaxHelpBytes);
    topics_ = ParseHelpFile(bytes);
  } catch (const FileError& error) {
    std::string_view reason = error.what();
    if (const std::string prefix = helpFile_ + ": "; reason.starts_with(prefix)) reason.remove_prefix(prefix.size());
    problem_ = QString::fromLocal8Bit(reason.data(), static_cast<qsizetype>(reason.size()));
  }
  FillList();
}

void HelpViewer::FillList() {
  const QSignalBlocker quiet(list_);
  list_->clear();
  for (const HelpTopic& topic : topics_) {
    auto* item = new QListWidgetItem(ToQString(topic.Title), list_);
    item->setData(Qt::UserRole, topic.Number);
    item->setToolTip(item->text());
  }
  list_->setMinimumWidth(TitlesWidth());  // every title shows whole
  arranged_ = false;
  Arrange();
}

int HelpViewer::TitlesWidth() const {
  return list_->sizeHintForColumn(0) + 2 * list_->frameWidth() +
         list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
}

int HelpViewer::TopicsHeight() const { return list_->sizeHintForRow(0) * list_->count() + 2 * list_->frameWidth(); }

int HelpViewer::WidthBeside(int chars) const {
  const int text = fontMetrics().averageCharWidth() * chars + 2 * browser_->frameWidth() +
                   2 * static_cast<int>(browser_->document()->documentMargin()) +
                   browser_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, browser_);
  return TitlesWidth() + splitter_->handleWidth() + text;
}

void HelpViewer::Arrange() {
  const Qt::Orientation orientation = width() >= WidthBeside(ShortestHelpLine) ? Qt::Horizontal : Qt::Vertical;
  if (arranged_ && splitter_->orientation() == orientation) return;  // as the player left the divider
  arranged_ = true;
  splitter_->setOrientation(orientation);
  const bool beside = orientation == Qt::Horizontal;
  const int topics = beside ? TitlesWidth() : TopicsHeight();
  const int room = (beside ? splitter_->width() : splitter_->height()) - splitter_->handleWidth();
  splitter_->setSizes({topics, std::max(room - topics, 1)});
}

void HelpViewer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Arrange();
}

void HelpViewer::ShowTopic(std::int32_t topic, const std::vector<const QWidget*>& beside) {
  Load();
  Go(topic);
  if (!sized_) {
    // The topics, and beside them a line of text that reads well.
    resize(WidthBeside(HelpLineChars), fontMetrics().lineSpacing() * PageLines);
  }
  QRect anchor;
  QSize decoration;
  QScreen* screen = nullptr;
  for (const QWidget* window : beside) {
    if (window == nullptr || !window->isVisible()) continue;
    anchor |= window->frameGeometry();
    if (screen == nullptr) {
      screen = window->screen();
      decoration = window->frameGeometry().size() - window->size();
    }
  }
  // Placed as it opens, and again when it would come up over a window of
  // the game, such as a dialog wider than the game opened since.
  if (screen != nullptr && (!isVisible() || frameGeometry().intersects(anchor))) {
    const QSize outer = isVisible() ? frameGeometry().size() : size() + decoration;
    QRect place = PlaceBeside(anchor, outer, screen->availableGeometry());
    // Narrowed at its first opening below the room for the topics beside
    // the text, it shows them above the text and grows by their height.
    if (!sized_ && place.width() - decoration.width() < WidthBeside(ShortestHelpLine)) {
      place = PlaceBeside(anchor, QSize(place.width(), outer.height() + TopicsHeight()), screen->availableGeometry());
    }
    resize(place.size() - decoration);
    move(place.topLeft());
  }
  sized_ = true;
  if (!isVisible()) {
    returnTo_ = QApplication::activeWindow();
    show();
  }
  raise();
  activateWindow();
}

// A topic asked for opens at its start, also the one shown; Back returns
// to where the player was in it.
void HelpViewer::Go(std::int32_t topic) {
  if (!history_.empty()) {
    history_[at_].Scroll = browser_->verticalScrollBar()->value();
    if (history_[at_].Topic == topic && history_[at_].Scroll == 0) {
      Render();  // shown afresh, as the file may have changed
      return;
    }
    history_.resize(at_ + 1);
  }
  history_.push_back({topic, 0});
  at_ = history_.size() - 1;
  Render();
}

void HelpViewer::Back() {
  if (at_ == 0) return;
  history_[at_].Scroll = browser_->verticalScrollBar()->value();
  --at_;
  Render();
}

void HelpViewer::Forward() {
  if (at_ + 1 >= history_.size()) return;
  history_[at_].Scroll = browser_->verticalScrollBar()->value();
  ++at_;
  Render();
}

void HelpViewer::Home() { Go(help::Contents); }

void HelpViewer::ZoomBy(int steps) {
  steps = std::clamp(zoom_ + steps, -ZoomLimit / 2, ZoomLimit) - zoom_;
  if (steps == 0) return;
  const int scroll = browser_->verticalScrollBar()->value();
  const double before = std::max(1.0, browser_->font().pointSizeF());
  browser_->zoomIn(steps);
  zoom_ += steps;
  if (history_.empty()) return;
  history_[at_].Scroll = static_cast<int>(scroll * browser_->font().pointSizeF() / before);
  RenderKeepingTheSelection();
}

void HelpViewer::Rerender() {
  // Drawing the text again shows and hides the scroll bar on the way, which
  // resizes the pane: only a new width calls for new pictures.
  if (history_.empty() || browser_->viewport()->width() == fittedWidth_) return;
  history_[at_].Scroll = browser_->verticalScrollBar()->value();
  RenderKeepingTheSelection();
}

void HelpViewer::RenderKeepingTheSelection() {
  // The same text comes back, so a match found, or the link the keyboard
  // is on, stays marked where it was.
  const int anchor = browser_->textCursor().anchor();
  const int position = browser_->textCursor().position();
  const bool marked = !browser_->extraSelections().isEmpty();
  const bool onLink = !browser_->FocusedLink().isEmpty();
  Render();
  if (!marked && !onLink) return;
  QTextCursor again(browser_->document());
  again.setPosition(anchor);
  again.setPosition(position, QTextCursor::KeepAnchor);
  browser_->setTextCursor(again);
  if (marked) Mark();
  browser_->verticalScrollBar()->setValue(history_[at_].Scroll);
}

void HelpViewer::Find(bool backwards) {
  const QString text = findField_->text();
  findNote_->clear();
  browser_->setExtraSelections({});
  if (text.isEmpty()) return;
  const QTextDocument::FindFlags flags = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  bool found = browser_->find(text, flags);
  if (!found) {
    // Round the end of the topic and on from the other side.
    QTextCursor wrap = browser_->textCursor();
    wrap.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
    browser_->setTextCursor(wrap);
    found = browser_->find(text, flags);
  }
  if (!found) {
    findNote_->setText(ToQString(Tr("Not found")));
    return;
  }
  Mark();
}

// A browser shows its selection only while it has the keyboard, and the
// find field has it: the match is marked apart.
void HelpViewer::Mark() {
  QTextEdit::ExtraSelection mark;
  mark.cursor = browser_->textCursor();
  mark.format.setBackground(palette().brush(QPalette::Active, QPalette::Highlight));
  mark.format.setForeground(palette().brush(QPalette::Active, QPalette::HighlightedText));
  browser_->setExtraSelections({mark});
}

void HelpViewer::Escape() {
  if (findBar_->isVisible()) {
    findBar_->hide();
    findNote_->clear();
    browser_->setExtraSelections({});
    browser_->setFocus();
    return;
  }
  close();
}

QString HelpViewer::TopicMarkdown(std::int32_t topic) const {
  const QString file = Literal(ToQString(PathForDisplay(helpFile_)));
  if (!problem_.isEmpty()) {
    // TRANSLATORS: Markdown: the first line is the heading.
    return ToQString(Tr("# No help file\n\nThere is no help file to show: %1 could not be opened (%2).\n\n"
                        "The game goes on without it.\n"))
        .arg(file, Literal(problem_));
  }
  // TRANSLATORS: Markdown: a link to the contents; keep "(topic:%1)" as it is.
  const auto contents = ToQString(Tr("\n\n[Contents](topic:%1)\n")).arg(help::Contents);
  const auto found = FindTopic(topics_, topic);
  if (!found) {
    // TRANSLATORS: Markdown: the first line is the heading.
    return ToQString(Tr("# No such topic\n\nHelp topic %1 is not in %2.")).arg(topic).arg(file) +
           (FindTopic(topics_, help::Contents) ? contents : QString());
  }
  return QStringLiteral("# ") + ToQString(found->Title) + QStringLiteral("\n\n") + ToQString(found->Body);
}

void HelpViewer::Render() {
  if (history_.empty()) return;
  const Visit visit = history_[at_];
  browser_->Scale = browser_->font().pointSizeF() / std::max(1.0, browser_->font().pointSizeF() - zoom_);
  // A fresh document each time, so pictures are drawn again at the new size.
  // It is made whole away from the pane and then shown: the pane's caret,
  // which a screen reader follows, moves once rather than with every line.
  auto* page = new QTextDocument(browser_);
  page->setUndoRedoEnabled(false);
  page->setDefaultFont(browser_->font());
  constexpr auto Markdown = QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML;
  page->setMarkdown(TopicMarkdown(visit.Topic), QTextDocument::MarkdownFeatures(Markdown));
  FitInlinePictures(*page);
  // The pane's first document is its own to delete; ours goes once a link
  // clicked in it is done with.
  QTextDocument* shown = browser_->document()->parent() == browser_ ? browser_->document() : nullptr;
  browser_->setExtraSelections({});  // they mark the text going
  browser_->setDocument(page);       // the caret at the top, not after the last line
  if (shown != nullptr) shown->deleteLater();
  fittedWidth_ = browser_->viewport()->width();
  browser_->verticalScrollBar()->setValue(visit.Scroll);
  UpdateControls();
}

// A picture within a line of text is drawn at the text's height, centred on
// it, so the lines keep their spacing; alone or in a table it keeps its size.
void HelpViewer::FitInlinePictures(QTextDocument& page) const {
  const int height = QFontMetrics(browser_->font()).height() * 5 / 4;
  for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
    if (block.length() <= 2) continue;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat image = fragment.charFormat().toImageFormat();
      image.setWidth(height);
      image.setHeight(height);
      image.setVerticalAlignment(QTextCharFormat::AlignMiddle);
      QTextCursor cursor(&page);
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(image);
    }
  }
}

void HelpViewer::UpdateControls() {
  const std::int32_t topic = Topic();
  back_->setEnabled(at_ > 0);
  forward_->setEnabled(at_ + 1 < history_.size());
  const auto found = FindTopic(topics_, topic);
  setWindowTitle(found ? ToQString(Tr("Kriv Help: %1")).arg(ToQString(found->Title)) : ToQString(Tr("Kriv Help")));
  browser_->SetTitle(found ? ToQString(found->Title) : ToQString(Tr("Kriv Help")));
  const QSignalBlocker quiet(list_);
  list_->setCurrentRow(-1);
  for (int row = 0; row < list_->count(); ++row) {
    if (list_->item(row)->data(Qt::UserRole).toInt() != topic) continue;
    list_->setCurrentRow(row);
    list_->scrollToItem(list_->item(row));
  }
}

std::int32_t HelpViewer::Topic() const { return history_.empty() ? 0 : history_[at_].Topic; }

QString HelpViewer::Shown() const { return browser_->toPlainText(); }

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == browser_->viewport() && event->type() == QEvent::Resize) {
    const auto* resize = static_cast<QResizeEvent*>(event);
    if (resize->oldSize().width() != resize->size().width()) rerender_->start();  // pictures fit the new width
  }
  if (event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::BackButton) {
      Back();
      return true;
    }
    if (mouse->button() == Qt::ForwardButton) {
      Forward();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void HelpViewer::closeEvent(QCloseEvent* event) {
  event->accept();
  // The keyboard goes back to the window it came from, also without a window manager.
  if (returnTo_ != nullptr && returnTo_->isVisible()) returnTo_->activateWindow();
}

QRect PlaceBeside(const QRect& anchor, QSize size, const QRect& screen) {
  constexpr int Gap = 8;
  constexpr int MinWidth = 380;
  size = size.boundedTo(screen.size());
  const int right = screen.right() - anchor.right() - Gap;  // room on each side
  const int left = anchor.left() - screen.left() - Gap;
  int x = 0;
  if (size.width() <= right) {
    x = anchor.right() + 1 + Gap;
  } else if (size.width() <= left) {
    x = anchor.left() - Gap - size.width();
  } else if (std::max(left, right) >= MinWidth) {
    size.setWidth(std::max(left, right));
    x = right >= left ? anchor.right() + 1 + Gap : screen.left();
  } else {
    x = right >= left ? screen.right() + 1 - size.width() : screen.left();
  }
  const int y = std::clamp(anchor.top(), screen.top(), screen.bottom() + 1 - size.height());
  return {QPoint(x, y), size};
}

}  // namespace kriv::qt
