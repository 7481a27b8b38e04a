/*
 * Checks that ReadOnlyFolder, only while it lives, stops new files, overwrites, new subfolders and
 * renames inside a folder, or stops writes to a single file. It also checks that a missing path
 * leaves it not ok.
 */
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <cstdio>

namespace
{
TEST(ReadOnlyFolder, WritesFailWhileItLivesEvenForRootAndWorkAgainAfter)
{
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile("project/Demo.Mirvalo", "old"));
    const wxString project = dir.Path("project");
    const wxString file = dir.Path("project/Demo.Mirvalo");
    {
        ReadOnlyFolder readOnly(project);
        ASSERT_TRUE(readOnly.IsOk());
        EXPECT_FALSE(wxFFile(dir.Path("project/new.screen"), "w").IsOpened());
        EXPECT_FALSE(wxFFile(file, "w").IsOpened());
        EXPECT_FALSE(wxFileName::Mkdir(dir.Path("project/html")));
        // A rename must fail too, since it would change an entry of the locked folder.
        EXPECT_NE(0, std::rename(dir.Path("project/Demo.Mirvalo").utf8_str(),
                                 dir.Path("project/moved").utf8_str()));
        EXPECT_EQ("old", dir.ReadFile(file));
        // Outside the folder nothing changes.
        EXPECT_TRUE(dir.WriteFile("elsewhere.txt", "x"));
    }
    // Once the scope has ended, the folder takes changed files and new subfolders again.
    EXPECT_TRUE(dir.WriteFile("project/Demo.Mirvalo", "new"));
    EXPECT_TRUE(dir.WriteFile("project/html/index.html", "x"));
}

TEST(ReadOnlyFolder, AFileAloneBecomesReadOnlyInItsWritableFolder)
{
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile("Demo.Mirvalo", "old"));
    const wxString file = dir.Path("Demo.Mirvalo");
    {
        ReadOnlyFolder readOnly(file);
        ASSERT_TRUE(readOnly.IsOk());
        // Opening for append must fail, so the lock covers the file itself while its folder stays
        // writable.
        EXPECT_FALSE(wxFFile(file, "a").IsOpened());
        EXPECT_TRUE(dir.WriteFile("beside.screen", "x"));
        EXPECT_EQ("old", dir.ReadFile(file));
    }
    EXPECT_TRUE(dir.WriteFile("Demo.Mirvalo", "new"));
}

TEST(ReadOnlyFolder, MissingFolderIsNotOk)
{
    TempDir dir;
    ReadOnlyFolder readOnly(dir.Path("nowhere"));
    EXPECT_FALSE(readOnly.IsOk());
}
}
