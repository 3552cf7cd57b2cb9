// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/form.h"
#include "ui/platform.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kriv::test {

struct RecordedBox {
  std::string text;
  MessageKind kind;
  MessageButtons buttons;
  std::int32_t helpContext;
  std::optional<int> left;
  std::optional<int> top;
};

// Records every box, help request and reported error; answers boxes from a script (OK when
// the script is empty) and shows modal forms by calling a test's hook.
class RecordingPlatform : public ui::Platform {
 public:
  ui::ModalResult MessageBox(std::string_view text, MessageKind kind, MessageButtons buttons, std::int32_t helpContext,
                             std::optional<int> left, std::optional<int> top) override {
    Hear();
    heard.push_back("[box] " + std::string(text));
    boxes.push_back({std::string(text), kind, buttons, helpContext, left, top});
    if (onBox) onBox(boxes.back());
    if (answers.empty()) return ui::ModalResult::Ok;
    const ui::ModalResult answer = answers.front();
    answers.pop_front();
    return answer;
  }
  ui::ModalResult ShowModal(ui::Form& form) override {
    modalForms.push_back(&form);
    form.FormShow();
    form.FormActivate();
    if (onShowModal) onShowModal(form);
    return ui::ModalResult::Ok;
  }
  // The frame a window manager would add, known once a form is prepared.
  void Prepare(ui::Form& form) override { form.SetFrame(frame.first, frame.second); }
  void ShowHelp(std::int32_t topic) override { helpTopics.push_back(topic); }
  void QuitHelp() override { ++helpQuits; }
  [[nodiscard]] ui::ScreenSize Screen() const override { return screen; }
  [[nodiscard]] std::vector<ui::ScreenArea> Screens() const override {
    return screens.empty() ? ui::Platform::Screens() : screens;
  }
  [[nodiscard]] std::string ProgramFilePath() const override { return programFile; }
  void ReportError(std::string_view reason) override { errors.emplace_back(reason); }
  [[nodiscard]] bool KnowsWindowPlaces() const override { return knowsWindowPlaces; }

  // What a listener hears of the listened-to form, in order: its
  // announcements, said as the back end says them before each box, and each box.
  ui::Form* listener = nullptr;
  std::vector<std::string> heard;
  void Hear() {
    if (listener == nullptr) return;
    heard.insert(heard.end(), listener->Announcements.begin(), listener->Announcements.end());
    listener->Announcements.clear();
  }

  std::vector<RecordedBox> boxes;
  // Each reason reported, in order.
  std::vector<std::string> errors;
  std::deque<ui::ModalResult> answers;
  std::vector<std::int32_t> helpTopics;
  int helpQuits = 0;
  std::vector<ui::Form*> modalForms;
  std::function<void(ui::Form&)> onShowModal;
  // Called while each box is up, before it is answered.
  std::function<void(const RecordedBox&)> onBox;
  std::pair<int, int> frame{0, 0};
  ui::ScreenSize screen{1024, 768};
  // Every screen, the primary first; empty: the one screen above.
  std::vector<ui::ScreenArea> screens;
  std::string programFile;
  bool knowsWindowPlaces = true;
};

}  // namespace kriv::test
