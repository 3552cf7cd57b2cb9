// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/form_view.h"

#include "qt/accessible.h"
#include "qt/canvas_qt.h"
#include "qt/fixed_size.h"
#include "qt/frame_extents.h"
#include "qt/platform_qt.h"
#include "qt/text.h"
#include "qt/widgets.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <optional>

namespace kriv::qt {
namespace {

ui::Key KeyOf(int key) {
  switch (key) {
    case Qt::Key_Backspace:
      return ui::Key::Backspace;
    case Qt::Key_Escape:
      return ui::Key::Escape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return ui::Key::Enter;
    case Qt::Key_Space:
      return ui::Key::Space;
    case Qt::Key_F1:
      return ui::Key::F1;
    case Qt::Key_F2:
      return ui::Key::F2;
    case Qt::Key_F3:
      return ui::Key::F3;
    case Qt::Key_F5:
      return ui::Key::F5;
    case Qt::Key_F7:
      return ui::Key::F7;
    case Qt::Key_F9:
      return ui::Key::F9;
    case Qt::Key_Menu:
      return ui::Key::Menu;
    default:
      return ui::Key::Other;
  }
}

// The keys that move a table's current cell.
std::optional<ui::CellMove> CellMoveOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
  if (modifiers == Qt::ControlModifier) {
    if (event.key() == Qt::Key_Home) return ui::CellMove::First;
    if (event.key() == Qt::Key_End) return ui::CellMove::Last;
    return std::nullopt;
  }
  if (modifiers != Qt::NoModifier) return std::nullopt;
  switch (event.key()) {
    case Qt::Key_Up:
      return ui::CellMove::Up;
    case Qt::Key_Down:
      return ui::CellMove::Down;
    case Qt::Key_Left:
      return ui::CellMove::Left;
    case Qt::Key_Right:
      return ui::CellMove::Right;
    case Qt::Key_Home:
      return ui::CellMove::RowStart;
    case Qt::Key_End:
      return ui::CellMove::RowEnd;
    default:
      return std::nullopt;
  }
}

Qt::Alignment AlignmentOf(ui::Alignment align) {
  switch (align) {
    case ui::Alignment::Centre:
      return Qt::AlignCenter;
    case ui::Alignment::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    case ui::Alignment::Left:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

template <typename Widget, typename Value, typename Getter, typename Setter>
void Apply(Widget& widget, const Value& value, Getter get, Setter set) {
  if ((widget.*get)() != value) (widget.*set)(value);
}

}  // namespace

FormView::FormView(ui::Form& form, QtPlatform& platform, QWidget* parent)
    : QWidget(parent, (form.DialogBorder ? Qt::Dialog : Qt::Window | Qt::WindowMinimizeButtonHint) |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      form_(form),
      platform_(platform) {
  setObjectName(QString::fromStdString(form.Name));
  setFixedSize(form.ClientWidth, form.ClientHeight);
  fixed_ = new FixedSize(*this, platform.MaximisedTakesGivenSize());
  fixed_->CornerMoved = [this] { FollowCorner(); };
  // The board keeps the keyboard on the window; a dialog's focus is always
  // on one of its buttons, so Tab never lands on nothing.
  setFocusPolicy(form.KeyPreview ? Qt::StrongFocus : Qt::NoFocus);
  setWindowIcon(WindowIcon());
  Build();
  qApp->installEventFilter(this);
  // The game asks which control has the focus (Enter presses it).
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) {
    if (now == nullptr || now->window() != this) return;
    const auto found = controlOf_.find(now);
    form_.ActiveControl = found == controlOf_.end() ? nullptr : found->second;
  });
  sayAnyway_.setSingleShot(true);
  sayAnyway_.setInterval(300);
  connect(&sayAnyway_, &QTimer::timeout, this, [this] { SayNow(); });
  platform_.AddView(this);
  frame_ = platform_.Frames().BeforeShow(*this);
  if (frame_) UseFrame(*frame_);
  Sync();
}

FormView::~FormView() {
  qApp->removeEventFilter(this);
  platform_.RemoveView(this);
}

void FormView::Build() {
  for (const auto& owned : form_.Controls()) {
    ui::Control* control = owned.get();
    QWidget* parent = control->Parent != nullptr ? WidgetFor(control->Parent) : this;
    QWidget* widget = nullptr;
    switch (control->Kind) {
      case ui::ControlKind::MenuItem:
        continue;  // made with its menu
      case ui::ControlKind::PopupMenu:
        BuildMenu(static_cast<ui::PopupMenu&>(*control));
        continue;
      case ui::ControlKind::Panel:
        widget = new BevelPanel(parent);
        break;
      case ui::ControlKind::Label: {
        auto* label = new ClickLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setAutoFillBackground(true);
        label->OnClick = [this, control] { Dispatch([control] { control->Click(); }); };
        widget = label;
        break;
      }
      case ui::ControlKind::Button: {
        auto& model = static_cast<ui::Button&>(*control);
        const bool captioned = !model.Glyph.empty() && !model.Caption.empty();
        QPushButton* button = captioned ? new GlyphButton(parent) : new FaceButton(parent);
        button->setAutoDefault(false);
        // Dialog buttons take the focus with Tab; the board keeps it on the window.
        button->setFocusPolicy(form_.KeyPreview ? Qt::TabFocus : Qt::StrongFocus);
        if (!model.Glyph.empty()) {
          const int side = captioned ? 18 : 20;
          button->setIcon(PictureIcon(model.Glyph, side));
          button->setIconSize(QSize(side, side));
        }
        connect(button, &QPushButton::clicked, this, [this, control] { Dispatch([control] { control->Click(); }); });
        widget = button;
        break;
      }
      case ui::ControlKind::Image:
        widget = new SvgImage(parent);
        break;
    }
    widget->setObjectName(QString::fromStdString(control->Name));
    widgets_[control] = widget;
    controlOf_[widget] = control;
  }
  if (!form_.PaintedTable().Headings.empty()) {
    table_ = new PaintedTableArea(this, [this] { return form_.PaintedTable(); });
    // The first Tab from the button the dialog opens on reads the table.
    for (const auto& owned : form_.Controls()) {
      const ui::Control& control = *owned;
      if (control.Kind == ui::ControlKind::Button && static_cast<const ui::Button&>(control).Default)
        setTabOrder(WidgetFor(&control), table_);
    }
  }
}

void FormView::BuildMenu(ui::PopupMenu& menu) {
  menu_ = new QMenu(this);
  menu_->setObjectName(QString::fromStdString(menu.Name));
  menu_->installEventFilter(this);
  connect(menu_, &QMenu::hovered, this, [this](QAction* action) { highlighted_ = action; });
  connect(menu_, &QMenu::aboutToHide, this, [this] { highlighted_ = nullptr; });
  AddMenuItems(*menu_, menu.Items, false);
}

void FormView::AddMenuItems(QMenu& menu, const std::vector<ui::MenuItem*>& items, bool exclusive) {
  // Radio items look like the one choice they are, and Qt keeps one checked.
  auto* group = exclusive ? new QActionGroup(&menu) : nullptr;
  for (ui::MenuItem* item : items) {
    if (item->IsSeparator()) {
      menu.addSeparator()->setObjectName(QString::fromStdString(item->Name));
      continue;
    }
    if (!item->Items.empty()) {
      QMenu* sub = menu.addMenu(ToQString(item->Caption));
      sub->setObjectName(QString::fromStdString(item->Name));
      sub->menuAction()->setObjectName(QString::fromStdString(item->Name));
      actions_[item] = sub->menuAction();
      AddMenuItems(*sub, item->Items, item->Exclusive);
      continue;
    }
    auto* action = new QAction(ToQString(item->Caption), this);
    action->setObjectName(QString::fromStdString(item->Name));
    if (!item->ShortCut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(item->ShortCut)));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(item->Checkable);
    if (group != nullptr) group->addAction(action);
    connect(action, &QAction::triggered, this, [this, item] { Dispatch([item] { item->Click(); }); });
    menu.addAction(action);
    addAction(action);  // shortcuts work with the menu closed
    actions_[item] = action;
  }
}

