// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/no_qt.h"

#include <cstdint>
#include <string_view>

namespace kriv {

// The kind gives a box its caption and icon.
enum class MessageKind : std::uint8_t { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

enum class MessageButtons : std::uint8_t { Ok, OkCancel };

// Where the engine's in-game messages go: the main window places them over
// the letter grid; tests record them.
class MessageTarget {
 public:
  virtual void PutMessage(std::string_view text, MessageKind kind, MessageButtons buttons,
                          std::int32_t helpContext) = 0;

 protected:
  ~MessageTarget() = default;
};

// For readers of a puzzle file that show nothing: the file checker, the
// fuzzer, the benchmarks.
class IgnoreMessages final : public MessageTarget {
 public:
  void PutMessage(std::string_view, MessageKind, MessageButtons, std::int32_t) override {}
};

}  // namespace kriv
