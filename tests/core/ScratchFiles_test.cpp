// Each running copy of a program folder has scratch files of its own; the first
// copy's names are the program's usual ones.
#include "core/ScratchFiles.h"

#include <gtest/gtest.h>

// The copy number goes just before the extension after the file name's last dot, or at the end
// when the name has no dot or only a leading one. Copies 1 and 0 keep the plain name, so
// "/opt/tolvex/temp.bmp" at copy 2 becomes "temp2.bmp".
TEST(ScratchFiles, EachCopyHasNamesOfItsOwn)
{
    struct Case {
        const char* path;
        int copy;
        const char* name;
    };
    const Case cases[] = {
        {"/opt/tolvex/temp.bmp", 1, "/opt/tolvex/temp.bmp"},
        {"/opt/tolvex/temp.bmp", 2, "/opt/tolvex/temp2.bmp"},
        {"/opt/tolvex/tempbufprint1.bmp", 2, "/opt/tolvex/tempbufprint12.bmp"},
        {"/opt/tolvex/cap$$$.tmp", 1, "/opt/tolvex/cap$$$.tmp"},
        {"/opt/tolvex/cap$$$.tmp", 3, "/opt/tolvex/cap$$$3.tmp"},
        {"/my.folder/buffer", 2, "/my.folder/buffer2"},
        {"/opt/.hidden", 2, "/opt/.hidden2"},
        {"temp.bmp", 2, "temp2.bmp"},
        {"/opt/tolvex/temp.bmp", 0, "/opt/tolvex/temp.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scratchFileFor(c.path, c.copy).toStdString(), c.name) << c.path << " copy " << c.copy;
    // The print hand-off name already ends in "1" before ".bmp", and copy 1 adds nothing to it.
    EXPECT_EQ(scratchFileIn("/opt/tolvex", kPrintHandOffFileName, 1).toStdString(), "/opt/tolvex/tempbufprint1.bmp");
    EXPECT_EQ(scratchFileIn("/opt/tolvex", kHandOffFileName, 2).toStdString(), "/opt/tolvex/temp2.bmp");
}
