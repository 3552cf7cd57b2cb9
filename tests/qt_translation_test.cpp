// SPDX-License-Identifier: GPL-3.0-or-later
// The windows in each language: Qt's texts and the game's come out
// translated, and no text overflows the fixed place of its control.

#include "fixtures.h"
#include "language.h"
#include "play/round.h"
#include "qt/help_viewer.h"
#include "qt/text.h"
#include "qt/widgets.h"
#include "qt_fixtures.h"
#include "stats/frm_stats.h"

#include <QAccessible>
#include <QAction>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionButton>
#include <QToolButton>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace kriv::test {
namespace {

const ShippedLanguage German{"de", "de_DE.UTF-8"};
const ShippedLanguage French{"fr", "fr_FR.UTF-8"};

// Set before the windows are made, as the program sets it first thing, and
// put back after they are gone.
class Speaking {
 protected:
  explicit Speaking(const ShippedLanguage& language)
      : language_(std::in_place, language.Locale.c_str(), language.Code.c_str()), shown_(language) {
    qt::UseQtTranslations();
  }
  ~Speaking() {
    language_.reset();
    qt::UseQtTranslations();
  }
  void ExpectReady() const {
    ASSERT_FALSE(shown_.Locale.empty()) << shown_.Code
                                        << " has no locale in KRIV_TEST_LOCALES of scripts/packages.sh to test it in";
    ASSERT_TRUE(language_->Ready()) << shown_.Locale << " is not on this system; scripts/test.sh makes it";
  }

 private:
  std::optional<ScopedLanguage> language_;
  ShippedLanguage shown_;
};

class QtIn : protected Speaking, public QtWindowWithDialogsTest {
 protected:
  explicit QtIn(const ShippedLanguage& language) : Speaking(language) {}
  void SetUp() override {
    ExpectReady();
    QtWindowWithDialogsTest::SetUp();
  }

  // Runs `look` on the box that `show` puts up, then closes it.
  void WhileBoxShows(const std::function<void()>& show, const std::function<void(QMessageBox&)>& look) {
    // show blocks in the box's own event loop, so the look has to be queued first; the zero timer
    // fires once that loop runs. The locals captured by reference are still alive then.
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // With no message box up nothing is clicked, and seen stays false for the check at the end.
      if (box == nullptr) return;
      seen = true;
      look(*box);
      // The click ends the box's loop and lets show return, so the box must have an OK button.
      box->button(QMessageBox::Ok)->click();
    });
    show();
    EXPECT_TRUE(seen);
  }
  // Runs `look` while a dialog opened from the menu is up.
  void WhileDialogShows(ui::MenuItem& item, qt::FormView& dialog, const std::function<void()>& look) {
    // Click blocks while the dialog is up, so the look is queued ahead of it, as in WhileBoxShows.
    QTimer::singleShot(0, [&] {
      // Its labels are fitted as they are first drawn.
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      // repaint draws at once instead of queueing a paint, so the labels have their final fonts
      // before look measures them.
      dialog.repaint();
      look();
      dialog.close();
    });
    item.Click();
  }
  // The item must have an action in the view, as the pointer is followed unchecked.
  QAction& Action(const ui::MenuItem& item) const { return *view->ActionFor(&item); }
  // The title and the Cancel button of the box that asks before the statistics are cleared.
  std::pair<QString, QString> ClearBox() {
    // The texts are copied out while the box is up, for use after it has closed. WhileBoxShows
    // answers with OK, not Cancel.
    std::pair<QString, QString> seen;
    WhileBoxShows([&] { stats.btnStatsClearClick(nullptr); },
                  [&](QMessageBox& box) {
                    seen = {box.windowTitle(), box.button(QMessageBox::Cancel)->text()};
                  });
    return seen;
  }
};

// What one text comes out as.
struct Shown {
  const char* what;
  // Called when ExpectAll compares the row, not when the table is built.
  std::function<QString()> text;
  QString expected;
};

