// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/file_io.h"

#include "base/translation.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace kriv {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason, int code = 0) {
  throw FileError(path + ": " + reason, code);
}

[[noreturn]] void FailWithErrno(const std::string& path) {
  const int code = errno;
  Fail(path, std::strerror(code), code);
}

// The kernel's rule for links in shared folders, for links and files alike:
// there, only the player's own and the folder owner's may be trusted.
bool Trusted(uid_t owner, const struct stat& folder) {
  return !OpenToOthers(folder) || owner == ::geteuid() || owner == folder.st_uid;
}

// Refuses an entry of another user's in a folder that others may write.
enum class Entry { File, Link };

void CheckTrusted(const std::string& path, const struct stat& entry, Entry what) {
  struct stat folder {};
  if (::stat(FolderOf(path).c_str(), &folder) != 0) FailWithErrno(FolderOf(path));
  if (!Trusted(entry.st_uid, folder)) {
    Fail(path, what == Entry::Link ? Tr("a link of another user's, in a folder others may write")
                                   : Tr("a file of another user's, in a folder others may write"));
  }
  // Whoever may add a name to the folder may have linked any file of the
  // player's there, which is then the player's own by every other test.
  if (what == Entry::File && !S_ISDIR(entry.st_mode) && entry.st_nlink != 1 && !PlayersAlone(folder))
    Fail(path, Tr("a file with more than one name, in a folder others may write"));
}

// Whether another user could replace an entry of theirs in the folder by
// one of their own: not where the sticky bit keeps each entry its owner's.
bool OthersMayReplace(const struct stat& folder) { return OpenToOthers(folder) && (folder.st_mode & S_ISVTX) == 0; }

// The size of an open regular file; a FIFO or a device is refused unread.
std::size_t RegularFileSize(const FileDescriptor& file, const std::string& path, std::size_t maxBytes) {
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) FailWithErrno(path);
  if (!S_ISREG(info.st_mode)) Fail(path, Tr("not a regular file"));
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) Fail(path, Tr("file too large"));
  return static_cast<std::size_t>(info.st_size);
}

// Reads an open regular file whole.
std::string ReadAll(const FileDescriptor& file, const std::string& path, std::size_t maxBytes) {
  std::string bytes(RegularFileSize(file, path, maxBytes), '\0');
  bytes.resize(ReadAt(file, 0, bytes.data(), bytes.size(), path));
  return bytes;
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t moved = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) return false;
    done += static_cast<std::size_t>(moved);
  }
  return true;
}

// The mode a newly made file gets from open(): 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// mkstemp's six letters after the prefix.
constexpr std::size_t TemporarySuffix = 6;
// A save takes milliseconds; a temporary file this old has no writer left.
constexpr std::time_t StaleAfterSeconds = 60;

}  // namespace

bool OpenToOthers(const struct stat& entry) {
  const bool groupOfOthers = (entry.st_mode & S_IWGRP) != 0 && entry.st_gid != entry.st_uid;
  return groupOfOthers || (entry.st_mode & S_IWOTH) != 0;
}

bool PlayersAlone(const struct stat& folder) {
  return !OpenToOthers(folder) && (folder.st_uid == ::geteuid() || folder.st_uid == 0);
}

bool FileDescriptor::Close() {
  const bool ok = fd_ < 0 || ::close(fd_) == 0;
  fd_ = -1;
  return ok;
}

namespace {

// Opens `target` without following a link there and judges the file opened;
// failures name `path`, the name the caller gave. A link met where none may
// be says so rather than the system's "too many levels".
FileDescriptor OpenJudged(const std::string& target, const std::string& path, int flags, bool noLinkHere) {
  FileDescriptor file(::open(target.c_str(), flags | O_CLOEXEC | O_NOFOLLOW));
  if (file.Get() < 0 && errno == ELOOP && noLinkHere) Fail(path, Tr("a link, which is not followed here"), ELOOP);
  if (file.Get() < 0) FailWithErrno(path);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) FailWithErrno(path);
  CheckTrusted(target, info, Entry::File);
  return file;
}

}  // namespace

