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

void OwnerLock::Take() {
  state_ = State::Unavailable;
  path_.clear();
  lock_.Close();
  std::string target = file_;
  try {
    target = FollowLinks(file_);
  } catch (const FileError&) {
    // A link that is not followed: its own folder is the one to meet in.
  }
  const std::string folder = FolderOf(target);
  const std::string name = target.substr(target.rfind('/') + 1);
  if (TakeAt(folder + "/." + name + ".lock", true)) return;
  struct stat identity {};
  if (privateFolder_.empty() || ::stat(folder.c_str(), &identity) != 0) return;
  // Named by the folder's identity, so every path to it meets at one lock.
  TakeAt(privateFolder_ + "/kriv-" + std::to_string(identity.st_dev) + "-" + std::to_string(identity.st_ino) + "-" +
             name + ".lock",
         false);
}

// True once it is settled who owns the file; false where no lock can be had.
bool OwnerLock::TakeAt(const std::string& lockFile, bool makeFolders) {
  if (makeFolders) {
    try {
      // Made now, not at the first save: two copies started before the file
      // exists must still meet at one lock.
      MakeFolders(FolderOf(lockFile));
    } catch (const FileError&) {
      return false;
    }
  }
  FileDescriptor file(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
  struct stat info {};
  if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0) return false;
  // Planted by someone else (or linked to another name): not a lock of ours.
  if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink != 1) return false;
  if ((info.st_mode & 077) != 0 && ::fchmod(file.Get(), 0600) != 0) return false;
  int result = 0;
  do {
    result = ::flock(file.Get(), LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0 && errno != EWOULDBLOCK) return false;  // a file system that cannot lock
  path_ = lockFile;
  if (result != 0) {
    state_ = State::HeldElsewhere;
    return true;
  }
  state_ = State::Held;
  lock_ = std::move(file);
  if (!note_.empty()) SetNote(note_);
  return true;
}

bool OwnerLock::SetNote(std::string_view note) {
  note_ = std::string(note);
  if (state_ != State::Held) return false;
  const std::string line = note_ + NoteEnd;
  ssize_t moved = 0;
  do {
    moved = ::pwrite(lock_.Get(), line.data(), line.size(), 0);
  } while (moved < 0 && errno == EINTR);
  return moved == static_cast<ssize_t>(line.size()) && ::ftruncate(lock_.Get(), static_cast<off_t>(line.size())) == 0;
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
  struct stat held {};
  struct stat named {};
  if (::fstat(lock_.Get(), &held) == 0 && ::lstat(path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
      held.st_ino == named.st_ino) {
    return true;
  }
  // Our lock file is gone with its folder: whoever locks the new one owns the file.
  Take();
  return state_ != State::HeldElsewhere;
}

}  // namespace kriv
