// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/owner_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace kriv {
namespace {

// A folder nobody but this user may enter, list or plant a name in.
bool IsPrivateFolder(const std::string& folder) {
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & 077) == 0;
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The lock is still on the file that the path names.
bool StillNamed(const FileDescriptor& held, const std::string& path) {
  struct stat open {};
  struct stat named {};
  return ::fstat(held.Get(), &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

// A note is a line, so a reader can tell a whole one from one half written.
constexpr char NoteEnd = '\n';
constexpr std::size_t MaxNoteBytes = 4096;

}  // namespace

std::string PrivateRuntimeFolder() {
  const std::string uid = std::to_string(::geteuid());
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
    if (const std::string folder = WithoutTrailingSlashes(runtime); IsPrivateFolder(folder)) return folder;
  }
  if (const std::string folder = "/run/user/" + uid; IsPrivateFolder(folder)) return folder;
  // Anyone could make this name first; it is used only when it proves ours.
  const std::string folder = "/tmp/kriv-" + uid;
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return IsPrivateFolder(folder) ? folder : std::string();
}

OwnerLock::OwnerLock(const std::string& file, std::string privateFolder)
    : file_(file), privateFolder_(std::move(privateFolder)) {
  Take();
}

bool OwnerLock::Movable() const { return state_ == State::Held && shared_ && private_.held.Get() < 0; }

void OwnerLock::Settle(State state, const std::string& path) {
  state_ = state;
  path_ = path;
}

void OwnerLock::Take() {
  Settle(State::Unavailable, {});
  std::string target = file_;
  try {
    target = FollowLinks(file_);
  } catch (const FileError&) {
    // A link that is not followed: its own folder is the one to meet in.
  }
  const std::string folder = FolderOf(target);
  const std::string name = target.substr(target.rfind('/') + 1);
  struct stat identity {};
  bool found = ::stat(folder.c_str(), &identity) == 0;
  if (!found && errno == ENOENT) {
    try {
      // Made now, not at the first save: two copies started before the file
      // exists must still meet at one lock.
      MakeFolders(folder);
      found = ::stat(folder.c_str(), &identity) == 0;
    } catch (const FileError&) {
      // No folder, so no lock beside the file, nor one named by its folder.
    }
  }
  found = found && S_ISDIR(identity.st_mode);
  shared_ = found && !PlayersAlone(identity);
  const Outcome beside = found ? TakeAt(beside_, folder + "/." + name + ".lock", !shared_) : Outcome::None;
  if (beside == Outcome::HeldElsewhere) {
    private_.held.Close();
    Settle(State::HeldElsewhere, beside_.path);
    return;
  }
  Outcome own = Outcome::None;
  if (found && !privateFolder_.empty() && (shared_ || beside == Outcome::None)) {
    // Named by the folder's identity, so every path to it meets at one lock.
    own = TakeAt(private_,
                 privateFolder_ + "/kriv-" + std::to_string(identity.st_dev) + "-" + std::to_string(identity.st_ino) +
                     "-" + name + ".lock",
                 true);
  } else {
    private_.held.Close();
  }
  if (own == Outcome::HeldElsewhere) {
    beside_.held.Close();
    Settle(State::HeldElsewhere, private_.path);
  } else if (beside == Outcome::Held) {
    Settle(State::Held, beside_.path);
  } else if (own == Outcome::Held) {
    Settle(State::Held, private_.path);
  }
}

// Held: this process holds the lock there now; None: no lock can be had there.
OwnerLock::Outcome OwnerLock::TakeAt(LockFile& lock, std::string path, bool playersAlone) {
  if (lock.held.Get() >= 0 && lock.path == path && StillNamed(lock.held, lock.path)) return Outcome::Held;
  lock.held.Close();
  lock.path = std::move(path);
  FileDescriptor file(::open(lock.path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
  struct stat info {};
  if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0) return Outcome::None;
  // Planted by someone else, or another name for a file that someone else
  // may have linked here: not a lock of ours. Where only the player names
  // files, another name elsewhere is no reason to leave the lock to others.
  if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink == 0 ||
      (info.st_nlink != 1 && !playersAlone)) {
    return Outcome::None;
  }
  if ((info.st_mode & 077) != 0 && ::fchmod(file.Get(), 0600) != 0) return Outcome::None;
  int result = 0;
  do {
    result = ::flock(file.Get(), LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) return errno == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::None;
  lock.held = std::move(file);
  if (!note_.empty()) WriteNote(lock);
  return Outcome::Held;
}

bool OwnerLock::WriteNote(const LockFile& lock) const {
  const std::string line = note_ + NoteEnd;
  ssize_t moved = 0;
  do {
    moved = ::pwrite(lock.held.Get(), line.data(), line.size(), 0);
  } while (moved < 0 && errno == EINTR);
  return moved == static_cast<ssize_t>(line.size()) &&
         ::ftruncate(lock.held.Get(), static_cast<off_t>(line.size())) == 0;
}

bool OwnerLock::SetNote(std::string_view note) {
  note_ = std::string(note);
  if (state_ != State::Held) return false;
  // Each lock file may be where a later copy finds the owner.
  bool written = true;
  for (const LockFile* lock : {&beside_, &private_}) {
    if (lock->held.Get() >= 0) written = WriteNote(*lock) && written;
  }
  return written;
}

std::optional<std::string> OwnerLock::OwnersNote() const {
  if (state_ != State::HeldElsewhere) return std::nullopt;
  FileDescriptor file(::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    return std::nullopt;
  }
  std::string text(MaxNoteBytes, '\0');
  ssize_t got = 0;
  do {
    got = ::pread(file.Get(), text.data(), text.size(), 0);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return std::nullopt;
  text.resize(static_cast<std::size_t>(got));
  const std::size_t end = text.find(NoteEnd);
  if (end == std::string::npos) return std::nullopt;
  text.resize(end);
  return text;
}

bool OwnerLock::Confirm() {
  switch (state_) {
    case State::Unavailable:
      return true;
    case State::HeldElsewhere:
      return false;
    case State::Held:
      break;
  }
  const auto kept = [](const LockFile& lock) { return lock.held.Get() < 0 || StillNamed(lock.held, lock.path); };
  if (kept(beside_) && kept(private_)) return true;
  // A lock file gone with its folder, or moved aside: whoever locks the new
  // one owns the file, unless the other lock still says it is ours.
  Take();
  return state_ != State::HeldElsewhere;
}

}  // namespace kriv
