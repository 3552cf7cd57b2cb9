/*
 * Reads a regular file into a string through POSIX calls, turning a failed call or check into a
 * FileError that starts with the path. A FileDescriptor owns the open file, so a throw on the way
 * still closes it.
 */
#include "puzzle/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kriv {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw FileError(path + ": " + reason);
}

}  // namespace

bool FileDescriptor::Close() {
  // A negative descriptor counts as already closed, so a second Close, or the destructor after
  // one, does nothing.
  const bool ok = fd_ < 0 || ::close(fd_) == 0;
  fd_ = -1;
  return ok;
}

std::string ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  // O_NONBLOCK keeps a FIFO in the file's place from blocking the open.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.Get() < 0) Fail(path, std::strerror(errno));
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) Fail(path, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) Fail(path, "not a regular file");
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) Fail(path, "file too large");

  // The size from fstat bounds the reading, so a file that grows meanwhile cannot push the result
  // past maxBytes.
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(path, std::strerror(errno));
    }
    if (got == 0) break;  // the file shrank while we read it
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace kriv
