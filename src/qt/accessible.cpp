// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/accessible.h"

#include "qt/button_accessible.h"
#include "qt/form_view.h"
#include "qt/text.h"
#include "qt/widgets.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QTimer>

#include <map>
#include <utility>

namespace kriv::qt {
namespace {

// Gives screen readers an accessible tree for widgets that paint their own content, and keeps that
// tree in step with the painted table. The factory wraps a form as a window with a spoken status
// line added, an image as a graphic and a table area as a table with one object per cell. Cell
// objects store just their place and ask the area's current table for text, position and focus, so
// they need no rebuilding when it changes. Refresh therefore replaces the table first and sends
// focus and name events afterwards, since a reader answers an event by querying the cells.
class TableCell;

// The painted table: its headings are the first row of children, as column
// headers, and the cells follow row by row.
class TableAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TableAccessible(PaintedTableArea* area) : QAccessibleWidget(area, QAccessible::Table) {}
  // The cells were registered with Qt by Cell, which hands them over to it, so they are released
  // through their ids and not with delete. They point back to this table and must go with it.
  ~TableAccessible() override {
    for (const auto& [place, id] : cells_) QAccessible::deleteAccessibleInterface(id);
  }
  TableAccessible(const TableAccessible&) = delete;
  TableAccessible& operator=(const TableAccessible&) = delete;

