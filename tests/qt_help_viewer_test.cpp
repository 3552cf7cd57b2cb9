// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/help_file.h"
#include "about/help_topics.h"
#include "base/file_places.h"
#include "qt/help_viewer.h"
#include "qt/text.h"
#include "qt/widgets.h"
#include "qt_fixtures.h"
#include "qt_heard.h"

#include <QtGui/private/qtextdocumentlayout_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <QAccessible>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QTextTable>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string_view>

namespace kriv {
namespace {

namespace fs = std::filesystem;
using qt::ToQString;

// Contents with a numbered line that once became a dead link, a cross
// reference inside a paragraph, a picture and a table.
constexpr const char* HelpText =
    "KRIV HELP 2\n"
    "@1001 Contents\n"
    "Scores:\n\n"
    "- 33 to 66 % hidden: points x3\n"
    "- 5 Letter: Alt+5\n\n"
    "1. First step\n\n"
    "For the hidden letter see [Wild Card play](topic:1017) and the die ![The die](art:die).\n\n"
    "| Wrong guesses | Points |\n|---|---|\n| 0 | 24 |\n| 1 | 21 |\n"
    "@1017 Wild Card play\n"
    "One letter hides behind a question mark. Back to [Contents](topic:1001).\n"
    "@1002 How to play\n"
    "Click letters.\n";

class QtHelpViewerTest : public test::QtWindowTest {
 protected:
  void SetUp() override {
    QtWindowTest::SetUp();
    dir.Write("kriv.hlp", HelpText);
  }
  qt::HelpViewer& Open(std::int32_t topic) {
    platform.ShowHelp(topic);
    qt::HelpViewer* help = platform.Help();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(help));
    return *help;
  }
};

std::set<QString> Anchors(const QTextDocument& document) {
  std::set<QString> anchors;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().isAnchor()) anchors.insert(it.fragment().charFormat().anchorHref());
    }
  }
  return anchors;
}

// Through the help window, as the window system delivers it, so a modal
// block would stop it as it stops a player.
void ClickLink(qt::HelpViewer& help, const QString& href) {
  const QPoint link = test::LinkPosition(*help.Browser(), href);
  ASSERT_TRUE(help.rect().contains(link)) << link.x() << "," << link.y();
  QTest::mouseClick(help.windowHandle(), Qt::LeftButton, {}, link);
}

