// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/platform_qt.h"

#include "app/kriv_win.h"
#include "base/file_places.h"
#include "base/path_display.h"
#include "base/translation.h"
#include "qt/accessible.h"
#include "qt/fixed_size.h"
#include "qt/form_view.h"
#include "qt/help_viewer.h"
#include "qt/text.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace kriv::qt {
namespace {

// Qt breaks a line after a "/" or a "-" by itself, as in a folder's path;
// a run without either (a very long file name) is broken every so many
// characters, on the screen only: what a screen reader reads and what is
// copied keep the text as it is.
QString WithLongRunsBroken(const QString& text) {
  constexpr qsizetype LongestRun = 40;
  QString shown;
  qsizetype run = 0;
  for (const QChar c : text) {
    if (run == LongestRun && !c.isSpace()) {
      shown += QLatin1Char('\n');
      run = 0;
    }
    shown += c;
    run = c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char('-') ? 0 : run + 1;
  }
  return shown;
}

// A box placed once Qt has laid it out for good, which it does only as the
// box is shown: centred on the screen, or at the corner given.
class PlacedBox final : public QMessageBox {
 public:
  PlacedBox(QWidget* owner, std::optional<int> left, std::optional<int> top, bool takeGivenSize)
      : QMessageBox(owner), left_(left), top_(top), fixed_(new FixedSize(*this, takeGivenSize)) {
    // Maximised, the box keeps its layout, centred.
    fixed_->CornerMoved = [this] { setContentsMargins(fixed_->Room()); };
  }

  // Shown broken where it must be to fit; read and copied whole.
  void SetWholeText(const QString& text) {
    whole_ = text;
    setTextFormat(Qt::PlainText);
    setText(WithLongRunsBroken(text));
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); label != nullptr && label->text() != text)
      label->setAccessibleName(text);
  }
  [[nodiscard]] const QString& WholeText() const { return whole_; }

  // The frame the window manager will add, asked before the box is shown.
  // A box is never resized, and a window manager frames a fixed window
  // without a grip; the box sets its own fixed size as it shows.
  void AskFrame(FrameExtents& frames) {
    WidenForTitle();
    setFixedSize(sizeHint());
    frame_ = frames.BeforeShow(*this);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The frame Qt has measured, or until it has, the one announced.
    const std::optional<QMargins> measured = MeasuredFrame(*this);
    const QMargins frame = measured.value_or(frame_.value_or(QMargins()));
    if (const int sides = frame.left() + frame.right(); width() + sides > screen.width()) {
      // A last resort, should a text still be too wide: narrower, and as
      // tall as its wrapped lines then need.
      const int room = screen.width() - sides;
      const int tall = layout() != nullptr && layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(room) : 0;
      setFixedSize(room, std::max(height(), tall));
    }
    const QSize outer = size().grownBy(frame);
    const QPoint corner(left_.value_or(screen.x() + (screen.width() - outer.width()) / 2),
                        top_.value_or(screen.y() + (screen.height() - outer.height()) / 2));
    PlaceCorner(*this, corner, measured ? std::nullopt : frame_);
  }
  // A box fits itself to its text again whenever its layout changes, which
  // a maximised one must not: it keeps the size it is given.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest && fixed_->Free()) return QDialog::event(event);
    return QMessageBox::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    // The text as a whole, not as it is broken on the screen.
    if (event == QKeySequence::Copy) {
      QGuiApplication::clipboard()->setText(whole_);
      return;
    }
    QMessageBox::keyPressEvent(event);
  }

 private:
  // Qt fits a box to its text as it shows it; the title bar needs its room
  // too, so the text's line asks for it, and the box is never resized after.
  void WidenForTitle() {
    auto* text = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (text == nullptr || layout() == nullptr) return;
    // Measured on one line, as Qt measures a box's text first.
    const bool wrap = text->wordWrap();
    text->setWordWrap(false);
    const int wide = BoxWidthForTitle(windowTitle(), font());
    // The buttons' row may be wider than the text: the text grows until the box is wide enough.
    for (int tries = 0; tries < 3; ++tries) {
      layout()->invalidate();
      const int wanting = wide - layout()->totalMinimumSize().width();
      if (wanting <= 0) break;
      text->setMinimumWidth(std::max(text->minimumWidth(), text->minimumSizeHint().width()) + wanting);
    }
    text->setWordWrap(wrap);
  }

  std::optional<int> left_;
  std::optional<int> top_;
  std::optional<QMargins> frame_;
  QString whole_;
  FixedSize* fixed_;
};

