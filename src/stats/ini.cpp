// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/ini.h"

#include "base/file_io.h"
#include "base/path_display.h"
#include "base/translation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace kriv {
namespace {

class Reader {
 public:
  explicit Reader(const TIniRecord::Bytes& bytes) : bytes_(bytes) {}
  template <std::size_t N>
  void Raw(std::array<std::uint8_t, N>& field) {
    std::copy_n(bytes_.begin() + static_cast<long>(at_), N, field.begin());
    at_ += N;
  }
  std::uint8_t Byte() { return bytes_[at_++]; }
  std::int16_t Int16() {
    const auto low = static_cast<std::uint16_t>(Byte());
    const auto high = static_cast<std::uint16_t>(Byte());
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
  }
  std::int32_t Int32() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= static_cast<std::uint32_t>(Byte()) << shift;
    return static_cast<std::int32_t>(value);
  }
  void Counters(TIniRecord::Counters& counters) {
    for (auto& counter : counters) counter = Int32();
  }

 private:
  const TIniRecord::Bytes& bytes_;
  std::size_t at_ = 0;
};

class Writer {
 public:
  explicit Writer(TIniRecord::Bytes& bytes) : bytes_(bytes) {}
  template <std::size_t N>
  void Raw(const std::array<std::uint8_t, N>& field) {
    std::copy(field.begin(), field.end(), bytes_.begin() + static_cast<long>(at_));
    at_ += N;
  }
  void Byte(std::uint8_t value) { bytes_[at_++] = value; }
  void Int16(std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    Byte(static_cast<std::uint8_t>(bits & 0xFFu));
    Byte(static_cast<std::uint8_t>(bits >> 8));
  }
  void Int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>((bits >> shift) & 0xFFu));
  }
  void Counters(const TIniRecord::Counters& counters) {
    for (const auto counter : counters) Int32(counter);
  }

 private:
  TIniRecord::Bytes& bytes_;
  std::size_t at_ = 0;
};

// Reads up to size bytes; gives how many there were before the end. A
// failure to read is no end: it throws, naming the path.
std::size_t ReadUpTo(int fd, std::uint8_t* data, std::size_t size, const std::string& path) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t moved = ::read(fd, data + done, size - done);
    if (moved < 0 && errno == EINTR) continue;
    if (moved < 0) throw FileError(path + ": " + std::strerror(errno), errno);
    if (moved == 0) break;
    done += static_cast<std::size_t>(moved);
  }
  return done;
}

// Whether the file at path is a regular file of exactly these bytes; any
// failure to tell is a no, so that the write goes ahead and reports it.
bool Holds(const std::string& path, const TIniRecord::Bytes& bytes) {
  try {
    const FileDescriptor file = OpenFile(path, O_RDONLY | O_NONBLOCK);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::array<std::uint8_t, TIniRecord::Size + 1> held{};
    return ReadUpTo(file.Get(), held.data(), held.size(), path) == bytes.size() &&
           std::equal(bytes.begin(), bytes.end(), held.begin());
  } catch (const FileError&) {
    return false;
  }
}

}  // namespace

TIniRecord TIniRecord::FromBytes(const Bytes& bytes) {
  TIniRecord rec;
  Reader in(bytes);
  in.Raw(rec.Reserved0);
  in.Raw(rec.Reserved6);
  rec.GameType = in.Byte();
  rec.Option = in.Byte();
  rec.WindowTop = in.Int16();
  rec.WindowLeft = in.Int16();
  in.Counters(rec.StartsByType);
  in.Counters(rec.WinsByType);
  in.Counters(rec.PointsByType);
  in.Raw(rec.Reserved185);
  in.Counters(rec.StartsByOption);
  in.Counters(rec.WinsByOption);
  in.Counters(rec.PointsByOption);
  in.Raw(rec.Reserved321);
  return rec;
}

