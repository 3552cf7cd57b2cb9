// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kriv_win.h"
#include "fixtures.h"
#include "recording_platform.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <utility>
#include <vector>

namespace kriv {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::RecordBytes;
using test::RecordingPlatform;
using test::RunInChild;

// A record with something in every field, reserved ones included.
TIniRecord FullRecord() {
  // The tests compare whole files byte for byte, so a field left at its default here could be lost
  // on the way through the program without any test noticing.
  TIniRecord rec;
  // The bytes count up from 0xA0, so a reserved block that was shifted or reordered would show,
  // which one repeated value could not reveal.
  for (std::size_t i = 0; i < rec.Reserved0.size(); ++i) rec.Reserved0[i] = static_cast<std::uint8_t>(0xA0 + i);
  rec.Reserved6.fill(0x5A);
  rec.Reserved185 = {1, 2, 3, 4};
  rec.Reserved321.fill(0xC3);
  // Type 4 comes back as the Cliché type and option 2 as Wild Card; the restore test relies on
  // both.
  rec.GameType = 4;
  rec.Option = 2;
  rec.WindowTop = 15;
  // A negative place checks that the two stored bytes are read back with their sign.
  rec.WindowLeft = -20;
  // 70000 is more than 65535, so points squeezed into 16 bits anywhere on the way would come out
  // wrong. Index 0 holds the figure shown as the score.
  rec.PointsByType[0] = 70000;
  rec.WinsByType[0] = 3;
  rec.StartsByOption[2] = -7;
  rec.WinsByOption[10] = 123456789;
  return rec;
}

// The main window over a recording platform, in a folder of its own.
class StartupTest : public ::testing::Test {
 public:
  // The program looks for both of its files beside this path. The program file itself is never
  // created; its folder is what counts.
  void SetUp() override { platform.programFile = (dir.Path() / "kriv").string(); }

  void WritePuzzles() { dir.Write("KRIV.DAT", test::PuzzleText(test::GoodSections())); }
  void WriteIni(const std::string& bytes) { dir.Write("KRIV.INI", bytes); }
  [[nodiscard]] fs::path Ini() const { return dir.Path() / "KRIV.INI"; }
  [[nodiscard]] std::string IniMissingText() const {
    return "Unable to find and/or read " + Ini().string() + ".\rWill create new kriv.ini on exit.";
  }
  // A file that is there and cannot be read is kept, and the box says why.
  [[nodiscard]] std::string IniUnreadableText(const std::string& reason) const {
    // The reason is the system's own error text, such as "Is a directory". The carriage return
    // starts the second line of the box.
    return "Unable to read " + Ini().string() + ": " + reason +
           ".\rIt is left as it is, and this session's statistics will not be saved.";
  }
  [[nodiscard]] std::string IniNotSavedText(const std::string& reason) const {
    // The path appears twice: once as the place that could not be saved to, and again as the
    // prefix of the reason.
    return "Unable save stats and options to " + Ini().string() + ".\r" + Ini().string() + ": " + reason + ".";
  }

  // With readAhead, the puzzle file is read on a thread of its own, as the
  // program does with a long one while Qt starts.
  void Start(bool readAhead = false) {
    window = std::make_unique<TFrmMain>(platform);
    if (readAhead) {
      // The places are worked out once and handed to FormCreate with the pending read, so both use
      // the same puzzle path.
      const FilePlaces places = FindFilePlaces(platform.programFile);
      // A limit of 0 bytes is reached by a file of any length, so even the short test puzzles go
      // to the other thread.
      window->FormCreate(places, ReadPuzzlesAhead(places.PuzzleFile, 0));
    } else {
      window->FormCreate();
    }
    window->FormShow();
  }
  // FormDestroy is the step that writes the record, so a test reads the settings file after this
  // call. The window is gone afterwards, and anything wanted from it must be read first.
  void Stop() {
    window->FormDestroy();
    window.reset();
  }

  // Members are destroyed in reverse order, so if a failed assertion skips Stop, the window goes
  // before the platform it was built over, and the folder goes last.
  test::TempDir dir;
  RecordingPlatform platform;
  std::unique_ptr<TFrmMain> window;
};

TEST_F(StartupTest, WithNeitherFileTheSettingsMessageComesFirstAndAnEmptyRecordIsLeft) {
  Start();
  // A fatal check, because the lines below index both boxes and would read past the end if one
  // were missing.
  ASSERT_EQ(platform.boxes.size(), 2u);
  EXPECT_EQ(platform.boxes[0].text, IniMissingText());
  EXPECT_EQ(platform.boxes[0].kind, MessageKind::Information);
  EXPECT_EQ(platform.boxes[1].text, "Unable to find or load puzzles from KRIV.DAT - halting!");
  EXPECT_EQ(platform.boxes[1].kind, MessageKind::Error);
  for (const auto& box : platform.boxes) {
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.helpContext, 0);
    EXPECT_FALSE(box.left || box.top);  // centred on the screen
  }
  EXPECT_TRUE(window->Halting);
  EXPECT_TRUE(window->CloseRequested);
  Stop();
  // All zeros also shows that a halted start stores no window place: a centred window would have
  // left 354 and 191 in the record.
  EXPECT_EQ(ReadBytes(Ini()), std::string(TIniRecord::Size, '\0'));
  EXPECT_EQ(platform.helpQuits, 1);
  // The count is still two after Stop, so writing the empty record at exit raised no box of its
  // own.
  EXPECT_EQ(platform.boxes.size(), 2u);
}

