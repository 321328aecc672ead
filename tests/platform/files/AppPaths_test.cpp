#include "platform/files/AppPaths.h"

#include <QFile>

#include <gtest/gtest.h>

// The program folder is named by file-system bytes; a name that does not read back
// as the same bytes, or that a settings file's line cannot hold, is refused.
TEST(AppPaths, AProgramFolderIsUsableOnlyWhenItsNameIsPlainText)
{
    const struct {
        QByteArray folder;
        bool usable;
    } cases[] = {
        {"/home/anna/Tolvex", true},
        {"/", true},
        {"/home/anna/Caf\xc3\xa9 cam", true},  // UTF-8
        {"/home/anna/Caf\xe9", false},          // Latin-1: not valid UTF-8
        {"/home/anna/\xff\xfe", false},
        {"/home/anna/two\nlines", false},
        {"/home/anna/tab\there", false},
        {"/home/anna/cr\rhere", false},
        {"/home/anna/del\x7fhere", false},
        {"relative/folder", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const QString problem = platform::programFolderProblem(c.folder);
        EXPECT_EQ(problem.isEmpty(), c.usable) << c.folder.toStdString() << ": " << problem.toStdString();
        EXPECT_FALSE(problem.contains('\n')) << "the reason shows the name's bytes, not its line breaks";
    }
}

TEST(AppPaths, TheFolderComesFromTheEnvironmentsBytes)
{
    const QByteArray home = qgetenv("TOLVEX_HOME");
    qputenv("TOLVEX_HOME", "/tmp/Caf\xe9/");
    platform::ProgramFolder bad = platform::findProgramFolder();
    EXPECT_TRUE(bad.path.isEmpty());
    EXPECT_TRUE(bad.problem.contains("\\xe9")) << bad.problem.toStdString();
    qputenv("TOLVEX_HOME", "/tmp/Caf\xc3\xa9/");
    platform::ProgramFolder good = platform::findProgramFolder();
    EXPECT_EQ(good.problem, QString());
    EXPECT_EQ(QFile::encodeName(good.path), QByteArray("/tmp/Caf\xc3\xa9"));
    qputenv("TOLVEX_HOME", home);
}
