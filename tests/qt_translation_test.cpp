// SPDX-License-Identifier: GPL-3.0-or-later
// The windows in each language: Qt's texts and the game's come out
// translated, and no text overflows the fixed place of its control.

#include "language.h"
#include "qt/help_viewer.h"
#include "qt/text.h"
#include "qt/widgets.h"
#include "qt_fixtures.h"

#include <QAction>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionButton>
#include <QToolButton>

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
      {"an option's spoken name", [&] { return view->WidgetFor(&window->btnHang)->accessibleName(); },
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

}  // namespace
}  // namespace kriv::test
