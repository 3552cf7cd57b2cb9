// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's share of a puzzle start and of a letter click, under each
// play option: what a player waits for, less the drawing of the widgets.
//
//   build/bench/kriv_play_bench

#include "app/kriv_win.h"
#include "base/random.h"
#include "puzzle/codec.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace kriv;

class SilentPlatform : public ui::Platform {
 public:
  explicit SilentPlatform(std::string programFile) : programFile_(std::move(programFile)) {}
  ui::ModalResult MessageBox(std::string_view, MessageKind, MessageButtons, std::int32_t, std::optional<int>,
                             std::optional<int>) override {
    return ui::ModalResult::Ok;
  }
  ui::ModalResult ShowModal(ui::Form&) override { return ui::ModalResult::Ok; }
  [[nodiscard]] ui::ScreenSize Screen() const override { return {1024, 768}; }
  [[nodiscard]] std::string ProgramFilePath() const override { return programFile_; }
  void ReportError(std::string_view) override {}

 private:
  std::string programFile_;
};

// A game folder with a small puzzle file: the size of the file does not
// change what a start or a click costs.
class Game {
 public:
  Game() : folder_(std::filesystem::temp_directory_path() / ("kriv-play-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
    std::ofstream out(folder_ / "KRIV.DAT", std::ios::binary);
    const std::vector<std::pair<std::string, std::vector<std::string>>> sections = {
        {"[5 Letter]",
         {"apple", "bread", "chair", "dance", "eagle", "flame", "water", "grape", "house", "igloo", "ocean"}},
        {"[6 Letter]",
         {"garden", "bottle", "winter", "candle", "forest", "silver", "rabbit", "pepper", "monkey", "castle",
          "dinner"}},
        {"[7 Letter]",
         {"kitchen", "blanket", "morning", "teacher", "holiday", "giraffe", "pumpkin", "chicken", "balloon", "rainbow",
          "library"}},
        {"[Cliche]",
         {"Break the ice", "Time flies", "Hit the hay", "Spill the beans", "Cut corners", "Go the extra mile",
          "A piece of cake", "Bite the bullet", "Under the weather", "Call it a day", "You snooze, you lose"}},
        {"[Music]", {"Yellow Submarine", "Hotel California", "Let It Be"}},
        {"[Movies]", {"Jaws", "Star Wars", "Back to the Future"}},
    };
    for (const auto& [heading, answers] : sections) {
      out << heading << "\r\n";
      for (const auto& answer : answers) out << *EncodeEntry(answer) << "\r\n";
      out << "\r\n";
    }
    out.close();
    std::ofstream(folder_ / "KRIV.INI", std::ios::binary) << std::string(TIniRecord::Size, '\0');
    platform_ = std::make_unique<SilentPlatform>((folder_ / "kriv").string());
    window_ = std::make_unique<TFrmMain>(*platform_);
    window_->FormCreate();
    window_->FormShow();
    SeedRandom(3);
  }
  ~Game() {
    window_.reset();  // no save: the folder goes anyway
    std::filesystem::remove_all(folder_);
  }
  TFrmMain& Window() { return *window_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<SilentPlatform> platform_;
  std::unique_ptr<TFrmMain> window_;
};

void SetOption(TFrmMain& w, PlayOption option) {
  if (w.Session().Option() != option) w.Session().ToggleOption(option);
}

void BM_PuzzleStart(benchmark::State& state) {
  Game game;
  TFrmMain& w = game.Window();
  const PlayOption option = PlayOptionFrom(static_cast<int>(state.range(0)));
  SetOption(w, option);
  state.SetLabel(std::string(OptionName(option)));
  for (auto _ : state) {
    w.btnCliche.Click();
    benchmark::DoNotOptimize(w.LetterButton(1).Caption.data());
  }
}
BENCHMARK(BM_PuzzleStart)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// One accepted click on a letter that does not finish the puzzle; the take
// back that readies the next one is not timed.
void BM_LetterClick(benchmark::State& state) {
  Game game;
  TFrmMain& w = game.Window();
  const PlayOption option = PlayOptionFrom(static_cast<int>(state.range(0)));
  SetOption(w, option);
  state.SetLabel(std::string(OptionName(option)));
  w.btnCliche.Click();
  int next = 1;
  for (auto _ : state) {
    state.PauseTiming();
    if (option == PlayOption::Hangman) {
      // A guess cannot be taken back: start again before the drawing is done.
      if (next > 26 || !w.Session().InPlay().Active()) {
        w.btnCliche.Click();
        next = 1;
      }
    } else {
      w.btnLeftClick(nullptr);
    }
    ui::Button& button = w.LetterButton(option == PlayOption::Hangman ? next++ : 1);
    state.ResumeTiming();
    button.Click();
  }
}
BENCHMARK(BM_LetterClick)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
