// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/form.h"

namespace kriv {

// The about box: the game's name, version and picture.
class TAboutBox : public ui::Form {
 public:
  TAboutBox();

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
