// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/help_viewer.h"

#include "about/help_topics.h"
#include "base/file_io.h"
#include "base/path_display.h"
#include "base/translation.h"
#include "qt/text.h"
#include "qt/widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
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
#include <utility>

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

// Text put in as it is, with each run of more than so many characters
// without a blank broken into lines: wrapping one run that long to the
// pane's width costs the square of its length.
QString WithShortRuns(const QString& text) {
  constexpr int LongestRun = 80;
  QString result;
  result.reserve(text.size() + text.size() / LongestRun);
  int run = 0;
  for (const QChar c : text) {
    run = c.isSpace() ? 0 : run + 1;
    if (run > LongestRun) {
      result += QLatin1Char('\n');
      run = 1;
    }
    result += c;
  }
  return result;
}

}  // namespace

// The text pane: it fetches only the game's own pictures, never a file or
// the network.
class HelpBrowser final : public QTextBrowser {
 public:
  explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {}
  ~HelpBrowser() override { ForgetParts(); }
  HelpBrowser(const HelpBrowser&) = delete;
  HelpBrowser& operator=(const HelpBrowser&) = delete;
  double Scale = 1.0;

  QVariant loadResource(int type, const QUrl& name) override {
    if (type == QTextDocument::ImageResource && name.scheme() == QStringLiteral("art"))
      return HelpPicture(name.path(), Scale, devicePixelRatioF(),
                         viewport()->width() - 2 * document()->documentMargin() - 2 * PictureIndent);
    return {};
  }

  // Shows a topic's page whole; the marks of the one before go with it.
  // The same text drawn again keeps its parts, so a screen reader's place
  // in it stays.
  void ShowPage(QTextDocument* page, bool sameText) {
    link_ = {};
    match_ = {};
    setExtraSelections({});
    setDocument(page);  // the caret at the top, not after the last line
    if (!sameText) FindParts();
    Announce();
  }

  // The page's heading and its links, each a part of its own to a screen
  // reader, in the pane's viewport: Qt 6.4 hands on no links of a text.
  [[nodiscard]] int PartCount() const { return static_cast<int>(parts_.size()); }
  [[nodiscard]] QAccessibleInterface* PartInterface(int index) const;
  [[nodiscard]] int IndexOfPart(const QAccessibleInterface* part) const {
    for (std::size_t i = 0; i < partIds_.size(); ++i) {
      if (partIds_[i] != 0 && QAccessible::accessibleInterface(partIds_[i]) == part) return static_cast<int>(i);
    }
    return -1;
  }
  [[nodiscard]] QAccessible::Role PartRole(int index) const { return Part(index).Role; }
  [[nodiscard]] QString PartText(int index) const {
    return Selection(Part(index).Start, Part(index).End).selectedText();
  }
  // Where it is on the screen: from its first character to its last, the
  // whole width of the lines it wraps over.
  [[nodiscard]] QRect PartRect(int index) const {
    QTextCursor first(document());
    first.setPosition(Part(index).Start);
    QTextCursor last(document());
    last.setPosition(Part(index).End);
    QRect rect = cursorRect(first).united(cursorRect(last));
    if (cursorRect(last).top() > cursorRect(first).top()) rect.setRight(viewport()->width());
    return {viewport()->mapToGlobal(rect.topLeft()), rect.size()};
  }
  [[nodiscard]] bool IsFocusedPart(int index) const { return hasFocus() && index == focusedPart_; }

  // The link the keyboard is on, and where it lies in the text.
  [[nodiscard]] QString FocusedLink() const {
    if (!link_.hasSelection() || link_.document() != document()) return {};
    QTextCursor inside(document());
    inside.setPosition(link_.selectionStart() + 1);
    return inside.charFormat().anchorHref();
  }
  [[nodiscard]] std::optional<std::pair<int, int>> FocusedLinkPlace() const {
    if (FocusedLink().isEmpty()) return std::nullopt;
    return std::pair{link_.selectionStart(), link_.selectionEnd()};
  }
  // The same link again, once the page is drawn anew, said no second time.
  void KeepLink(std::pair<int, int> place) {
    link_ = Selection(place.first, place.second);
    ShowMarks();
    Announce();
  }

