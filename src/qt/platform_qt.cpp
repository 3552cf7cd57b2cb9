#include "qt/platform_qt.h"

#include "app/kriv_win.h"
#include "qt/form_view.h"
#include "qt/help_viewer.h"
#include "qt/text.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <algorithm>

namespace kriv::qt {

QtPlatform::QtPlatform() = default;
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

void QtPlatform::SyncViews() {
  for (FormView* view : views_) view->Sync();
}

ui::ModalResult QtPlatform::MessageBox(std::string_view text, MessageKind kind, MessageButtons buttons,
                                       std::int32_t helpContext, std::optional<int> left, std::optional<int> top) {
  if (stopping_) return ui::ModalResult::Cancel;
  SyncViews();
  QMessageBox box;
  box.setObjectName(QStringLiteral("MessageBox"));
  switch (kind) {
    case MessageKind::Warning:
      box.setWindowTitle(QStringLiteral("Warning"));
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageKind::Error:
      box.setWindowTitle(QStringLiteral("Error"));
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageKind::Information:
      box.setWindowTitle(QStringLiteral("Information"));
      box.setIcon(QMessageBox::Information);
      break;
    case MessageKind::Confirmation:
      box.setWindowTitle(QStringLiteral("Confirm"));
      box.setIcon(QMessageBox::Question);
      break;
    case MessageKind::Custom:
      box.setWindowTitle(QFileInfo(ToQString(ProgramFilePath())).fileName());
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  // The game breaks its lines with a carriage return.
  box.setText(ToQString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  box.setTextFormat(Qt::PlainText);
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

  box.adjustSize();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QSize size = box.sizeHint().expandedTo(box.size());
  box.move(left.value_or(screen.x() + (screen.width() - size.width()) / 2),
           top.value_or(screen.y() + (screen.height() - size.height()) / 2));
  QWidget* const active = QApplication::activeWindow();
  boxes_.emplace_back(&box);
  box.exec();
  boxes_.pop_back();
  // Give the keyboard back where it was, also without a window manager.
  if (active != nullptr) active->activateWindow();
  SyncViews();
  return box.clickedButton() == ok ? ui::ModalResult::Ok : ui::ModalResult::Cancel;
}

ui::ModalResult QtPlatform::ShowModal(ui::Form& form) {
  if (stopping_) return ui::ModalResult::Cancel;
  SyncViews();
  FormView* view = ViewOf(form);
  if (view == nullptr) return ui::ModalResult::Cancel;
  form.CloseRequested = false;
  form.FormShow();
  form.FormActivate();
  view->setWindowModality(Qt::ApplicationModal);
  view->Sync();
  view->show();
  view->update();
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
    const QString folder = QFileInfo(ToQString(ProgramFilePath())).absolutePath();
    help_ = std::make_unique<HelpViewer>(folder + QLatin1Char('/') + ToQString(HelpFileName));
  }
  help_->ShowTopic(topic);
}

void QtPlatform::QuitHelp() {
  if (help_) help_->close();
  help_.reset();
}

ui::ScreenSize QtPlatform::Screen() const {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  return {screen.width(), screen.height()};
}

std::vector<ui::ScreenArea> QtPlatform::Screens() const {
  std::vector<ui::ScreenArea> areas;
  const QScreen* primary = QGuiApplication::primaryScreen();
  const auto add = [&areas](const QScreen* screen) {
    const QRect place = screen->geometry();
    areas.push_back({place.x(), place.y(), place.width(), place.height()});
  };
  if (primary != nullptr) add(primary);
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) add(screen);
  }
  return areas;
}

ui::Platform::Separators QtPlatform::NumberSeparators() const {
  const QLocale locale = QLocale::system();
  const auto latin1 = [](const QString& text, char fallback) {
    if (text.size() != 1) return fallback;
    const char c = ToLatin1(text[0]);
    return c != '\0' ? c : fallback;
  };
  Separators separators;
  // A group separator outside Latin-1 (a narrow no-break space) becomes a
  // no-break space, so it never reads as a decimal comma.
  separators.Thousands = latin1(locale.groupSeparator(), '\xA0');
  separators.Decimal = latin1(locale.decimalPoint(), '.');
  return separators;
}

std::string QtPlatform::ProgramFilePath() const {
  if (!programFile_.empty()) return programFile_;
  // Qt reads /proc/self/exe here, so symbolic links are already resolved.
  return QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
}

}  // namespace kriv::qt
