#pragma once

#include "ui/platform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kriv {

// The one record of KRIV.INI, 405 bytes, little-endian, no gaps. It is read
// and written field by field at fixed offsets, never as a memory image, so
// the file is the same whatever the compiler does with padding.
struct TIniRecord {
  using Counters = std::array<std::int32_t, 11>;

  static constexpr std::size_t Size = 405;
  static constexpr std::size_t GameTypeOffset = 47;
  static constexpr std::size_t OptionOffset = 48;
  static constexpr std::size_t WindowTopOffset = 49;
  static constexpr std::size_t WindowLeftOffset = 51;
  static constexpr std::size_t StartsByTypeOffset = 53;
  static constexpr std::size_t WinsByTypeOffset = 97;
  static constexpr std::size_t PointsByTypeOffset = 141;
  static constexpr std::size_t Reserved185Offset = 185;
  static constexpr std::size_t StartsByOptionOffset = 189;
  static constexpr std::size_t WinsByOptionOffset = 233;
  static constexpr std::size_t PointsByOptionOffset = 277;
  static constexpr std::size_t Reserved321Offset = 321;

  std::array<std::uint8_t, 6> Reserved0{};
  std::array<std::uint8_t, 41> Reserved6{};
  std::uint8_t GameType = 0;
  std::uint8_t Option = 0;
  std::int16_t WindowTop = 0;
  std::int16_t WindowLeft = 0;
  Counters StartsByType{};
  Counters WinsByType{};
  Counters PointsByType{};
  std::array<std::uint8_t, 4> Reserved185{};
  Counters StartsByOption{};
  Counters WinsByOption{};
  Counters PointsByOption{};
  std::array<std::uint8_t, 84> Reserved321{};

  using Bytes = std::array<std::uint8_t, Size>;
  [[nodiscard]] static TIniRecord FromBytes(const Bytes& bytes);
  [[nodiscard]] Bytes ToBytes() const;

  friend bool operator==(const TIniRecord&, const TIniRecord&) = default;
};

static_assert(TIniRecord::Reserved321Offset + std::tuple_size_v<decltype(TIniRecord::Reserved321)> ==
                  TIniRecord::Size,
              "the settings record is 405 bytes");
static_assert(TIniRecord::PointsByOptionOffset + 4 * 11 == TIniRecord::Reserved321Offset);
static_assert(TIniRecord::StartsByTypeOffset + 3 * 4 * 11 == TIniRecord::Reserved185Offset);

// KRIV.INI beside the program: read when made, written by Save. Failures
// are reported in an information box and never stop the game.
class TIniClass {
 public:
  // Loads at once; a missing, unreadable or short file is reported and
  // leaves a zero record.
  TIniClass(const std::string& programDir, ui::Platform& platform);

  // Replaces the file whole: a new file beside it, flushed to disk, renamed
  // over the old one, so a crash or a full disk never leaves it cut short.
  // Returns false after showing the failure message.
  bool Save();

  [[nodiscard]] bool IsLoaded() const { return Loaded; }

  [[nodiscard]] std::int16_t GetWindowTop() const { return Rec.WindowTop; }
  [[nodiscard]] std::int16_t GetWindowLeft() const { return Rec.WindowLeft; }
  void SetWindowPos(std::int16_t left, std::int16_t top) {
    Rec.WindowLeft = left;
    Rec.WindowTop = top;
  }
  [[nodiscard]] std::uint8_t GetGameType() const { return Rec.GameType; }
  void SetGameType(std::uint8_t type) { Rec.GameType = type; }
  [[nodiscard]] std::uint8_t GetOption() const { return Rec.Option; }
  void SetOption(std::uint8_t option) { Rec.Option = option; }

  [[nodiscard]] std::int32_t GetStarts(bool byOption, int index) const {
    return Get(byOption ? Rec.StartsByOption : Rec.StartsByType, index);
  }
  [[nodiscard]] std::int32_t GetWins(bool byOption, int index) const {
    return Get(byOption ? Rec.WinsByOption : Rec.WinsByType, index);
  }
  [[nodiscard]] std::int32_t GetPoints(bool byOption, int index) const {
    return Get(byOption ? Rec.PointsByOption : Rec.PointsByType, index);
  }
  void SetStarts(bool byOption, int index, std::int32_t value) {
    Set(byOption ? Rec.StartsByOption : Rec.StartsByType, index, value);
  }
  void SetWins(bool byOption, int index, std::int32_t value) {
    Set(byOption ? Rec.WinsByOption : Rec.WinsByType, index, value);
  }
  void SetPoints(bool byOption, int index, std::int32_t value) {
    Set(byOption ? Rec.PointsByOption : Rec.PointsByType, index, value);
  }

 private:
  static std::int32_t Get(const TIniRecord::Counters& counters, int index) {
    return index >= 0 && index < 11 ? counters[static_cast<std::size_t>(index)] : 0;
  }
  static void Set(TIniRecord::Counters& counters, int index, std::int32_t value) {
    if (index >= 0 && index < 11) counters[static_cast<std::size_t>(index)] = value;
  }
  void Load();

  ui::Platform& platform_;
  TIniRecord Rec;
  // Kept whole: a path cut short could name another file.
  std::string FileName;
  bool Loaded = false;
};

}  // namespace kriv
