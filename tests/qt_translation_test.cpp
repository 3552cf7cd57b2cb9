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

#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace kriv::test {
namespace {

struct English {
  static constexpr const char* Locale = "C.UTF-8";
  static constexpr const char* Code = "en";
};
struct German {
  static constexpr const char* Locale = "de_DE.UTF-8";
  static constexpr const char* Code = "de";
};
struct French {
  static constexpr const char* Locale = "fr_FR.UTF-8";
  static constexpr const char* Code = "fr";
};

// Set before the windows are made, as the program sets it first thing, and
// put back after they are gone.
template <typename Language>
class Speaking {
 protected:
  Speaking() : language_(std::in_place, Language::Locale, Language::Code) { qt::UseQtTranslations(); }
  ~Speaking() {
    language_.reset();
    qt::UseQtTranslations();
  }
  [[nodiscard]] bool Ready() const { return language_->Ready(); }

 private:
  std::optional<ScopedLanguage> language_;
};

template <typename Language>
class QtIn : protected Speaking<Language>, public QtWindowWithDialogsTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(this->Ready()) << Language::Locale << " is not on this system; scripts/test.sh makes it";
    QtWindowWithDialogsTest::SetUp();
  }

  // Runs `look` on the box that `show` puts up, then closes it.
  void WhileBoxShows(const std::function<void()>& show, const std::function<void(QMessageBox&)>& look) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      seen = true;
      look(*box);
      box->button(QMessageBox::Ok)->click();
    });
    show();
    EXPECT_TRUE(seen);
  }
  // Runs `look` while a dialog opened from the menu is up.
  void WhileDialogShows(ui::MenuItem& item, qt::FormView& dialog, const std::function<void()>& look) {
    QTimer::singleShot(0, [&] {
      // Its labels are fitted as they are first drawn.
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      dialog.repaint();
      look();
      dialog.close();
    });
    item.Click();
  }
  QAction& Action(const ui::MenuItem& item) const { return *view->ActionFor(&item); }
  // The title and the Cancel button of the box that asks before the statistics are cleared.
  std::pair<QString, QString> ClearBox() {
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
  std::function<QString()> text;
  QString expected;
};

void ExpectAll(const std::vector<Shown>& table) {
  for (const Shown& row : table) EXPECT_EQ(row.text().toStdString(), row.expected.toStdString()) << row.what;
}

using QtInGerman = QtIn<German>;

TEST_F(QtInGerman, TheWindowsSpeakGerman) {
  const std::pair<QString, QString> box = ClearBox();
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

using QtInFrench = QtIn<French>;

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
  const QFontMetricsF metrics(font);
  qreal width = 0;
  for (const QChar c : line) width += metrics.horizontalAdvance(c);
  return width;
}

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
    if (widget == nullptr || !widget->isVisibleTo(&const_cast<qt::FormView&>(view))) continue;
    if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && !label->text().isEmpty()) {
      const QFontMetricsF metrics(label->font());
      const qsizetype lines = label->text().count(QLatin1Char('\n')) + 1;
      const bool shrunk = label->font().pixelSize() * 4 < control.Font.Size * 3;
      if (Widest(label->font(), label->text()) > label->contentsRect().width() ||
          static_cast<qreal>(lines) * metrics.height() > label->height() + 1 || shrunk)
        say(control, label->text());
    }
    if (auto* button = qobject_cast<QPushButton*>(widget); button != nullptr && button->text().size() > 1) {
      QString text = button->text();
      text.remove(QLatin1Char('&'));
      QStyleOptionButton option;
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

// The statistics table's labels end before the first column of numbers, and
// its headings within the frame, at the size the table is painted at.
std::vector<std::string> TableOverflows() {
  ui::Font labels{ui::SansSerif, 11, true, false, ui::Black};
  labels.Points = 8;
  const QFont font = qt::ToQFont(labels);
  const QFontMetrics metrics(font);
  const float u = static_cast<float>(metrics.horizontalAdvance(QLatin1Char('A'))) / 9.0f;
  const auto X = [u](double k) { return static_cast<int>(std::nearbyint(static_cast<double>(u) * k)); };
  std::vector<std::string> found;
  QString headings;
  for (const std::string& heading : StatsHeadings()) headings += qt::ToQString(heading) + QLatin1Char(' ');
  if (Advance(font, headings.trimmed()) > X(350) - X(20)) found.push_back(headings.toStdString());
  const std::vector<StatsRow> rows = StatsRowTexts(nullptr, {});
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    const QString label = qt::ToQString(rows[r][0]).trimmed();
    if (Advance(font, label) > X(80) - X(20) - 1) found.push_back(label.toStdString());
  }
  return found;
}

template <typename Language>
class TextsFit : public QtIn<Language> {
 protected:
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
    EXPECT_EQ(TableOverflows(), std::vector<std::string>{});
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

using TextsFitInEnglish = TextsFit<English>;
using TextsFitInGerman = TextsFit<German>;
using TextsFitInFrench = TextsFit<French>;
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

TEST_F(TextsFitInEnglish, EveryWindow) { CheckEveryWindow(); }
TEST_F(TextsFitInGerman, EveryWindow) { CheckEveryWindow(); }
TEST_F(TextsFitInFrench, EveryWindow) { CheckEveryWindow(); }

}  // namespace
}  // namespace kriv::test
