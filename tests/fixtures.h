// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/message.h"
#include "puzzle/clue.h"
#include "puzzle/codec.h"
#include "stats/ini.h"

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kriv::test {

struct Section {
  std::string heading;
  std::vector<std::string> answers;
  bool closingBlank = true;  // the never-drawn empty line before the next heading
};

// A puzzle file's text, each answer encoded as the game stores it.
std::string PuzzleText(const std::vector<Section>& sections, const std::string& lineEnd = "\r\n");

// Six sections that pass every check, with the signature in place and a
// handful of entries each.
std::vector<Section> GoodSections();

struct RecordedMessage {
  std::string text;
  MessageKind kind;
  MessageButtons buttons;
  std::int32_t helpContext;
};

class RecordingMessages : public MessageTarget {
 public:
  void PutMessage(std::string_view text, MessageKind kind, MessageButtons buttons, std::int32_t helpContext) override {
    messages.push_back({std::string(text), kind, buttons, helpContext});
  }
  std::vector<RecordedMessage> messages;
};

// A clue object over lines loaded from text, ready to play.
struct Game {
  explicit Game(const std::string& text) {
    lines.LoadFromText(text);
    clue.BuildCatalogue();
  }
  LineList lines;
  RecordingMessages messages;
  TClueClass clue{lines, messages};
};

// What a prepared puzzle hid, as the board shows it: the letter Wild Card
// play hid is the one candidate the answer holds ('\0' when none is), and
// the characters hidden are the placeholders of the display.
[[nodiscard]] char HiddenLetter(const TClueClass& clue);
[[nodiscard]] std::size_t HiddenCount(const TClueClass& clue, PlayOption option);

// A folder of its own, removed with everything in it.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

// A file's bytes; "" when it cannot be read.
[[nodiscard]] std::string ReadBytes(const std::filesystem::path& path);
// A settings record as its file holds it.
[[nodiscard]] std::string RecordBytes(const TIniRecord& rec);
// The record in a settings file, as a crash at this moment would leave it; a
// file of another size fails the expectation and gives what fits.
[[nodiscard]] TIniRecord RecordOnDisk(const std::filesystem::path& file);

// A file system of 64 kB of its own, mounted at a new folder of that name
// (root only), and unmounted when it goes.
class SmallDisk {
 public:
  explicit SmallDisk(std::filesystem::path folder);
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  ~SmallDisk();
  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
  // Takes every byte left, so no file on it can grow.
  void Fill() const;

 private:
  std::filesystem::path path_;
  bool mounted_ = false;
};

// Runs fn in a forked child and gives its exit code (98 when it died). With
// unprivileged, a child of root first becomes nobody, as file modes do not
// stop root.
int RunInChild(const std::function<int()>& fn, bool unprivileged);
// The user id a child of RunInChild(..., true) runs as.
[[nodiscard]] uid_t ChildUser();
// Gives a folder a group other than its owner's own private one, the group
// of a shared games folder, so that its group write bit lets others in;
// false where the test's user is in no such group.
bool GiveToAnotherGroup(const std::filesystem::path& folder);
// Gives a file to that child and takes the right to write its folder from
// everybody: a shared game folder of root's with the player's own KRIV.INI.
void GiveToTheChildInALockedFolder(const std::filesystem::path& file);

}  // namespace kriv::test
