// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/owner_lock.h"

#include <QObject>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

class QSocketNotifier;

namespace kriv {
namespace ui {
class Platform;
}

namespace qt {

// Where a copy shows its windows: the X display and the Wayland display of
// its session, as "X|WAYLAND", either part empty; a session under Wayland
// names both, a program started from it too. Read from the environment.
[[nodiscard]] std::string ThisCopysDisplays();
// Two copies show on the same screen when they name a display in common.
[[nodiscard]] bool SameDisplay(std::string_view one, std::string_view other);
// The displays as a player reads them, the X one first.
[[nodiscard]] std::string ShownDisplays(std::string_view displays);

// What a later copy's request came to.
struct HandOver {
  enum class Result : std::uint8_t { Brought, Elsewhere, NoAnswer };
  Result Came = Result::NoAnswer;
  std::string OwnersDisplays;  // when it runs elsewhere, where, as far as it said
  explicit operator bool() const { return Came == Result::Brought; }
};

// One copy of the game owns its settings file from start to exit, so two
// copies never overwrite each other's wins. A later copy asks the owner to
// come to the front and ends without touching the file.
class SingleCopy final : public QObject {
 public:
  // Long enough for a copy busy drawing, short enough for a player waiting.
  static constexpr std::chrono::milliseconds AnswerTime{3000};
  // A later copy asks at once; one stopped or silent is let go after this.
  static constexpr std::chrono::milliseconds ClientTime{1000};
  // Far more copies than a player starts at once; any beyond are closed.
  static constexpr std::size_t MaxClients = 16;

  // privateFolder holds the lock when none can be had beside the file, or
  // where others may write the file's folder, and the owner's socket; other
  // users must not be able to enter it.
  explicit SingleCopy(const std::string& settingsFile, const std::string& privateFolder = PrivateRuntimeFolder());
  ~SingleCopy() override;
  SingleCopy(const SingleCopy&) = delete;
  SingleCopy& operator=(const SingleCopy&) = delete;

  // False when another copy owns the file. Where no lock can be had, the
  // game runs as the owner.
  [[nodiscard]] bool Owner() const { return lock_.Get() != OwnerLock::State::HeldElsewhere; }
  // For the saves, which must confirm the lock before each write.
  [[nodiscard]] OwnerLock& Lock() { return lock_; }
  [[nodiscard]] const OwnerLock& Lock() const { return lock_; }

  // For the owner, on `displays`: answers later copies on the same display
  // by calling toFront with the launch token each brought (empty for none),
  // and tells one on another display where it runs; from the event loop,
  // never waiting on one of them.
  void Serve(std::function<void(const std::string& token)> toFront, std::string displays = {});
  // For a later copy on `displays`: asks the owner to come to the front,
  // handing it this copy's launch token.
  [[nodiscard]] HandOver AskOwnerToFront(const std::string& token = {}, const std::string& displays = {},
                                         std::chrono::milliseconds within = AnswerTime) const;

 private:
  struct Client {
    FileDescriptor socket;
    std::string said;
    QSocketNotifier* readable;
  };

  bool Listen();
  bool ListenAt(const std::string& path);
  void AcceptAll();
  void Read(std::uint64_t id);
  void Drop(std::uint64_t id);

  OwnerLock lock_;
  std::string privateFolder_;
  std::string socketPath_;
  std::string madeFolder_;  // ours to remove at exit
  FileDescriptor server_{-1};
  std::function<void(const std::string& token)> toFront_;
  std::string displays_;
  std::map<std::uint64_t, Client> clients_;
  std::uint64_t lastClient_ = 0;
};

// What a later copy does: asks the owner to the front with the copy's launch
// token, or says in a box that it does not answer, or where it runs when
// that is another display. Gives the exit code.
int HandOverToOwner(const SingleCopy& copy, const std::string& settingsFile, ui::Platform& platform,
                    const std::string& token, const std::string& displays);

// Where no lock can be had, or only one that another user may move aside,
// says once that another copy may overwrite this one's statistics; the game
// plays on.
void WarnWhenUnlocked(const SingleCopy& copy, const std::string& settingsFile, ui::Platform& platform);

}  // namespace qt
}  // namespace kriv
