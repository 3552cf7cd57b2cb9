#pragma once

#include "ui/no_qt.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace kriv {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole of a regular file, as bytes. Throws FileError naming the path
// and the reason: missing, not a regular file, unreadable, or over maxBytes
// (a stray device or a huge file must not hang or exhaust the game).
[[nodiscard]] std::string ReadWholeFile(const std::string& path, std::size_t maxBytes);

}  // namespace kriv