void Key(qt::HelpViewer& help, int key, Qt::KeyboardModifiers modifiers = {}) {
  QTest::keyClick(help.windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

// Once the window has taken the size it was given and drawn its text for
// it, as a player finds it: what the window system and the window posted is
// delivered, no new width waits to be drawn, the text is laid out to its end
// (Qt lays out a long text a piece at a time) and the scroll bar's range has
// been told the text's height, which comes a moment later.
[[nodiscard]] bool Settles(const qt::HelpViewer& help) {
  QWindowSystemInterface::flushWindowSystemEvents();
  QCoreApplication::sendPostedEvents();
  return QTest::qWaitFor(
      [&help] {
        const QTextBrowser& pane = *help.Browser();
        const auto* layout = qobject_cast<const QTextDocumentLayout*>(pane.document()->documentLayout());
        const int range =
            std::max(0, layout != nullptr ? qRound(layout->documentSize().height()) - pane.viewport()->height() : 0);
        return help.Settled() && layout != nullptr && layout->layoutStatus() == 100 &&
               pane.verticalScrollBar()->maximum() == range;
      },
      5000);
}

TEST_F(QtHelpViewerTest, NumberedLinesStayTextAndATopicLinkOpensItsTopic) {
  qt::HelpViewer& help = Open(help::Contents);
  const QString shown = help.Shown();
  EXPECT_TRUE(shown.contains(QStringLiteral("33 to 66 % hidden: points x3"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("5 Letter: Alt+5"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("First step")));
  // The only link is the one written as a link, inside its paragraph.
  EXPECT_EQ(Anchors(*help.Browser()->document()), std::set<QString>{QStringLiteral("topic:1017")});

  ClickLink(help, QStringLiteral("topic:1017"));
  EXPECT_EQ(help.Topic(), help::WildCard);
  EXPECT_TRUE(help.Shown().contains(QStringLiteral("behind a question mark"))) << help.Shown().toStdString();
  EXPECT_TRUE(help.windowTitle().contains(QStringLiteral("Wild Card play")));
}

TEST_F(QtHelpViewerTest, TheScoreTableIsATableAndThePictureIsSharp) {
  qt::HelpViewer& help = Open(help::Contents);
  QTextDocument& document = *help.Browser()->document();
  int tables = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (auto* table = qobject_cast<QTextTable*>(QTextCursor(block).currentTable()); table != nullptr) {
      tables += table->cellAt(block.position()).row() == 0 && table->cellAt(block.position()).column() == 0;
      EXPECT_EQ(table->columns(), 2);
      EXPECT_EQ(table->rows(), 3);
    }
  }
  EXPECT_EQ(tables, 1);
  // Drawn for the screen's density, and opaque, so a dark page cannot swallow it.
  const QVariant picture = help.Browser()->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("art:die")));
  const QImage image = picture.value<QImage>();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.devicePixelRatio(), help.Browser()->devicePixelRatioF());
  EXPECT_EQ(image.deviceIndependentSize(), QSizeF(32, 32));
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 255);
  // On a screen of twice the density: twice the pixels, the same size on the page.
  struct Case {
    const char* name;
    double scale;
    double ratio;
    double maxWidth;
    QSize pixels;
    QSizeF size;
  };
  const Case cases[] = {
      {"die", 1, 2, 500, {64, 64}, {32, 32}},        {"die", 1.5, 1, 500, {48, 48}, {48, 48}},
      {"board", 1, 2, 1000, {632, 776}, {316, 388}}, {"board", 1, 1, 158, {158, 194}, {158, 194}},
      {"nosuch", 1, 1, 500, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    const QImage drawn = qt::HelpPicture(QString::fromLatin1(c.name), c.scale, c.ratio, c.maxWidth);
    EXPECT_EQ(drawn.size(), c.pixels) << c.name << " " << c.ratio;
    EXPECT_EQ(drawn.deviceIndependentSize(), c.size) << c.name << " " << c.ratio;
  }
  // Nothing outside the game's own pictures is fetched.
  EXPECT_FALSE(
      help.Browser()->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/passwd"))).isValid());
}

TEST_F(QtHelpViewerTest, BackForwardAndHomeWalkTheTopicsSeen) {
  qt::HelpViewer& help = Open(help::Contents);
  ClickLink(help, QStringLiteral("topic:1017"));
  ASSERT_EQ(help.Topic(), help::WildCard);
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    std::int32_t topic;
  };
  const Step steps[] = {
      {Qt::Key_Left, Qt::AltModifier, help::Contents},  {Qt::Key_Left, Qt::AltModifier, help::Contents},
      {Qt::Key_Right, Qt::AltModifier, help::WildCard}, {Qt::Key_Right, Qt::AltModifier, help::WildCard},
      {Qt::Key_Backspace, {}, help::Contents},          {Qt::Key_Right, Qt::AltModifier, help::WildCard},
      {Qt::Key_Home, Qt::AltModifier, help::Contents},
  };
  for (const Step& step : steps) {
    Key(help, step.key, step.modifiers);
    EXPECT_EQ(help.Topic(), step.topic) << step.key;
  }
  // Home was a new visit: back leads to the topic before it.
  QTest::mouseClick(help.windowHandle(), Qt::BackButton, {}, help.Browser()->geometry().center());
  EXPECT_EQ(help.Topic(), help::WildCard);
  QTest::mouseClick(help.windowHandle(), Qt::ForwardButton, {}, help.Browser()->geometry().center());
  EXPECT_EQ(help.Topic(), help::Contents);

  // The list of topics holds them all and follows the topic shown.
  QListWidget* list = help.TopicList();
  ASSERT_EQ(list->count(), 3);
  const auto chosen = [list] {
    return list->selectedItems().size() == 1 ? list->selectedItems()[0]->text() : QString();
  };
  EXPECT_EQ(chosen(), QStringLiteral("Contents"));
  list->setCurrentRow(2);
  EXPECT_EQ(help.Topic(), help::HowToPlay);
  Key(help, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(chosen(), QStringLiteral("Contents"));

  // A link followed after going back starts a new path: the topics ahead are gone.
  Key(help, Qt::Key_Left, Qt::AltModifier);
  ASSERT_EQ(help.Topic(), help::WildCard);
  ClickLink(help, QStringLiteral("topic:1001"));
  ASSERT_EQ(help.Topic(), help::Contents);
  Key(help, Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(help.Topic(), help::Contents);
  Key(help, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(help.Topic(), help::WildCard);
}

// Contents of many links and pictures, as the game's own are.
std::string LinkedContents() {
  std::string text = "KRIV HELP 2\n@1001 Contents\n";
  for (int line = 0; line < 20; ++line) text += "- [Wild Card play](topic:1017), the die ![The die](art:die)\n";
  text += "\n![The board](art:board)\n";  // alone on its line
  return text + "\n@1017 Wild Card play\nOne letter hides. Back to [Contents](topic:1001).\n";
}

// A screen reader follows the pane's caret: a topic shown moves it once,
// not once for every line and picture put in.
TEST_F(QtHelpViewerTest, ATopicShownMovesTheCaretOnceNotForEachLine) {
  dir.Write("kriv.hlp", LinkedContents());
  test::HeardEvents heard;
  qt::HelpViewer& help = Open(help::Contents);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
  const auto moves = [&] { return heard.Count(QAccessible::TextCaretMoved, help.Browser()); };
  EXPECT_LE(moves(), 2) << "opened";
  struct Step {
    const char* what;
    std::function<void()> show;
  };
  const Step steps[] = {
      {"a link followed", [&] { ClickLink(help, QStringLiteral("topic:1017")); }},
      {"back", [&] { Key(help, Qt::Key_Left, Qt::AltModifier); }},
      {"zoomed", [&] { Key(help, Qt::Key_Plus, Qt::ControlModifier); }},
      {"narrowed",
       [&] {
         // Drawn again once the new width settles: in the pane's document, or in a new one.
         const QTextDocument* before = help.Browser()->document();
         QSignalSpy redrawn(before, &QTextDocument::contentsChanged);
         help.resize(help.width() - 60, help.height());
         EXPECT_TRUE(QTest::qWaitFor([&] { return help.Browser()->document() != before || !redrawn.empty(); }, 5000));
       }},
      {"asked for again", [&] { platform.ShowHelp(help::Contents); }},
  };
  for (const Step& step : steps) {
    heard.events.clear();
    step.show();
    EXPECT_LE(moves(), 2) << step.what;
  }
  // The pictures within a line are still fitted to its height; the one alone keeps its size.
  int fitted = 0;
  for (QTextBlock block = help.Browser()->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      EXPECT_EQ(format.toImageFormat().width(), format.toImageFormat().height());
      fitted += format.toImageFormat().width() > 0;
    }
  }
  EXPECT_EQ(fitted, 20);
}

// Whatever in the window's accessible tree says it has the keyboard.
void FocusedIn(QAccessibleInterface* node, std::vector<QString>* focused, int depth = 0) {
  if (node == nullptr || depth > 8) return;
  // A pane's viewport has the keyboard through the pane, and is not counted apart.
  const auto* widget = qobject_cast<const QWidget*>(node->object());
  if (node->state().focused && (widget == nullptr || widget->focusProxy() == nullptr))
    focused->push_back(node->text(QAccessible::Name));
  for (int i = 0; i < node->childCount(); ++i) FocusedIn(node->child(i), focused, depth + 1);
}
std::vector<QString> Focused(QWidget* window) {
  std::vector<QString> focused;
  FocusedIn(QAccessible::queryAccessibleInterface(window), &focused);
  return focused;
}

// A screen reader finds a frame, and the keyboard only where it is: a topic
// of the list is its focus only while the list has the keyboard.
TEST_F(QtHelpViewerTest, TheWindowIsAFrameAndTheTopicsHaveTheFocusOnlyWithTheKeyboard) {
  test::HeardEvents heard;
  qt::HelpViewer& help = Open(help::Contents);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&help)->role(), QAccessible::Window);
  ASSERT_TRUE(help.Browser()->hasFocus());
  ClickLink(help, QStringLiteral("topic:1017"));
  Key(help, Qt::Key_Left, Qt::AltModifier);
  // The text pane, by its title, and in it the heading of the topic opened.
  EXPECT_EQ(Focused(&help), (std::vector<QString>{QStringLiteral("Contents"), QStringLiteral("Contents")}));
  EXPECT_EQ(heard.Count(QAccessible::Focus, help.TopicList()), 0);
  ASSERT_EQ(help.TopicList()->selectedItems().size(), 1);
  EXPECT_EQ(help.TopicList()->selectedItems()[0]->text(), QStringLiteral("Contents"));

  // The keyboard in the list is on the topic shown, and opens no other; it is heard after the list.
  help.TopicList()->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(help.Topic(), help::Contents);
  const auto heardLast = [&heard](const QString& name) {
    return QTest::qWaitFor(
        [&] {
          return !heard.Focuses().empty() && heard.Focuses().back() == std::pair{QAccessible::ListItem, name};
        },
        5000);
  };
  EXPECT_TRUE(heardLast(QStringLiteral("Contents")));
  EXPECT_EQ(Focused(&help), (std::vector<QString>{QStringLiteral("Help topics"), QStringLiteral("Contents")}));
  Key(help, Qt::Key_Down);
  EXPECT_EQ(help.Topic(), help::WildCard);
  EXPECT_EQ(Focused(&help), (std::vector<QString>{QStringLiteral("Help topics"), QStringLiteral("Wild Card play")}));

  // Closed, the window holds nothing a screen reader could take for the focus.
  Key(help, Qt::Key_Escape);
  ASSERT_FALSE(help.isVisible());
  EXPECT_EQ(Focused(&help), std::vector<QString>{});
  // Opened again, the list has the keyboard where the player left it.
  Open(help::HowToPlay);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
  EXPECT_EQ(Focused(&help), (std::vector<QString>{QStringLiteral("Help topics"), QStringLiteral("How to play")}));
}

