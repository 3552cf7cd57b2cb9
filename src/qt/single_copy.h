// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/owner_lock.h"

#include <QObject>

#include <functional>
#include <string>

namespace kriv::qt {

// One copy of the game owns its settings file from start to exit, so two
// copies never overwrite each other's wins. A later copy asks the owner to
// come to the front and ends without touching the file.
class SingleCopy final : public QObject {
 public:
  explicit SingleCopy(const std::string& settingsFile);
  ~SingleCopy() override;
  SingleCopy(const SingleCopy&) = delete;
  SingleCopy& operator=(const SingleCopy&) = delete;

  // False when another copy owns the file. Where no lock can be had (a
  // folder that cannot be opened), the game runs as the owner.
  [[nodiscard]] bool Owner() const { return lock_.Get() != OwnerLock::State::HeldElsewhere; }
  // For the owner: answers later copies by calling toFront.
  void Serve(std::function<void()> toFront);
  // For a later copy: asks the owner to come to the front; false when it
  // does not answer.
  [[nodiscard]] bool AskOwnerToFront() const;

 private:
  void Answer(int client);

  OwnerLock lock_;
  std::string name_;
  FileDescriptor server_{-1};
  std::function<void()> toFront_;
};

class QtPlatform;

// What a later copy does: asks the owner to the front, or says in a box that
// it does not answer. Gives the exit code.
int HandOverToOwner(const SingleCopy& copy, const std::string& settingsFile, QtPlatform& platform);

}  // namespace kriv::qt
