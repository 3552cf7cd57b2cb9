#include "stats/ini.h"

#include "puzzle/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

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

// Repeats a read or write until all of it is done; false on an error or an
// early end.
template <typename Step>
bool Whole(std::size_t size, Step step) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t moved = step(done, size - done);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) return false;
    done += static_cast<std::size_t>(moved);
  }
  return true;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  return Whole(size, [&](std::size_t at, std::size_t left) { return ::write(fd, data + at, left); });
}

bool ReadAll(int fd, std::uint8_t* data, std::size_t size) {
  return Whole(size, [&](std::size_t at, std::size_t left) { return ::read(fd, data + at, left); });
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

TIniClass::TIniClass(const std::string& programDir, ui::Platform& platform)
    : platform_(platform), FileName(programDir + "KRIV.INI") {
  Load();
}

void TIniClass::Load() {
  Rec = TIniRecord{};
  Loaded = false;
  // Opened for writing too, as the record will be written back: a file the
  // game cannot write is reported now rather than silently lost at exit.
  FileDescriptor file(::open(FileName.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
  TIniRecord::Bytes bytes{};
  struct stat info {};
  const bool read = file.Get() >= 0 && ::fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode) &&
                    ReadAll(file.Get(), bytes.data(), bytes.size());
  file.Close();
  if (read) {
    Rec = TIniRecord::FromBytes(bytes);
    Loaded = true;
    return;
  }
  platform_.MessageBox("Unable to find and/or read " + FileName + ".\rWill create new kriv.ini on exit.",
                       ui::MessageKind::Information, ui::MessageButtons::Ok, 0, std::nullopt, std::nullopt);
}

bool TIniClass::Save() {
  namespace fs = std::filesystem;
  // Write where a symbolic link points, so the link itself survives.
  fs::path target = FileName;
  struct stat link {};
  if (::lstat(FileName.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    std::error_code error;
    target = fs::weakly_canonical(target, error);
    if (error) target = FileName;
  }

  bool ok = true;
  mode_t mode = 0644;
  struct stat old {};
  if (ok && ::stat(target.c_str(), &old) == 0) {
    // An existing file that cannot be written is left as it is.
    FileDescriptor probe(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    ok = probe.Get() >= 0 && S_ISREG(old.st_mode);
    mode = old.st_mode & 07777;
  }

  std::string temporary = (target.parent_path() / ".KRIV.INI.XXXXXX").string();
  int fd = -1;
  if (ok) {
    fd = ::mkstemp(temporary.data());
    ok = fd >= 0;
  }
  if (ok) {
    FileDescriptor file(fd);
    const TIniRecord::Bytes bytes = Rec.ToBytes();
    ok = ::fchmod(file.Get(), mode) == 0 && WriteAll(file.Get(), bytes.data(), bytes.size()) &&
         ::fsync(file.Get()) == 0 && file.Close() && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
  }
  if (ok) {
    // The rename itself is on disk only once the folder is.
    FileDescriptor folder(::open(target.parent_path().empty() ? "." : target.parent_path().c_str(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0) ::fsync(folder.Get());
    return true;
  }
  platform_.MessageBox("Unable save stats and options to " + FileName + ".", ui::MessageKind::Information,
                       ui::MessageButtons::Ok, 0, std::nullopt, std::nullopt);
  return false;
}

}  // namespace kriv