// Each kind of damage is tried with the puzzle file read at its step and read ahead. Both must
// give one box, the same error report and a settings file with its bytes unchanged.
TEST_F(StartupTest, AHaltedStartLeavesTheSettingsAsTheyWere) {
  const std::string saved = RecordBytes(FullRecord());
  struct Case {
    const char* what;
    std::function<void(StartupTest&)> damage;
    const char* message;
    // Why the file could not be read, as reported beside the box.
    const char* reason;
  };
  // A null reason means that nothing goes to the error list: the damaged signature is found in a
  // file that could be read, so the box is the whole report.
  const std::vector<Case> cases = {
      {"no puzzle file", [](StartupTest&) {}, "Unable to find or load puzzles from KRIV.DAT - halting!",
       "No such file or directory"},
      {"a folder for a puzzle file", [](StartupTest& t) { fs::create_directory(t.dir.Path() / "KRIV.DAT"); },
       "Unable to find or load puzzles from KRIV.DAT - halting!", "not a regular file"},
      {"a FIFO for a puzzle file",
       [](StartupTest& t) { ASSERT_EQ(::mkfifo((t.dir.Path() / "KRIV.DAT").c_str(), 0600), 0); },
       "Unable to find or load puzzles from KRIV.DAT - halting!", "not a regular file"},
      {"a damaged signature",
       [](StartupTest& t) {
         auto sections = test::GoodSections();
         sections[3].answers[10] = "Xou snooze, you lose";
         t.dir.Write("KRIV.DAT", test::PuzzleText(sections));
       },
       "KRIV.DAT has become corrupt- halting! Please restore KRIV.DAT from distribution archive then try again.",
       nullptr},
  };
  for (const auto& c : cases) {
    // Read at its step or ahead of it, the file halts the start alike.
    for (const bool readAhead : {false, true}) {
      // The second pass meets what the first one left, and mkfifo fails on a name already taken.
      // remove_all also clears the case where that name is a folder.
      fs::remove_all(dir.Path() / "KRIV.DAT");
      platform.boxes.clear();
      platform.errors.clear();
      WriteIni(saved);
      c.damage(*this);
      // A start stuck opening the FIFO ends here rather than hanging the run.
      ::alarm(10);
      Start(readAhead);
      ::alarm(0);
      ASSERT_EQ(platform.boxes.size(), 1u) << c.what << readAhead;
      EXPECT_EQ(platform.boxes[0].text, c.message) << c.what << readAhead;
      // A file that could not be read gives one error line with its full path and reason, while
      // the box names just KRIV.DAT.
      const std::vector<std::string> reported =
          c.reason == nullptr
              ? std::vector<std::string>{}
              : std::vector<std::string>{"unable to load the puzzles: " + (dir.Path() / "KRIV.DAT").string() + ": " +
                                         c.reason};
      EXPECT_EQ(platform.errors, reported) << c.what << readAhead;
      EXPECT_TRUE(window->CloseRequested) << c.what << readAhead;
      Stop();
      EXPECT_EQ(ReadBytes(Ini()), saved) << c.what << readAhead;
    }
  }
  // And a good file read ahead plays.
  WritePuzzles();
  platform.boxes.clear();
  Start(true);
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_FALSE(window->Halting);
  // Starting a puzzle proves that the lines read on the other thread reached the session, which
  // the absence of boxes alone would not.
  window->btnMusic.Click();
  EXPECT_TRUE(window->Session().InPlay().Active());
  Stop();
}

// A signal while a start-up box is up halts the start as a damaged file
// would: the window never shows, and the record is written back as read.
TEST_F(StartupTest, AStartStoppedBeforeTheWindowShowsLeavesTheSettingsAsTheyWere) {
  WritePuzzles();
  const std::string saved = RecordBytes(FullRecord());
  WriteIni(saved);
  window = std::make_unique<TFrmMain>(platform);
  window->FormCreate();
  // Set by hand between FormCreate and FormShow, the point at which a signal during a start-up box
  // would have set it.
  window->Halting = true;
  window->FormShow();
  EXPECT_TRUE(window->CloseRequested);
  // A place that differs from the saved -20: if a halted start stored the window's place, the
  // comparison below would fail.
  window->Left = 300;
  Stop();
  EXPECT_EQ(ReadBytes(Ini()), saved);
}

