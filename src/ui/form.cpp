// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form.h"

#include "base/letters.h"

namespace kriv::ui {

// Controls are tried in creation order, so the first of two matching names wins; the form keeps
// ownership of the one returned.
Control* Form::FindComponent(std::string_view name) const {
  for (const auto& control : controls_) {
    const std::string_view candidate = control->Name;
    // Equal sizes let one index walk both names below.
    if (candidate.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) same = UpperLetter(candidate[i]) == UpperLetter(name[i]);
    if (same) return control.get();
  }
  return nullptr;
}

}  // namespace kriv::ui
