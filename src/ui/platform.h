// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/message.h"
#include "ui/form.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kriv::ui {

enum class ModalResult : std::uint8_t { Ok, Cancel };

struct ScreenSize {
  int Width = 0;
  int Height = 0;
};

// One screen's place and size on the desktop, in pixels.
struct ScreenArea {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// The running program file's full path, symlinks resolved; "" when the
// system cannot tell.
[[nodiscard]] std::string RunningProgramFile();

// What the game needs of the real platform. The Qt back end provides it for
// play; tests record every call and answer from a script. A service with a
// sensible fallback has one, so a new service need not break every platform.
class Platform {
 public:
  virtual ~Platform() = default;

  // A modal box. Without a corner it is centred on the screen; each axis of
  // the corner may be given on its own.
  virtual ModalResult MessageBox(std::string_view text, MessageKind kind, MessageButtons buttons,
                                 std::int32_t helpContext, std::optional<int> left, std::optional<int> top) = 0;
  virtual ModalResult ShowModal(Form& form) = 0;
  // Readies the window of a form the game is about to place and show, so
  // that its outer size, with any frame a window manager adds, is known;
  // by default a form has no frame.
  virtual void Prepare(Form& /*form*/) {}

  // The help viewer runs beside the game; it is never waited for. Without
  // one, asking for help does nothing.
  virtual void ShowHelp(std::int32_t /*topic*/) {}
  virtual void QuitHelp() {}
  // The help file's full path, set once the game has found its files; ""
  // before that.
  void SetHelpFile(std::string path) { helpFile_ = std::move(path); }
  [[nodiscard]] const std::string& HelpFile() const { return helpFile_; }

  [[nodiscard]] virtual ScreenSize Screen() const = 0;
  // Every screen of the desktop, the primary one first, and never none; by
  // default the primary screen alone, at the origin.
  [[nodiscard]] virtual std::vector<ScreenArea> Screens() const;
  // Whether the window system tells a window where it stands and lets it
  // choose; under Wayland it does neither.
  [[nodiscard]] virtual bool KnowsWindowPlaces() const { return true; }
  // RunningProgramFile, unless a platform knows better.
  [[nodiscard]] virtual std::string ProgramFilePath() const { return RunningProgramFile(); }

  // The user's thousands and decimal separators, each in UTF-8 as the
  // locale gives it (the Swiss group separator is a quotation mark).
  struct Separators {
    std::string Thousands = ",";
    std::string Decimal = ".";
  };
  [[nodiscard]] virtual Separators NumberSeparators() const { return {}; }

  // Why something failed, for whoever looks after the game: the boxes keep
  // the game's own texts, this keeps the reason. By default one line on
  // standard error, "kriv: " and the reason.
  virtual void ReportError(std::string_view reason);

 private:
  std::string helpFile_;
};

}  // namespace kriv::ui