  // The result is a bare void*, so the cast to the table base has to happen here: with two base
  // classes that part lies at another address than the object itself.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  [[nodiscard]] QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? ToQString(Table().Name) : QAccessibleWidget::text(kind);
  }
  // The headings count as one more row. With 2 rows and 3 columns there are 9 children: 0 to 2 are
  // headings, 3 to 8 are cells.
  [[nodiscard]] int childCount() const override { return (rowCount() + 1) * columnCount(); }
  // With 3 columns, index 4 gives row 4 / 3 - 1 = 0 and column 4 % 3 = 1. A table without columns
  // has no children, so the range check also keeps the divisions from dividing by zero.
  [[nodiscard]] QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    return Cell(index / columnCount() - 1, index % columnCount());
  }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;
  // Asks the children in order for their screen rectangles, headings first, and so makes the cell
  // objects up to the one that is hit.
  [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      if (QAccessibleInterface* cell = child(i); cell->rect().contains(x, y)) return cell;
    }
    return nullptr;
  }
  // The current cell, while the table has the keyboard.
  [[nodiscard]] QAccessibleInterface* focusChild() const override {
    // Going through cellAt turns a current place outside the rows or columns, such as row -1, into
    // null instead of a heading or a cell that does not exist.
    return widget()->hasFocus() ? cellAt(Table().CurrentRow, Table().CurrentColumn) : nullptr;
  }
  [[nodiscard]] bool IsFocused(int row, int column) const {
    return widget()->hasFocus() && row == Table().CurrentRow && column == Table().CurrentColumn;
  }

  [[nodiscard]] QAccessibleInterface* caption() const override { return nullptr; }
  [[nodiscard]] QAccessibleInterface* summary() const override { return nullptr; }
  // Row numbers here leave out the headings, so row 0 is the first row of data. Headings are
  // reached through child or Cell.
  [[nodiscard]] QAccessibleInterface* cellAt(int row, int column) const override {
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount() ? Cell(row, column) : nullptr;
  }
  // The table has a current cell but no selection: the queries from here on report nothing
  // selected, and the requests to change it return false to say that nothing was done.
  [[nodiscard]] int selectedCellCount() const override { return 0; }
  [[nodiscard]] QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  [[nodiscard]] QString columnDescription(int column) const override { return CellText(-1, column); }
  // The first column serves as the label of its row, in agreement with the cells' rowHeaderCells.
  [[nodiscard]] QString rowDescription(int row) const override { return CellText(row, 0); }
  [[nodiscard]] int selectedColumnCount() const override { return 0; }
  [[nodiscard]] int selectedRowCount() const override { return 0; }
  [[nodiscard]] int columnCount() const override { return static_cast<int>(Table().Headings.size()); }
  [[nodiscard]] int rowCount() const override { return static_cast<int>(Table().Rows.size()); }
  [[nodiscard]] QList<int> selectedColumns() const override { return {}; }
  [[nodiscard]] QList<int> selectedRows() const override { return {}; }
  [[nodiscard]] bool isColumnSelected(int /*column*/) const override { return false; }
  [[nodiscard]] bool isRowSelected(int /*row*/) const override { return false; }
  bool selectRow(int /*row*/) override { return false; }
  bool selectColumn(int /*column*/) override { return false; }
  bool unselectRow(int /*row*/) override { return false; }
  bool unselectColumn(int /*column*/) override { return false; }
  // Nothing has to be shifted or dropped: cells are kept by place and read the table when they are
  // asked.
  void modelChange(QAccessibleTableModelChangeEvent* /*event*/) override {}

  // Row -1 is the headings. Each cell is made once and lives as long as the table.
  [[nodiscard]] QAccessibleInterface* Cell(int row, int column) const;
  // The range is checked because a cell object outlives its row: one made for row 5 gives an empty
  // text once the table has shrunk to 3 rows. A row may also hold fewer cells than there are
  // headings, and the places left over read as empty.
  [[nodiscard]] QString CellText(int row, int column) const {
    const ui::TextTable& table = Table();
    if (column < 0 || column >= columnCount() || row < -1 || row >= rowCount()) return {};
    const auto c = static_cast<std::size_t>(column);
    if (row < 0) return ToQString(table.Headings[c]);
    const std::vector<std::string>& cells = table.Rows[static_cast<std::size_t>(row)];
    return c < cells.size() ? ToQString(cells[c]) : QString();
  }
  // Where the form painted the cell's text; until it has, the table's area
  // split evenly, the headings on top.
  [[nodiscard]] QRect CellRect(int row, int column) const {
    const QRect area = rect();
    const ui::TextTable& table = Table();
    // Boxes has the headings as its row 0, hence the shift by one.
    const auto r = static_cast<std::size_t>(row + 1);
    const auto c = static_cast<std::size_t>(column);
    if (r < table.Boxes.size() && c < table.Boxes[r].size()) {
      const ui::Box& box = table.Boxes[r][c];
      // Boxes and the table's own Left and Top share one coordinate system, so their difference is
      // the offset inside the area, which is then moved to where the area stands on the screen.
      return {area.left() + box.Left - table.Left, area.top() + box.Top - table.Top, box.Width, box.Height};
    }
    // At least one column, so that the divisions below hold when a cell is asked about after the
    // headings are gone.
    const int columns = std::max(columnCount(), 1);
    const int rows = rowCount() + 1;
    const int left = area.left() + area.width() * column / columns;
    const int top = area.top() + area.height() * (row + 1) / rows;
    // The size is the next cell's edge less this one's, so rounding leaves neither gaps nor
    // overlaps: a width of 100 over 3 columns has edges at 0, 33, 66 and 100, giving widths of 33,
    // 33 and 34.
    return {left, top, area.left() + area.width() * (column + 1) / columns - left,
            area.top() + area.height() * (row + 2) / rows - top};
  }

 private:
  // The cast holds because the constructor accepts nothing but a PaintedTableArea.
  [[nodiscard]] const ui::TextTable& Table() const { return static_cast<PaintedTableArea*>(widget())->Table(); }

  // Ids of the cells made so far, by row and column, with row -1 for headings. Mutable because the
  // const queries fill it as cells are first asked for.
  mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