TEST_F(StartupTest, OnlyALongPuzzleFileIsReadAheadOnAThreadOfItsOwn) {
  WritePuzzles();
  const std::string path = (dir.Path() / "KRIV.DAT").string();
  const auto size = fs::file_size(path);
  // The limit is inclusive. One byte more than the file's size leaves the read to the caller,
  // while a limit equal to the size starts the thread.
  std::future<LineList> here = ReadPuzzlesAhead(path, size + 1);
  std::future<LineList> ahead = ReadPuzzlesAhead(path, size);
  EXPECT_EQ(here.wait_for(std::chrono::seconds(0)), std::future_status::deferred);
  // The thread may or may not have finished by now, so ready and timeout are both right, and the
  // check can just rule out deferred.
  EXPECT_NE(ahead.wait_for(std::chrono::seconds(0)), std::future_status::deferred);
  // For the deferred future, get runs the read here and now. A future gives its result once, so
  // the lines are kept for the comparison with the other read.
  const LineList read = here.get();
  EXPECT_GT(read.Count(), 0);
  EXPECT_EQ(ahead.get().Count(), read.Count());
}

TEST_F(StartupTest, FirstRunIsCentredWithNothingChosenAndSavesWhatItHad) {
  WritePuzzles();
  Start();
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].text, IniMissingText());
  EXPECT_FALSE(window->Halting);
  EXPECT_FALSE(window->CloseRequested);
  // On the 1024 by 768 test screen this is 512 - 158 = 354, and the top is 384 - 193 = 191.
  EXPECT_EQ(window->Left, 1024 / 2 - 316 / 2);
  EXPECT_EQ(window->Top, 768 / 2 - 386 / 2);
  EXPECT_EQ(window->Caption, "Kriv #0");
  EXPECT_EQ(window->lblScore.Caption, "0");
  EXPECT_EQ(window->lblGmCnt.Caption, "0");
  EXPECT_EQ(window->lblShowOption.Caption, "Standard");
  EXPECT_EQ(window->lblShowGame.Caption, "");
  // Only the puzzle language, English here, has a check mark.
  for (const auto& control : window->Controls()) {
    if (control->Kind == ui::ControlKind::MenuItem) {
      // One comparison covers both directions: the English item must be checked, and any other
      // menu item must not be. The cast relies on the Kind test above it.
      EXPECT_EQ(static_cast<ui::MenuItem&>(*control).Checked, control.get() == &window->mnuEnglish) << control->Name;
    }
  }
  // Moved off the centred 354 and 191, so the record read back shows where the window was at exit
  // and not where it started.
  window->Left = 300;
  window->Top = 40;
  Stop();
  const TIniRecord rec = test::RecordOnDisk(Ini());
  EXPECT_EQ(rec.WindowLeft, 300);
  EXPECT_EQ(rec.WindowTop, 40);
  EXPECT_EQ(rec.GameType, 0);
  EXPECT_EQ(rec.Option, 0);
}

// A full record goes in, shows up in the window and the session, and comes out with the same
// bytes, reserved fields included.
TEST_F(StartupTest, RestoresAndStoresTheSavedStateWholeAndUnchanged) {
  WritePuzzles();
  const TIniRecord saved = FullRecord();
  WriteIni(RecordBytes(saved));
  Start();
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_EQ(window->Left, -20);
  EXPECT_EQ(window->Top, 15);
  EXPECT_EQ(window->lblScore.Caption, "70000");
  EXPECT_EQ(window->lblGmCnt.Caption, "3");
  EXPECT_EQ(window->lblShowOption.Caption, "Wild Card");
  EXPECT_EQ(window->lblShowGame.Caption, "Clich\xC3\xA9");
  EXPECT_TRUE(window->mnuCliche.Checked);
  EXPECT_TRUE(window->mnuWildCard.Checked);
  EXPECT_FALSE(window->mnuDevowel.Checked || window->mnuHangman.Checked || window->mnuMusic.Checked);
  EXPECT_EQ(window->Session().Option(), PlayOption::WildCard);
  // The first argument chooses the counts by option when true and by type when false, so this
  // reads WinsByOption[10].
  EXPECT_EQ(window->Session().Stats().GetWins(true, 10), 123456789);
  EXPECT_EQ(window->Session().Stats().GetStarts(true, 2), -7);
  Stop();
  // Straight out again: the same record, the same bytes.
  const std::string written = ReadBytes(Ini());
  EXPECT_EQ(written, RecordBytes(saved));
  // Top is at offset 49 and Left at 51, low byte first. -20 is 0xFFEC as 16 bits, hence EC then
  // FF. The casts matter where char is signed, since 0xEC would then compare as -20.
  EXPECT_EQ(static_cast<unsigned char>(written[49]), 15);
  EXPECT_EQ(static_cast<unsigned char>(written[50]), 0);
  EXPECT_EQ(static_cast<unsigned char>(written[51]), 0xEC);  // -20
  EXPECT_EQ(static_cast<unsigned char>(written[52]), 0xFF);
}