  // The find bar's match, marked apart: the pane shows its selection only
  // while it has the keyboard, and the find field has it.
  void SetMatch(const QTextCursor& match) {
    match_ = match;
    ShowMarks();
  }
  [[nodiscard]] bool HasMatch() const { return match_.hasSelection(); }

  // Names what the pane shows, or the link the keyboard is on, to a screen reader.
  void SetTitle(const QString& title) {
    title_ = title;
    Announce();
  }
  // A topic opened from a link, or by going back, is said where the
  // keyboard is: a screen reader's focus goes to its heading.
  void SayTitle() {
    if (hasFocus() && !parts_.empty() && parts_.front().Role == QAccessible::Heading) FocusPart(0);
  }

 protected:
  // Tab and Shift+Tab stop at the pane, then at each link in turn, as in a
  // web page: from the link the keyboard is on, or from where the reader
  // is, and past the last link (or back from the pane) on to the window's
  // other controls.
  bool focusNextPrevChild(bool next) override {
    if (!hasFocus()) return QTextEdit::focusNextPrevChild(next);
    const std::optional<std::pair<int, int>> on = FocusedLinkPlace();
    std::optional<QTextCursor> link;
    if (on) {
      link = next ? LinkAfter(on->second) : LinkBefore(on->first);
    } else if (next) {
      link = LinkAfter(ReadingPlace());
    }
    if (link) {
      FocusLink(*link);
      return true;
    }
    DropLink();
    if (on && !next) {  // back from the first link: the pane itself
      FocusPart(-1);
      return true;
    }
    return QTextEdit::focusNextPrevChild(next);
  }

  // Return follows the link the keyboard is on.
  void keyPressEvent(QKeyEvent* event) override {
    const QString link = FocusedLink();
    if (!link.isEmpty() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
      Q_EMIT anchorClicked(QUrl(link));
      return;
    }
    QTextBrowser::keyPressEvent(event);
  }