QWidget* FormView::WidgetFor(const ui::Control* control) const {
  const auto found = widgets_.find(control);
  return found == widgets_.end() ? nullptr : found->second;
}

QAction* FormView::ActionFor(const ui::Control* control) const {
  const auto found = actions_.find(control);
  return found == actions_.end() ? nullptr : found->second;
}

void FormView::Dispatch(const std::function<void()>& fn) {
  fn();
  platform_.SyncViews();
}

void FormView::Sync() {
  const QString title = ToQString(form_.Caption);
  if (windowTitle() != title) setWindowTitle(title);
  if (!placed_ || form_.Left != appliedLeft_ || form_.Top != appliedTop_) {
    Place();
    appliedLeft_ = form_.Left;
    appliedTop_ = form_.Top;
    placed_ = true;
  }
  for (const auto& [control, widget] : widgets_) SyncControl(*control, *widget);
  // What a screen reader reads of a painted table; a hidden one waits for its show.
  if (table_ != nullptr && isVisible()) table_->Refresh();
  for (const auto& [control, action] : actions_) {
    const auto& item = static_cast<const ui::MenuItem&>(*control);
    Apply(*action, item.Checked, &QAction::isChecked, &QAction::setChecked);
    Apply(*action, item.Enabled, &QAction::isEnabled, &QAction::setEnabled);
  }
  if (form_.FocusRequested) {
    form_.FocusRequested = false;
    QWidget* target = form_.FocusRequest != nullptr ? WidgetFor(form_.FocusRequest) : this;
    if (target != nullptr) target->setFocus(Qt::OtherFocusReason);
  }
  if (form_.RepaintRequested) {
    form_.RepaintRequested = false;
    repaint();
  }
  // The news last: a screen reader names a new focus at once, cutting off
  // what was said before it, and in a flood of events it drops all but
  // those about the focus, so the news must not lie in front of them.
  for (const std::string& line : form_.Announcements) unsaid_.append(ToQString(line));
  form_.Announcements.clear();
  if (!unsaid_.isEmpty()) SayWhenActive();
  if (form_.CloseRequested && isVisible()) close();
}