// One heading or cell, known by its place alone. It has no widget of its own, so validity, window
// and state come from the table, which has to outlive it.
class TableCell final : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  TableCell(const TableAccessible* table, int row, int column) : table_(table), row_(row), column_(column) {}

  [[nodiscard]] bool isValid() const override { return table_->isValid(); }
  [[nodiscard]] QObject* object() const override { return nullptr; }
  [[nodiscard]] QWindow* window() const override { return table_->window(); }
  [[nodiscard]] QAccessibleInterface* parent() const override { return const_cast<TableAccessible*>(table_); }
  [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  [[nodiscard]] int childCount() const override { return 0; }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
  [[nodiscard]] QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? table_->CellText(row_, column_) : QString();
  }
  void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
  [[nodiscard]] QRect rect() const override { return table_->CellRect(row_, column_); }
  [[nodiscard]] QAccessible::Role role() const override {
    return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
  }
  // Starts from the table's state, so whatever Qt reports for the widget carries over to the cell,
  // and then replaces the flags that differ from cell to cell.
  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state = table_->state();
    // The keyboard stops on the cells, not on the headings.
    state.focusable = row_ >= 0;
    state.focused = table_->IsFocused(row_, column_);
    state.readOnly = true;
    return state;
  }
  // A heading does not offer the cell interface, so its row index of -1 is not reported to a
  // reader through it.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TableCellInterface && row_ >= 0 ? static_cast<QAccessibleTableCellInterface*>(this)
                                                                : nullptr;
  }

  [[nodiscard]] bool isSelected() const override { return false; }
  [[nodiscard]] QList<QAccessibleInterface*> columnHeaderCells() const override { return {table_->Cell(-1, column_)}; }
  // The row's label heads it; AT-SPI asks the first cell of a row for the row's header.
  [[nodiscard]] QList<QAccessibleInterface*> rowHeaderCells() const override { return {table_->Cell(row_, 0)}; }
  [[nodiscard]] int columnIndex() const override { return column_; }
  [[nodiscard]] int rowIndex() const override { return row_; }
  [[nodiscard]] int columnExtent() const override { return 1; }
  [[nodiscard]] int rowExtent() const override { return 1; }
  [[nodiscard]] QAccessibleInterface* table() const override { return parent(); }

 private:
  const TableAccessible* table_;
  int row_;
  int column_;
};

// Returns the same object for the same place, which indexOfChild relies on when it compares
// pointers. The place is not checked here: child and cellAt check it first, and the header queries
// pass on the place of an existing cell.
QAccessibleInterface* TableAccessible::Cell(int row, int column) const {
  const auto found = cells_.find({row, column});
  if (found != cells_.end()) return QAccessible::accessibleInterface(found->second);
  auto* cell = new TableCell(this, row, column);
  cells_[{row, column}] = QAccessible::registerAccessibleInterface(cell);
  return cell;
}

// Searching the cells made so far is enough, as a cell that was never made cannot be passed in.
// The index undoes the split in child: row 0, column 1 of 3 gives (0 + 1) * 3 + 1 = 4.
int TableAccessible::indexOfChild(const QAccessibleInterface* child) const {
  for (const auto& [place, id] : cells_) {
    if (QAccessible::accessibleInterface(id) == child) return (place.first + 1) * columnCount() + place.second;
  }
  return -1;
}

// A line for a screen reader, shown in the window's status bar as a
// notification: Orca speaks a notification as it shows, wherever the
// keyboard is, and a status bar's without naming its role.
class StatusLine;

// Holds the line last announced, as its name. It stays there until the next one replaces it.
class Notice final : public QAccessibleInterface {
 public:
  explicit Notice(StatusLine* bar) : bar_(bar) {}
  [[nodiscard]] bool isValid() const override;
  [[nodiscard]] QObject* object() const override { return nullptr; }
  [[nodiscard]] QWindow* window() const override;
  [[nodiscard]] QAccessibleInterface* parent() const override;
  [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  [[nodiscard]] int childCount() const override { return 0; }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
  [[nodiscard]] QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? text_ : QString();
  }
  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind == QAccessible::Name) text_ = text;
  }
  [[nodiscard]] QRect rect() const override;
  [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Notification; }
  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    return state;
  }

 private:
  StatusLine* bar_;
  QString text_;
};

// Stands between the window and the notice. It is no widget and has no place of its own, so it
// reports the window's rectangle and leaves childAt empty.
class StatusLine final : public QAccessibleInterface {
 public:
  // The notice gets a pointer to a status line still under construction, and may do no more than
  // store it at this point.
  explicit StatusLine(QAccessibleWidget* window) : window_(window), notice_(new Notice(this)) {
    noticeId_ = QAccessible::registerAccessibleInterface(notice_);
  }
  // Qt owns the registered notice, so it is released by id, as the table's cells are.
  ~StatusLine() override { QAccessible::deleteAccessibleInterface(noticeId_); }
  StatusLine(const StatusLine&) = delete;
  StatusLine& operator=(const StatusLine&) = delete;