// Where the keyboard is: the control's name, or in the text the link it is on.
std::string KeyboardOn(const qt::HelpViewer& help) {
  const QWidget* focus = QApplication::focusWidget();
  if (focus != help.Browser()) return focus != nullptr ? focus->objectName().toStdString() : "";
  for (const QTextEdit::ExtraSelection& mark : help.Browser()->extraSelections()) {
    QTextCursor inside(help.Browser()->document());
    inside.setPosition(mark.cursor.selectionStart() + 1);
    if (inside.charFormat().isAnchor()) return inside.charFormat().anchorHref().toStdString();
  }
  return "text";
}

TEST_F(QtHelpViewerTest, TabReachesTheLinksTheButtonsAndTheTopicsAndReturnOpens) {
  // Contents long enough to scroll, as the real ones are.
  std::string text = "KRIV HELP 2\n@1001 Contents\nFor the hidden letter see [Wild Card play](topic:1017).\n\n";
  for (int line = 0; line < 80; ++line) text += "A line of the contents.\n\n";
  text += "@1017 Wild Card play\nOne letter hides. Back to [Contents](topic:1001).\n@1002 How to play\nClick.\n";
  dir.Write("kriv.hlp", text);
  qt::HelpViewer& help = Open(help::Contents);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
  ASSERT_TRUE(Settles(help));
  ASSERT_EQ(KeyboardOn(help), "text");
  // Back and Forward have nowhere to go yet, so Tab passes them by.
  for (const char* stop : {"topic:1017", "Contents", "Find", "Smaller", "Larger", "Topics", "text", "topic:1017"}) {
    Key(help, Qt::Key_Tab);
    EXPECT_EQ(KeyboardOn(help), stop);
  }
  // The keyboard stays on the link while the player reads: nothing draws the text again.
  const QTextDocument* page = help.Browser()->document();
  QSignalSpy redrawn(page, &QTextDocument::contentsChanged);
  ASSERT_TRUE(Settles(help));
  EXPECT_EQ(redrawn.count(), 0);
  EXPECT_EQ(help.Browser()->document(), page);
  EXPECT_EQ(KeyboardOn(help), "topic:1017");
  // Marked in the highlight colour, and said.
  ASSERT_EQ(help.Browser()->extraSelections().size(), 1);
  const QTextEdit::ExtraSelection mark = help.Browser()->extraSelections()[0];
  EXPECT_EQ(mark.cursor.selectedText(), QStringLiteral("Wild Card play"));
  EXPECT_EQ(mark.format.background().color(), help.palette().color(QPalette::Active, QPalette::Highlight));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(help.Browser())->text(QAccessible::Name),
            QStringLiteral("Link: Wild Card play"));
  Key(help, Qt::Key_Return);
  EXPECT_EQ(help.Topic(), help::WildCard);

  Key(help, Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(KeyboardOn(help), "Topics");
  Key(help, Qt::Key_Down);
  Key(help, Qt::Key_Return);
  EXPECT_EQ(help.Topic(), help::HowToPlay);
  EXPECT_EQ(KeyboardOn(help), "Topics");
}