// Coming back from a box, the window is made active again a moment later,
// and a screen reader then names the window and its focus, cutting off
// anything said before: the news waits for that, but never long.
void FormView::SayWhenActive() {
  if (isActiveWindow()) {
    SayNow();
    return;
  }
  if (!sayAnyway_.isActive()) sayAnyway_.start();
}

void FormView::SayNow() {
  sayAnyway_.stop();
  if (unsaid_.isEmpty()) return;
  // One line: each news interrupts whatever the screen reader was saying.
  Announce(*this, unsaid_.join(QLatin1Char(' ')));
  unsaid_.clear();
}

// The place is the frame's corner; once shown, Qt knows the frame itself.
void FormView::Place() {
  PlaceCorner(*this, FromScreenPixels({form_.Left, form_.Top}), isVisible() ? std::nullopt : frame_);
}

// In the screen's pixels, as the place is.
void FormView::UseFrame(const QMargins& frame) {
  const qreal ratio = devicePixelRatioF();
  const auto scaled = [ratio](int length) { return static_cast<int>(std::lround(length * ratio)); };
  form_.Width = scaled(form_.ClientWidth + frame.left() + frame.right());
  form_.Height = scaled(form_.ClientHeight + frame.top() + frame.bottom());
}

void FormView::SyncControl(const ui::Control& control, QWidget& widget) {
  if (const QRect geometry = PlaceOf(control); widget.geometry() != geometry) widget.setGeometry(geometry);
  if (widget.isVisibleTo(widget.parentWidget()) != control.Visible) widget.setVisible(control.Visible);
  Apply(widget, control.Enabled, &QWidget::isEnabled, &QWidget::setEnabled);
  // A disabled widget swallows the mouse; let a right click on a blank
  // letter button still reach the window's menu.
  widget.setAttribute(Qt::WA_TransparentForMouseEvents, !control.Enabled);
  const QFont font = ToQFont(control.Font);
  if (control.Kind == ui::ControlKind::Label) {
    static_cast<ClickLabel&>(widget).SetWantedFont(font);
  } else if (auto* button = dynamic_cast<FaceButton*>(&widget); button != nullptr) {
    button->SetCaptionFont(font);
  } else if (widget.font() != font) {
    widget.setFont(font);
  }

  switch (control.Kind) {
    case ui::ControlKind::Panel: {
      const auto& panel = static_cast<const ui::Panel&>(control);
      static_cast<BevelPanel&>(widget).SetLook(panel.BevelOuter, panel.BevelInner, panel.BevelWidth, panel.Colour);
      break;
    }
    case ui::ControlKind::Label: {
      const auto& model = static_cast<const ui::Label&>(control);
      auto& label = static_cast<ClickLabel&>(widget);
      label.SetCaption(ToQString(model.Caption).replace(QLatin1Char('\r'), QLatin1Char('\n')));
      Apply(label, AlignmentOf(model.Align), &QLabel::alignment, &QLabel::setAlignment);
      QPalette palette = label.palette();
      palette.setColor(QPalette::WindowText, ToQColor(model.Font.Colour));
      palette.setColor(QPalette::Window, ToQColor(model.Background));
      if (palette != label.palette()) label.setPalette(palette);
      // Unnamed, a label says its text as Qt has it.
      if (!model.AccessibleName.empty()) {
        Apply(label, ToQString(ui::SpokenName(model)), &QLabel::accessibleName, &QLabel::setAccessibleName);
      }
      break;
    }
    case ui::ControlKind::Button: {
      const auto& model = static_cast<const ui::Button&>(control);
      auto& button = static_cast<FaceButton&>(widget);
      const QString caption = ToQString(model.Caption);
      // Named before the caption changes, as Qt tells the name with the caption.
      button.SetSpokenName(ToQString(ui::SpokenName(model)), button.text() != caption);
      if (button.text() != caption) button.setText(caption);
      button.SetCaptionFont(font);  // measured again for a new caption
      button.SetChoice(model.Checkable, model.Checked);
      button.SetVacant(model.Vacant);
      Apply(button, model.Pushed, &QPushButton::isDown, &QPushButton::setDown);
      Apply(button, model.Default, &QPushButton::isDefault, &QPushButton::setDefault);
      // A used letter greys out like any disabled button.
      QPalette palette = button.palette();
      palette.setColor(QPalette::Active, QPalette::ButtonText, ToQColor(model.Font.Colour));
      palette.setColor(QPalette::Inactive, QPalette::ButtonText, ToQColor(model.Font.Colour));
      if (palette != button.palette()) button.setPalette(palette);
      break;
    }
    case ui::ControlKind::Image:
      static_cast<SvgImage&>(widget).SetPicture(static_cast<const ui::Image&>(control).Picture);
      Apply(widget, ToQString(ui::SpokenName(control)), &QWidget::accessibleName, &QWidget::setAccessibleName);
      break;
    case ui::ControlKind::PopupMenu:
    case ui::ControlKind::MenuItem:
      break;  // menus are actions, kept up to date by Sync
  }
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == menu_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1 && highlighted_ != nullptr) {
      QAction* const item = highlighted_;
      const QPoint at = menu_->pos();
      for (const auto& [control, action] : actions_) {
        if (action == item && control->HelpContext != 0) platform_.ShowHelp(control->HelpContext);
      }
      // Qt closes an open menu when a window first appears, as the help
      // window does on the first F1; the menu comes back as it stood.
      if (!menu_->isVisible()) {
        menu_->popup(at);
        menu_->setActiveAction(item);
        highlighted_ = item;
      }
      return true;
    }
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != this) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!form_.KeyPreview) return DialogKey(key, widget);
  if (watched == this) return false;  // keyPressEvent serves the window's own keys
  return PreviewKey(key);
}