  [[nodiscard]] bool isValid() const override { return window_->isValid(); }
  [[nodiscard]] QObject* object() const override { return nullptr; }
  [[nodiscard]] QWindow* window() const override { return window_->window(); }
  [[nodiscard]] QAccessibleInterface* parent() const override { return window_; }
  [[nodiscard]] QAccessibleInterface* child(int index) const override { return index == 0 ? notice_ : nullptr; }
  [[nodiscard]] int childCount() const override { return 1; }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override { return child == notice_ ? 0 : -1; }
  [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
  [[nodiscard]] QString text(QAccessible::Text /*kind*/) const override { return {}; }
  void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
  [[nodiscard]] QRect rect() const override { return window_->rect(); }
  [[nodiscard]] QAccessible::Role role() const override { return QAccessible::StatusBar; }
  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    return state;
  }
  [[nodiscard]] QAccessibleInterface* Window() const { return window_; }

  // The text is set before the event goes out, because a reader fetches the name in answer to it.
  // The former text is not compared, so the same line said twice is announced twice.
  void Say(const QString& text) {
    notice_->setText(QAccessible::Name, text);
    QAccessibleEvent shown(notice_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
  }

 private:
  QAccessibleWidget* window_;
  Notice* notice_;
  QAccessible::Id noticeId_ = 0;
};

// These stand after StatusLine because they call into it and need its full definition.
bool Notice::isValid() const { return bar_->isValid(); }
QWindow* Notice::window() const { return bar_->window(); }
QAccessibleInterface* Notice::parent() const { return bar_; }
QRect Notice::rect() const { return bar_->rect(); }

// A game window: its widgets, then the status line.
class WindowAccessible final : public QAccessibleWidget {
 public:
  // The role follows the form's border, so a reader can tell a dialog from an ordinary window. The
  // status line is registered here and released by id in the destructor.
  explicit WindowAccessible(FormView* view)
      : QAccessibleWidget(view, view->Form().DialogBorder ? QAccessible::Dialog : QAccessible::Window),
        status_(new StatusLine(this)) {
    statusId_ = QAccessible::registerAccessibleInterface(status_);
  }
  ~WindowAccessible() override { QAccessible::deleteAccessibleInterface(statusId_); }
  WindowAccessible(const WindowAccessible&) = delete;
  WindowAccessible& operator=(const WindowAccessible&) = delete;

  // The status line comes after the children Qt counts: with 4 widgets it is child 4 and the count
  // is 5. The count, child and indexOfChild have to agree on this.
  [[nodiscard]] int childCount() const override { return QAccessibleWidget::childCount() + 1; }
  [[nodiscard]] QAccessibleInterface* child(int index) const override {
    return index == QAccessibleWidget::childCount() ? status_ : QAccessibleWidget::child(index);
  }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
    return child == status_ ? QAccessibleWidget::childCount() : QAccessibleWidget::indexOfChild(child);
  }
  void Say(const QString& text) { status_->Say(text); }

 private:
  StatusLine* status_;
  QAccessible::Id statusId_ = 0;
};

// Our widgets have no meta-object of their own, so each is asked for as a
// plain QWidget. The factory installed last is asked first.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
  // Asked before the class name is tested, so that buttons may come under other names than
  // QWidget.
  if (QAccessibleInterface* button = ButtonAccessible(className, object)) return button;
  if (className != QLatin1String("QWidget")) return nullptr;
  if (auto* view = dynamic_cast<FormView*>(object)) return new WindowAccessible(view);
  if (auto* image = dynamic_cast<SvgImage*>(object)) return new QAccessibleWidget(image, QAccessible::Graphic);
  if (auto* area = dynamic_cast<PaintedTableArea*>(object)) return new TableAccessible(area);
  // Null leaves the object to the factories installed earlier and to Qt's own handling.
  return nullptr;
}

}  // namespace

// Does nothing while no assistive technology is listening, for an empty text, or for a window that
// is not a FormView, as the cast then gives null.
void Announce(QWidget& window, const QString& text) {
  if (!QAccessible::isActive() || text.isEmpty()) return;
  if (auto* accessible = dynamic_cast<WindowAccessible*>(QAccessible::queryAccessibleInterface(&window))) {
    accessible->Say(text);
  }
}

void InstallAccessibility() {
  // A local static is initialised once, even with several threads calling, so repeated calls
  // install the factory a single time.
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  static_cast<void>(installed);
}

