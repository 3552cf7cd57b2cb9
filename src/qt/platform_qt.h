// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/frame_extents.h"
#include "ui/platform.h"

#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QFont;
class QString;
class QWidget;

namespace kriv::qt {

class FormView;
class HelpViewer;

// The narrowest a box may be for its title bar to show the title whole, in
// bold as title bars draw it, beside the window manager's icon and buttons.
[[nodiscard]] int BoxWidthForTitle(const QString& title, const QFont& font);

class QtPlatform final : public ui::Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;

  ui::ModalResult MessageBox(std::string_view text, MessageKind kind, MessageButtons buttons, std::int32_t helpContext,
                             std::optional<int> left, std::optional<int> top) override;
  ui::ModalResult ShowModal(ui::Form& form) override;
  // Makes a dialog's widgets, if they are not made yet, and asks its frame.
  void Prepare(ui::Form& form) override;
  void ShowHelp(std::int32_t topic) override;
  void QuitHelp() override;
  [[nodiscard]] ui::ScreenSize Screen() const override;
  [[nodiscard]] std::vector<ui::ScreenArea> Screens() const override;
  [[nodiscard]] bool KnowsWindowPlaces() const override;
  [[nodiscard]] std::string ProgramFilePath() const override;
  [[nodiscard]] Separators NumberSeparators() const override;

  // Tests run the game from a folder of their own.
  void UseProgramFile(std::string path) { programFile_ = std::move(path); }
  // Whether a maximised window takes the size it is given, its face
  // centred, as under Wayland; tests take either way.
  [[nodiscard]] bool MaximisedTakesGivenSize() const { return takeGivenSize_; }
  void TakeGivenSizeWhenMaximised(bool take) { takeGivenSize_ = take; }

  // The views whose widgets must be up to date before a modal box runs.
  void AddView(FormView* view) { views_.push_back(view); }
  void RemoveView(FormView* view);
  FormView* ViewOf(const ui::Form& form) const;
  // A dialog's widgets are made when the game first places it, not before
  // the main window's first paint; the owner holds them from then on.
  void AddViewWhenShown(ui::Form& form, QWidget& owner);
  [[nodiscard]] FrameExtents& Frames() { return frames_; }
  void SyncViews();
  [[nodiscard]] HelpViewer* Help() const { return help_.get(); }

  // The game is ending on a signal: the box or dialog showing now closes,
  // and no other is shown (each answers Cancel at once).
  void Stop();

 private:
  [[nodiscard]] FormView* MainWindow() const;
  [[nodiscard]] QWidget* ModalOwner() const;
  // The form's view, made now if it waits to be; null when its owner is gone.
  FormView* MadeView(ui::Form& form);

  FrameExtents frames_;
  std::vector<FormView*> views_;
  std::vector<std::pair<ui::Form*, QPointer<QWidget>>> later_;
  std::string programFile_;
  std::unique_ptr<HelpViewer> help_;
  std::vector<QPointer<QWidget>> boxes_;
  bool stopping_ = false;
  bool takeGivenSize_;
};

}  // namespace kriv::qt
