// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form.h"

#include "base/letters.h"

#include <algorithm>

namespace kriv::ui {

// Finds a form's controls by name and works out where a keyboard move takes a table's current
// cell. Both functions only read what they are given: the lookup returns the first match in
// creation order, or null, and the move returns a new place that the caller has to store.
Control* Form::FindComponent(std::string_view name) const {
  for (const auto& control : controls_) {
    const std::string_view candidate = control->Name;
    if (candidate.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) same = UpperLetter(candidate[i]) == UpperLetter(name[i]);
    if (same) return control.get();
  }
  return nullptr;
}

CellPlace MovedCell(const TextTable& table, CellMove move) {
  // An empty table gives 0 here, not -1, since std::clamp needs a low bound no greater than its
  // high one.
  const int last = std::max(static_cast<int>(table.Rows.size()) - 1, 0);
  const int right = std::max(static_cast<int>(table.Headings.size()) - 1, 0);
  // An out-of-range current cell is pulled in before it moves: with 3 rows and CurrentRow 7, Up
  // gives row 1.
  CellPlace place{std::clamp(table.CurrentRow, 0, last), std::clamp(table.CurrentColumn, 0, right)};
  switch (move) {
    case CellMove::Up:
      place.Row = std::max(place.Row - 1, 0);
      break;
    case CellMove::Down:
      place.Row = std::min(place.Row + 1, last);
      break;
    case CellMove::Left:
      place.Column = std::max(place.Column - 1, 0);
      break;
    case CellMove::Right:
      place.Column = std::min(place.Column + 1, right);
      break;
    case CellMove::RowStart:
      place.Column = 0;
      break;
    case CellMove::RowEnd:
      place.Column = right;
      break;
    case CellMove::First:
      place = {0, 0};
      break;
    case CellMove::Last:
      place = {last, right};
      break;
  }
  return place;
}

}  // namespace kriv::ui
