/*
 * Checks the text-file helpers against a temporary folder. UTF-8 writes carry no byte order mark,
 * and reads accept text with or without one. Failures return false and leave the output string and
 * the disk as they were. Folder creation makes one level only, and the path and file-name builders
 * are checked too. Each test makes its own TempDir, so no test sees another's files.
 */
#include "model/FileUtils.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

TEST(FileUtilsTest, WritesUtf8WithoutByteOrderMarkAndReadsItBack)
{
    TempDir dir;
    const wxString path = dir.Path("page.html");
    const wxString text = wxString::FromUTF8("Zur\xC3\xBC"
                                             "ck \xE2\x82\xAC <b>\n");
    ASSERT_TRUE(WriteTextFile(text, path));
    // Compares the raw bytes on disk, so a byte order mark or a changed line ending before or
    // inside the text would fail here.
    EXPECT_EQ(dir.ReadFile(path), std::string("Zur\xC3\xBC"
                                              "ck \xE2\x82\xAC <b>\n"));

    wxString read;
    ASSERT_TRUE(ReadTextFile(&read, path));
    EXPECT_EQ(read, text);
}

TEST(FileUtilsTest, ReadDetectsByteOrderMarks)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // Every case, with or without a mark, must read back as the same string, so the reader has to
    // strip the mark and decode by it.
    const Case cases[] = {
        {"utf8-bom", std::string("\xEF\xBB\xBF"
                                 "a\xC3\xA4",
                                 6)},
        {"utf16le-bom", std::string("\xFF\xFE"
                                    "a\0\xE4\0",
                                    6)},
        {"utf16be-bom", std::string("\xFE\xFF\0a\0\xE4", 6)},
        {"no-bom", std::string("a\xC3\xA4")},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dir.WriteFile(c.name, c.bytes));
        wxString read;
        ASSERT_TRUE(ReadTextFile(&read, dir.Path(c.name)));
        EXPECT_EQ(read, wxString::FromUTF8("a\xC3\xA4"));
    }
}

TEST(FileUtilsTest, FailuresReportFalseAndKeepWhatWasThere)
{
    TempDir dir;
    wxString text = "unchanged";
    // A failed read leaves the target string untouched rather than emptying it.
    EXPECT_FALSE(ReadTextFile(&text, dir.Path("missing.txt")));
    EXPECT_EQ(text, "unchanged");

    // The writer does not create missing parent folders.
    EXPECT_FALSE(WriteTextFile("x", dir.Path("no/such/folder/file.txt")));

    // Writing over a folder fails and leaves it as it was.
    ASSERT_TRUE(MakeDirectory(dir.GetPath(), "taken"));
    EXPECT_FALSE(WriteTextFile("x", dir.Path("taken")));
    EXPECT_TRUE(wxDirExists(dir.Path("taken")));
}

TEST(FileUtilsTest, MakeDirectoryCreatesOneLevelOnly)
{
    TempDir dir;
    EXPECT_TRUE(MakeDirectory(dir.GetPath(), "html"));
    EXPECT_TRUE(wxDirExists(dir.Path("html")));
    EXPECT_FALSE(MakeDirectory(dir.GetPath(), "html")) << "exists already";
    EXPECT_FALSE(MakeDirectory(dir.Path("missing"), "html")) << "parent missing";
    EXPECT_FALSE(wxDirExists(dir.Path("missing")));
}

TEST(FileUtilsTest, JoinPathAndFileNames)
{
    EXPECT_EQ(JoinPath("/p/Demo", "Screen_1-1", "screen"), "/p/Demo/Screen_1-1.screen");
    EXPECT_EQ(JoinPath("/p", "index", "html"), wxFileName("/p", "index", "html").GetFullPath());

    EXPECT_EQ(ToFileName(wxString::FromUTF8("\xC3\x9C"
                                            "bersicht v1.2")),
              wxString::FromUTF8("\xC3\x9C"
                                 "bersicht v1.2"));
    // Path separators and reserved characters each become one underscore while dots stay, so the
    // result holds no separator that could lead out of a folder.
    EXPECT_EQ(ToFileName("../a/b\\c:d*e?f\"g<h>i|j"), ".._a_b_c_d_e_f_g_h_i_j");
    EXPECT_EQ(ToFileName(wxString("tab\there\nnew")), "tab_here_new");
}