// The keys of a dialog, as on any desktop.
bool FormView::DialogKey(QKeyEvent* event, QWidget* focus) {
  switch (event->key()) {
    case Qt::Key_F1: {
      // F1 opens the topic of the focused control, or of what holds it.
      const std::int32_t topic = form_.HelpTopicFor(form_.ActiveControl);
      if (topic != 0) platform_.ShowHelp(topic);
      return true;
    }
    case Qt::Key_Escape:
      // Esc closes the dialog as its close box does.
      Dispatch([this] { form_.Close(); });
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Enter presses the focused button, or else the default one.
      auto* button = qobject_cast<QPushButton*>(focus);
      if (button == nullptr) {
        for (auto* candidate : findChildren<QPushButton*>()) {
          if (candidate->isDefault()) button = candidate;
        }
      }
      if (button != nullptr && button->isEnabled() && button->isVisible()) button->click();
      return true;
    }
    default: {
      // The arrows, Home and End move the current cell of a table that has the keyboard.
      const std::optional<ui::CellMove> move = CellMoveOf(*event);
      if (!move || table_ == nullptr || focus != table_) return false;
      Dispatch([this, move] { form_.MoveCurrentCell(*move); });
      return true;
    }
  }
}

void FormView::OpenMenuFromKeyboard() {
  if (menu_ == nullptr) return;
  QWidget* at = focusWidget() != nullptr ? focusWidget() : this;
  const QPoint centre = at->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Keyboard, at->mapTo(this, centre), at->mapToGlobal(centre));
  contextMenuEvent(&event);
}

