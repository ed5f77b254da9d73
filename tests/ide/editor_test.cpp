// The source editor on its own: the text limit, byte transparency, error marks, and the
// colouring of a BASIC line.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>

#include <functional>

#include "ide/basic_lexer_line.h"
#include "language/keyword_table.h"
#include "support/ide_fixture.h"

namespace zepbc::ide::testing {
namespace {

using EditorLimitTest = IdeTest;

TEST_F(EditorLimitTest, TypingAndPastingBeyondTheLimitAreRefused) {
  // Short lines, as a real program has them, two characters below the limit.
  std::vector<std::uint8_t> full(static_cast<std::size_t>(kEditorTextLimit) - 2, 'x');
  for (std::size_t i = 60; i + 1 < full.size(); i += 62) {
    full[i] = '\r';
    full[i + 1] = '\n';
  }
  ASSERT_TRUE(editor().setProgramBytes(full));
  editor().setCursorPosition(0, 0);
  type("ab");
  EXPECT_EQ(editor().textLength(), kEditorTextLimit);
  type("c");
  EXPECT_EQ(editor().textLength(), kEditorTextLimit);

  editor().setProgramBytes(full);
  QApplication::clipboard()->setText("abc");
  window->runCommand(CommandId::Paste);
  EXPECT_EQ(editor().textLength(), kEditorTextLimit - 2);  // the whole paste is refused
  QApplication::clipboard()->setText("ab");
  window->runCommand(CommandId::Paste);
  EXPECT_EQ(editor().textLength(), kEditorTextLimit);
}

// A refused edit changes nothing: not the text, not the selection it would have replaced,
// not the modified state (so Save and Undo stay off); the status bar says why.
struct RefusedEditCase {
  const char* name;
  int selectedCharacters;  // selected at the start of the text before the edit
  std::function<void(SourceEditor&, MainWindow&)> edit;
};

class RefusedEditTest : public IdeTest, public ::testing::WithParamInterface<RefusedEditCase> {};

TEST_P(RefusedEditTest, LeavesTextAndModifiedStateAloneAndSaysWhy) {
  // Exactly at the limit, short lines as a real program has them.
  std::vector<std::uint8_t> full(static_cast<std::size_t>(kEditorTextLimit), 'x');
  for (std::size_t i = 60; i + 1 < full.size(); i += 62) {
    full[i] = '\r';
    full[i + 1] = '\n';
  }
  ASSERT_TRUE(editor().setProgramBytes(full));
  editor().SendScintilla(QsciScintillaBase::SCI_SETSEL, 0UL, static_cast<long>(GetParam().selectedCharacters));
  settle();
  int refusals = 0;
  QObject::connect(&editor(), &SourceEditor::editRefused, [&refusals] { ++refusals; });

  GetParam().edit(editor(), *window);
  settle();
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(editor().programBytes(), full);
  EXPECT_EQ(editor().selectionEndPosition() - editor().selectionStartPosition(), GetParam().selectedCharacters);
  EXPECT_FALSE(editor().isModified());
  EXPECT_FALSE(window->isModified());
  EXPECT_FALSE(window->isToolbarButtonEnabled(CommandId::Save));
  EXPECT_FALSE(window->isToolbarButtonEnabled(CommandId::Undo));
  window->updateMenu(MenuId::Edit);
  EXPECT_FALSE(window->menuAction(CommandId::Undo)->isEnabled());
  EXPECT_EQ(window->statusText(0), "Edit refused: the editor holds at most 1,048,575 characters");
}

const RefusedEditCase kRefusedEdits[] = {
    {"TypedCharacter", 0, [](SourceEditor& e, MainWindow&) { QTest::keyClicks(&e, "a"); }},
    {"ComposedCharacter", 0,
     [](SourceEditor& e, MainWindow&) {
       QInputMethodEvent composed;
       composed.setCommitString("e");
       QApplication::sendEvent(&e, &composed);
     }},
    {"EnterOverOneCharacter", 1, [](SourceEditor& e, MainWindow&) { QTest::keyClick(&e, Qt::Key_Return); }},
    {"MenuPasteOverASmallerSelection", 2,
     [](SourceEditor&, MainWindow& w) {
       QApplication::clipboard()->setText("abc");
       w.runCommand(CommandId::Paste);
     }},
    {"KeyboardPasteOverASmallerSelection", 2,
     [](SourceEditor& e, MainWindow&) {
       QApplication::clipboard()->setText("abc");
       QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
     }},
    // Two characters on the clipboard, three once the line break is made CR LF.
    {"PasteThatGrowsByItsLineBreaks", 2,
     [](SourceEditor&, MainWindow& w) {
       QApplication::clipboard()->setText("a\n");
       w.runCommand(CommandId::Paste);
     }},
};

INSTANTIATE_TEST_SUITE_P(Edits, RefusedEditTest, ::testing::ValuesIn(kRefusedEdits),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(EditorLimitTest, AProgramLargerThanTheEditorIsNotOpened) {
  QFile big(path("big.bas"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  big.write(QByteArray(static_cast<qsizetype>(kEditorTextLimit) + 1, 'x'));
  big.close();
  setText("PRINT 1");
  EXPECT_FALSE(window->openProgramFile(path("big.bas")));
  EXPECT_EQ(user.messageTexts(),
            std::vector<QString>{"Can't open the file!\nFile too large: 1048576 bytes, at most 1048575"});
  EXPECT_EQ(editor().textLength(), 7);
}

TEST_F(EditorLimitTest, NulAndHighBytesSurviveTheEditor) {
  const std::vector<std::uint8_t> bytes{'A', 0x00, 0xA1, 0x47, 0xFF, '\r', '\n', 0x80};
  ASSERT_TRUE(editor().setProgramBytes(bytes));
  EXPECT_EQ(editor().programBytes(), bytes);
  EXPECT_FALSE(editor().isModified());
}

TEST_F(EditorLimitTest, ErrorMarksFollowTheListedLinesAndClearOnNewText) {
  setText("A\r\nB\r\nC\r\n");
  const int lines[] = {1, 3, 99};
  editor().markErrorLines(lines);
  EXPECT_EQ(editor().markedErrorLines(), (std::vector<int>{1, 3}));
  setText("D\r\n");
  EXPECT_TRUE(editor().markedErrorLines().empty());
}

struct ExpectedRun {
  std::string_view text;
  BasicStyle style;
};

// Runs other than blanks, with their text.
std::vector<std::pair<std::string, BasicStyle>> Colours(std::string_view line) {
  auto isKeyword = [](std::string_view word) {
    return language::FindKeyword(word, language::TargetTerminal::kBirch) != nullptr;
  };
  std::vector<std::pair<std::string, BasicStyle>> colours;
  int covered = 0;
  for (const StyledRun& run : StyleBasicLine(line, isKeyword)) {
    EXPECT_EQ(run.start, covered);
    covered += run.length;
    const std::string text(line.substr(static_cast<std::size_t>(run.start), static_cast<std::size_t>(run.length)));
    if (text != " ") colours.emplace_back(text, run.style);
  }
  EXPECT_EQ(covered, static_cast<int>(line.size()));
  return colours;
}

using S = BasicStyle;
using Runs = std::vector<std::pair<std::string, BasicStyle>>;

TEST(BasicColoursTest, KeywordsCommentsStringsNumbersAndLabels) {
  EXPECT_EQ(Colours("print \"hi\" ' note"),
            (Runs{{"print", S::Keyword}, {"\"hi\"", S::String}, {"' note", S::Comment}}));
  EXPECT_EQ(Colours("MYLABEL: A = 1.5 REM rest \"x"),
            (Runs{{"MYLABEL:", S::Label}, {"A", S::Default}, {"=", S::Default}, {"1.5", S::Number},
                  {"REM rest \"x", S::Comment}}));
  EXPECT_EQ(Colours("10 GOTO MYLABEL"), (Runs{{"10", S::Label}, {"GOTO", S::Keyword}, {"MYLABEL", S::Label}}));
  EXPECT_EQ(Colours("GOSUB 200"), (Runs{{"GOSUB", S::Keyword}, {"200", S::Label}}));
  EXPECT_EQ(Colours("PRINTER = 2"), (Runs{{"PRINTER", S::Default}, {"=", S::Default}, {"2", S::Number}}));
  EXPECT_EQ(Colours("A$ = \"open"), (Runs{{"A", S::Default}, {"$", S::Default}, {"=", S::Default},
                                         {"\"open", S::String}}));
}

TEST(BasicColoursTest, TargetOnlyKeywordsFollowTheKeywordTable) {
  auto cedar = [](std::string_view word) {
    return language::FindKeyword(word, language::TargetTerminal::kCedar) != nullptr;
  };
  EXPECT_EQ(StyleBasicLine("SET_TRIG2KEY", cedar).front().style, S::Keyword);
  EXPECT_EQ(Colours("SET_TRIG2KEY").front().second, S::Default);  // not a keyword on Birch
}

// The editor restyles an edited line from the last blank before the edit; the colours must be
// those of a restyle of the whole line.
struct RestyleCase {
  const char* line;
  long position;
  const char* inserted;
};

const RestyleCase kRestyleCases[] = {
    {"GOTO", 4, " 10"},                 // a label after GOTO
    {"GOSUB  A", 8, "B"},               // still a label after two blanks
    {"goto 7", 6, "7"},                 // keywords in lower case
    {"   10", 5, "0"},                  // a number after leading blanks labels the line
    {"A = 10", 6, "0"},                 // but not after other tokens
    {"PRINT \"ab cd", 9, "x y"},        // inside an open string
    {"PRINT \"ab\" 1", 11, "2"},        // after a closed string
    {"A = 1 ' note here", 12, " more"}, // inside a comment
    {"REM", 3, "X"},                    // REMX is no comment
    {"A REM x", 3, "X"},
    {"GOT", 3, "O 5"},                  // the word before the edit changes
    {"RETURN MYLABEL", 14, "2"},
    {"X RETURNX 5", 11, "5"},
    {"MYLABEL", 7, ": A"},              // a name turns into a label definition
    {"A = 1", 5, ".5"},
    {"10 PRINT", 0, "5"},
};

Runs StyledRunsOf(SourceEditor& editor) {
  Runs runs;
  const QByteArray text = editor.text().toLatin1();
  for (long position = 0; position < text.size(); ++position) {
    const auto style = static_cast<BasicStyle>(editor.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, position));
    if (runs.empty() || runs.back().second != style) runs.emplace_back("", style);
    runs.back().first.push_back(text.at(static_cast<qsizetype>(position)));
  }
  return runs;
}

void StyleUnstyledText(SourceEditor& editor) {
  editor.SendScintilla(QsciScintilla::SCI_COLOURISE, editor.textLength(), -1L);
}

void RestyleAll(SourceEditor& editor) { editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, -1L); }

using LexerRestyleTest = IdeTest;

TEST_F(LexerRestyleTest, AnEditRestyledFromTheLastBlankMatchesAWholeRestyle) {
  for (const RestyleCase& c : kRestyleCases) {
    setText(c.line);
    RestyleAll(editor());
    editor().SendScintilla(QsciScintilla::SCI_INSERTTEXT, static_cast<unsigned long>(c.position), c.inserted);
    StyleUnstyledText(editor());
    const Runs incremental = StyledRunsOf(editor());
    RestyleAll(editor());
    EXPECT_EQ(incremental, StyledRunsOf(editor())) << c.line << " + " << c.inserted;
  }
}

TEST_F(LexerRestyleTest, TypingAtTheEndOfALongLineLeavesTheColoursBeforeTheLastBlankAlone) {
  setText("A = 1 + 2 + 3");
  RestyleAll(editor());
  // Colours no scan would give: only a restyle of the whole line would replace them.
  editor().SendScintilla(QsciScintilla::SCI_STARTSTYLING, 0L);
  editor().SendScintilla(QsciScintilla::SCI_SETSTYLING, 5L, static_cast<long>(BasicStyle::Comment));
  editor().SendScintilla(QsciScintilla::SCI_STARTSTYLING, editor().textLength());
  editor().SendScintilla(QsciScintilla::SCI_INSERTTEXT, 13UL, " + PRINT");
  StyleUnstyledText(editor());
  const Runs runs = StyledRunsOf(editor());
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.front(), (std::pair<std::string, BasicStyle>{"A = 1", S::Comment}));
  EXPECT_EQ(runs.back(), (std::pair<std::string, BasicStyle>{"PRINT", S::Keyword}));
}

}  // namespace
}  // namespace zepbc::ide::testing
