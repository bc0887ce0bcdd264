// The roster as text for a chat: Markdown escaped, columns lined up, and long rosters in pieces
// that each fit in one message and each are a whole table.
#include "app/chat_text.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(ChatText, MarkdownEscapesWhatAChatWouldFormat) {
    // Each cell covers a separate hazard: an unescaped pipe would open a third column, a raw
    // newline would end the row early, and the last cell is empty yet must keep its place.
    const ChatTable table{
        {"Name", "Rank"},
        {{"A|b", "*star*"}, {"_under_ ~strike~", "back\\slash `tick`"}, {"two\nlines", ""}}};
    const QStringList pieces = MarkdownPieces(table);
    // Must stop the test here, since indexing an empty list below would be out of range.
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_EQ(pieces[0],
              "| Name | Rank |\n"
              "| --- | --- |\n"
              "| A\\|b | \\*star\\* |\n"
              "| \\_under\\_ \\~strike\\~ | back\\\\slash \\`tick\\` |\n"
              "| two lines |  |");
}

TEST(ChatText, PlainTextLinesUpColumnsOfWideLetters) {
    struct Case {
        const char* text;
        int width;
    };
    // Width counts screen columns, not code units: three Han letters take 2 each, giving 6, the
    // emoji is one 2-column glyph although UTF-16 stores it as two units, and a combining accent
    // adds nothing to its e.
    const Case widths[] = {{"abc", 3}, {"李小龙", 6}, {"🔥", 2}, {"e\u0301", 1}, {"", 0}};
    for (const Case& c : widths) EXPECT_EQ(DisplayWidth(QString::fromUtf8(c.text)), c.width) << c.text;

    const ChatTable table{{"Name", "Rank"},
                          {{QString::fromUtf8("李小龙"), "[CL]"}, {"Ann", "[K]"}, {"a`b", ""}}};
    const QStringList pieces = PlainTextPieces(table);
    ASSERT_EQ(pieces.size(), 1);
    // The first column is 6 wide plus a 2-space gap, so Ann gets 3 + 2 = 5 spaces. A backtick in a
    // cell becomes an apostrophe, and a row with an empty last cell has no trailing spaces.
    EXPECT_EQ(pieces[0], QString::fromUtf8("```\n"
                                           "Name    Rank\n"
                                           "------  ----\n"
                                           "李小龙  [CL]\n"
                                           "Ann     [K]\n"
                                           "a'b\n"
                                           "```"));
}

TEST(ChatText, LongRostersComeInWholeTablesThatEachFitAMessage) {
    ChatTable table{{"Name", "Rank", "Member since"}, {}};
    for (int i = 0; i < 400; ++i)
        table.rows.append({QStringLiteral("Member %1 of the Night Owls").arg(i), "[CL2]", "14 Dec 2026"});
    // One member whose name alone is longer than a message: cut, never refused.
    table.rows.append({QString(5000, QChar('x')), "[K]", ""});
    for (const auto& [name, pieces, header] :
         {std::tuple{"Markdown", MarkdownPieces(table), QStringLiteral("| Name | Rank | Member since |\n")},
          std::tuple{"plain", PlainTextPieces(table), QStringLiteral("```\nName")}}) {
        SCOPED_TRACE(name);
        ASSERT_GT(pieces.size(), 5);
        int rows = 0;
        for (const QString& piece : pieces) {
            EXPECT_LE(piece.size(), kChatMessageLimit);
            EXPECT_TRUE(piece.startsWith(header)) << piece.left(60).toStdString();
            // Newlines that are not rows are subtracted: n Markdown rows under two heading lines,
            // with no final newline, hold n + 1, while the two fence lines raise that to n + 3.
            rows += int(piece.count(QLatin1Char('\n'))) - (piece.startsWith("```") ? 3 : 1);
        }
        EXPECT_EQ(rows, 401);  // every member once, in order
        EXPECT_TRUE(pieces.first().contains("Member 0 of"));
        // The ellipsis marks the shortened name, which is in the last row and so in the last
        // piece.
        EXPECT_TRUE(pieces.last().contains(QChar(0x2026)));
    }
}

}  // namespace
}  // namespace vl