// The page's heading and links are parts of their own to a screen reader,
// in the text pane. Opened, the topic's title is heard once; where the keyboard
// goes in the text, the screen reader's focus goes, and no selection is read.
TEST_F(QtHelpViewerTest, AScreenReaderHearsTheTitleOnceAndEachLinkTheKeyboardReaches) {
  dir.Write("kriv.hlp", LinkedContents());
  test::HeardEvents heard;
  qt::HelpViewer& help = Open(help::Contents);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
  ASSERT_TRUE(help.Browser()->hasFocus());
  EXPECT_TRUE(help.windowTitle().contains(QStringLiteral("Contents")));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(&help)->text(QAccessible::Name), QStringLiteral("Kriv Help"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(help.Browser())->text(QAccessible::Name), QStringLiteral("Contents"));
  QAccessibleInterface* page = QAccessible::queryAccessibleInterface(help.Browser()->viewport());
  ASSERT_EQ(page->childCount(), 21);
  EXPECT_EQ(page->child(0)->role(), QAccessible::Heading);
  EXPECT_EQ(page->child(0)->text(QAccessible::Name), QStringLiteral("Contents"));
  for (int i = 1; i < page->childCount(); ++i) {
    EXPECT_EQ(page->child(i)->role(), QAccessible::Link) << i;
    EXPECT_EQ(page->child(i)->text(QAccessible::Name), QStringLiteral("Wild Card play")) << i;
    EXPECT_EQ(page->indexOfChild(page->child(i)), i);
    EXPECT_EQ(page->child(i)->parent(), page);
  }
  EXPECT_TRUE(
      QRect(help.Browser()->mapToGlobal(QPoint(0, 0)), help.Browser()->size()).contains(page->child(1)->rect()));

  using Heard = std::vector<std::pair<QAccessible::Role, QString>>;
  const auto link = std::pair{QAccessible::Link, QStringLiteral("Wild Card play")};
  struct Step {
    const char* what;
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
    Heard heard;
  };
  const Step steps[] = {
      {"the first link", {{Qt::Key_Tab, {}}}, {link}},
      {"the next, of the same name", {{Qt::Key_Tab, {}}}, {link}},
      {"back to the first", {{Qt::Key_Tab, Qt::ShiftModifier}}, {link}},
      {"back to the pane", {{Qt::Key_Tab, Qt::ShiftModifier}}, {{QAccessible::StaticText, QStringLiteral("Contents")}}},
      {"a link followed",
       {{Qt::Key_Tab, {}}, {Qt::Key_Enter, Qt::KeypadModifier}},
       {link, {QAccessible::Heading, QStringLiteral("Wild Card play")}}},
      {"back", {{Qt::Key_Left, Qt::AltModifier}}, {{QAccessible::Heading, QStringLiteral("Contents")}}},
      {"back again, nowhere to go", {{Qt::Key_Left, Qt::AltModifier}}, {}},
      {"zoomed on a link", {{Qt::Key_Tab, {}}, {Qt::Key_Plus, Qt::ControlModifier}}, {link}},
  };
  for (const Step& step : steps) {
    const std::size_t from = heard.events.size();
    for (const auto& [key, modifiers] : step.keys) Key(help, key, modifiers);
    EXPECT_EQ(heard.Focuses(from), step.heard) << step.what;
    EXPECT_EQ(heard.Count(QAccessible::TextSelectionChanged, help.Browser(), from), 0) << step.what;
  }
  // The link the keyboard is on says it has the focus, after a zoom too.
  EXPECT_TRUE(page->child(1)->state().focused);
  EXPECT_FALSE(page->child(2)->state().focused);
}

