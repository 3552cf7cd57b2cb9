// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/version.h"
#include "ui/form.h"

#include <string_view>

namespace kriv {

// The about box: the game's name, version and picture.
class TAboutBox : public ui::Form {
 public:
  // Of this release unless told another; a patch level of 0 is left out,
  // so 1.0.0 reads "Version 1.0".
  explicit TAboutBox(std::string_view version = ProgramVersion());

  void FormActivate() override;

  ui::Panel& pnlDisplay;
  ui::Image& ProgramIcon;
  ui::Label& ProductName;
  ui::Label& Version;
  ui::Label& Comments;
  ui::Label& Copyright;
  ui::Button& OKButton;
};

}  // namespace kriv