// Under Wayland the window system reports every window at one place and
// lets none choose: the next X session finds the place it left.
TEST_F(StartupTest, WhereTheWindowSystemHidesPlacesThePlaceReadAtStartIsSaved) {
  WritePuzzles();
  const int centredLeft = 1024 / 2 - 316 / 2;
  const int centredTop = 768 / 2 - 386 / 2;
  struct Case {
    const char* what;
    bool knows;
    std::optional<std::pair<int, int>> saved;  // left, top; none: no settings file
    std::pair<int, int> stored;
    // What Qt reports of a window under Wayland, once the frame is taken off.
    std::pair<int, int> reported = {-30, -3};
  };
  // Where places are known, the reported place is stored, clamped to 16 bits: 40000 becomes 32767
  // and -40000 becomes -32768. Where they are not, the place read at start is stored even if the
  // window had to be centred, and the centred place is used when there was no file.
  const std::vector<Case> cases = {
      {"X: the place the window was moved to", true, std::pair(-20, 15), {-30, -3}},
      {"X: a place past what the record holds, kept at its edge",
       true,
       std::pair(-20, 15),
       {32767, -32768},
       {40000, -40000}},
      {"Wayland: the saved place", false, std::pair(-20, 15), {-20, 15}},
      {"Wayland: a saved place no screen shows, though centred now", false, std::pair(5000, 5000), {5000, 5000}},
      {"Wayland, no settings file: the centred place", false, std::nullopt, {centredLeft, centredTop}},
  };
  for (const Case& c : cases) {
    // The previous case's exit wrote a settings file, which would spoil the case that needs none.
    fs::remove(Ini());
    if (c.saved) {
      TIniRecord rec;
      rec.WindowLeft = static_cast<std::int16_t>(c.saved->first);
      rec.WindowTop = static_cast<std::int16_t>(c.saved->second);
      WriteIni(RecordBytes(rec));
    }
    // Set before Start so that the whole session, from reading the place to saving it, runs under
    // the same answer.
    platform.knowsWindowPlaces = c.knows;
    Start();
    window->Left = c.reported.first;
    window->Top = c.reported.second;
    window->Session().SaveQuietly();
    // Taken before Stop writes the file again, so the save during play and the save at exit are
    // checked separately.
    const std::string played = ReadBytes(Ini());
    Stop();
    for (const std::string& written : {played, ReadBytes(Ini())}) {
      TIniRecord read;
      ASSERT_EQ(written.size(), RecordBytes(read).size()) << c.what;
      // Joins two bytes, low byte first, and restores the sign: EC and FF give 0xFFEC, which is
      // -20. The shift binds tighter than the OR, so it applies to the high byte alone.
      const auto at = [&written](std::size_t offset) {
        return static_cast<std::int16_t>(static_cast<unsigned char>(written[offset]) |
                                         static_cast<unsigned char>(written[offset + 1]) << 8);
      };
      EXPECT_EQ(at(51), c.stored.first) << c.what;
      EXPECT_EQ(at(49), c.stored.second) << c.what;
    }
  }
}

// A saved place is kept if at least one pixel of the window's title area falls on some screen.
// Otherwise the window is centred on the first screen in the list, the primary one.
TEST_F(StartupTest, ASavedPlaceNoScreenShowsIsCentredOnThePrimaryScreen) {
  WritePuzzles();
  const ui::ScreenArea laptop{0, 0, 1280, 1024};
  const ui::ScreenArea monitor{1280, 0, 1920, 1080};
  // A primary screen away from the desktop's origin, its neighbour at it.
  const ui::ScreenArea rightPrimary{1920, 0, 1280, 1024};
  const ui::ScreenArea leftNeighbour{0, 0, 1920, 1080};
  struct Case {
    const char* what;
    std::vector<ui::ScreenArea> screens;
    int left, top;
    bool kept;
  };
  // The edge cases differ by one pixel. The window is 316 wide, so at -315 one column still shows
  // and at -316 none does. Likewise a top of 1 - TitleAreaHeight leaves one title row on the
  // screen, and 1023 is the last row of a screen 1024 high.
  const std::vector<Case> cases = {
      {"far off every screen", {laptop}, 5000, 5000, false},
      {"partly off the left", {laptop}, -20, 15, true},
      {"all but a sliver off the left", {laptop}, -315, 15, true},
      {"just past the left", {laptop}, -316, 15, false},
      {"title just above the top", {laptop}, 100, -TitleAreaHeight, false},
      {"title a pixel onto the top", {laptop}, 100, 1 - TitleAreaHeight, true},
      {"title on the bottom edge, off the left", {laptop}, -20, 1023, true},
      {"below the bottom", {laptop}, 100, 1024, false},
      {"just past the right", {laptop}, 1280, 15, false},
      {"on the second monitor", {laptop, monitor}, 2000, 100, true},
      {"the monitor since unplugged", {laptop}, 2000, 100, false},
      {"the primary away from the origin", {rightPrimary, leftNeighbour}, -5000, 100, false},
  };
  for (const Case& c : cases) {
    TIniRecord rec;
    rec.WindowLeft = static_cast<std::int16_t>(c.left);
    rec.WindowTop = static_cast<std::int16_t>(c.top);
    WriteIni(RecordBytes(rec));
    platform.screens = c.screens;
    Start();
    const ui::ScreenArea& primary = c.screens.front();
    // The screen's own origin is added: for the primary at 1920 this gives 1920 + 640 - 158 =
    // 2402. Without it the window would land on the neighbouring screen.
    const int centredLeft = primary.Left + primary.Width / 2 - 316 / 2;
    const int centredTop = primary.Top + primary.Height / 2 - 386 / 2;
    EXPECT_EQ(window->Left, c.kept ? c.left : centredLeft) << c.what;
    EXPECT_EQ(window->Top, c.kept ? c.top : centredTop) << c.what;
    Stop();
  }
}

