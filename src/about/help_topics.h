// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <algorithm>
#include <array>
#include <cstdint>

// The topics of the help file, by the number each carries there; 0 is no topic.
namespace kriv::help {

inline constexpr std::int32_t Contents = 1001;
inline constexpr std::int32_t HowToPlay = 1002;
inline constexpr std::int32_t DeVowel = 1003;
inline constexpr std::int32_t Hangman = 1006;
inline constexpr std::int32_t About = 1007;
inline constexpr std::int32_t PlayingAgain = 1009;
inline constexpr std::int32_t Phrases = 1013;
inline constexpr std::int32_t Statistics = 1014;
inline constexpr std::int32_t WildCard = 1017;
inline constexpr std::int32_t Words = 1018;
// Our own: no route of the game opens it; the contents link to it.
inline constexpr std::int32_t QuickStart = 1020;

// Every topic the game opens; the shipped help file must hold each.
inline constexpr std::array<std::int32_t, 10> Topics = {Contents,     HowToPlay, DeVowel,    Hangman,  About,
                                                        PlayingAgain, Phrases,   Statistics, WildCard, Words};
// Every topic the shipped help file must hold: the routes' and our own.
inline constexpr std::array<std::int32_t, Topics.size() + 1> ShippedTopics = [] {
  std::array<std::int32_t, Topics.size() + 1> all{};
  std::copy(Topics.begin(), Topics.end(), all.begin());
  all.back() = QuickStart;
  return all;
}();

}  // namespace kriv::help
