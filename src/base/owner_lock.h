// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/file_io.h"
#include "base/no_qt.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kriv {

// A folder of this user's alone on this machine, for what no other user may
// reach or plant: $XDG_RUNTIME_DIR, else /run/user/UID, else /tmp/kriv-UID
// (made when missing). Each is taken only when it is a real folder of the
// user's that nobody else may enter. "" when none is.
[[nodiscard]] std::string PrivateRuntimeFolder();

// One process at a time owns a file. The lock is on a lock file beside it,
// ".NAME.lock", that only the player may open (0600, opened for writing, so
// the lock works over NFS too), never on the file itself, which a save
// replaces, nor on its folder, which anyone who may read it could lock.
// Where no lock can be had there (a folder we may not write, a file system
// without locks, a lock file another user planted), the lock is taken in
// the private runtime folder instead, which keeps the copies on this
// machine apart. Where others may write the file's folder, and so move the
// lock file aside for one copy and not another, the lock is held in the
// private runtime folder as well: the one copy is the one that holds both.
// Held while the object lives; the system lets it go when the process ends,
// however it ends.
class OwnerLock {
 public:
  enum class State : std::uint8_t {
    Held,           // this process owns the file
    HeldElsewhere,  // another copy does
    Unavailable,    // no lock can be had anywhere: copies may overwrite each other
  };
  // Tries once and never waits. A missing folder of the file is made, as
  // MakeFolders makes it, so two first runs meet at one lock. An empty
  // privateFolder leaves no fallback.
  OwnerLock(const std::string& file, std::string privateFolder = PrivateRuntimeFolder());
  [[nodiscard]] State Get() const { return state_; }
  // The lock file this process holds or found held, the one beside the file
  // when it holds that one; "" when none.
  [[nodiscard]] const std::string& Path() const { return path_; }
  // Held beside the file alone, in a folder others may write, as no private
  // folder could hold the second lock: another user there could move the
  // lock file aside and let a second copy in.
  [[nodiscard]] bool Movable() const;

  // For the owner: a line for later copies to read (where it answers), kept
  // in each lock file it holds. False when it could not be written.
  bool SetNote(std::string_view note);
  // For a later copy: what the owner wrote; nullopt until it has written.
  [[nodiscard]] std::optional<std::string> OwnersNote() const;

  // For the owner, before each write of the file: true while the lock is
  // still on the lock files that its paths name. A folder deleted and made
  // again holds none; the lock is then taken again (and the note written
  // again) when it can be. False when another copy holds it now.
  bool Confirm();

 private:
  // Where one lock file lies and, while this process holds it, the open file.
  struct LockFile {
    std::string path;
    FileDescriptor held{-1};
  };
  enum class Outcome : std::uint8_t { Held, HeldElsewhere, None };

  void Take();
  Outcome TakeAt(LockFile& lock, std::string path, bool playersAlone);
  bool WriteNote(const LockFile& lock) const;
  void Settle(State state, const std::string& path);

  std::string file_;
  std::string privateFolder_;
  std::string path_;
  std::string note_;
  LockFile beside_;
  LockFile private_;
  bool shared_ = false;  // others may write the file's folder
  State state_ = State::Unavailable;
};

}  // namespace kriv