  void mousePressEvent(QMouseEvent* event) override {
    DropLink();  // the keyboard's place is where the player clicked
    QTextBrowser::mousePressEvent(event);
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

  // Marked in the highlight colour, not selected: a screen reader reads a
  // selection out, "selected" and "unselected", where the player wants to hear
  // the link. It comes into view with the caret on it, so a magnifier follows.
  void FocusLink(const QTextCursor& link) {
    link_ = link;
    QTextCursor caret(document());
    caret.setPosition(link.selectionStart());
    setTextCursor(caret);
    ensureCursorVisible();
    ShowMarks();
    Announce();
    for (int part = 0; part < PartCount(); ++part) {
      if (Part(part).Start == link.selectionStart() && Part(part).Role == QAccessible::Link) FocusPart(part);
    }
  }
  void DropLink() {
    if (link_.isNull()) return;
    link_ = {};
    focusedPart_ = -1;
    ShowMarks();
    Announce();
  }
  void ShowMarks() {
    QList<ExtraSelection> marks;
    for (const QTextCursor& mark : {link_, match_}) {
      if (!mark.hasSelection() || mark.document() != document()) continue;
      ExtraSelection marked;
      marked.cursor = mark;
      marked.format.setBackground(palette().brush(QPalette::Active, QPalette::Highlight));
      marked.format.setForeground(palette().brush(QPalette::Active, QPalette::HighlightedText));
      marks.append(marked);
    }
    setExtraSelections(marks);
  }

  // The pane's name: the topic, or the link the keyboard is on.
  void Announce() {
    const QString link = FocusedLink().isEmpty() ? QString() : link_.selectedText();
    const QString name = link.isEmpty() ? title_ : ToQString(Tr("Link: %1")).arg(link);
    if (accessibleName() != name) setAccessibleName(name);
  }
  struct PagePart {
    int Start;
    int End;
    QAccessible::Role Role;
  };
  [[nodiscard]] const PagePart& Part(int index) const { return parts_[static_cast<std::size_t>(index)]; }
  void FindParts() {
    ForgetParts();
    const QTextBlock first = document()->begin();
    if (first.isValid() && first.blockFormat().headingLevel() > 0)
      parts_.push_back({first.position(), first.position() + first.length() - 1, QAccessible::Heading});
    ForEachLink([this](int start, int end) { parts_.push_back({start, end, QAccessible::Link}); });
    partIds_.assign(parts_.size(), 0);
  }
  void ForgetParts() {
    for (const QAccessible::Id id : partIds_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
    partIds_.clear();
    parts_.clear();
    focusedPart_ = -1;
  }
  // Orca says no new name of the pane, which Qt makes a label, nor the new
  // name Qt 6.4 sends: it says where its focus goes. A part, or with -1 the pane itself.
  void FocusPart(int index) {
    focusedPart_ = index;
    if (!QAccessible::isActive()) return;
    if (index < 0) {
      QAccessibleEvent event(this, QAccessible::Focus);
      QAccessible::updateAccessibility(&event);
      return;
    }
    QAccessibleEvent event(PartInterface(index), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
  }

  QString title_;
  QTextCursor link_;   // the link the keyboard is on
  QTextCursor match_;  // the find bar's match
  std::vector<PagePart> parts_;
  mutable std::vector<QAccessible::Id> partIds_;  // made when a screen reader first asks
  int focusedPart_ = -1;
};

namespace {

// A heading or a link of the page shown.
class PartAccessible final : public QAccessibleInterface {
 public:
  PartAccessible(const HelpBrowser* browser, int index) : browser_(browser), index_(index) {}

  [[nodiscard]] bool isValid() const override { return browser_ != nullptr && index_ < browser_->PartCount(); }
  [[nodiscard]] QObject* object() const override { return nullptr; }
  [[nodiscard]] QWindow* window() const override {
    return browser_ != nullptr ? browser_->window()->windowHandle() : nullptr;
  }
  [[nodiscard]] QAccessibleInterface* parent() const override {
    return browser_ != nullptr ? QAccessible::queryAccessibleInterface(browser_->viewport()) : nullptr;
  }
  [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  [[nodiscard]] int childCount() const override { return 0; }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
  [[nodiscard]] QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name && isValid() ? browser_->PartText(index_) : QString();
  }
  void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
  [[nodiscard]] QRect rect() const override { return isValid() ? browser_->PartRect(index_) : QRect(); }
  [[nodiscard]] QAccessible::Role role() const override {
    return isValid() ? browser_->PartRole(index_) : QAccessible::NoRole;
  }
  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.readOnly = true;
    state.focusable = role() == QAccessible::Link;
    state.focused = browser_->IsFocusedPart(index_);
    state.linked = role() == QAccessible::Link;
    const QWidget* view = browser_->viewport();
    if (!QRect(view->mapToGlobal(QPoint(0, 0)), view->size()).intersects(rect())) state.invisible = true;
    return state;
  }

 private:
  QPointer<const HelpBrowser> browser_;
  int index_;
};

// The pane's viewport, holding the parts of the page.
class PageAccessible final : public QAccessibleWidget {
 public:
  explicit PageAccessible(QWidget* viewport) : QAccessibleWidget(viewport, QAccessible::Client) {}

  [[nodiscard]] int childCount() const override { return Browser() != nullptr ? Browser()->PartCount() : 0; }
  [[nodiscard]] QAccessibleInterface* child(int index) const override {
    return Browser() != nullptr && index >= 0 && index < Browser()->PartCount() ? Browser()->PartInterface(index)
                                                                                : nullptr;
  }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
    return Browser() != nullptr ? Browser()->IndexOfPart(child) : -1;
  }
  [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      if (QAccessibleInterface* part = child(i); part->rect().contains(x, y)) return part;
    }
    return nullptr;
  }

 private:
  // Null while the pane is taken apart.
  [[nodiscard]] HelpBrowser* Browser() const { return dynamic_cast<HelpBrowser*>(widget()->parentWidget()); }
};

// The help window is a frame to a screen reader, and its text pane shows the page's parts.
QAccessibleInterface* HelpAccessible(const QString& className, QObject* object) {
  if (className != QLatin1String("QWidget")) return nullptr;
  if (auto* help = dynamic_cast<HelpViewer*>(object)) return new QAccessibleWidget(help, QAccessible::Window);
  auto* widget = qobject_cast<QWidget*>(object);
  auto* browser = widget != nullptr ? dynamic_cast<HelpBrowser*>(widget->parentWidget()) : nullptr;
  if (browser != nullptr && browser->viewport() == widget) return new PageAccessible(widget);
  return nullptr;
}

}  // namespace

