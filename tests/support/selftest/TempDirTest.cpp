/*
 * Checks that TempDir makes distinct, absolute, empty folders. It writes and reads binary files
 * with non-ASCII names by relative or absolute path, gives an empty string for a missing file, and
 * removes everything, even folders made read-only. It also checks that the data path and output
 * path helpers point at existing folders.
 */
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <sys/stat.h>

namespace
{
TEST(TempDir, IsUniqueEmptyAndRemovedWithItsContents)
{
    wxString kept;
    {
        TempDir first;
        TempDir second;
        ASSERT_TRUE(first.IsOk());
        EXPECT_NE(first.GetPath(), second.GetPath());
        EXPECT_TRUE(wxFileName(first.GetPath()).IsAbsolute());
        EXPECT_TRUE(wxFileName::DirExists(first.GetPath()));
        EXPECT_FALSE(wxDir(first.GetPath()).HasFiles());

        const wxString name = wxString::FromUTF8("sub dir/\xc3\xbcn\xc3\xaf.txt");
        // The embedded NUL checks that data is written and read by length, not as a C string.
        ASSERT_TRUE(first.WriteFile(name, std::string("a\0b", 3)));
        EXPECT_EQ(std::string("a\0b", 3), first.ReadFile(name));
        EXPECT_EQ(std::string("a\0b", 3), first.ReadFile(first.Path(name)));
        EXPECT_EQ("", first.ReadFile("missing"));

        // A folder a test made read-only still goes.
        ASSERT_TRUE(first.WriteFile("locked/inner/file", "x"));
        // Read and execute only, with no write, inner first, so removal has to cope with folders
        // it cannot change as they are.
        chmod(first.Path("locked/inner").utf8_str(), 0500);
        chmod(first.Path("locked").utf8_str(), 0500);
        kept = first.GetPath();
    }
    EXPECT_FALSE(wxFileName::DirExists(kept));
}

TEST(TestPaths, PointAtTheDataAndOutputFolders)
{
    EXPECT_TRUE(wxFileName::DirExists(TestDataPath("")));
    EXPECT_TRUE(wxFileName::FileExists(TestDataPath("browser/smoke.html")));
    const wxString out = TestOutputPath("support/shot.png");
    // The output helper's folder must already exist for a file before anything is written there.
    EXPECT_TRUE(wxFileName::DirExists(wxFileName(out).GetPath()));
}
}
