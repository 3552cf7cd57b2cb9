// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as KRIV.INI, loaded and saved as the game does. The first byte
// picks what stands at the file's name (a file, a link to one, nothing, a
// folder, a FIFO, a dangling link, a second name of another file, and, run
// as root in a folder anyone may write, a link another user planted); the
// rest is the file's contents. The load must take a whole record exactly
// when there is one, the save must write back the record byte for byte and
// keep a damaged file beside it, and neither a planted link nor a second
// name in that folder is ever read as the record or written through.

#include "base/file_io.h"
#include "stats/ini.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class CountingPlatform final : public kriv::ui::Platform {
 public:
  kriv::ui::ModalResult MessageBox(std::string_view, kriv::MessageKind, kriv::MessageButtons, std::int32_t,
                                   std::optional<int>, std::optional<int>) override {
    ++boxes;
    return kriv::ui::ModalResult::Ok;
  }
  kriv::ui::ModalResult ShowModal(kriv::ui::Form&) override { return kriv::ui::ModalResult::Ok; }
  [[nodiscard]] kriv::ui::ScreenSize Screen() const override { return {1024, 768}; }
  // Every failing case would print its line.
  void ReportError(std::string_view) override {}
  int boxes = 0;
};

enum class Kind : std::uint8_t { File, Link, Missing, Folder, Fifo, DanglingLink, PlantedLink, HardLink };
constexpr int KindCount = 8;
// Neither the player nor the folder's owner.
constexpr uid_t Intruder = 4242;

// A folder of this process's own, in memory where there is one, so that the
// save's fsync costs nothing; removed when the run ends.
class Scratch {
 public:
  Scratch() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "kriv-settings-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    // Like /tmp, so that only the owner's and the player's links are followed.
    if (::chmod(path_.c_str(), 01777) != 0) std::abort();
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  [[nodiscard]] const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& Folder() {
  static const Scratch scratch;
  return scratch.Path();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every file read back here is a regular one the save or the setup wrote.
std::string ReadFile(const fs::path& path) { return kriv::ReadWholeFile(path.string(), std::size_t{1} << 20); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto kind = static_cast<Kind>(data[0] % KindCount);
  const std::string_view contents(reinterpret_cast<const char*>(data + 1), size - 1);
  const fs::path& folder = Folder();
  const fs::path ini = folder / "KRIV.INI";
  const fs::path target = folder / "target.ini";
  std::error_code ignored;
  for (const fs::path& path : {ini, target, fs::path(kriv::TIniClass::DamagedCopyName(ini.string()))})
    fs::remove_all(path, ignored);

  bool regular = false;
  switch (kind) {
    case Kind::File:
      WriteFile(ini, contents);
      regular = true;
      break;
    case Kind::Link:
      WriteFile(target, contents);
      fs::create_symlink("target.ini", ini);
      regular = true;
      break;
    case Kind::Missing:
      break;
    case Kind::Folder:
      fs::create_directory(ini);
      break;
    case Kind::Fifo:
      if (::mkfifo(ini.c_str(), 0600) != 0) std::abort();
      break;
    case Kind::DanglingLink:
      fs::create_symlink("target.ini", ini);
      break;
    case Kind::PlantedLink:
      WriteFile(target, contents);
      fs::create_symlink("target.ini", ini);
      // Only root can give a link away; elsewhere it stays the player's own.
      if (::geteuid() == 0 && ::lchown(ini.c_str(), Intruder, Intruder) != 0) std::abort();
      regular = ::geteuid() != 0;
      break;
    case Kind::HardLink:
      // Anyone may write the folder, so the second name may be anyone's doing.
      WriteFile(target, contents);
      fs::create_hard_link(target, ini);
      break;
  }

  CountingPlatform platform;
  kriv::TIniClass settings(ini.string(), platform);
  const bool whole = regular && contents.size() >= kriv::TIniRecord::Size;
  if (settings.IsLoaded() != whole || platform.boxes != (whole ? 0 : 1)) std::abort();
  kriv::TIniRecord::Bytes expected{};
  if (whole) std::copy_n(contents.begin(), expected.size(), expected.begin());
  const bool saved = settings.SaveQuietly();
  // A folder, a FIFO, a planted link or a second name is never written over;
  // anything else takes the record.
  const bool refused =
      kind == Kind::Folder || kind == Kind::Fifo || kind == Kind::HardLink || (kind == Kind::PlantedLink && !regular);
  if (saved == refused) std::abort();
  if (!saved) {
    if ((kind == Kind::PlantedLink || kind == Kind::HardLink) && ReadFile(target) != contents) std::abort();
    // Nor copied, as it was never read.
    if (fs::exists(kriv::TIniClass::DamagedCopyName(ini.string()))) std::abort();
    return 0;
  }
  const bool linked = kind == Kind::Link || kind == Kind::DanglingLink || kind == Kind::PlantedLink;
  const std::string written = ReadFile(linked ? target : ini);
  if (written != std::string(expected.begin(), expected.end())) std::abort();
  if (linked && !fs::is_symlink(ini)) std::abort();
  const bool damaged = regular && !whole && !contents.empty();
  const fs::path copy = kriv::TIniClass::DamagedCopyName(ini.string());
  if (fs::exists(copy) != damaged || (damaged && ReadFile(copy) != contents)) std::abort();
  return 0;
}