void FormView::keyPressEvent(QKeyEvent* event) {
  if (!PreviewKey(event)) QWidget::keyPressEvent(event);
}

// The window sees each key before the focused control, as key preview asks.
bool FormView::PreviewKey(QKeyEvent* event) {
  const ui::Key key = KeyOf(event->key());
  // The desktop's two keys for the context menu. Only some platforms make a
  // menu event of the Menu key, so it is opened here on all of them.
  if (key == ui::Key::Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
    OpenMenuFromKeyboard();
    return true;
  }
  bool used = false;
  Dispatch([&] {
    if (key != ui::Key::Other) used = form_.FormKeyDown(key);
    const bool chord = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    const QString text = event->text();
    if (!used && !chord && text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() != 0x7F) {
      const char c = TypedByte(text[0]);
      if (c != '\0') used = form_.FormKeyPress(c);
    }
  });
  return used;
}

void FormView::closeEvent(QCloseEvent* event) {
  form_.CloseRequested = true;
  event->accept();
}

void FormView::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Where the player dragged the window is where the game thinks it is: its
  // outer corner in the screen's pixels, from the frame Qt measured or,
  // until it has, the one the window manager announced.
  const QPoint corner = ToScreenPixels(
      MeasuredFrame(*this) || !frame_ ? pos() : geometry().topLeft() - QPoint(frame_->left(), frame_->top()));
  form_.Left = appliedLeft_ = corner.x();
  form_.Top = appliedTop_ = corner.y();
}

void FormView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Qt hides the focus frame of a window just shown until Tab is pressed;
  // it shows after a mouse click too.
  setAttribute(Qt::WA_KeyboardFocusChange);
  // Before the window manager has framed it, a window measures no frame;
  // one asked for before the show stays until a real one is measured.
  if (const std::optional<QMargins> frame = MeasuredFrame(*this)) UseFrame(*frame);
  if (table_ != nullptr) table_->Refresh();
}

void FormView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Coming back to a window is an activation too, as when it is first shown.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) {
    Dispatch([this] { form_.FormActivate(); });
    // After the focus has been told, which Qt does once this event is done.
    if (!unsaid_.isEmpty()) QTimer::singleShot(0, this, [this] { SayNow(); });
  }
}

void FormView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.translate(fixed_->Corner());
  QtCanvas canvas(painter);
  form_.FormPaint(canvas);
  // The table learns where its cells now stand, which the paint has measured.
  if (table_ != nullptr) table_->Refresh();
}

// The window's own controls stand on its face, which a maximised window centres.
QRect FormView::PlaceOf(const ui::Control& control) const {
  const QPoint corner = control.Parent == nullptr ? fixed_->Corner() : QPoint();
  return {control.Left + corner.x(), control.Top + corner.y(), control.Width, control.Height};
}

void FormView::FollowCorner() {
  for (const auto& [control, widget] : widgets_) {
    if (control->Parent == nullptr) widget->setGeometry(PlaceOf(*control));
  }
  if (table_ != nullptr) table_->SetCorner(fixed_->Corner());
  update();
}

void FormView::contextMenuEvent(QContextMenuEvent* event) {
  if (menu_ == nullptr) return;
  platform_.SyncViews();
  menu_->exec(event->globalPos());
}

}  // namespace kriv::qt
