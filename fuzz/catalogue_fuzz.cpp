// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a catalogue, and as a plural rule: the check must end
// without a fault, whatever tables, hash table or rule the bytes hold.

#include "base/catalogue_check.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static_cast<void>(kriv::CatalogueFault(bytes));
  static_cast<void>(kriv::PluralRuleFault(bytes));
  return 0;
}