// O_NOFOLLOW: a link swapped in since it was looked at is not followed.
FileDescriptor OpenFile(const std::string& path, int flags) {
  return OpenJudged(FollowLinks(path), path, flags, false);
}

FileDescriptor OpenFileHere(const std::string& path, int flags) { return OpenJudged(path, path, flags, true); }

std::size_t ReadAt(const FileDescriptor& file, std::size_t offset, char* into, std::size_t count,
                   const std::string& path) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(file.Get(), into + done, count - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      if (path.empty()) break;
      FailWithErrno(path);
    }
    if (got == 0) break;  // the file is shorter now
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::pair<FileDescriptor, std::size_t> OpenRegularFile(const std::string& path, std::size_t maxBytes) {
  // O_NONBLOCK keeps a FIFO in the file's place from blocking the open.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) FailWithErrno(path);
  const std::size_t size = RegularFileSize(file, path, maxBytes);
  return {std::move(file), size};
}

std::string ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  // O_NONBLOCK keeps a FIFO in the file's place from blocking the open.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) FailWithErrno(path);
  return ReadAll(file, path, maxBytes);
}

FileDescriptor OpenOutsideText(const std::string& folder, std::string_view below) {
  std::string path = folder;
  FileDescriptor at(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (at.Get() < 0) FailWithErrno(folder);
  struct stat held {};
  if (::fstat(at.Get(), &held) != 0) FailWithErrno(folder);
  while (!below.empty()) {
    const std::size_t slash = below.find('/');
    const std::string part(below.substr(0, slash));
    below = slash == std::string_view::npos ? std::string_view() : below.substr(slash + 1);
    if (part.empty()) continue;
    const bool last = below.empty();
    if (!path.empty() && path.back() != '/') path += '/';
    path += part;
    // Each part opened from the folder already checked, so nothing swapped
    // in on the way is met; O_NONBLOCK: a FIFO never holds up the open.
    FileDescriptor next(
        ::openat(at.Get(), part.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (last ? O_NONBLOCK : O_DIRECTORY)));
    if (next.Get() < 0) {
      const int error = errno;
      struct stat link {};
      if (::fstatat(at.Get(), part.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode))
        Fail(path, Tr("a link, which is not followed here"));
      errno = error;
      FailWithErrno(path);
    }
    struct stat info {};
    if (::fstat(next.Get(), &info) != 0) FailWithErrno(path);
    if (info.st_uid != ::geteuid() && info.st_uid != 0 && info.st_uid != held.st_uid)
      Fail(path, last ? Tr("a file of another user's") : Tr("a folder of another user's"));
    if (OthersMayReplace(held)) Fail(path, Tr("others may write the folder it lies in"));
    if (last && OpenToOthers(info)) Fail(path, Tr("others may write it"));
    at = std::move(next);
    held = info;
  }
  if (S_ISDIR(held.st_mode)) Fail(path, Tr("not a regular file"));
  return at;
}

std::string ReadOutsideText(const std::string& folder, std::string_view below, std::size_t maxBytes) {
  const FileDescriptor file = OpenOutsideText(folder, below);
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  return ReadAll(file, path + std::string(below), maxBytes);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FollowLinks(const std::string& path) {
  std::string current = path;
  // The system's own limit on a chain of links; a loop ends here too.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    CheckTrusted(current, info, Entry::Link);
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return current;
    std::string next(target.data(), static_cast<std::size_t>(length));
    if (next.front() != '/') next = FolderOf(current) + "/" + next;
    current = std::move(next);
  }
  return current;
}

namespace {

// Writes over an existing file in place, for a folder we may not write: one
// write of every byte from the start, so the file is never shorter than the
// new contents, then the old tail cut off. Through the file that was opened
// and looked at, never one found again by its name.
bool WriteInPlace(FileDescriptor& file, std::string_view bytes) {
  ssize_t moved = 0;
  do {
    moved = ::pwrite(file.Get(), bytes.data(), bytes.size(), 0);
  } while (moved < 0 && errno == EINTR);
  if (moved != static_cast<ssize_t>(bytes.size())) {
    if (moved >= 0) errno = ENOSPC;
    return false;
  }
  return ::ftruncate(file.Get(), static_cast<off_t>(bytes.size())) == 0 && ::fsync(file.Get()) == 0 && file.Close();
}

// Temporary files of ours that a save killed midway left behind. Only names
// of our own pattern, only regular files, and none still young enough to
// belong to a save running now.
void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix) {
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + TemporarySuffix || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string path = folder + "/" + name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    if (now - info.st_mtime < StaleAfterSeconds) continue;
    ::unlink(path.c_str());
  }
  ::closedir(directory);
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes, AtLink atLink) {
  const std::string target = atLink == AtLink::Follow ? FollowLinks(path) : path;
  mode_t mode = NewFileMode();
  struct stat old {};
  const bool found = ::lstat(target.c_str(), &old) == 0;
  if (!found && errno != ENOENT) FailWithErrno(path);
  if (found) CheckTrusted(target, old, S_ISLNK(old.st_mode) ? Entry::Link : Entry::File);
  // A link that gives way keeps nothing of what it names.
  const bool exists = found && !S_ISLNK(old.st_mode);
  FileDescriptor existing(-1);
  if (exists) {
    if (!S_ISREG(old.st_mode)) Fail(path, Tr("not a regular file"));
    existing = FileDescriptor(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (existing.Get() < 0) FailWithErrno(path);
    // Judged again as opened: a name swapped since the look above must not
    // lend its file to a write in place.
    if (::fstat(existing.Get(), &old) != 0) FailWithErrno(path);
    if (!S_ISREG(old.st_mode)) Fail(path, Tr("not a regular file"));
    CheckTrusted(target, old, Entry::File);
    mode = old.st_mode & 07777;
  }

  const std::string folder = FolderOf(target);
  const std::string prefix = "." + target.substr(target.rfind('/') + 1) + ".";
  RemoveStaleTemporaries(folder, prefix);
  std::string temporary = folder + "/" + prefix + "XXXXXX";
  // mkstemp's O_CREAT|O_EXCL never opens a file or a link planted at the name.
  FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC | O_NOFOLLOW));
  const bool made = file.Get() >= 0;
  // Another user's file keeps its owner where we may set it; elsewhere the
  // attempt fails harmlessly.
  if (made && exists && ::fchown(file.Get(), old.st_uid, old.st_gid) != 0) {
    // Not ours to give away: the new file stays the writer's.
  }
  const bool written = made && ::fchmod(file.Get(), mode) == 0 && WriteAll(file.Get(), bytes) &&
                       ::fsync(file.Get()) == 0 && file.Close();
  if (!written) {
    const int error = errno;
    if (made) ::unlink(temporary.c_str());
    // A folder we may not write, or a disk too full for a second copy: in
    // place beats never. On a full disk only over bytes already there, so
    // the write needs no room it cannot have.
    const bool full = error == ENOSPC || error == EDQUOT;
    const bool inPlace = exists && (!made || (full && static_cast<std::size_t>(old.st_size) >= bytes.size()));
    if (inPlace && WriteInPlace(existing, bytes)) return;
    errno = error;
    FailWithErrno(path);
  }
  existing.Close();
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    FailWithErrno(path);
  }
  // The rename itself is on disk only once the folder is.
  FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.Get() >= 0) ::fsync(directory.Get());
}

void MakeFolders(const std::string& folder) {
  std::size_t end = 0;
  while (end != std::string::npos) {
    end = folder.find('/', end + 1);
    const std::string part = folder.substr(0, end);
    if (part.empty() || part == "/") continue;
    struct stat info {};
    if (::stat(part.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) Fail(part, Tr("not a folder"));
      continue;
    }
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) FailWithErrno(part);
  }
}

}  // namespace kriv
