// Any 405 bytes as KRIV.INI: the record reads and writes back byte for byte.

#include "stats/ini.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kriv::TIniRecord::Bytes bytes{};
  std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
  if (kriv::TIniRecord::FromBytes(bytes).ToBytes() != bytes) std::abort();
  return 0;
}