void ExpectAll(const std::vector<Shown>& table) {
  // Compared as UTF-8 strings, which print readably on a failure. A wrong row does not stop the
  // ones after it.
  for (const Shown& row : table) EXPECT_EQ(row.text().toStdString(), row.expected.toStdString()) << row.what;
}

class QtInGerman : public QtIn {
 protected:
  QtInGerman() : QtIn(German) {}
};

TEST_F(QtInGerman, TheWindowsSpeakGerman) {
  // The box is shown and closed before the table is built; its rows read the saved pair.
  const std::pair<QString, QString> box = ClearBox();
  // The help file need not exist, since only the window's own button is looked at.
  qt::HelpViewer help("/nonexistent/kriv.hlp");
  ExpectAll({
      {"a menu item", [&] { return Action(window->mnuPlaySame).text(); }, QStringLiteral("Gleicher &Typ")},
      {"Qt's own name of a key",
       [&] { return Action(window->mnuDevowel).shortcut().toString(QKeySequence::NativeText); },
       QStringLiteral("Strg+D")},
      {"a type button", [&] { return view->WidgetFor(&window->btnCliche)->property("text").toString(); },
       QStringLiteral("Spr\u00FCche")},
      {"the statistics dialog's title", [&] { return statsView->windowTitle(); },
       QStringLiteral("Kriv \u2013 Statistik")},
      {"the about box's licence", [&] { return aboutView->findChild<QLabel*>(QStringLiteral("Copyright"))->text(); },
       QStringLiteral(
           "Kriv ist freie Software unter der GNU GPL,\nVersion 3 oder sp\u00E4ter, ohne Gew\u00E4hrleistung.")},
      {"a box's title", [&box] { return box.first; }, QStringLiteral("Warnung")},
      {"Qt's own Cancel button", [&box] { return box.second; }, QStringLiteral("Abbrechen")},
      {"the help window's button", [&] { return help.findChild<QToolButton*>(QStringLiteral("Back"))->text(); },
       QStringLiteral("Zur\u00FCck")},
  });
}

class QtInFrench : public QtIn {
 protected:
  QtInFrench() : QtIn(French) {}
};

TEST_F(QtInFrench, TheWindowsSpeakFrench) {
  const std::pair<QString, QString> box = ClearBox();
  qt::HelpViewer help("/nonexistent/kriv.hlp");
  ExpectAll({
      {"a menu item", [&] { return Action(window->mnuGotIt).text(); }, QStringLiteral("J'ai &trouv\u00E9\u202F!")},
      {"a type button", [&] { return view->WidgetFor(&window->btnCliche)->property("text").toString(); },
       QStringLiteral("Clich\u00E9")},
      {"an option's spoken name",
       [&] {
         return QAccessible::queryAccessibleInterface(view->WidgetFor(&window->btnHang))->text(QAccessible::Name);
       },
       QStringLiteral("Pendu")},
      {"the statistics dialog's title", [&] { return statsView->windowTitle(); },
       QStringLiteral("Kriv \u2013 Statistiques")},
      {"the about box's title", [&] { return aboutView->windowTitle(); }, QStringLiteral("\u00C0 propos de Kriv")},
      {"a box's title", [&box] { return box.first; }, QStringLiteral("Avertissement")},
      {"Qt's own Cancel button", [&box] { return box.second; }, QStringLiteral("Annuler")},
      {"the help window's button", [&] { return help.findChild<QToolButton*>(QStringLiteral("Back"))->text(); },
       QStringLiteral("Pr\u00E9c\u00E9dent")},
  });
}

// --- every text fits its control ---

// As the game draws its text: letter by letter, unshaped.
qreal Advance(const QFont& font, const QString& line) {
  // Each character is measured alone, so kerning and ligatures do not count; measuring the whole
  // line could give another width.
  const QFontMetricsF metrics(font);
  qreal width = 0;
  for (const QChar c : line) width += metrics.horizontalAdvance(c);
  return width;
}

