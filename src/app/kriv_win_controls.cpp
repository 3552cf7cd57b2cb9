// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls, laid out as the player sees them, its menu,
// and the wiring of every control to its handler.

#include "about/help_topics.h"
#include "app/kriv_win.h"
#include "base/translation.h"

namespace kriv {
namespace {

// A label filling its panel, inside the bevels.
void FillPanel(ui::Label& label, const ui::Panel& panel) {
  // Size and border are read once, at this call, so a caller sets the panel's bounds and bevels
  // first.
  const int border = panel.BorderWidth();
  label.SetBounds(border, border, panel.Width - 2 * border, panel.Height - 2 * border);
}

// A status panel: raised inner and lowered outer bevel, a label filling it.
// Its number alone would not tell a listener which total it is.
void StatusPanel(ui::Panel& panel, ui::Label& label, int left, int width, ui::Color colour, std::string text,
                 std::string accessibleName) {
  // Top and height are the same for every status panel, which puts them in one row.
  panel.SetBounds(left, 8, width, 21);
  panel.BevelInner = ui::Bevel::Raised;
  panel.BevelOuter = ui::Bevel::Lowered;
  panel.BevelWidth = 2;
  FillPanel(label, panel);
  label.Align = ui::Alignment::Centre;
  label.Background = ui::Black;
  label.Font.Size = 12;
  label.Font.Colour = colour;
  label.Caption = std::move(text);
  label.AccessibleName = std::move(accessibleName);
}

// The inner bevel is left as it was; PnlGames shows that a panel wanting one sets it itself.
void SunkenPanel(ui::Panel& panel, int left, int top, int width, int height) {
  panel.SetBounds(left, top, width, height);
  panel.BevelOuter = ui::Bevel::Lowered;
  panel.BevelWidth = 2;
}

// The button has a picture and no caption, so the accessible name is its only wording set here.
void CommandButton(ui::Button& button, int left, int top, std::string glyph, std::string accessibleName) {
  button.SetBounds(left, top, 45, 27);
  button.Glyph = std::move(glyph);
  button.AccessibleName = std::move(accessibleName);
}

// The tag is a number that a handler shared by several items can read back from its sender, as
// mnuPuzzleLanguageClick does to learn the language. Items with a handler of their own pass 0.
void Item(ui::MenuItem& item, std::string caption, std::string shortCut, int tag, std::int32_t helpContext) {
  item.Caption = std::move(caption);
  item.ShortCut = std::move(shortCut);
  item.Tag = tag;
  item.HelpContext = helpContext;
}

}  // namespace

// C++ initialises the members in the order the class declares them, not in the order written here.
// A panel or menu must therefore be declared before the controls placed on it, whose initialisers
// take its address. The body then sets bounds, texts and tags, and connects the handlers last.
TFrmMain::TFrmMain(ui::Platform& platform)
    : ui::Form("FrmMain"),
      PnlMain(Add<ui::Panel>("PnlMain", nullptr)),
      pnlGmCnt(Add<ui::Panel>("pnlGmCnt", &PnlMain)),
      lblGmCnt(Add<ui::Label>("lblGmCnt", &pnlGmCnt)),
      pnlShowOption(Add<ui::Panel>("pnlShowOption", &PnlMain)),
      lblShowOption(Add<ui::Label>("lblShowOption", &pnlShowOption)),
      pnlShowGame(Add<ui::Panel>("pnlShowGame", &PnlMain)),
      lblShowGame(Add<ui::Label>("lblShowGame", &pnlShowGame)),
      pnlScore(Add<ui::Panel>("pnlScore", &PnlMain)),
      lblScore(Add<ui::Label>("lblScore", &pnlScore)),
      imgWin(Add<ui::Image>("imgWin", &PnlMain)),
      imgInPlay(Add<ui::Image>("imgInPlay", &PnlMain)),
      imgEgg(Add<ui::Image>("imgEgg", &PnlMain)),
      PnlDisplay(Add<ui::Panel>("PnlDisplay", &PnlMain)),
      lblDisplay(Add<ui::Label>("lblDisplay", &PnlDisplay)),
      PnlLetters(Add<ui::Panel>("PnlLetters", &PnlMain)),
      PnlOptions(Add<ui::Panel>("PnlOptions", &PnlMain)),
      PnlGames(Add<ui::Panel>("PnlGames", &PnlOptions)),
      btn5Letter(Add<ui::Button>("btn5Letter", &PnlGames)),
      btn6Letter(Add<ui::Button>("btn6Letter", &PnlGames)),
      btn7Letter(Add<ui::Button>("btn7Letter", &PnlGames)),
      btnCliche(Add<ui::Button>("btnCliche", &PnlGames)),
      btnMusic(Add<ui::Button>("btnMusic", &PnlGames)),
      btnMovie(Add<ui::Button>("btnMovie", &PnlGames)),
      btnDVwl(Add<ui::Button>("btnDVwl", &PnlOptions)),
      btnWild(Add<ui::Button>("btnWild", &PnlOptions)),
      btnHang(Add<ui::Button>("btnHang", &PnlOptions)),
      btnRandom(Add<ui::Button>("btnRandom", &PnlOptions)),
      btnHelp(Add<ui::Button>("btnHelp", &PnlOptions)),
      btnExit(Add<ui::Button>("btnExit", &PnlOptions)),
      btnLeft(Add<ui::Button>("btnLeft", &PnlOptions)),
      btnClear(Add<ui::Button>("btnClear", &PnlOptions)),
      btnGotIt(Add<ui::Button>("btnGotIt", &PnlOptions)),
      PopupMenu(Add<ui::PopupMenu>("PopupMenu", nullptr)),
      mnuHelpContent(Add<ui::MenuItem>("mnuHelpContent", &PopupMenu)),
      mnuPlaySame(Add<ui::MenuItem>("mnuPlaySame", &PopupMenu)),
      mnuPlayRandom(Add<ui::MenuItem>("mnuPlayRandom", &PopupMenu)),
      mnu5Letter(Add<ui::MenuItem>("mnu5Letter", &PopupMenu)),
      mnu6Letter(Add<ui::MenuItem>("mnu6Letter", &PopupMenu)),
      mnu7Letter(Add<ui::MenuItem>("mnu7Letter", &PopupMenu)),
      mnuCliche(Add<ui::MenuItem>("mnuCliche", &PopupMenu)),
      mnuMusic(Add<ui::MenuItem>("mnuMusic", &PopupMenu)),
      mnuMovies(Add<ui::MenuItem>("mnuMovies", &PopupMenu)),
      mnuPuzzleLanguage(Add<ui::MenuItem>("mnuPuzzleLanguage", &PopupMenu)),
      mnuEnglish(Add<ui::MenuItem>("mnuEnglish", &mnuPuzzleLanguage)),
      mnuGerman(Add<ui::MenuItem>("mnuGerman", &mnuPuzzleLanguage)),
      mnuFrench(Add<ui::MenuItem>("mnuFrench", &mnuPuzzleLanguage)),
      mnuDevowel(Add<ui::MenuItem>("mnuDevowel", &PopupMenu)),
      mnuWildCard(Add<ui::MenuItem>("mnuWildCard", &PopupMenu)),
      mnuHangman(Add<ui::MenuItem>("mnuHangman", &PopupMenu)),
      mnuClearGuess(Add<ui::MenuItem>("mnuClearGuess", &PopupMenu)),
      mnuGotIt(Add<ui::MenuItem>("mnuGotIt", &PopupMenu)),
      mnuStatistics(Add<ui::MenuItem>("mnuStatistics", &PopupMenu)),
      mnuAbout(Add<ui::MenuItem>("mnuAbout", &PopupMenu)),
      mnuExit(Add<ui::MenuItem>("mnuExit", &PopupMenu)),
      platform_(platform) {
  Caption = std::string(ApplicationTitle);
  ClientWidth = 316;
  ClientHeight = 386;
  SetFrame(0, 0);
  KeyPreview = true;
  Font = ui::Font{ui::SmallFonts, 13, false, false, ui::Black};
  ContextMenu = &PopupMenu;

  // The main panel covers the whole client area. Bounds of the controls on a panel count from that
  // panel's own corner, not from the window's.
  PnlMain.SetBounds(0, 0, ClientWidth, ClientHeight);
  PnlMain.BevelWidth = 2;

  // The four panels run from 10 to 66, 69 to 154, 159 to 244 and 249 to 305. The numbers and
  // blanks given as captions last until ShowStatus puts in the session's totals and names.
  StatusPanel(pnlGmCnt, lblGmCnt, 10, 56, ui::Red, "99999", Tr("Wins"));
  StatusPanel(pnlShowOption, lblShowOption, 69, 85, ui::Yellow, "", Tr("Play option"));
  StatusPanel(pnlShowGame, lblShowGame, 159, 85, ui::Yellow, "", Tr("Puzzle type"));
  StatusPanel(pnlScore, lblScore, 249, 56, ui::Aqua, "99999", Tr("Points"));

  imgWin.SetBounds(2, 32, 32, 32);
  imgWin.Picture = "hatch";
  imgWin.AccessibleName = Tr("Puzzle solved");
  // At 30 wide it ends at 32, just short of the display panel, which begins at 33. The hangman and
  // egg images lie at the same spot but stay hidden: they hold the pictures and names that this
  // image takes on.
  imgInPlay.SetBounds(2, 32, 30, 32);
  // Stages count from 1 because their names and pictures do. The plural form of the accessible
  // name follows the total number of guesses, not the stage, since the noun belongs to the total.
  for (int stage = 1; stage <= HangmanWrongGuesses; ++stage) {
    // The first stage's name is capitalised; lookups ignore case anyway.
    auto& image = Add<ui::Image>((stage == 1 ? "ImgHang" : "imgHang") + std::to_string(stage), &PnlMain);
    image.SetBounds(2, 32, 32, 32);
    image.Picture = "hang" + std::to_string(stage);
    // Copied into imgInPlay with the picture, so the stage is heard as it is seen.
    image.AccessibleName =
        Format(TrN("%1 of %2 wrong guess", "%1 of %2 wrong guesses", static_cast<unsigned long>(HangmanWrongGuesses)),
               {std::to_string(stage), std::to_string(HangmanWrongGuesses)});
    image.Visible = false;
    // The array counts from 0, so stage 1 is kept at index 0.
    imgHang[static_cast<std::size_t>(stage - 1)] = &image;
  }
  imgEgg.SetBounds(2, 32, 32, 32);
  imgEgg.Picture = "egg";
  imgEgg.AccessibleName = Tr("Puzzle in play");
  imgEgg.Visible = false;

  SunkenPanel(PnlDisplay, 33, 36, 272, 25);
  // This has to follow SunkenPanel, which gives the panel the size that the label is fitted to.
  FillPanel(lblDisplay, PnlDisplay);
  lblDisplay.Align = ui::Alignment::Right;
  lblDisplay.Background = ui::LightGreen;
  lblDisplay.Font = ui::Font{ui::SansSerif, 16, true, false, ui::Black};
  lblDisplay.AccessibleName = Tr("Display");

  // There is room inside for ten columns of 29 and five rows of 38: starting at 3, they end at 293
  // and 193.
  SunkenPanel(PnlLetters, 10, 69, 297, 197);
  // The buttons must exist before ConnectHandlers runs, as it finds them by name.
  CreateLetterButtons();

  SunkenPanel(PnlOptions, 10, 275, 297, 97);
  PnlOptions.Font = ui::Font{ui::SansSerif, 13, false, false, ui::Black};
  // This panel spans 53 to 194, between the option buttons, which end at 49, and the command
  // buttons, which begin at 197.
  PnlGames.SetBounds(53, 4, 141, 89);
  PnlGames.BevelInner = ui::Bevel::Lowered;
  // The font is copied as it stands, so the options panel must have been given its own before this
  // line.
  PnlGames.Font = PnlOptions.Font;

  // Two columns of three: the word types, then the phrase types.
  const auto types = TypeControls();
  // The place comes from the position in TypeControls, filling a column before the next begins.
  // Music, at index 4, gets column 1 and row 1, which is left 72 and top 32. Reordering that list
  // moves the buttons.
  for (std::size_t i = 0; i < types.size(); ++i) {
    ui::Button& button = *types[i].Button;
    const int column = static_cast<int>(i / 3);
    const int row = static_cast<int>(i % 3);
    button.SetBounds(6 + 66 * column, 5 + 27 * row, 63, 25);
    // The matching menu item gets the same number below, so the handler they share can treat both
    // alike.
    button.Tag = Number(types[i].Type);
    button.Caption = Tr(TypeName(types[i].Type));
    button.Font = PnlOptions.Font;
    button.Checkable = true;
  }

  // Captions and options are paired by position, so both lists must keep the same order.
  const auto options = OptionControls();
  // TRANSLATORS: short names of De-Vowel, Wild Card and Hangman, on narrow buttons.
  const auto optionCaptions = std::to_array<std::string>({Tr("DVwl"), Tr("Wild"), Tr("Hang")});
  // This compares the lengths only; captions in the wrong order would still compile.
  static_assert(std::tuple_size_v<decltype(optionCaptions)> == std::tuple_size_v<decltype(options)>,
                "a caption for every option button");
  for (std::size_t i = 0; i < options.size(); ++i) {
    ui::Button& button = *options[i].Button;
    button.SetBounds(4, 5 + 30 * static_cast<int>(i), 45, 27);
    button.Tag = Number(options[i].Option);
    button.Caption = optionCaptions[i];
    button.Font = PnlOptions.Font;
    // Bold is set after the font is copied, or the copy would undo it.
    button.Font.Bold = true;
    // The full name is given here because the caption is a shortened one.
    button.AccessibleName = Tr(OptionName(options[i].Option));
    button.Checkable = true;
  }

  // Two columns of three, at 197 and 246. The tops 5, 35 and 65 are those of the option buttons,
  // so the rows line up across the panel.
  CommandButton(btnRandom, 197, 5, "die", Tr("Random play"));
  CommandButton(btnHelp, 197, 35, "question", Tr("Help"));
  CommandButton(btnExit, 197, 65, "door", Tr("Exit"));
  CommandButton(btnLeft, 246, 5, "arrow_left", Tr("Take back a letter"));
  CommandButton(btnClear, 246, 35, "cross", Tr("Take back all letters"));
  CommandButton(btnGotIt, 246, 65, "check", Tr("Got it: give the first and last letters"));
  btnGotIt.Default = true;

  // TRANSLATORS: the menu's items; each "&" marks an access letter, which no other item of the menu may share.
  Item(mnuHelpContent, Tr("Hel&p contents..."), "F1", 0, help::Contents);
  Item(mnuPlaySame, Tr("Play &same"), "F2", 0, help::PlayingAgain);
  Item(mnuPlayRandom, Tr("Play &random"), "F3", 0, help::PlayingAgain);
  // TRANSLATORS: the one item without an access letter; its shortcut is Alt+5.
  Item(mnu5Letter, TrC("menu", "5 Letter"), "Alt+5", Number(PuzzleType::FiveLetter), help::Words);
  Item(mnu6Letter, Tr("&6 Letter"), "Alt+6", Number(PuzzleType::SixLetter), help::Words);
  Item(mnu7Letter, Tr("&7 Letter"), "Alt+7", Number(PuzzleType::SevenLetter), help::Words);
  // "\xE9" is an e with an acute accent as a single Latin-1 byte. A hexadecimal escape takes in
  // every hex digit after it, so a letter from a to f could not simply be added behind it in this
  // literal.
  Item(mnuCliche, Tr("&Clich\xE9"), "Alt+C", Number(PuzzleType::Cliche), help::Phrases);
  Item(mnuMusic, Tr("&Music"), "Alt+M", Number(PuzzleType::Music), help::Phrases);
  Item(mnuMovies, Tr("Mo&vies"), "Alt+V", Number(PuzzleType::Movies), help::Phrases);
  // TRANSLATORS: the submenu of the three languages the puzzles come in; its access letter, too, is its own.
  Item(mnuPuzzleLanguage, Tr("Puzzle la&nguage"), "", 0, help::About);
  // The tag is the language's index, which mnuPuzzleLanguageClick uses to look the language up
  // again in PuzzleLanguages. These items are listed in the submenu and so are absent from
  // PopupMenu.Items below.
  for (const PuzzleLanguage language : PuzzleLanguages) {
    ui::MenuItem& item = *LanguageItems()[Index(language)];
    Item(item, TrC("puzzle language", LanguageItemName(language)), "", static_cast<int>(Index(language)), help::About);
    item.Checkable = true;
    mnuPuzzleLanguage.Items.push_back(&item);
  }
  mnuPuzzleLanguage.Exclusive = true;
  Item(mnuDevowel, Tr("&De-vowel"), "Ctrl+D", Number(PlayOption::DeVowel), help::DeVowel);
  Item(mnuWildCard, Tr("&Wild card"), "Ctrl+W", Number(PlayOption::WildCard), help::WildCard);
  Item(mnuHangman, Tr("&Hangman"), "Ctrl+H", Number(PlayOption::Hangman), help::Hangman);
  Item(mnuClearGuess, Tr("C&lear guess"), "Esc", 0, help::Contents);
  Item(mnuGotIt, Tr("&Got It!"), "F7", 0, help::Words);
  Item(mnuStatistics, Tr("S&tatistics"), "F9", 0, help::Statistics);
  Item(mnuAbout, Tr("&About..."), "", 0, help::About);
  Item(mnuExit, Tr("E&xit"), "Alt+F4", 0, 0);
  // Each separator is a component of its own and needs a distinct name.
  const auto separator = [this](const char* name) {
    auto& item = Add<ui::MenuItem>(name, &PopupMenu);
    item.Caption = "-";
    return &item;
  };
  // This list holds the menu's items in order, so a new item has to be entered here as well as
  // created above. A braced list is evaluated from left to right, so the separators are created in
  // the order N1 to N4.
  PopupMenu.Items = {&mnuHelpContent,    &mnuPlaySame,    &mnuPlayRandom, separator("N1"), &mnu5Letter,
                     &mnu6Letter,        &mnu7Letter,     &mnuCliche,     &mnuMusic,       &mnuMovies,
                     &mnuPuzzleLanguage, separator("N2"), &mnuDevowel,    &mnuWildCard,    &mnuHangman,
                     separator("N3"),    &mnuClearGuess,  &mnuGotIt,      &mnuStatistics,  &mnuAbout,
                     separator("N4"),    &mnuExit};
  // The marks themselves are set later, by ShowCheckedType and CheckOptionItems.
  for (const TypeControl& control : TypeControls()) control.Item->Checkable = true;
  for (const OptionControl& control : OptionControls()) control.Item->Checkable = true;
  lblDisplay.Caption = Tr(WelcomeText);
  // Handlers are connected last, when every control they are bound to exists.
  ConnectHandlers();
}

// FormDestroy is not called from here, and that is where the session is saved, so the window's
// owner must call it before the window goes.
TFrmMain::~TFrmMain() = default;

// Buttons are numbered from 1, row by row from the left. The number goes into the name, by which
// LetterButton finds the button again, and into the tag, by which a click can be traced to its
// place.
void TFrmMain::CreateLetterButtons() {
  for (int n = 1; n <= LetterButtonCount; ++n) {
    auto& button = Add<ui::Button>("btn" + std::to_string(n), &PnlLetters);
    // The number is made to count from 0 before it is divided, so that the last button of a row
    // does not slip into the next. With ten columns, button 13 falls in row 1 and column 3, at
    // left 61 and top 41.
    const int row = (n - 1) / LetterColumns;
    const int column = (n - 1) % LetterColumns + 1;
    button.SetBounds(3 + 29 * (column - 1), 3 + 38 * row, 29, 38);
    button.Caption = " ";
    button.Enabled = false;
    // Before the first puzzle the board holds nothing.
    button.Vacant = true;
    button.Font = ui::Font{ui::SansSerif, 16, true, false, ui::Maroon};
    button.Tag = n;
    button.AccessibleName = Format(Tr("Letter %1"), {std::to_string(n)});
  }
}

// n must lie between 1 and LetterButtonCount, the names given out by CreateLetterButtons, because
// what is found is dereferenced and cast as it is. The button can be changed through the result,
// although the method is const.
ui::Button& TFrmMain::LetterButton(int n) const {
  return static_cast<ui::Button&>(*FindComponent("btn" + std::to_string(n)));
}

// Sized by their entries, so that a kind without its controls stops the build.
std::array<TFrmMain::TypeControl, TypeCount> TFrmMain::TypeControls() const {
  // The order is also the layout: the constructor puts the first three in the left column and the
  // others in the right. The pointers lead to this window's own controls and are good as long as
  // it lives.
  const auto controls = std::to_array<TypeControl>({{PuzzleType::FiveLetter, &btn5Letter, &mnu5Letter},
                                                    {PuzzleType::SixLetter, &btn6Letter, &mnu6Letter},
                                                    {PuzzleType::SevenLetter, &btn7Letter, &mnu7Letter},
                                                    {PuzzleType::Cliche, &btnCliche, &mnuCliche},
                                                    {PuzzleType::Music, &btnMusic, &mnuMusic},
                                                    {PuzzleType::Movies, &btnMovie, &mnuMovies}});
  static_assert(std::tuple_size_v<decltype(controls)> == TypeCount, "a button and a menu item for every type");
  return controls;
}

// Standard has no entry, so when it is the option in force CheckOptionItems matches none and
// clears every mark. The order must agree with the captions in the constructor.
std::array<TFrmMain::OptionControl, OptionCount - 1> TFrmMain::OptionControls() const {
  const auto controls = std::to_array<OptionControl>({{PlayOption::DeVowel, &btnDVwl, &mnuDevowel},
                                                      {PlayOption::WildCard, &btnWild, &mnuWildCard},
                                                      {PlayOption::Hangman, &btnHang, &mnuHangman}});
  static_assert(std::tuple_size_v<decltype(controls)> == OptionCount - 1,
                "a button and a menu item for every option but Standard");
  return controls;
}

// Callers pick an item by Index(language), so the order here must follow that index. An entry left
// out would still compile and leave a null pointer at the end, so a new language needs its item
// added here.
std::array<ui::MenuItem*, PuzzleLanguageCount> TFrmMain::LanguageItems() const {
  return {&mnuEnglish, &mnuGerman, &mnuFrench};
}

// A button and the menu item for the same command lead to one handler, so both do the same.
// Several handlers bear the name of one control but serve a whole group, and tell its members
// apart by the sender.
void TFrmMain::ConnectHandlers() {
  // The handler is captured by value, since the stored function outlives this call. It also holds
  // a plain pointer to the window, so the window must stay at its address while its controls can
  // be clicked.
  const auto bind = [this](ui::Control& control, void (TFrmMain::*handler)(ui::Control*)) {
    control.OnClick = [this, handler](ui::Control* sender) { (this->*handler)(sender); };
  };
  for (int n = 1; n <= LetterButtonCount; ++n) bind(LetterButton(n), &TFrmMain::btn1Click);
  // All six types share btn5LetterClick. mnuPuzzleLanguageClick calls it too, with no sender, to
  // lay out a puzzle after a change of language.
  for (const TypeControl& control : TypeControls()) {
    bind(*control.Button, &TFrmMain::btn5LetterClick);
    bind(*control.Item, &TFrmMain::btn5LetterClick);
  }
  // The three options share btnDVwlClick in the same way.
  for (const OptionControl& control : OptionControls()) {
    bind(*control.Button, &TFrmMain::btnDVwlClick);
    bind(*control.Item, &TFrmMain::btnDVwlClick);
  }
  bind(btnRandom, &TFrmMain::btnRandomClick);
  bind(mnuPlayRandom, &TFrmMain::btnRandomClick);
  bind(mnuPlaySame, &TFrmMain::mnuPlaySameClick);
  bind(btnHelp, &TFrmMain::btnHelpClick);
  bind(mnuHelpContent, &TFrmMain::btnHelpClick);
  bind(btnLeft, &TFrmMain::btnLeftClick);
  bind(btnClear, &TFrmMain::btnClearClick);
  bind(mnuClearGuess, &TFrmMain::btnClearClick);
  bind(btnGotIt, &TFrmMain::btnGotItClick);
  bind(mnuGotIt, &TFrmMain::btnGotItClick);
  bind(mnuStatistics, &TFrmMain::mnuStatisticsClick);
  // A click on either total in the status row opens the statistics, as the menu item does.
  bind(lblGmCnt, &TFrmMain::mnuStatisticsClick);
  bind(lblScore, &TFrmMain::mnuStatisticsClick);
  bind(mnuAbout, &TFrmMain::mnuAboutClick);
  for (ui::MenuItem* item : LanguageItems()) bind(*item, &TFrmMain::mnuPuzzleLanguageClick);
  bind(btnExit, &TFrmMain::btnExitClick);
  bind(mnuExit, &TFrmMain::mnuExitClick);
}

}  // namespace kriv
