// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/about_box.h"

#include "about/help_topics.h"
#include "base/translation.h"

namespace kriv {
namespace {

// Builds the about dialog at fixed pixel positions. The constructor creates the controls, puts the
// picture and the labels on the panel, and fills each label through one shared helper that gives
// them all a white background to match the panel. The OK button gets no horizontal position there:
// FormActivate works it out from the form's width and then gives the button the focus.
void Text(ui::Label& label, int left, int top, int width, int height, std::string caption, ui::Font font,
          ui::Alignment align = ui::Alignment::Left) {
  label.SetBounds(left, top, width, height);
  label.Caption = std::move(caption);
  label.Font = std::move(font);
  label.Background = ui::White;
  label.Align = align;
}

std::string VersionText(std::string_view version) {
  const std::size_t minor = version.find('.');
  const std::size_t patch = minor == std::string_view::npos ? minor : version.find('.', minor + 1);
  if (patch != std::string_view::npos && version.substr(patch) == ".0") version = version.substr(0, patch);
  return Format(Tr("Version %1"), {version});
}

}  // namespace

// The control members are references, so pnlDisplay must be bound before the controls that take
// its address; the header's declaration order decides this, not the order written here.
TAboutBox::TAboutBox(std::string_view version)
    : ui::Form("AboutBox"),
      pnlDisplay(Add<ui::Panel>("pnlDisplay", nullptr)),
      ProgramIcon(Add<ui::Image>("ProgramIcon", &pnlDisplay)),
      ProductName(Add<ui::Label>("ProductName", &pnlDisplay)),
      Version(Add<ui::Label>("Version", &pnlDisplay)),
      Comments(Add<ui::Label>("Comments", &pnlDisplay)),
      Copyright(Add<ui::Label>("Copyright", &pnlDisplay)),
      OKButton(Add<ui::Button>("OKButton", nullptr)) {
  Caption = Tr("About Kriv");
  DialogBorder = true;
  ClientWidth = 282;
  ClientHeight = 236;
  SetFrame(0, 0);
  Font = ui::Font{ui::SystemFont, 13, false, false, ui::Black};
  HelpContext = help::About;

  pnlDisplay.SetBounds(7, 6, 266, 178);
  pnlDisplay.Colour = ui::White;
  pnlDisplay.BevelInner = ui::Bevel::Lowered;
  pnlDisplay.BevelOuter = ui::Bevel::Lowered;

  ProgramIcon.SetBounds(118, 37, 33, 37);
  ProgramIcon.Picture = "kriv";

  // The name's box ends at 77 + 52 = 129, four pixels short of the version's at 133; a wider name
  // needs both moved.
  Text(ProductName, 77, 9, 52, 20, "Kriv", ui::Font{ui::SansSerif, 16, true, true, ui::Black});
  Text(Version, 133, 14, 70, 14, VersionText(version), ui::Font{ui::SansSerif, 11, false, true, ui::Black});
  // The free rows between the picture and the licence lines.
  // TRANSLATORS: two short lines, split by \r, in a narrow panel.
  Text(Comments, 8, 86, 250, 30, GameLines(Tr("A word puzzle game:\nunscramble words, sayings and titles.")),
       ui::Font{ui::SansSerif, 11, false, false, ui::Black}, ui::Alignment::Centre);
  // What the player may do with the game, where a closed one says it keeps every right.
  // TRANSLATORS: two short lines, split by \r, in a narrow panel.
  Text(Copyright, 8, 136, 250, 30,
       GameLines(Tr("Kriv is free software under the GNU GPL,\nversion 3 or later, with no warranty.")),
       ui::Font{ui::SansSerif, 11, false, false, ui::Black}, ui::Alignment::Centre);

  OKButton.Top = 197;
  OKButton.Width = 68;
  OKButton.Height = 29;
  OKButton.Caption = Tr("OK");
  OKButton.Glyph = "check";
  OKButton.Default = true;
  // Takes the form's own font, so it has to come after that is set above.
  OKButton.Font = Font;
  OKButton.OnClick = [this](ui::Control*) { Close(); };
}

void TAboutBox::FormActivate() {
  // Centres the button by halves: with a Width of 282 and a button 68 wide, 141 - 34 = 107.
  OKButton.Left = Width / 2 - OKButton.Width / 2;
  SetFocus(&OKButton);
}

}  // namespace kriv