QAccessibleInterface* HelpBrowser::PartInterface(int index) const {
  auto& id = partIds_[static_cast<std::size_t>(index)];
  if (id == 0) id = QAccessible::registerAccessibleInterface(new PartAccessible(this, index));
  return QAccessible::accessibleInterface(id);
}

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

namespace {

// A ring round the control that has the keyboard, plain to see in a light
// palette and a dark one: Fusion marks a focused tool button with a faint
// line only, and the text pane not at all. It lies over the control's edge,
// deaf to the mouse.
class FocusRing final : public QWidget {
 public:
  explicit FocusRing(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) { Follow(now); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        Place();
        break;
      default:
        break;
    }
    return QWidget::eventFilter(watched, event);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    DrawFocusRing(painter, rect(), Colour());
  }

 private:
  // The control and the widgets it lies in, up to the window, are watched
  // for moves, as a divider or the find bar shifts them.
  void Follow(QWidget* now) {
    for (QWidget* watched = target_; watched != nullptr && watched != parentWidget(); watched = watched->parentWidget())
      watched->removeEventFilter(this);
    target_ = now != nullptr && now != parentWidget() && now->window() == parentWidget() ? now : nullptr;
    for (QWidget* watched = target_; watched != nullptr && watched != parentWidget(); watched = watched->parentWidget())
      watched->installEventFilter(this);
    Place();
  }
  void Place() {
    if (target_ == nullptr || !target_->isVisible()) {
      hide();
      return;
    }
    setGeometry(QRect(target_->mapTo(parentWidget(), QPoint(0, 0)), target_->size()));
    raise();
    show();
    update();
  }
  // The highlight colour where it stands out against both the window's face
  // and the text's page, as a theme's usually does; else the window's text colour.
  [[nodiscard]] QColor Colour() const {
    const auto worst = [this](const QColor& colour) {
      return std::min(Contrast(colour, palette().color(QPalette::Window)),
                      Contrast(colour, palette().color(QPalette::Base)));
    };
    const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    const QColor text = palette().color(QPalette::Active, QPalette::WindowText);
    return worst(highlight) >= MinContrast || worst(highlight) >= worst(text) ? highlight : text;
  }
  static constexpr double MinContrast = 3;  // what a control's outline needs to be seen

  QPointer<QWidget> target_;
};

}  // namespace

// The topics, the one shown selected. A screen reader takes a list's current
// item for the keyboard's place even while the keyboard is elsewhere, or the
// window is closed, so the list has a current item only while it has the keyboard.
class HelpTopics final : public QListWidget {
 public:
  explicit HelpTopics(QWidget* parent) : QListWidget(parent) {}

  // Marks the topic shown, opening nothing.
  void Choose(int row) {
    const QSignalBlocker quiet(this);
    if (row < 0) {
      clearSelection();
      selectionModel()->clearCurrentIndex();
    } else if (hasFocus()) {
      if (currentRow() != row) setCurrentRow(row);
    } else {
      selectionModel()->clearCurrentIndex();
      if (!item(row)->isSelected())
        selectionModel()->select(indexFromItem(item(row)), QItemSelectionModel::ClearAndSelect);
    }
    if (row >= 0) scrollToItem(item(row));
  }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    // The keyboard arrives on the topic shown, and opens nothing.
    const QSignalBlocker quiet(this);
    if (const QList<QListWidgetItem*> chosen = selectedItems(); !chosen.isEmpty()) setCurrentItem(chosen.first());
    QListWidget::focusInEvent(event);
    // Qt tells a screen reader of the list after its item: the item again, so it is heard.
    QMetaObject::invokeMethod(
        this, [this] { SayCurrent(); }, Qt::QueuedConnection);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QListWidget::focusOutEvent(event);
    const QSignalBlocker quiet(this);
    selectionModel()->clearCurrentIndex();
  }

 private:
  void SayCurrent() {
    if (!hasFocus() || currentRow() < 0 || !QAccessible::isActive()) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(currentRow());
    QAccessible::updateAccessibility(&event);
  }
};