// While a modal window shows, a click on a window it holds may make that
// window the active one (a window manager does so), where no key reaches
// anything: the keyboard goes back to the modal window.
class KeyboardStaysWith final {
 public:
  KeyboardStaysWith(QWidget& modal, QWidget* owner) {
    if (owner == nullptr) return;
    connection_ = QObject::connect(
        qApp, &QGuiApplication::focusWindowChanged, &modal, [&modal, held = QPointer<QWidget>(owner)](QWindow* now) {
          for (QWidget* window = held; window != nullptr && now != nullptr; window = window->parentWidget()) {
            if (window->window()->windowHandle() != now) continue;
            QTimer::singleShot(0, &modal, [&modal] {
              // A box over a dialog takes it for both.
              if (QApplication::activeModalWidget() != &modal) return;
              modal.raise();
              modal.activateWindow();
            });
            return;
          }
        });
  }
  ~KeyboardStaysWith() { QObject::disconnect(connection_); }
  KeyboardStaysWith(const KeyboardStaysWith&) = delete;
  KeyboardStaysWith& operator=(const KeyboardStaysWith&) = delete;

 private:
  QMetaObject::Connection connection_;
};

}  // namespace

int BoxWidthForTitle(const QString& title, const QFont& font) {
  // Title bars draw their icon and buttons about as large as the title's line.
  constexpr int TitleBarLines = 10;
  QFont bold = font;
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  return metrics.horizontalAdvance(title) + TitleBarLines * metrics.height();
}

QtPlatform::QtPlatform() : takeGivenSize_(FixedSize::TakesGivenSize()) { InstallAccessibility(); }
QtPlatform::~QtPlatform() = default;

