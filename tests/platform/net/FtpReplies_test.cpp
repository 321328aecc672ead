/*
 * Checks the FTP reply helpers. FtpReply gathers the lines of one reply until a line ends it,
 * giving the reply's number, its joined text and a bounded excerpt. A line added after a complete
 * reply starts the next reply. endsFtpReply judges single lines, and ftpListingNames turns a name
 * listing into plain names.
 */
#include "platform/net/FtpReplies.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(FtpReplies, ALongReplyStaysTogetherAndTheNextOneStartsAfresh)
{
    FtpReply reply;
    EXPECT_EQ(reply.code(), 0);
    reply.addLine("211-Features:\r\n");
    // A hyphen after the number keeps the reply open until a line with the number followed by a
    // space, here 211 End.
    EXPECT_FALSE(reply.complete());
    reply.addLine(" SIZE\r\n");
    reply.addLine("211 End\r\n");
    EXPECT_TRUE(reply.complete());
    EXPECT_EQ(reply.code(), 211);
    // The text joins lines with \n, dropping the CR LF and the leading space of the continuation
    // line.
    EXPECT_EQ(reply.text(), "211-Features:\nSIZE\n211 End");
    reply.addLine("550 No such file\r\n");
    EXPECT_EQ(reply.lines().size(), 1);
    EXPECT_EQ(reply.code(), 550);
    reply.clear();
    EXPECT_EQ(reply.code(), 0);
}

TEST(FtpReplies, OnlyThreeDigitsMakeAReplyNumber)
{
    const struct {
        const char* line;
        bool ends;
        int code;
    } cases[] = {{"226 Done", true, 226}, {"226", true, 226}, {"226-more", false, 226}, {"-12 x", false, 0},
                 {"+45 x", false, 0},     {"4a0 x", false, 0}, {"22", false, 0},        {"", false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(endsFtpReply(c.line), c.ends) << c.line;
        FtpReply reply;
        reply.addLine(c.line);
        EXPECT_EQ(reply.code(), c.code) << c.line;
    }
}

TEST(FtpReplies, ListingNamesAreLastSegmentsWithoutEmptyLines)
{
    EXPECT_EQ(ftpListingNames("a.jpg\r\n/pub/b.jpg\r\n\r\n  c d.jpg \n/pub/\n"),
              (QStringList{"a.jpg", "b.jpg", "c d.jpg"}));
    EXPECT_TRUE(ftpListingNames("").isEmpty());
}

// A server that never ends its reply, or sends lines without end, leaves an
// excerpt of bounded size: the first lines, how many were left out and the newest
// line, whose number still decides the reply.
TEST(FtpReplies, AnEndlessReplyKeepsABoundedExcerpt)
{
    FtpReply reply;
    reply.addLine("220-Welcome\r\n");
    for (int i = 0; i < 20000; ++i)
        reply.addLine("220-" + QByteArray::number(i) + " " + QByteArray(2000, 'x') + "\r\n");
    EXPECT_FALSE(reply.complete());
    reply.addLine("530 Login incorrect\r\n");
    EXPECT_TRUE(reply.complete());
    EXPECT_EQ(reply.code(), 530);
    EXPECT_EQ(reply.lines().size(), kReplyHeadLines + 1);
    // 20001 lines come before 530. The first kReplyHeadLines are kept and 530 is kept as the
    // newest, so 20001 - kReplyHeadLines are left out.
    EXPECT_EQ(reply.linesLeftOut(), 20000 - (kReplyHeadLines - 1));
    const QString text = reply.text();
    EXPECT_LT(text.size(), (kReplyHeadLines + 2) * (kReplyLineBytes + 1));
    EXPECT_TRUE(text.startsWith("220-Welcome\n220-0 xx"));
    EXPECT_TRUE(text.endsWith("\n[" + QString::number(reply.linesLeftOut()) + " lines left out]\n530 Login incorrect"))
        << text.right(200).toStdString();
    reply.addLine("221 Bye\r\n");
    EXPECT_EQ(reply.text(), "221 Bye");
    EXPECT_EQ(reply.linesLeftOut(), 0);
}
