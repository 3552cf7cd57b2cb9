// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/codec.h"

namespace kriv {
namespace {

// Turns answers into stored lines and back by adding or subtracting a shift that grows with the
// position, wrapping modulo 256. Shift counts from 1, so both directions pass i + 1 and must agree
// on it: at the first position the shift is 10, and 'A' (65) is stored as 75. Decoding accepts any
// bytes.
unsigned char Shift(std::size_t position) {
  return static_cast<unsigned char>((DecodeBase + DecodeStep * position) & 0xFFu);
}

unsigned char EncodeAt(char c, std::size_t position) {
  return static_cast<unsigned char>(static_cast<unsigned char>(c) + Shift(position));
}

}  // namespace

std::string DecodeEntry(std::string_view stored) {
  std::string answer;
  DecodeEntry(stored, answer);
  return answer;
}

void DecodeEntry(std::string_view stored, std::string& answer) {
  answer.resize(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    answer[i] = static_cast<char>(static_cast<unsigned char>(static_cast<unsigned char>(stored[i]) - Shift(i + 1)));
  }
}

std::size_t FirstUnstorable(std::string_view answer) {
  for (std::size_t i = 0; i < answer.size(); ++i) {
    if (!StorableAt(answer[i], i)) return i;
  }
  return std::string_view::npos;
}

std::optional<std::string> EncodeEntry(std::string_view answer) {
  // Checked before anything is built, so a caller gets a whole line or nothing.
  if (FirstUnstorable(answer) != std::string_view::npos) return std::nullopt;
  std::string stored(answer.size(), '\0');
  for (std::size_t i = 0; i < answer.size(); ++i) stored[i] = static_cast<char>(EncodeAt(answer[i], i + 1));
  return stored;
}

}  // namespace kriv