// A window that has grown since its place was saved, as at twice the font's
// size, shows whole where it fits; one that shows whole keeps its place.
TEST(KeptOnItsScreen, AGrownWindowIsMovedJustEnoughToShowWhole) {
  const ui::ScreenArea laptop{0, 0, 1280, 1024};
  const ui::ScreenArea monitor{1280, 0, 1920, 1080};
  struct Case {
    const char* what;
    std::vector<ui::ScreenArea> screens;
    int left, top, width, height;
    std::pair<int, int> place;
  };
  // A window moves by just its overhang: 1024 - 796 = 228 for the bottom, 1280 - 634 = 646 for the
  // right. It stays put if it already hangs off the left, cannot fit, or shows whole across two
  // screens. In the last case the bottom would be at 1096, below both screens, so the window is
  // brought whole onto the first.
  const std::vector<Case> cases = {
      {"whole on the screen", {laptop}, 354, 300, 318, 410, {354, 300}},
      {"at the bottom right corner", {laptop}, 962, 614, 318, 410, {962, 614}},
      {"grown past the bottom", {laptop}, 354, 300, 634, 796, {354, 228}},
      {"grown past the right", {laptop}, 900, 100, 634, 796, {646, 100}},
      {"grown past both", {laptop}, 1000, 900, 634, 796, {646, 228}},
      {"hanging off the left, grown past the bottom", {laptop}, -20, 300, 634, 796, {-20, 300}},
      {"too tall for the screen", {laptop}, 354, 300, 634, 1100, {354, 300}},
      {"across two screens side by side", {laptop, monitor}, 1000, 100, 634, 796, {1000, 100}},
      {"past the bottom of the taller screen's neighbour", {laptop, monitor}, 1000, 300, 634, 796, {646, 228}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeptOnItsScreen(c.left, c.top, c.width, c.height, c.screens), c.place) << c.what;
  }
}

// Values outside the known types and options must not stop the start or raise a box about the
// file; they fall back one by one to no type and to the standard option.
TEST_F(StartupTest, ADamagedTypeOrOptionMeansNoneAndStandard) {
  WritePuzzles();
  TIniRecord rec;
  rec.GameType = 9;
  rec.Option = 200;
  WriteIni(RecordBytes(rec));
  Start();
  EXPECT_EQ(window->lblShowGame.Caption, "");
  EXPECT_EQ(window->lblShowOption.Caption, "Standard");
  EXPECT_EQ(window->Session().Type(), PuzzleType::None);
  EXPECT_EQ(window->Session().Option(), PlayOption::Standard);
  for (const ui::MenuItem* item : {&window->mnu5Letter, &window->mnu6Letter, &window->mnu7Letter, &window->mnuCliche,
                                   &window->mnuMusic, &window->mnuMovies}) {
    EXPECT_FALSE(item->Checked) << item->Name;
  }
  Stop();
}

TEST_F(StartupTest, ShortFilesAreMissingFilesAndLongOnesAreCut) {
  WritePuzzles();
  // 404 bytes is one short of a record. The bytes are not zero, so using them anyway would put the
  // window at 0x0101, or 257, instead of the centred 354.
  WriteIni(std::string(404, '\x01'));
  Start();
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].text, IniMissingText());
  EXPECT_FALSE(window->Session().SavedPlace());
  EXPECT_EQ(window->Left, 354);
  Stop();
  EXPECT_EQ(ReadBytes(Ini()).size(), TIniRecord::Size);

  // Drops the first half's box, so that the check for no boxes speaks of the longer file alone.
  platform.boxes.clear();
  // The 95 bytes after the record are ignored at start and are gone once the record is saved.
  std::string longer = RecordBytes(FullRecord()) + std::string(95, 'x');
  WriteIni(longer);
  Start();
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_TRUE(window->Session().SavedPlace());
  Stop();
  EXPECT_EQ(ReadBytes(Ini()), RecordBytes(FullRecord()));
}