// The mouse passes through to whatever lies beneath, and focus comes by the Tab key, not by a
// click. The source is called from here already, so it must be ready to answer before the
// constructor returns.
PaintedTableArea::PaintedTableArea(QWidget* parent, std::function<ui::TextTable()> source)
    : QWidget(parent), source_(std::move(source)) {
  setObjectName(QStringLiteral("PaintedTable"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::TabFocus);
  Refresh();
}

void PaintedTableArea::Refresh() {
  ui::TextTable now = source_();
  if (now == table_) return;
  // The old table is kept for the comparisons below, while table_ already holds the new one for
  // anything that asks during the events.
  const ui::TextTable before = std::exchange(table_, std::move(now));
  if (const QRect area = Place(); geometry() != area) setGeometry(area);
  const bool moved = before.CurrentRow != table_.CurrentRow || before.CurrentColumn != table_.CurrentColumn;
  // The area paints just the focus ring, so a repaint is needed when the current cell or the boxes
  // change, but not for a new text alone.
  if (moved || before.Boxes != table_.Boxes) update();
  if (moved) TellCurrentCell();
  // Old and new cells are compared place by place, which makes sense only with the same headings
  // and number of rows. The equal row count also keeps before.Rows[r] within range below.
  if (!QAccessible::isActive() || before.Headings != table_.Headings || before.Rows.size() != table_.Rows.size())
    return;
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(this);
  QAccessibleTableInterface* table = accessible != nullptr ? accessible->tableInterface() : nullptr;
  if (table == nullptr) return;
  for (std::size_t r = 0; r < table_.Rows.size(); ++r) {
    for (std::size_t c = 0; c < table_.Rows[r].size(); ++c) {
      // Rows may differ in length from before, so a cell past the old row's end counts as changed.
      if (c < before.Rows[r].size() && before.Rows[r][c] == table_.Rows[r][c]) continue;
      QAccessibleInterface* cell = table->cellAt(static_cast<int>(r), static_cast<int>(c));
      // A row can hold more cells than there are headings; cellAt gives null for those.
      if (cell == nullptr) continue;
      QAccessibleEvent changed(cell, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&changed);
    }
  }
}

QRect PaintedTableArea::Place() const {
  return {table_.Left + corner_.x(), table_.Top + corner_.y(), table_.Width, table_.Height};
}

// The corner is remembered, so that a later Refresh places the area by it too: a table at Left 30
// with a corner at 12 stands at 42.
void PaintedTableArea::SetCorner(QPoint corner) {
  corner_ = corner;
  setGeometry(Place());
}

// Moves the reader's focus to the current cell, although for Qt the keyboard focus stays on the
// whole area. Without that focus nothing is told, so a table changing in the background does not
// draw the reader away.
void PaintedTableArea::TellCurrentCell() {
  if (!QAccessible::isActive() || !hasFocus()) return;
  QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(this)->focusChild();
  if (cell == nullptr) return;
  QAccessibleEvent focus(cell, QAccessible::Focus);
  QAccessible::updateAccessibility(&focus);
}

// The delayed call is bound to this widget and is dropped if the widget goes first. If the focus
// has moved on by then, TellCurrentCell finds that out and stays silent.
void PaintedTableArea::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
  // Qt tells of the area's own focus after this event; the cell's follows it.
  QTimer::singleShot(0, this, [this] { TellCurrentCell(); });
}

void PaintedTableArea::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void PaintedTableArea::paintEvent(QPaintEvent* /*event*/) {
  // Shifted by one for the headings in row 0 of Boxes. A negative place turns into a huge unsigned
  // number and is caught by the size checks below.
  const auto row = static_cast<std::size_t>(table_.CurrentRow + 1);
  const auto column = static_cast<std::size_t>(table_.CurrentColumn);
  if (!hasFocus() || row >= table_.Boxes.size() || column >= table_.Boxes[row].size()) return;
  const ui::Box& box = table_.Boxes[row][column];
  // Around the cell's text, in the room that rows and columns keep between them.
  const QRect text(box.Left - table_.Left, box.Top - table_.Top, box.Width, box.Height);
  QPainter painter(this);
  // The ring stands 3 pixels out at the sides and 2 above and below: a text of 80 by 16 gets a
  // ring of 86 by 20.
  DrawFocusRing(painter, text.adjusted(-3, -2, 3, 2), FocusRingColour(palette()));
}

}  // namespace kriv::qt