TIniRecord::Bytes TIniRecord::ToBytes() const {
  Bytes bytes{};
  Writer out(bytes);
  out.Raw(Reserved0);
  out.Raw(Reserved6);
  out.Byte(GameType);
  out.Byte(Option);
  out.Int16(WindowTop);
  out.Int16(WindowLeft);
  out.Counters(StartsByType);
  out.Counters(WinsByType);
  out.Counters(PointsByType);
  out.Raw(Reserved185);
  out.Counters(StartsByOption);
  out.Counters(WinsByOption);
  out.Counters(PointsByOption);
  out.Raw(Reserved321);
  return bytes;
}

TIniClass::TIniClass(std::string fileName, ui::Platform& platform)
    : platform_(platform), FileName(std::move(fileName)) {
  Load();
}

void TIniClass::Load() {
  Rec = TIniRecord{};
  Loaded = false;
  TIniRecord::Bytes bytes{};
  std::size_t got = 0;
  try {
    // Opened for writing too, as the record will be written back: a file the
    // game cannot write is reported now rather than silently lost at exit.
    // O_NONBLOCK: a FIFO, or a lease a file server holds, never hangs the start.
    const FileDescriptor file = OpenFile(FileName, O_RDWR | O_NONBLOCK);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) throw FileError(FileName + ": " + std::strerror(errno), errno);
    if (!S_ISREG(info.st_mode)) throw FileError(FileName + ": " + Tr("not a regular file"));
    got = ReadUpTo(file.Get(), bytes.data(), bytes.size(), FileName);
  } catch (const FileError& error) {
    // Only a missing file is replaced by a new one; any other failure leaves
    // what the file holds for the player to mend.
    if (error.Code() != ENOENT) {
      Unreadable = error.what();
      platform_.ReportError(Format(Tr("unable to read %1"), {*Unreadable}));
      Tell(Format(
          GameLines(Tr("Unable to read %1.\nIt is left as it is, and this session's statistics will not be saved.")),
          {PathForDisplay(*Unreadable)}));
      return;
    }
  }
  if (got == bytes.size()) {
    Rec = TIniRecord::FromBytes(bytes);
    Loaded = true;
    return;
  }
  // Shorter than the record: all of it is kept for the player.
  if (got > 0) DamagedBytes = std::string(reinterpret_cast<const char*>(bytes.data()), got);
  Tell(Format(GameLines(Tr("Unable to find and/or read %1.\nWill create new kriv.ini on exit.")),
              {PathForDisplay(FileName)}));
}

void TIniClass::Tell(const std::string& text) {
  // Its paths come made fit to show (PathForDisplay); the rest is the game's own text.
  platform_.MessageBox(text, MessageKind::Information, MessageButtons::Ok, 0, std::nullopt, std::nullopt);
}

bool TIniClass::Save() {
  const std::optional<std::string> failure = Write();
  if (!failure) return true;
  platform_.ReportError(Format(Tr("unable to save the statistics: %1"), {*failure}));
  Tell(Format(GameLines(Tr("Unable save stats and options to %1.\n%2.")),
              {PathForDisplay(FileName), PathForDisplay(*failure)}));
  return false;
}

bool TIniClass::SaveQuietly() { return !Write(); }

std::optional<std::string> TIniClass::Write() {
  const TIniRecord::Bytes bytes = Rec.ToBytes();
  try {
    if (Unreadable) throw FileError(*Unreadable);
    if (FileName.empty()) throw FileError(Tr("no folder for the settings"));
    // A copy started after our lock went (its folder deleted) owns the file now.
    if (Lock != nullptr && !Lock->Confirm())
      throw FileError(FileName + ": " + Tr("another copy of Kriv has taken it over"));
    if (const std::size_t slash = FileName.rfind('/'); slash != std::string::npos && slash > 0)
      MakeFolders(FileName.substr(0, slash));
    // Kept first; a copy that cannot be made keeps the damaged file in place.
    if (DamagedBytes) WriteFileAtomically(DamagedCopyName(FileName), *DamagedBytes, AtLink::Replace);
    DamagedBytes.reset();
    // Most runs change nothing, and a write that changes nothing still costs
    // a new file, two flushes to disk and a rename.
    if (Holds(FileName, bytes)) return std::nullopt;
    WriteFileAtomically(FileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return std::nullopt;
  } catch (const FileError& error) {
    return error.what();
  }
}

}  // namespace kriv