// A topic long enough to scroll, with a link at its end.
std::string LongHowToPlay() {
  std::string text = "KRIV HELP 2\n@1002 How to play\n";
  for (int line = 0; line < 120; ++line) text += "A long paragraph of play, line " + std::to_string(line) + ".\n\n";
  return text + "At the end: [Wild Card play](topic:1017).\n@1017 Wild Card play\nOne letter hides.\n";
}

TEST_F(QtHelpViewerTest, BackReturnsToWhereTheTopicWasRead) {
  dir.Write("kriv.hlp", LongHowToPlay());
  qt::HelpViewer& help = Open(help::HowToPlay);
  ASSERT_TRUE(Settles(help));  // as before a player scrolls
  QScrollBar* bar = help.Browser()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  const int read = bar->value();
  ClickLink(help, QStringLiteral("topic:1017"));
  ASSERT_EQ(help.Topic(), help::WildCard);
  Key(help, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(help.Topic(), help::HowToPlay);
  EXPECT_EQ(bar->value(), read);
}

TEST_F(QtHelpViewerTest, ATopicAskedForAgainOpensAtItsStartAndBackFindsThePlaceRead) {
  dir.Write("kriv.hlp", LongHowToPlay());
  qt::HelpViewer& help = Open(help::HowToPlay);
  ASSERT_TRUE(Settles(help));  // as before a player scrolls
  QScrollBar* bar = help.Browser()->verticalScrollBar();
  bar->setValue(bar->maximum() / 2);
  const int read = bar->value();
  ASSERT_GT(read, 0);
  Key(help, Qt::Key_Escape);
  ASSERT_FALSE(help.isVisible());
  // As F1 asks again: the heading shows, not the place left.
  Open(help::HowToPlay);
  EXPECT_EQ(bar->value(), 0);
  Key(help, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(help.Topic(), help::HowToPlay);
  EXPECT_EQ(bar->value(), read);
}

TEST_F(QtHelpViewerTest, EscAndCtrlWCloseTheWindowAndEscFirstTheFindBar) {
  for (const auto& [key, modifiers] : {std::pair{Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_W, Qt::ControlModifier}}) {
    Activate();
    qt::HelpViewer& help = Open(help::Contents);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    Key(help, key, modifiers);
    EXPECT_FALSE(help.isVisible()) << key;
    // The keyboard goes back to the game, where F1 came from.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == view.get(); }, 5000)) << key;
  }
  qt::HelpViewer& help = Open(help::Contents);
  Key(help, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(help.FindField()->isVisible());
  EXPECT_EQ(QAccessible::queryAccessibleInterface(help.FindField())->text(QAccessible::Name), QStringLiteral("Find:"));
  Key(help, Qt::Key_Escape);
  EXPECT_FALSE(help.FindField()->isVisible());
  EXPECT_TRUE(help.isVisible());
  EXPECT_TRUE(help.Browser()->hasFocus());  // back in the text
  Key(help, Qt::Key_Escape);
  EXPECT_FALSE(help.isVisible());
}

TEST_F(QtHelpViewerTest, FindMarksTheTextAndZoomChangesItsSize) {
  qt::HelpViewer& help = Open(help::Contents);
  Key(help, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(help.FindField()->hasFocus());
  QTest::keyClicks(help.FindField(), QStringLiteral("alt+5"));
  EXPECT_EQ(help.Browser()->textCursor().selectedText(), QStringLiteral("Alt+5"));
  // Marked where the player sees it, though the keyboard is in the find field.
  ASSERT_EQ(help.Browser()->extraSelections().size(), 1);
  EXPECT_EQ(help.Browser()->extraSelections()[0].cursor.selectedText(), QStringLiteral("Alt+5"));
  // Past the only match, F3 and Shift+F3 go round the topic to it again.
  for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
    Key(help, Qt::Key_F3, modifiers);
    ASSERT_EQ(help.Browser()->extraSelections().size(), 1) << modifiers.toInt();
    EXPECT_EQ(help.Browser()->extraSelections()[0].cursor.selectedText(), QStringLiteral("Alt+5")) << modifiers.toInt();
  }
  // A narrower window draws the topic again, to fit its pictures; the mark stays.
  help.resize(help.width() - 60, help.height());
  ASSERT_TRUE(Settles(help));
  ASSERT_EQ(help.Browser()->extraSelections().size(), 1);
  EXPECT_EQ(help.Browser()->extraSelections()[0].cursor.selectedText(), QStringLiteral("Alt+5"));
  // So does a zoom, which draws it again at the new size.
  Key(help, Qt::Key_Plus, Qt::ControlModifier);
  ASSERT_EQ(help.Browser()->extraSelections().size(), 1);
  EXPECT_EQ(help.Browser()->extraSelections()[0].cursor.selectedText(), QStringLiteral("Alt+5"));
  Key(help, Qt::Key_0, Qt::ControlModifier);
  QTest::keyClicks(help.FindField(), QStringLiteral("zzz"));
  EXPECT_TRUE(help.Browser()->extraSelections().isEmpty());
  EXPECT_FALSE(help.Browser()->textCursor().hasSelection() &&
               help.Browser()->textCursor().selectedText().contains(QStringLiteral("zzz")));

  const qreal before = help.Browser()->font().pointSizeF();
  Key(help, Qt::Key_Plus, Qt::ControlModifier);
  Key(help, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(help.Browser()->font().pointSizeF(), before + 2);
  Key(help, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(help.Browser()->font().pointSizeF(), before + 1);
  // The pictures grow with the text.
  const QImage image =
      help.Browser()->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("art:die"))).value<QImage>();
  EXPECT_GT(image.deviceIndependentSize().width(), 32);
  Key(help, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(help.Browser()->font().pointSizeF(), before);
  Key(help, Qt::Key_Minus, Qt::ControlModifier);  // smaller than it opened, too
  EXPECT_EQ(help.Browser()->font().pointSizeF(), before - 1);
}

TEST_F(QtHelpViewerTest, UnderADarkPaletteNoTextKeepsAColourOfItsOwn) {
  qt::HelpViewer& help = Open(help::Contents);
  // The desktop's colours, not the game's grey face.
  EXPECT_EQ(help.palette().color(QPalette::Window), qt::PlatformPalette().color(QPalette::Window));
  EXPECT_NE(help.palette().color(QPalette::Window), view->palette().color(QPalette::Window));
  QPalette dark;
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  dark.setColor(QPalette::Window, QColor(45, 45, 45));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  help.setPalette(dark);
  platform.ShowHelp(help::Contents);
  // Text drawn in the palette's colour, or in one that stands out on the dark page.
  const auto lightness = [](const QColor& c) { return c.lightness(); };
  for (QTextBlock block = help.Browser()->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QBrush brush = it.fragment().charFormat().foreground();
      if (brush.style() == Qt::NoBrush) continue;
      EXPECT_GT(lightness(brush.color()) - lightness(dark.color(QPalette::Base)), 80)
          << it.fragment().text().toStdString();
    }
  }
  const QImage page = help.Browser()->viewport()->grab().toImage();
  EXPECT_LT(page.pixelColor(page.width() - 3, page.height() - 3).lightness(), 60);
}

// The share of the band two pixels wide just inside `control`'s edge, in a
// picture of its window, that stands out against both the window's face and
// the text's page.
double RingShare(const QImage& picture, const QWidget& control) {
  const QWidget& window = *control.window();
  const QRect edge(control.mapTo(&window, QPoint(0, 0)), control.size());
  const QColor face = window.palette().color(QPalette::Window);
  const QColor page = window.palette().color(QPalette::Base);
  int band = 0;
  int plain = 0;
  for (int y = edge.top(); y <= edge.bottom(); ++y) {
    for (int x = edge.left(); x <= edge.right(); ++x) {
      if (std::min({x - edge.left(), edge.right() - x, y - edge.top(), edge.bottom() - y}) > 1) continue;
      const QColor colour = picture.pixelColor(x, y);
      ++band;
      plain += qt::Contrast(colour, face) >= 3 && qt::Contrast(colour, page) >= 3;
    }
  }
  return band > 0 ? static_cast<double>(plain) / band : 0;
}

// Tab shows where it went on every control, in the text pane of a topic
// without links too, under the desktop's light colours and a dark theme's.
TEST_F(QtHelpViewerTest, TheKeyboardsPlaceIsPlainToSeeInALightAndADarkPalette) {
  dir.Write("kriv.hlp", "KRIV HELP 2\n@1001 Contents\nNo link here.\n@1002 How to play\nClick.\n");
  qt::HelpViewer& help = Open(help::Contents);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
  Key(help, Qt::Key_F, Qt::ControlModifier);  // the find bar, with its field
  std::vector<QWidget*> controls;
  for (const char* name : {"Contents", "Find", "Smaller", "Larger", "Topics"})
    controls.push_back(help.findChild<QWidget*>(QString::fromLatin1(name)));
  controls.push_back(help.Browser());
  controls.push_back(help.FindField());
  QPalette dark;
  for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button}) dark.setColor(role, QColor(45, 45, 45));
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    dark.setColor(role, QColor(230, 230, 230));
  for (const auto& [look, palette] : {std::pair{"light", qt::PlatformPalette()}, std::pair{"dark", dark}}) {
    help.setPalette(palette);
    for (QWidget* control : controls) {
      ASSERT_NE(control, nullptr);
      control->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(control->hasFocus()) << control->objectName().toStdString();
      const QImage picture = help.grab().toImage();
      EXPECT_GE(RingShare(picture, *control), 0.9) << look << " " << control->objectName().toStdString();
      for (const QWidget* other : controls) {
        if (other == control) continue;
        EXPECT_LT(RingShare(picture, *other), 0.5) << look << " " << other->objectName().toStdString();
      }
    }
  }
}

TEST_F(QtHelpViewerTest, NoHelpFileIsSaidInTheWindowAndAFifoNeverBlocks) {
  std::filesystem::remove(dir.Path() / "kriv.hlp");
  qt::HelpViewer& help = Open(help::HowToPlay);
  EXPECT_TRUE(help.Shown().contains(QStringLiteral("No help file"))) << help.Shown().toStdString();
  EXPECT_TRUE(help.Shown().contains(QStringLiteral("could not be opened")));

  ASSERT_EQ(::mkfifo((dir.Path() / "kriv.hlp").c_str(), 0600), 0);
  QElapsedTimer clock;
  clock.start();
  platform.ShowHelp(help::HowToPlay);
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_TRUE(help.Shown().contains(QStringLiteral("not a regular file"))) << help.Shown().toStdString();

  // Put back, the file shows at the next request.
  std::filesystem::remove(dir.Path() / "kriv.hlp");
  dir.Write("kriv.hlp", HelpText);
  platform.ShowHelp(help::HowToPlay);
  EXPECT_TRUE(help.Shown().contains(QStringLiteral("Click letters."))) << help.Shown().toStdString();
  platform.ShowHelp(4242);
  EXPECT_TRUE(help.Shown().contains(QStringLiteral("4242")));
}

std::string Repeated(std::string_view part, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += part;
  return text;
}

TEST_F(QtHelpViewerTest, ATopicThatWouldTakeMinutesToLayOutOpensAtOnceAndSaysWhy) {
  const struct {
    const char* what;
    std::string body;
    const char* said;
    bool plain;  // the topic's own text follows, as it is
  } cases[] = {
      {"40 kB of *_", Repeated("*_", 20'000), "shown as plain text", true},
      {"80 kB of *_", Repeated("*_", 40'000), "is not shown: it is longer than any help needs (79 KB, where 64 KB",
       false},
      {"320 kB of links", Repeated("[Contents](topic:1001) ", 14'000), "is not shown", false},
      {"40 kB of links", Repeated("[a](topic:1001) ", 2'500), "shown as plain text", true},
  };
  for (const auto& c : cases) {
    dir.Write("kriv.hlp", "KRIV HELP 2\n@1001 Contents\n" + c.body + "\n@1002 How to play\nClick letters.\n");
    QElapsedTimer clock;
    clock.start();
    // Laid out unguarded, the first took 5 s here and 113 s on a slower machine.
    platform.ShowHelp(help::Contents);
    EXPECT_LT(clock.elapsed(), 10'000) << c.what;
    qt::HelpViewer& help = *platform.Help();
    const QString shown = help.Shown();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Contents\n"))) << c.what;
    EXPECT_TRUE(shown.contains(QString::fromLatin1(c.said))) << c.what << ": " << shown.left(300).toStdString();
    EXPECT_EQ(shown.contains(ToQString(c.body.substr(0, 80))), c.plain) << c.what;
    EXPECT_TRUE(Anchors(*help.Browser()->document()).empty()) << c.what;
    // The other topics show as ever.
    platform.ShowHelp(help::HowToPlay);
    EXPECT_TRUE(help.Shown().contains(QStringLiteral("Click letters."))) << c.what;
  }
}

// The game's own help, every topic in every language, shows exactly as its
// Markdown lays out.
TEST_F(QtHelpViewerTest, TheGamesOwnHelpShowsAsItsMarkdownLaysOut) {
  std::vector<std::string> files{KRIV_SHIPPED_HELP};
  std::istringstream languages(KRIV_SHIPPED_HELP_LANGUAGES);
  for (std::string language; languages >> language;)
    files.push_back(ProgramDirOf(KRIV_SHIPPED_HELP) + HelpFileNameFor(language));
  for (const std::string& file : files) {
    const std::string bytes = test::ReadBytes(file);
    dir.Write("kriv.hlp", bytes);
    const std::vector<HelpTopic> topics = ParseHelpFile(bytes);
    ASSERT_FALSE(topics.empty()) << file;
    for (const HelpTopic& topic : topics) {
      platform.ShowHelp(topic.Number);
      QTextDocument expected;
      expected.setMarkdown(
          ToQString("# " + topic.Title + "\n\n" + topic.Body),
          QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
      EXPECT_EQ(platform.Help()->Shown(), expected.toPlainText()) << file << " " << topic.Number;
      EXPECT_EQ(Anchors(*platform.Help()->Browser()->document()), Anchors(expected)) << file << " " << topic.Number;
    }
  }
}

TEST_F(QtHelpViewerTest, AHelpFileAnotherUserCouldHavePlantedIsNotShown) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to plant as another user";
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  ASSERT_EQ(::chown((dir.Path() / "kriv.hlp").c_str(), 4242, 4242), 0);
  qt::HelpViewer& help = Open(help::HowToPlay);
  EXPECT_TRUE(help.Shown().contains(QStringLiteral("could not be opened (a file of another user's)")))
      << help.Shown().toStdString();
  EXPECT_FALSE(help.Shown().contains(QStringLiteral("Click letters.")));
}

TEST_F(QtHelpViewerTest, TheWindowOpensBesideTheGameOnTheScreen) {
  dir.Write("kriv.hlp", std::string(HelpText) + "@1009 Playing again and random play\nPress F2.\n");
  view->move(10, 10);  // the test screen is small: leave room on one side
  qt::HelpViewer& help = Open(help::Contents);
  const QRect game = view->frameGeometry();
  const QRect shown = help.frameGeometry();
  EXPECT_FALSE(shown.intersects(game)) << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                       << shown.height();
  EXPECT_TRUE(view->screen()->availableGeometry().contains(shown));
  // Room for every title whole, and for lines of text that read well.
  EXPECT_GE(help.TopicList()->viewport()->width(), help.TopicList()->sizeHintForColumn(0));
  EXPECT_GE(help.Browser()->viewport()->width() / help.fontMetrics().averageCharWidth(), qt::ShortestHelpLine);

  // A dialog wider than the game, opened since, reaching over the help:
  // asked for again from there, the help moves beside both.
  QWidget dialog;
  dialog.setGeometry(QRect(QPoint(game.left() - 20, game.top() + 40), QSize(game.width() + 60, 200)));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_TRUE(dialog.frameGeometry().intersects(help.frameGeometry()));
  help.ShowTopic(help::Statistics, {view.get(), &dialog});
  EXPECT_FALSE(help.frameGeometry().intersects(dialog.frameGeometry()));
  EXPECT_FALSE(help.frameGeometry().intersects(game));
  EXPECT_TRUE(view->screen()->availableGeometry().contains(help.frameGeometry()));
}

TEST(PlaceBeside, RightLeftNarrowedOrOverOnlyWhenThereIsNoRoomAndThenCoveringTheLeast) {
  const QRect large(0, 0, 1280, 900);
  // A 1024 by 768 screen with fonts half again as large, as Qt lays it out.
  const QRect small(0, 0, 683, 512);
  struct Case {
    const char* what;
    QRect screen;
    QRect anchor;
    QSize size;
    QRect expected;
  };
  const Case cases[] = {
      {"room on the right", large, {100, 100, 316, 400}, {600, 600}, {424, 100, 600, 600}},
      {"room on the left only", large, {800, 100, 316, 400}, {600, 600}, {192, 100, 600, 600}},
      {"narrowed to the wider side", large, {482, 258, 316, 400}, {600, 600}, {806, 258, 474, 600}},
      {"kept on the screen below", large, {100, 700, 316, 150}, {600, 600}, {424, 300, 600, 600}},
      {"taller than the screen", large, {100, 100, 316, 400}, {600, 1200}, {424, 0, 600, 900}},
      {"no room beside: below the game, lowered", large, {0, 0, 1000, 400}, {600, 600}, {0, 408, 600, 492}},
      {"no room anywhere: narrowed at the screen's side", small, {0, 0, 320, 430}, {600, 450}, {303, 0, 380, 450}},
      {"no room anywhere, the game in the middle: the least covered",
       small,
       {180, 40, 320, 430},
       {600, 450},
       {83, 212, 600, 300}},
      {"a game as large as the screen", small, {0, 0, 683, 512}, {600, 450}, {303, 0, 380, 450}},
  };
  for (const Case& c : cases) {
    const QRect got = qt::PlaceBeside(c.anchor, c.size, c.screen);
    EXPECT_EQ(got, c.expected) << c.what << ": " << got.x() << "," << got.y() << " " << got.width() << "x"
                               << got.height();
    EXPECT_TRUE(c.screen.contains(got)) << c.what;
  }
}

}  // namespace
}  // namespace kriv
