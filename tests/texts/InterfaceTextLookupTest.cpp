// Which interface text file the program reads, when several folders may hold one. Every case
// runs on folders of its own; the user's real configuration folder is never touched.
#include "app/InterfaceTexts.h"
#include "platform/File.h"
#include "platform/UserConfigDirectory.h"
#include "tests/texts/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessmoor {
namespace {

struct TLookupCase {
    const char* name;
    bool inProgramFolder;  // a Tessmoor.ini file in the first folder
    bool inUserFolder;     // ... and in the second
    bool folderInTheWay;   // a folder named Tessmoor.ini in the first folder
    int expectedFolder;    // 0 or 1
};

const TLookupCase kLookupCases[] = {
    {"the first folder's file wins", true, true, false, 0},
    {"the second folder when the first has none", false, true, false, 1},
    {"the first folder's path when neither has one", false, false, false, 0},
    {"a folder of that name is no file", false, true, true, 1},
};

TEST(InterfaceTextLookup, TakesTheFirstFolderThatHoldsTheFile) {
    for (const TLookupCase& lookupCase : kLookupCases) {
        const TTempFolder temporary;
        const std::vector<std::string> folders = {temporary.MakeFolder("program") + "/",
                                                  temporary.MakeFolder("user") + "/"};
        if (lookupCase.inProgramFolder) temporary.Write("program/Tessmoor.ini", "[MainForm]\n");
        if (lookupCase.inUserFolder) temporary.Write("user/Tessmoor.ini", "[MainForm]\n");
        if (lookupCase.folderInTheWay) temporary.MakeFolder("program/Tessmoor.ini");

        EXPECT_EQ(InterfaceTextFilePath(folders), folders[lookupCase.expectedFolder] + "Tessmoor.ini")
            << lookupCase.name;
    }
}

// Where no folder holds a file the reader gets a missing one and gives the built-in texts.
TEST(InterfaceTextLookup, NoFileLeavesAPathThatReadsAsMissing) {
    const TTempFolder temporary;
    const std::string path = InterfaceTextFilePath({temporary.MakeFolder("empty") + "/"});
    EXPECT_FALSE(FileExists(path));
}

TEST(InterfaceTextLookup, ProgramFolderFirstThenTheUsersFolder) {
    const std::vector<std::string> folders = InterfaceTextFolders();
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front(), ProgramDirectory());
#ifdef _WIN32
    EXPECT_EQ(folders.size(), 1u);  // Windows keeps to the program's folder
#else
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders.back(), UserConfigDirectory());
#endif
}

}  // namespace
}  // namespace tessmoor