HelpViewer::HelpViewer(std::string helpFile) : QWidget(nullptr, Qt::Window), helpFile_(std::move(helpFile)) {
  setObjectName(QStringLiteral("HelpViewer"));
  static const bool accessible = [] {
    QAccessible::installFactory(HelpAccessible);
    return true;
  }();
  static_cast<void>(accessible);
  setWindowTitle(ToQString(Tr("Kriv Help")));
  // The title bar names the topic too; to a screen reader the text pane
  // does, so a topic opening is heard once.
  setAccessibleName(windowTitle());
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

  list_ = new HelpTopics(this);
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
  auto* findLabel = new QLabel(ToQString(Tr("Find:")), findBar_);
  findLayout->addWidget(findLabel);
  findField_ = new QLineEdit(findBar_);
  findField_->setObjectName(QStringLiteral("FindField"));
  findLabel->setBuddy(findField_);  // which names the field to a screen reader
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
  new FocusRing(this);
  browser_->setFocus();
}

HelpViewer::~HelpViewer() = default;

QTextBrowser* HelpViewer::Browser() const { return browser_; }

QListWidget* HelpViewer::TopicList() const { return list_; }

void HelpViewer::Load() {
  topics_.clear();
  problem_.clear();
  // Read as the puzzle file is: no waiting on a FIFO or a device, no huge file.
  // Held to the rule for text from outside: another user's file, or one in a
  // folder others may write, is said to be refused, and not shown.
  try {
    const std::string bytes =
        ReadOutsideText(FolderOf(helpFile_), helpFile_.substr(helpFile_.rfind('/') + 1), MaxHelpBytes);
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
      browser_->SayTitle();
      return;
    }
    history_.resize(at_ + 1);
  }
  history_.push_back({topic, 0});
  at_ = history_.size() - 1;
  Render();
  browser_->SayTitle();
}

void HelpViewer::Back() {
  if (at_ == 0) return;
  history_[at_].Scroll = browser_->verticalScrollBar()->value();
  --at_;
  Render();
  browser_->SayTitle();
}

void HelpViewer::Forward() {
  if (at_ + 1 >= history_.size()) return;
  history_[at_].Scroll = browser_->verticalScrollBar()->value();
  ++at_;
  Render();
  browser_->SayTitle();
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
  const bool marked = browser_->HasMatch();
  const std::optional<std::pair<int, int>> link = browser_->FocusedLinkPlace();
  Render(true);
  if (!marked && !link) return;
  QTextCursor again(browser_->document());
  again.setPosition(anchor);
  again.setPosition(position, QTextCursor::KeepAnchor);
  browser_->setTextCursor(again);
  if (marked) Mark();
  if (link) browser_->KeepLink(*link);
  browser_->verticalScrollBar()->setValue(history_[at_].Scroll);
}

