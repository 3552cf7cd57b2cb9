// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/owner_lock.h"
#include "puzzle/game_types.h"
#include "stats/counters.h"
#include "ui/platform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kriv {

// The one record of KRIV.INI, 405 bytes, little-endian, no gaps. It is read
// and written field by field at fixed offsets, never as a memory image, so
// the file is the same whatever the compiler does with padding. Its six
// arrays are the counters as of the last save.
struct TIniRecord : TCounterSet {
  static constexpr std::size_t Size = 405;

  std::array<std::uint8_t, 6> Reserved0{};
  std::array<std::uint8_t, 41> Reserved6{};
  std::uint8_t GameType = 0;
  std::uint8_t Option = 0;
  std::int16_t WindowTop = 0;
  std::int16_t WindowLeft = 0;
  // In the file the by-type arrays come here, then this, then the by-option ones.
  std::array<std::uint8_t, 4> Reserved185{};
  std::array<std::uint8_t, 84> Reserved321{};

  using Bytes = std::array<std::uint8_t, Size>;
  [[nodiscard]] static TIniRecord FromBytes(const Bytes& bytes);
  [[nodiscard]] Bytes ToBytes() const;

  friend bool operator==(const TIniRecord&, const TIniRecord&) = default;
};

// Written field after field with nothing between, so the widths must add up.
static_assert(sizeof(TIniRecord::Reserved0) + sizeof(TIniRecord::Reserved6) + sizeof(TIniRecord::GameType) +
                      sizeof(TIniRecord::Option) + sizeof(TIniRecord::WindowTop) + sizeof(TIniRecord::WindowLeft) +
                      3 * sizeof(TIniRecord::Counters) + sizeof(TIniRecord::Reserved185) +
                      3 * sizeof(TIniRecord::Counters) + sizeof(TIniRecord::Reserved321) ==
                  TIniRecord::Size,
              "the settings record is 405 bytes");

// KRIV.INI: read when made, written by Save or SaveQuietly. Failures are
// reported in an information box and never stop the game.
class TIniClass {
 public:
  // Loads the file at that full path at once; a missing, unreadable or short
  // file is reported and leaves a zero record. An empty path is a file that
  // cannot be had (no home to keep it in). A file that is there but cannot
  // be read (for any reason but being missing) is never written over.
  TIniClass(std::string fileName, ui::Platform& platform);

  // The lock by which this process owns the file: each save first makes
  // sure it still does, and writes nothing when another copy took over.
  void GuardWith(OwnerLock* lock) { Lock = lock; }

  // Replaces the file whole: a new file beside it, flushed to disk, renamed
  // over the old one, so a crash or a full disk never leaves it cut short.
  // Its folder is made first when missing (a player's first save), and a
  // damaged file is first kept beside itself (see DamagedCopyName), in a
  // file of its own: a link planted at that name is replaced, never followed.
  // Returns false after showing the failure message.
  bool Save();
  // The same without the box, for the save at each puzzle's end: a file that
  // cannot be written is told once, by the save at exit.
  bool SaveQuietly();

  // Where a file that was there but too short to read is kept before the
  // first save replaces it: the player may still want what it held.
  [[nodiscard]] static std::string DamagedCopyName(const std::string& fileName) { return fileName + ".damaged"; }

  [[nodiscard]] bool IsLoaded() const { return Loaded; }

  [[nodiscard]] std::int16_t GetWindowTop() const { return Rec.WindowTop; }
  [[nodiscard]] std::int16_t GetWindowLeft() const { return Rec.WindowLeft; }
  void SetWindowPos(std::int16_t left, std::int16_t top) {
    Rec.WindowLeft = left;
    Rec.WindowTop = top;
  }
  // Stored as bytes; a damaged record's stray byte reads as no type, and Standard.
  [[nodiscard]] PuzzleType GetGameType() const { return PuzzleTypeFrom(Rec.GameType); }
  void SetGameType(PuzzleType type) { Rec.GameType = static_cast<std::uint8_t>(Number(type)); }
  [[nodiscard]] PlayOption GetOption() const { return PlayOptionFrom(Rec.Option); }
  void SetOption(PlayOption option) { Rec.Option = static_cast<std::uint8_t>(Number(option)); }

  // The counters the record carries, read and set as the game's own are.
  [[nodiscard]] const TCounterSet& CounterSet() const { return Rec; }
  [[nodiscard]] TCounterSet& CounterSet() { return Rec; }

 private:
  void Load();
  // Why the record could not be written, or nothing when it was.
  std::optional<std::string> Write();
  void Tell(const std::string& text);

  ui::Platform& platform_;
  TIniRecord Rec;
  // Kept whole: a path cut short could name another file.
  std::string FileName;
  bool Loaded = false;
  // What a damaged file held, until it is kept safe beside the new one.
  std::optional<std::string> DamagedBytes;
  // Why the file is there but could not be read; it is then left alone.
  std::optional<std::string> Unreadable;
  OwnerLock* Lock = nullptr;
};

}  // namespace kriv