// The widest line decides; an empty text is one empty line and gives 0.
qreal Widest(const QFont& font, const QString& text) {
  qreal widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) widest = std::max(widest, Advance(font, line));
  return widest;
}

// Each text of a window that is cut off, or that a label had to shrink to
// less than three quarters of its size, named with its control.
std::vector<std::string> Overflows(const qt::FormView& view) {
  std::vector<std::string> found;
  const auto say = [&](const ui::Control& control, const QString& text) {
    found.push_back(control.Name + ": " + text.toStdString());
  };
  for (const auto& owned : view.Form().Controls()) {
    const ui::Control& control = *owned;
    QWidget* widget = view.WidgetFor(&control);
    // isVisibleTo asks whether the control would show if the view did, so the view itself may
    // still be hidden. The cast is there because the call takes a non-const pointer; nothing is
    // changed.
    if (widget == nullptr || !widget->isVisibleTo(&const_cast<qt::FormView&>(view))) continue;
    if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && !label->text().isEmpty()) {
      const QFontMetricsF metrics(label->font());
      const qsizetype lines = label->text().count(QLatin1Char('\n')) + 1;
      // Three quarters in whole numbers: for a size of 16, 12 pixels pass (48 < 48 is false) and
      // 11 count as shrunk (44 < 48).
      const bool shrunk = label->font().pixelSize() * 4 < control.Font.Size * 3;
      // The height has one pixel of slack: two lines of 15 pixels still pass in a label 29 high.
      if (Widest(label->font(), label->text()) > label->contentsRect().width() ||
          static_cast<qreal>(lines) * metrics.height() > label->height() + 1 || shrunk)
        say(control, label->text());
    }
    // Captions of a single character are not measured.
    if (auto* button = qobject_cast<QPushButton*>(widget); button != nullptr && button->text().size() > 1) {
      QString text = button->text();
      // The "&" marks the access letter and is not drawn, so it must not add to the width.
      text.remove(QLatin1Char('&'));
      QStyleOptionButton option;
      // The style works out the contents rectangle from this option, so it needs the button's
      // state and size as well as the text.
      option.initFrom(button);
      option.text = text;
      // A dialog button's caption stands right of its 18-pixel glyph.
      const int room = !button->icon().isNull()
                           ? button->width() - 20
                           : button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
      const bool shrunk = button->font().pixelSize() * 4 < control.Font.Size * 3;
      if (Advance(button->font(), text) > room || shrunk) say(control, text);
    }
  }
  return found;
}

// The menu's access letters, each on one item only, and so in each submenu.
std::vector<std::string> ClashingAccessLetters(const QMenu& menu) {
  std::vector<std::string> found;
  std::set<QChar> taken;
  for (const QAction* action : menu.actions()) {
    if (action->menu() != nullptr)
      for (const std::string& clash : ClashingAccessLetters(*action->menu())) found.push_back(clash);
    const QString text = action->text();
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    if (at < 0 || at + 1 >= text.size()) continue;
    if (!taken.insert(text[at + 1].toUpper()).second) found.push_back(text.toStdString());
  }
  return found;
}

