// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/ini.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kriv {
namespace {

std::int32_t Int32At(const TIniRecord::Bytes& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
  return static_cast<std::int32_t>(value);
}

TEST(IniRecord, FieldsLieAtTheirOffsetsLittleEndian) {
  TIniRecord rec;
  rec.Reserved0[0] = 0x11;
  rec.Reserved6[40] = 0x22;
  rec.GameType = 6;
  rec.Option = 3;
  rec.WindowTop = 0x1234;
  rec.WindowLeft = -2;
  const std::array<TIniRecord::Counters*, 6> arrays = {&rec.StartsByType,   &rec.WinsByType,   &rec.PointsByType,
                                                       &rec.StartsByOption, &rec.WinsByOption, &rec.PointsByOption};
  for (std::size_t a = 0; a < arrays.size(); ++a) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(CounterCount); ++k)
      (*arrays[a])[k] = static_cast<std::int32_t>(1000 * a + k) - 3;
  }
  rec.Reserved185[3] = 0x33;
  rec.Reserved321[83] = 0x44;

  const auto bytes = rec.ToBytes();
  EXPECT_EQ(bytes[0], 0x11);
  EXPECT_EQ(bytes[46], 0x22);
  EXPECT_EQ(bytes[47], 6);
  EXPECT_EQ(bytes[48], 3);
  EXPECT_EQ(bytes[49], 0x34);
  EXPECT_EQ(bytes[50], 0x12);
  EXPECT_EQ(bytes[51], 0xFE);
  EXPECT_EQ(bytes[52], 0xFF);
  const std::array<std::size_t, 6> offsets = {53, 97, 141, 189, 233, 277};
  for (std::size_t a = 0; a < offsets.size(); ++a) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(CounterCount); ++k) {
      EXPECT_EQ(Int32At(bytes, offsets[a] + 4 * k), static_cast<std::int32_t>(1000 * a + k) - 3) << a << " " << k;
    }
  }
  EXPECT_EQ(bytes[188], 0x33);
  EXPECT_EQ(bytes[404], 0x44);
  EXPECT_EQ(TIniRecord::FromBytes(bytes), rec);
}

TEST(IniRecord, AnyBytesSurviveAReadAndWrite) {
  TIniRecord::Bytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  EXPECT_EQ(TIniRecord::FromBytes(bytes).ToBytes(), bytes);
  EXPECT_EQ(TIniRecord{}.ToBytes(), TIniRecord::Bytes{});
}

}  // namespace
}  // namespace kriv
