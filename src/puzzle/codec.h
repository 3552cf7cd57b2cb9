// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kriv {

// Character i (from 1) is stored as code + DecodeBase + DecodeStep * i,
// modulo 256. With these values every printable ASCII answer of up to 40
// characters lands on bytes 42 to 253, clear of the bytes that would break a
// line (0, 10, 13, 26).
inline constexpr unsigned DecodeBase = 7;
inline constexpr unsigned DecodeStep = 3;

// The first characters of the 7th and 11th entries after the first four
// headings spell this; a file written for another game fails the check.
inline constexpr std::string_view FileSignature = "wordplAY";
inline constexpr int SignedSections = 4;
// Counted from 1, the first entry being the line right after the heading.
inline constexpr std::array<int, 2> SignatureEntries = {7, 11};
static_assert(FileSignature.size() == SignedSections * SignatureEntries.size());

// The letter that entry SignatureEntries[slot] of signed section number
// section (from 1) must start with.
[[nodiscard]] constexpr char SignatureLetter(int section, std::size_t slot) {
  return FileSignature[static_cast<std::size_t>(section - 1) * SignatureEntries.size() + slot];
}

[[nodiscard]] std::string DecodeEntry(std::string_view stored);
// The same into a buffer of the caller's, for a walk over many entries.
void DecodeEntry(std::string_view stored, std::string& answer);

// Whether character c at index i (from 0) of an answer can be stored: its
// stored byte must not end or cut a line. Asked of every character of a
// large file, so it is written here, where it inlines.
[[nodiscard]] constexpr bool StorableAt(char c, std::size_t i) {
  const auto stored = static_cast<unsigned char>(static_cast<unsigned char>(c) + DecodeBase + DecodeStep * (i + 1));
  return stored != 0 && stored != 10 && stored != 13 && stored != 26;
}

// The stored line for an answer, or nothing when some character would be
// stored as a byte that cannot stand in a text line.
[[nodiscard]] std::optional<std::string> EncodeEntry(std::string_view answer);

// The position (from 0) of the first character of answer that cannot be
// stored, or npos when all can.
[[nodiscard]] std::size_t FirstUnstorable(std::string_view answer);

}  // namespace kriv