// What is wrong with the statistics table as painted: texts that touch or
// overlap in a row, reach the frame, ink outside the place a text was given,
// a label off its numbers' line, or numbers of another size than the rest.
std::vector<std::string> TableFaults(qt::FormView& view, const TFrmStats& dialog) {
  const QImage image = view.grab().toImage();
  const qreal ratio = image.devicePixelRatio();
  const auto pixel = [&](int x, int y) {
    return image.pixelColor(static_cast<int>(std::floor(x * ratio)), static_cast<int>(std::floor(y * ratio)));
  };
  const ui::TextTable table = dialog.PaintedTable();
  std::vector<std::string> found;
  if (table.Boxes.size() != table.Rows.size() + 1) return {"the table was not painted"};
  const auto name = [&](std::size_t r, std::size_t c) { return r == 0 ? table.Headings[c] : table.Rows[r - 1][c]; };
  // The frame's right edge: the grey line that runs down beside the first row.
  const ui::Box& first = table.Boxes[1][0];
  int frame = 0;
  for (int x = view.width() - 1; x > first.Left && frame == 0; --x) {
    if (pixel(x, first.Top) == QColor(128, 128, 128) && pixel(x, first.Top + first.Height) == QColor(128, 128, 128))
      frame = x;
  }
  if (frame == 0) return {"no frame to the right of the table"};
  const std::size_t totals = table.Rows.size();
  for (std::size_t r = 0; r < table.Boxes.size(); ++r) {
    std::vector<std::pair<ui::Box, std::size_t>> row;
    for (std::size_t c = 0; c < table.Boxes[r].size(); ++c) {
      if (r != totals || c != 0) row.emplace_back(table.Boxes[r][c], c);  // the totals' label is not painted
    }
    std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.first.Left < b.first.Left; });
    for (std::size_t i = 0; i < row.size(); ++i) {
      const ui::Box& box = row[i].first;
      const int end = i + 1 < row.size() ? row[i + 1].first.Left : frame;
      if (box.Left + box.Width + 2 > end) found.push_back(name(r, row[i].second) + " touches what follows it");
      if (row[i].second == 0 && box.Height != table.Boxes[0][0].Height)
        found.push_back(name(r, 0) + " shrunk from the headings' size");
      if (r > 0 && row[i].second > 0) {
        if (box.Height != table.Boxes[1][1].Height) found.push_back(name(r, row[i].second) + " in another size");
        const int off = (box.Top * 2 + box.Height) - (table.Boxes[r][0].Top * 2 + table.Boxes[r][0].Height);
        if (r != totals && std::abs(off) > 2) found.push_back(table.Rows[r - 1][0] + " off its numbers' line");
      }
    }
    // Every pixel of the row that is not the dialog's face lies in one of its texts.
    int top = row.front().first.Top;
    int bottom = top;
    for (const auto& [box, c] : row) {
      top = std::min(top, box.Top);
      bottom = std::max(bottom, box.Top + box.Height);
    }
    for (int y = top; y < bottom; ++y) {
      for (int x = table.Boxes[1][0].Left - 3; x < frame - 1; ++x) {
        if (pixel(x, y) == QColor(192, 192, 192)) continue;
        const bool inside = std::any_of(row.begin(), row.end(), [x, y](const auto& placed) {
          const ui::Box& b = placed.first;
          return x >= b.Left - 1 && x <= b.Left + b.Width && y >= b.Top - 1 && y <= b.Top + b.Height;
        });
        if (!inside) {
          found.push_back("ink outside the texts of row " + std::to_string(r) + " at " + std::to_string(x) + "," +
                          std::to_string(y));
          y = bottom;
          break;
        }
      }
    }
  }
  return found;
}

