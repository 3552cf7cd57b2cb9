// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a large puzzle file, and checking it as krivdat does, against the
// bare cost of reading and splitting it, and the rate of puzzle starts under
// each play option.
//
//   build/bench/kriv_puzzle_bench

#include "base/file_io.h"
#include "base/random.h"
#include "puzzle/clue.h"
#include "puzzle/codec.h"
#include "puzzle_file_tool.h"
#include "read_split_floor.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace kriv;

constexpr int TotalLines = 1'000'000;

std::string RandomWord(std::size_t length, char first) {
  std::string word(length, 'a');
  word[0] = first;
  for (std::size_t i = 1; i < length; ++i) word[i] = static_cast<char>('a' + Random(26));
  return word;
}

std::string RandomPhrase(char first) {
  std::string phrase;
  const int words = 1 + Random(4);
  for (int w = 0; w < words; ++w) {
    if (w > 0) phrase += ' ';
    phrase += RandomWord(static_cast<std::size_t>(2 + Random(8)), w == 0 ? first : 'a');
  }
  phrase[0] = static_cast<char>(phrase[0] - 'a' + 'A');
  return phrase;
}

// Six sections of equal size, each closed by an empty line, with the
// signature in place: the layout of a real puzzle file, at a million lines.
std::string MakePuzzleFile(int totalLines) {
  std::string text;
  for (const PuzzleType t : PuzzleTypes) {
    const int section = Number(t);
    // The last section takes what is left, so the file has exactly totalLines.
    const int sectionLines =
        section < TypeCount ? totalLines / TypeCount : totalLines - (TypeCount - 1) * (totalLines / TypeCount);
    text += std::string(SectionHeading(t)) + "\r\n";
    for (int i = 1; i <= sectionLines - 2; ++i) {
      char first = static_cast<char>('a' + Random(26));
      if (section <= SignedSections) {
        for (std::size_t slot = 0; slot < SignatureEntries.size(); ++slot) {
          if (i == SignatureEntries[slot]) first = SignatureLetter(section, slot);
        }
      }
      const std::string answer =
          IsPhraseType(t) ? RandomPhrase(static_cast<char>(first | 0x20)) : RandomWord(WordTypeLength(t), first);
      text += *EncodeEntry(answer) + "\r\n";
    }
    text += "\r\n";
  }
  return text;
}

const std::string& PuzzlePath() {
  static const std::string path = [] {
    SeedRandom(1);
    const auto file = std::filesystem::temp_directory_path() / ("kriv-bench-" + std::to_string(::getpid()) + ".dat");
    std::ofstream(file, std::ios::binary) << MakePuzzleFile(TotalLines);
    return file.string();
  }();
  return path;
}

// The floor: the same file read and split, nothing else.
void BM_ReadAndSplitFloor(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(bench::ReadAndSplitLikeTheFloor(PuzzlePath()));
}
BENCHMARK(BM_ReadAndSplitFloor)->Unit(benchmark::kMillisecond);

void BM_LoadCatalogueAndCheck(benchmark::State& state) {
  IgnoreMessages messages;
  for (auto _ : state) {
    LineList lines;
    lines.LoadFromFile(PuzzlePath(), SectionHeadings);  // as the game loads it
    TClueClass clue(lines, messages);
    clue.BuildCatalogue();
    if (!clue.CheckSignature() || lines.Count() != TotalLines) state.SkipWithError("bad benchmark file");
    benchmark::DoNotOptimize(clue.GetLineCount());
  }
}
BENCHMARK(BM_LoadCatalogueAndCheck)->Unit(benchmark::kMillisecond);

// What an author waits for on `krivdat check` of the same file.
void BM_KrivdatCheck(benchmark::State& state) {
  for (auto _ : state) {
    const std::vector<krivdat::Fault> faults =
        krivdat::CheckPuzzleFile(PuzzlePath(), ReadWholeFile(PuzzlePath(), LineList::MaxFileBytes));
    if (!faults.empty())
      state.SkipWithError(("bad benchmark file: " + faults.front().where + ": " + faults.front().message).c_str());
    benchmark::DoNotOptimize(faults.data());
  }
}
BENCHMARK(BM_KrivdatCheck)->Unit(benchmark::kMillisecond);

void BM_NewPuzzle(benchmark::State& state) {
  static LineList lines;
  if (lines.Count() == 0) lines.LoadFromFile(PuzzlePath());
  IgnoreMessages messages;
  TClueClass clue(lines, messages);
  clue.BuildCatalogue();
  const PlayOption option = PlayOptionFrom(static_cast<int>(state.range(0)));
  if (option != PlayOption::Standard) clue.ToggleOption(option);
  state.SetLabel(std::string(OptionName(option)));
  SeedRandom(2);
  for (auto _ : state) {
    clue.NewPuzzle(PuzzleType::None);
    benchmark::DoNotOptimize(clue.GetDisplayUpper().data());
  }
  state.counters["calls/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NewPuzzle)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Prints the load-to-floor ratio once both have run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(::isatty(1) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions, the median stands for the benchmark.
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (single || run.aggregate_name == "median") times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto floor = times_.find("BM_ReadAndSplitFloor");
    if (floor == times_.end() || floor->second <= 0) return;
    const auto ratio = [&](const char* name, const char* what, double target) {
      if (const auto run = times_.find(name); run != times_.end()) {
        std::printf("%s / floor = %.2f (target: at most %.2f)\n", what, run->second / floor->second, target);
      }
    };
    ratio("BM_LoadCatalogueAndCheck", "load, catalogue and signature", 1.50);
    ratio("BM_KrivdatCheck", "krivdat check", 3.00);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Written once, before anything is timed.
  std::printf("puzzle file: %d lines, %ju bytes\n", TotalLines,
              static_cast<std::uintmax_t>(std::filesystem::file_size(PuzzlePath())));
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove(PuzzlePath());
  return 0;
}
