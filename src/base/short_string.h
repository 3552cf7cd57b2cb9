// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace kriv {

// A text with a fixed upper bound, kept inline. Every assignment and append
// cuts at N, so no caller has to remember the limit.
template <std::size_t N>
class ShortString {
  // Checked when the template is instantiated; N of 0 is refused too, so there is always room for
  // one character.
  static_assert(N > 0 && N <= 255, "a short string keeps at most 255 characters");

 public:
  static constexpr std::size_t Capacity = N;

  constexpr ShortString() = default;
  constexpr ShortString(std::string_view text) { Assign(text); }  // NOLINT: implicit by design

  constexpr ShortString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }

  constexpr void Assign(std::string_view text) {
    // Longer text loses its tail: with N = 3, "ABCD" is kept as "ABC". The copy runs forwards, so
    // a text may be assigned a later part of its own view.
    length_ = text.size() < N ? text.size() : N;
    for (std::size_t i = 0; i < length_; ++i) chars_[i] = text[i];
  }

  constexpr void Append(char c) {
    // A full text drops the character without a sign; a caller who must know compares size() with
    // Capacity.
    if (length_ < N) chars_[length_++] = c;
  }

  constexpr void Append(std::string_view text) {
    for (char c : text) {
      if (length_ == N) break;
      chars_[length_++] = c;
    }
  }

  constexpr void Clear() { length_ = 0; }

  // Shortens, never lengthens.
  constexpr void Truncate(std::size_t length) {
    // The characters past the new length stay in chars_, and only length_ hides them.
    if (length < length_) length_ = length;
  }

  [[nodiscard]] constexpr std::size_t size() const { return length_; }
  [[nodiscard]] constexpr bool empty() const { return length_ == 0; }
  // Unchecked: i must be below N, and writing at or past size() does not lengthen the text.
  [[nodiscard]] constexpr char& operator[](std::size_t i) { return chars_[i]; }
  [[nodiscard]] constexpr char operator[](std::size_t i) const { return chars_[i]; }
  [[nodiscard]] constexpr const char* begin() const { return chars_.data(); }
  [[nodiscard]] constexpr const char* end() const { return chars_.data() + length_; }

  // No terminating zero is kept, so the length must travel with the pointer. The view points into
  // this object and must not outlive it.
  [[nodiscard]] constexpr std::string_view View() const { return {chars_.data(), length_}; }
  constexpr operator std::string_view() const { return View(); }  // NOLINT: implicit by design

  // Compares views, not arrays, because Clear and Truncate leave old characters behind.
  friend constexpr bool operator==(const ShortString& a, const ShortString& b) { return a.View() == b.View(); }
  friend constexpr bool operator==(const ShortString& a, std::string_view b) { return a.View() == b; }

 private:
  std::array<char, N> chars_{};
  std::size_t length_ = 0;
};

}  // namespace kriv