void QtPlatform::RemoveView(FormView* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

FormView* QtPlatform::ViewOf(const ui::Form& form) const {
  for (FormView* view : views_) {
    if (&view->Form() == &form) return view;
  }
  return nullptr;
}

void QtPlatform::AddViewWhenShown(ui::Form& form, QWidget& owner) { later_.emplace_back(&form, &owner); }

void QtPlatform::SyncViews() {
  for (FormView* view : views_) view->Sync();
}

ui::ModalResult QtPlatform::MessageBox(std::string_view text, MessageKind kind, MessageButtons buttons,
                                       std::int32_t helpContext, std::optional<int> left, std::optional<int> top) {
  if (stopping_) return ui::ModalResult::Cancel;
  SyncViews();
  // Modal to the game's windows only, so help stays usable beside a box.
  QWidget* const owner = ModalOwner();
  // The game puts a box's corner over its window: the window's corner is
  // in the screen's pixels, the way in from there in the window's own.
  if (const FormView* main = MainWindow(); main != nullptr && main->isVisible()) {
    const QPoint corner = FromScreenPixels({main->Form().Left, main->Form().Top});
    if (left) left = corner.x() + (*left - main->Form().Left);
    if (top) top = corner.y() + (*top - main->Form().Top);
  }
  PlacedBox box(owner, left, top, takeGivenSize_);
  // QMessageBox makes a window-modal box a sheet, which Wayland shows with
  // no title bar; as a dialog it keeps its title there too.
  if (owner != nullptr) box.QWidget::setWindowModality(Qt::WindowModal);
  box.setObjectName(QStringLiteral("MessageBox"));
  switch (kind) {
    case MessageKind::Warning:
      box.setWindowTitle(ToQString(Tr("Warning")));
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageKind::Error:
      box.setWindowTitle(ToQString(Tr("Error")));
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageKind::Information:
      box.setWindowTitle(ToQString(Tr("Information")));
      box.setIcon(QMessageBox::Information);
      break;
    case MessageKind::Confirmation:
      box.setWindowTitle(ToQString(Tr("Confirm")));
      box.setIcon(QMessageBox::Question);
      break;
    case MessageKind::Custom: {
      const std::string program = ProgramFilePath();
      box.setWindowTitle(ToQString(PathForDisplay(program.substr(ProgramDirOf(program).size()))));
      box.setIcon(QMessageBox::NoIcon);
      break;
    }
  }
  // The game breaks its lines with a carriage return.
  box.SetWholeText(ToQString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  box.setDefaultButton(ok);
  if (buttons == MessageButtons::OkCancel) {
    box.setEscapeButton(box.addButton(QMessageBox::Cancel));
  } else {
    box.setEscapeButton(ok);
  }

  if (helpContext != 0) {
    // F1 in a box opens the topic it names, as it does in a dialog.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &box);
    QObject::connect(help, &QShortcut::activated, &box, [this, helpContext] { ShowHelp(helpContext); });
  }

  QWidget* const active = QApplication::activeWindow();
  box.AskFrame(frames_);
  boxes_.emplace_back(&box);
  const KeyboardStaysWith keyboard(box, owner);
  box.exec();
  boxes_.pop_back();
  // Give the keyboard back where it was, also without a window manager.
  if (active != nullptr) active->activateWindow();
  SyncViews();
  return box.clickedButton() == ok ? ui::ModalResult::Ok : ui::ModalResult::Cancel;
}

FormView* QtPlatform::MadeView(ui::Form& form) {
  if (FormView* view = ViewOf(form); view != nullptr) return view;
  const auto later =
      std::find_if(later_.begin(), later_.end(), [&form](const auto& entry) { return entry.first == &form; });
  // An owner gone takes its dialogs along: nothing is left to show.
  if (later == later_.end() || later->second == nullptr) return nullptr;
  auto* view = new FormView(form, *this, later->second);
  later_.erase(later);
  return view;
}

void QtPlatform::Prepare(ui::Form& form) { (void)MadeView(form); }

ui::ModalResult QtPlatform::ShowModal(ui::Form& form) {
  if (stopping_) return ui::ModalResult::Cancel;
  SyncViews();
  FormView* const view = MadeView(form);
  if (view == nullptr) return ui::ModalResult::Cancel;
  form.CloseRequested = false;
  form.FormShow();
  form.FormActivate();
  // The dialog holds the main window (its parent), not the help window.
  view->setWindowModality(view->parentWidget() != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  view->Sync();
  view->show();
  view->update();
  const KeyboardStaysWith keyboard(*view, view->parentWidget());
  // Ends when the form closes, or when the main window does and takes it along.
  QEventLoop loop;
  while (!form.CloseRequested && view->isVisible() && !stopping_) loop.processEvents(QEventLoop::WaitForMoreEvents);
  view->hide();
  if (QWidget* owner = view->parentWidget(); owner != nullptr) owner->activateWindow();
  SyncViews();
  return stopping_ ? ui::ModalResult::Cancel : ui::ModalResult::Ok;
}

void QtPlatform::Stop() {
  stopping_ = true;
  for (const QPointer<QWidget>& box : boxes_) {
    if (auto* dialog = qobject_cast<QDialog*>(box.data())) dialog->reject();
  }
}

void QtPlatform::ShowHelp(std::int32_t topic) {
  if (!help_) {
    // Beside the program until the game has found its files.
    help_ = std::make_unique<HelpViewer>(
        !HelpFile().empty() ? HelpFile() : ProgramDirOf(ProgramFilePath()) + std::string(HelpFileName));
  }
  help_->ShowTopic(topic, std::vector<const QWidget*>(views_.begin(), views_.end()));
}

FormView* QtPlatform::MainWindow() const {
  for (FormView* view : views_) {
    if (view->parentWidget() == nullptr) return view;
  }
  return nullptr;
}

QWidget* QtPlatform::ModalOwner() const {
  // The dialog on top if one is up, else the main window once it is shown.
  for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
    if ((*it)->isVisible() && (*it)->isModal()) return *it;
  }
  QWidget* const main = MainWindow();
  return main != nullptr && main->isVisible() ? main : nullptr;
}

void QtPlatform::QuitHelp() {
  if (help_) help_->close();
  help_.reset();
}

// Screens in their own pixels, as the game keeps window places.
ui::ScreenSize QtPlatform::Screen() const {
  const QRect screen = ScreenPixels(*QGuiApplication::primaryScreen());
  return {screen.width(), screen.height()};
}

std::vector<ui::ScreenArea> QtPlatform::Screens() const {
  std::vector<ui::ScreenArea> areas;
  const QScreen* primary = QGuiApplication::primaryScreen();
  const auto add = [&areas](const QScreen* screen) {
    const QRect place = ScreenPixels(*screen);
    areas.push_back({place.x(), place.y(), place.width(), place.height()});
  };
  if (primary != nullptr) add(primary);
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) add(screen);
  }
  return areas.empty() ? ui::Platform::Screens() : areas;
}

// Wayland keeps a window's place from its client, and Qt reports 0,0.
bool QtPlatform::KnowsWindowPlaces() const {
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

ui::Platform::Separators QtPlatform::NumberSeparators() const {
  // The default locale is the system's unless a test sets one.
  const QLocale locale;
  Separators separators;
  if (!locale.groupSeparator().isEmpty()) separators.Thousands = locale.groupSeparator().toStdString();
  if (!locale.decimalPoint().isEmpty()) separators.Decimal = locale.decimalPoint().toStdString();
  return separators;
}

std::string QtPlatform::ProgramFilePath() const {
  // Not Qt's own: it passes the path through a QString, which loses any byte
  // of a folder name that is not UTF-8.
  return programFile_.empty() ? ui::RunningProgramFile() : programFile_;
}

}  // namespace kriv::qt