void HelpViewer::Find(bool backwards) {
  const QString text = findField_->text();
  findNote_->clear();
  browser_->SetMatch({});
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

void HelpViewer::Mark() { browser_->SetMatch(browser_->textCursor()); }

void HelpViewer::Escape() {
  if (findBar_->isVisible()) {
    findBar_->hide();
    findNote_->clear();
    browser_->SetMatch({});
    browser_->setFocus();
    return;
  }
  close();
}

HelpViewer::Page HelpViewer::TopicPage(std::int32_t topic) const {
  const auto found = FindTopic(topics_, topic);
  const std::optional<TopicFault> fault = found ? CheckTopic(*found) : std::nullopt;
  if (!fault) return {TopicMarkdown(topic), {}};
  const QString file = Literal(ToQString(PathForDisplay(helpFile_)));
  const QString title = Literal(ToQString(found->Title));
  switch (*fault) {
    case TopicFault::TooLong:
      // TRANSLATORS: Markdown: the first line is the heading, the topic's title.
      return {ToQString(Tr("# %1\n\nThis topic of %2 is not shown: it is longer than any help needs "
                           "(%3 KB, where %4 KB is the most).\n"))
                  .arg(title, file)
                  .arg((found->Title.size() + found->Body.size() + 1023) / 1024)
                  .arg(MaxTopicBytes / 1024),
              {}};
    case TopicFault::TooMuchMarkup:
      // TRANSLATORS: Markdown: the first line is the heading, the topic's title.
      return {ToQString(Tr("# %1\n\nThis topic of %2 holds more markup than any help needs, and laying it out "
                           "could hold up the game for minutes, so it is shown as plain text.\n"))
                  .arg(title, file),
              ToQString(found->Body)};
  }
  return {TopicMarkdown(topic), {}};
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

void HelpViewer::Render(bool sameText) {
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
  const Page shown = TopicPage(visit.Topic);
  page->setMarkdown(shown.Markdown, QTextDocument::MarkdownFeatures(Markdown));
  if (!shown.Plain.isEmpty()) {
    // Put in as it is, which costs no more than its length once no run is long.
    QTextCursor end(page);
    end.movePosition(QTextCursor::End);
    end.insertBlock(QTextBlockFormat(), QTextCharFormat());
    end.insertText(WithShortRuns(shown.Plain));
  }
  FitInlinePictures(*page);
  // The pane's first document is its own to delete; ours goes once a link
  // clicked in it is done with.
  QTextDocument* before = browser_->document()->parent() == browser_ ? browser_->document() : nullptr;
  browser_->ShowPage(page, sameText);
  if (before != nullptr) before->deleteLater();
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
  int shown = -1;
  for (int row = 0; row < list_->count(); ++row) {
    if (list_->item(row)->data(Qt::UserRole).toInt() == topic) shown = row;
  }
  list_->Choose(shown);
}

bool HelpViewer::Settled() const {
  return !rerender_->isActive() && (history_.empty() || browser_->viewport()->width() == fittedWidth_);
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
  constexpr int MinHeight = 300;
  size = size.boundedTo(screen.size());
  const int right = screen.right() - anchor.right() - Gap;  // room on each side
  const int left = anchor.left() - screen.left() - Gap;
  const int y = std::clamp(anchor.top(), screen.top(), screen.bottom() + 1 - size.height());
  if (size.width() <= right) return {QPoint(anchor.right() + 1 + Gap, y), size};
  if (size.width() <= left) return {QPoint(anchor.left() - Gap - size.width(), y), size};
  if (std::max(left, right) >= MinWidth) {
    const int width = std::max(left, right);
    return {QPoint(right >= left ? anchor.right() + 1 + Gap : screen.left(), y), QSize(width, size.height())};
  }
  // No side has room: at its least width at a side of the screen, or at its
  // least height above or below, wherever it covers the least of the game.
  const int below = screen.bottom() - anchor.bottom() - Gap;
  const int above = anchor.top() - screen.top() - Gap;
  const int narrow = std::min(size.width(), MinWidth);
  const int low = std::min(size.height(), MinHeight);
  const auto wide = [&](int room) { return std::min(size.width(), std::max(narrow, room)); };
  const auto tall = [&](int room) { return std::min(size.height(), std::max(low, room)); };
  const int x = std::clamp(anchor.left(), screen.left(), screen.right() + 1 - size.width());
  const QRect places[] = {
      {QPoint(screen.right() + 1 - wide(right), y), QSize(wide(right), size.height())},
      {QPoint(screen.left(), y), QSize(wide(left), size.height())},
      {QPoint(x, screen.bottom() + 1 - tall(below)), QSize(size.width(), tall(below))},
      {QPoint(x, screen.top()), QSize(size.width(), tall(above))},
  };
  const auto covered = [&anchor](const QRect& place) {
    const QRect over = place.intersected(anchor);
    return over.isEmpty() ? 0 : over.width() * over.height();
  };
  return *std::min_element(std::begin(places), std::end(places),
                           [&](const QRect& a, const QRect& b) { return covered(a) < covered(b); });
}

}  // namespace kriv::qt