// English and every language of po/LINGUAS.
class TextsFit : public QtIn, public ::testing::WithParamInterface<ShippedLanguage> {
 protected:
  TextsFit() : QtIn(GetParam()) {}
  void CheckEveryWindow() {
    auto& w = *this->window;
    // What the display and the status panels show in turn.
    std::vector<std::string> shown = {Tr(WelcomeText), Tr("Click first and last letters: ") + "AB", Tr("Game over")};
    std::vector<std::pair<ui::Label*, std::string>> panels;
    for (const PlayOption option : PlayOptions) panels.emplace_back(&w.lblShowOption, Tr(OptionName(option)));
    for (const PuzzleType type : PuzzleTypes) panels.emplace_back(&w.lblShowGame, Tr(TypeName(type)));
    for (const std::string& text : shown) panels.emplace_back(&w.lblDisplay, text);
    for (const auto& panel : panels) {
      panel.first->Caption = panel.second;
      this->view->Sync();
      EXPECT_EQ(Overflows(*this->view), std::vector<std::string>{}) << "main window";
    }
    EXPECT_EQ(ClashingAccessLetters(*this->view->ContextMenu()), std::vector<std::string>{});
    // The table with nothing played, a season's counts, a lifetime's, and
    // the most the counters hold, whose numbers take a smaller size.
    auto& counters = w.Session().Stats();
    this->stats.Stats = &counters;
    constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();
    const std::array<std::array<std::int32_t, 3>, 4> played = {
        {{0, 0, 0}, {1234, 822, 28382}, {999999, 666666, 22999977}, {Most, Most, Most}}};
    for (const auto& [starts, wins, points] : played) {
      for (int index = 1; index < CounterCount; ++index) {
        for (const bool byOption : {false, true}) {
          counters.SetStarts(byOption, index, starts);
          counters.SetWins(byOption, index, wins);
          counters.SetPoints(byOption, index, points);
        }
      }
      EXPECT_EQ(TableFaults(*this->statsView, this->stats), std::vector<std::string>{}) << starts << " starts";
    }
    counters.Clear();
    for (const auto& opened :
         {std::pair{&w.mnuStatistics, this->statsView.get()}, {&w.mnuAbout, this->aboutView.get()}}) {
      qt::FormView* dialog = opened.second;
      this->WhileDialogShows(*opened.first, *dialog, [dialog] {
        EXPECT_EQ(Overflows(*dialog), std::vector<std::string>{}) << dialog->windowTitle().toStdString();
      });
    }
    // Each kind of box: its title beside the frame's buttons, its own buttons.
    for (const MessageKind kind :
         {MessageKind::Warning, MessageKind::Error, MessageKind::Information, MessageKind::Confirmation}) {
      this->WhileBoxShows(
          [&] { this->platform.MessageBox(Tr("Sorry - game over!"), kind, MessageButtons::OkCancel, 0, {}, {}); },
          [](QMessageBox& box) {
            EXPECT_LE(Advance(QApplication::font(), box.windowTitle()) + 96, box.width())
                << box.windowTitle().toStdString();
            for (QAbstractButton* button : box.buttons())
              EXPECT_LE(Advance(button->font(), button->text().remove(QLatin1Char('&'))), button->width() - 8);
          });
    }
    // The help window's own buttons keep their text whole at its first size.
    qt::HelpViewer help("/nonexistent/kriv.hlp");
    help.show();
    for (const QToolButton* tool : help.findChildren<QToolButton*>()) {
      if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) continue;
      EXPECT_LE(tool->sizeHint().width(), tool->width()) << tool->text().toStdString();
    }
    EXPECT_LE(help.minimumSizeHint().width(), help.width());
  }
};

// Qt reads the language variables itself (its system locale, and through
// the catalogue's language, its own translations): it sees them as gettext
// does, reduced, and speaks the language of the catalogue the game chose.
TEST(QtLanguage, QtSeesTheLanguageReducedAsTheGameDoes) {
  const int result = RunInChild(
      [] {
        for (const char* name : {"LC_ALL", "LC_MESSAGES"}) ::unsetenv(name);
        ::setenv("LANG", "C.UTF-8", 1);
        ::setenv("LANGUAGE", "../../../../tmp/x:fr", 1);
        if (!UsePlayersLanguage(KRIV_BUILT_CATALOGUES).empty()) return 1;
        qt::UseQtTranslations();
        if (qgetenv("LANGUAGE") != "fr" || CatalogueLanguage() != "fr") return 2;
        return QCoreApplication::translate("QPlatformTheme", "Cancel") == QStringLiteral("Annuler") ? 0 : 3;
      },
      false);
  EXPECT_EQ(result, 0);
}

TEST_P(TextsFit, EveryWindow) { CheckEveryWindow(); }

std::vector<ShippedLanguage> EnglishAndTheShipped() {
  std::vector<ShippedLanguage> languages = {{"en", "C.UTF-8"}};
  for (const ShippedLanguage& language : ShippedLanguages()) languages.push_back(language);
  return languages;
}
INSTANTIATE_TEST_SUITE_P(Languages, TextsFit, ::testing::ValuesIn(EnglishAndTheShipped()), LanguageName);

}  // namespace
}  // namespace kriv::test