TEST_F(StartupTest, ADamagedSettingsFileIsKeptBesideTheNewOne) {
  WritePuzzles();
  const fs::path copy = TIniClass::DamagedCopyName(Ini().string());
  struct Case {
    const char* what;
    // No value means that there is no file at all, which is different from a file with nothing in
    // it.
    std::optional<std::string> old;
    bool kept;
    bool linkAtCopy = false;  // the player's own link at the copy's name, to a file of theirs
  };
  // Any bytes too few to make a record are kept under the copy's name. An empty or missing file
  // has nothing worth keeping, so no copy appears.
  const std::vector<Case> cases = {
      {"one byte short", RecordBytes(FullRecord()).substr(0, 404), true},
      {"a single byte", std::string(1, '\x07'), true},
      {"empty", std::string(), false},
      {"missing", std::nullopt, false},
      {"a link at the copy's name, which gives way", std::string(100, '\x07'), true, true},
  };
  test::TempDir elsewhere;
  const fs::path linked = elsewhere.Path() / "notes";
  for (const Case& c : cases) {
    fs::remove(Ini());
    // This removes a link left at the copy's name but not the file it points to.
    fs::remove(copy);
    platform.boxes.clear();
    if (c.old) WriteIni(*c.old);
    if (c.linkAtCopy) {
      std::ofstream(linked) << "the player's notes";
      fs::create_symlink(linked, copy);
    }
    Start();
    ASSERT_EQ(platform.boxes.size(), 1u) << c.what;
    EXPECT_EQ(platform.boxes[0].text, IniMissingText()) << c.what;
    Stop();
    // Still the one box from the start: keeping the copy and writing the new file are not
    // announced.
    EXPECT_EQ(platform.boxes.size(), 1u) << c.what;
    EXPECT_EQ(ReadBytes(Ini()).size(), TIniRecord::Size) << c.what;
    EXPECT_EQ(fs::exists(copy), c.kept) << c.what;
    if (c.kept) {
      // The kept cases in the table all have old contents, so the optional holds a value here.
      EXPECT_EQ(ReadBytes(copy), *c.old) << c.what;
      // The copy has to take the link's place. Writing through the link would overwrite the
      // player's own file, which is checked below.
      EXPECT_FALSE(fs::is_symlink(copy)) << c.what;
    }
    if (c.linkAtCopy) {
      EXPECT_EQ(ReadBytes(linked), "the player's notes") << c.what;
    }
  }
}

TEST_F(StartupTest, ADamagedSettingsFileThatCannotBeKeptIsNotReplaced) {
  WritePuzzles();
  const std::string damaged(200, '\x11');
  WriteIni(damaged);
  // The helper makes fatal checks of its own, which end just the helper; this wrapper ends the
  // test too if one of them fails.
  ASSERT_NO_FATAL_FAILURE(test::GiveToTheChildInALockedFolder(Ini()));
  const int result = RunInChild(
      [&] {
        Start();
        // A puzzle's end saves quietly first; the save at exit must still keep it.
        window->Session().SaveQuietly();
        Stop();
        // Two boxes in all, one at start and one at exit, so the quiet save in between added none.
        // rfind from position 0 tests whether the text begins with the phrase.
        return platform.boxes.size() == 2 && platform.boxes[1].text.rfind("Unable save stats", 0) == 0 ? 0 : 1;
      },
      true);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(Ini()), damaged);
}

// Something that is not a file stands at the settings name. The start goes on without it, the save
// at exit fails with the same reason, and the folder is neither removed nor replaced.
TEST_F(StartupTest, AFolderInPlaceOfTheSettingsFileIsReportedTwiceAndLeftAlone) {
  WritePuzzles();
  fs::create_directory(Ini());
  Start();
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].text, IniUnreadableText("Is a directory"));
  Stop();
  ASSERT_EQ(platform.boxes.size(), 2u);
  EXPECT_EQ(platform.boxes[1].text, IniNotSavedText("Is a directory"));
  EXPECT_EQ(platform.boxes[1].kind, MessageKind::Information);
  EXPECT_TRUE(fs::is_directory(Ini()));
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

TEST_F(StartupTest, ASettingsFileThatIsALinkStaysALinkAndItsTargetIsWritten) {
  WritePuzzles();
  test::TempDir elsewhere;
  const fs::path target = elsewhere.Write("kriv.ini", RecordBytes(FullRecord()));
  fs::create_symlink(target, Ini());
  Start();
  EXPECT_TRUE(platform.boxes.empty());
  // A change made during the session, so the bytes in the target show that it was really written
  // and not just left alone.
  window->Left = 300;
  Stop();
  EXPECT_TRUE(platform.boxes.empty());
  // Moving a new file onto the link's name would leave a plain file here and the target out of
  // date.
  EXPECT_TRUE(fs::is_symlink(Ini()));
  TIniRecord expected = FullRecord();
  expected.WindowLeft = 300;
  EXPECT_EQ(ReadBytes(target), RecordBytes(expected));
}

TEST_F(StartupTest, AReadOnlySettingsFileIsReportedAtStartAndAtExitAndKept) {
  WritePuzzles();
  const std::string saved = RecordBytes(FullRecord());
  WriteIni(saved);
  // The folder is open to all, so the file's own mode is the one obstacle. The save must respect
  // that even though the folder would allow the file to be replaced.
  fs::permissions(dir.Path(), fs::perms::all);
  fs::permissions(dir.Path() / "KRIV.DAT", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(Ini(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const int result = RunInChild(
      [&] {
        Start();
        // The file's mode allows reading, so this refusal at start comes from the missing write
        // permission. The player hears of it before playing and not just at exit.
        if (platform.boxes.size() != 1 || platform.boxes[0].text != IniUnreadableText("Permission denied")) return 1;
        if (window->Halting) return 2;
        Stop();
        if (platform.boxes.size() != 2 || platform.boxes[1].text != IniNotSavedText("Permission denied")) return 3;
        return 0;
      },
      true);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(Ini()), saved);
}

TEST_F(StartupTest, ANewSettingsFileInAFolderThePlayerMayNotWriteIsReportedAtExit) {
  WritePuzzles();
  // Nobody may write it, so neither may the player, whoever runs the test.
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // The child answers with a number that tells the failed step: 1 for the start, 2 for the exit, 0
  // when both went as expected.
  const int result = RunInChild(
      [&] {
        Start();
        if (platform.boxes.size() != 1 || platform.boxes[0].text != IniMissingText()) return 1;
        Stop();
        return platform.boxes.size() == 2 && platform.boxes[1].text == IniNotSavedText("Permission denied") ? 0 : 2;
      },
      true);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(fs::exists(Ini()));
}

TEST_F(StartupTest, ASettingsFileOfThePlayersInAFolderTheyMayNotWriteIsSavedInPlace) {
  WritePuzzles();
  // The 40 extra bytes check that a save in place also shortens the file; otherwise they would
  // remain after the new record.
  WriteIni(RecordBytes(FullRecord()) + std::string(40, 'x'));
  ASSERT_NO_FATAL_FAILURE(test::GiveToTheChildInALockedFolder(Ini()));
  const int result = RunInChild(
      [&] {
        Start();
        window->Session().Stats().AddWin(false, 1);
        Stop();
        return platform.boxes.empty() ? 0 : 1;
      },
      true);
  EXPECT_EQ(result, 0);
  TIniRecord expected = FullRecord();
  // A win by type is counted twice, under index 0 for all types together and under the type
  // itself: here 3 becomes 4, and 0 becomes 1.
  expected.WinsByType[0] += 1;
  expected.WinsByType[1] += 1;
  EXPECT_EQ(ReadBytes(Ini()), RecordBytes(expected));
}

TEST_F(StartupTest, AFailedWriteKeepsTheOldFileWhole) {
  WritePuzzles();
  const std::string saved = RecordBytes(FullRecord());
  WriteIni(saved);
  // A file-size limit below the record makes the write fail as a full disk would.
  const int result = RunInChild(
      [&] {
        // By default this signal would end the child at the first write past the limit. Ignored,
        // the write fails with an error that the program can report.
        std::signal(SIGXFSZ, SIG_IGN);
        Start();
        window->Session().Stats().AddWin(false, 1);
        // 100 bytes is less than a record, so the write cannot finish. The limit is set after
        // Start and inside the child, so neither the start nor the other tests run under it.
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Stop();
        return platform.boxes.size() == 1 && platform.boxes[0].text.rfind("Unable save stats", 0) == 0 ? 0 : 1;
      },
      false);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(Ini()), saved);
  // The puzzle file and the settings file are all that remains, so the failed save left no
  // temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

TEST_F(StartupTest, FindsItsFilesBesideTheProgramWhateverTheCurrentFolderAndPathLength) {
  // A folder path well past 255 characters.
  fs::path deep = dir.Path();
  // Six names of 50 characters and their separators add more than 300 characters to the path,
  // while each single name stays within what file systems accept.
  for (int i = 0; i < 6; ++i) deep /= std::string(50, static_cast<char>('a' + i));
  fs::create_directories(deep);
  ASSERT_GT(deep.string().size(), 300u);
  test::TempDir elsewhere;
  // The current folder belongs to the whole process. It is put back at the end, so later tests do
  // not run from a folder that is about to be deleted.
  const fs::path before = fs::current_path();
  fs::current_path(elsewhere.Path());
  std::ofstream(deep / "KRIV.DAT", std::ios::binary) << test::PuzzleText(test::GoodSections());
  std::ofstream(deep / "KRIV.INI", std::ios::binary) << RecordBytes(FullRecord());
  platform.programFile = (deep / "kriv").string();
  Start();
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_FALSE(window->Halting);
  EXPECT_EQ(window->lblScore.Caption, "70000");
  Stop();
  fs::current_path(before);
  // A file here would mean that the exit saved relative to the current folder and not beside the
  // program.
  EXPECT_FALSE(fs::exists(elsewhere.Path() / "KRIV.INI"));
}

// The box goes 24 to the right of the window's place and 118 below it: 100 and 50 give 124 and
// 168. At -40 the sum is -16, so no left is given; at -24 it is exactly 0, which still counts as a
// place.
TEST_F(StartupTest, PutMessageLandsOverTheLetterGrid) {
  WritePuzzles();
  Start();
  platform.boxes.clear();
  window->Left = 100;
  window->Top = 50;
  window->PutMessage("Well done!", MessageKind::Information, MessageButtons::Ok, 0);
  window->Left = -40;  // dragged off the left edge
  window->PutMessage(std::string(300, 'x'), MessageKind::Warning, MessageButtons::OkCancel, 7);
  window->Left = -24;  // the corner just on the screen's left edge
  window->PutMessage("Edge", MessageKind::Information, MessageButtons::Ok, 0);
  ASSERT_EQ(platform.boxes.size(), 3u);
  EXPECT_EQ(platform.boxes[2].left, 0);
  EXPECT_EQ(platform.boxes[0].left, 124);
  EXPECT_EQ(platform.boxes[0].top, 168);
  EXPECT_FALSE(platform.boxes[1].left);  // x would be negative: centred across
  EXPECT_EQ(platform.boxes[1].top, 168);
  // The 300 characters sent were cut to 255 before they reached the platform.
  EXPECT_EQ(platform.boxes[1].text.size(), 255u);
  EXPECT_EQ(platform.boxes[1].helpContext, 7);
  Stop();
}

TEST_F(StartupTest, TheWindowHasItsControlsAtTheirPlaces) {
  WritePuzzles();
  Start();
  EXPECT_EQ(window->ClientWidth, 316);
  EXPECT_EQ(window->ClientHeight, 386);
  EXPECT_TRUE(window->KeyPreview);
  for (int n = 1; n <= 50; ++n) {
    const ui::Button& button = window->LetterButton(n);
    // Buttons run ten to a row, 29 apart across and 38 down. Button 17 is in column 6 of row 1,
    // counted from 0, so it sits at 3 + 174 = 177 and 3 + 38 = 41.
    EXPECT_EQ(button.Left, 3 + 29 * ((n - 1) % 10));
    EXPECT_EQ(button.Top, 3 + 38 * ((n - 1) / 10));
    EXPECT_EQ(button.Tag, n);
    EXPECT_EQ(button.Caption, " ");
    EXPECT_FALSE(button.Enabled);
    EXPECT_EQ(button.Parent, &window->PnlLetters);
    // The caption is a single space until letters are shown, so a screen reader needs a name from
    // elsewhere.
    EXPECT_FALSE(button.AccessibleName.empty());
  }
  // Names are matched without regard to case, and one that no control has gives null, as for btn51
  // just past the last button.
  EXPECT_EQ(window->FindComponent("BTN17"), &window->LetterButton(17));
  // The image names count from 1 and the array from 0.
  EXPECT_EQ(window->FindComponent("imgHang1"), window->imgHang[0]);
  EXPECT_EQ(window->FindComponent("btn51"), nullptr);
  EXPECT_EQ(window->PopupMenu.Items.size(), 22u);
  EXPECT_EQ(window->mnuCliche.Caption, "&Clich\xC3\xA9");
  EXPECT_EQ(window->mnu5Letter.ShortCut, "Alt+5");
  EXPECT_EQ(window->mnuExit.HelpContext, 0);
  EXPECT_TRUE(window->btnGotIt.Default);
  EXPECT_EQ(window->lblDisplay.Caption, "Scrambled word calculator ");
  Stop();
}

TEST_F(StartupTest, TheStatusPanelsAndTheHangmanStagesHaveNames) {
  WritePuzzles();
  Start();
  // The panel's caption is a bare "0", which says nothing when read aloud, so the spoken name puts
  // what it counts in front.
  EXPECT_EQ(ui::SpokenName(window->lblGmCnt), "Wins: 0");
  EXPECT_EQ(ui::SpokenName(window->lblShowOption), "Play option: Standard");
  EXPECT_EQ(ui::SpokenName(window->lblScore), "Points: 0");
  for (int stage = 1; stage <= HangmanWrongGuesses; ++stage) {
    // Stages count from 1 up to the number of wrong guesses allowed, so stage 1 is the image at
    // index 0 and the last name reads as that number of itself.
    EXPECT_EQ(window->imgHang[static_cast<std::size_t>(stage - 1)]->AccessibleName,
              std::to_string(stage) + " of " + std::to_string(HangmanWrongGuesses) + " wrong guesses");
  }
  Stop();
}

}  // namespace
}  // namespace kriv
