#include "model/FileTransaction.h"

#include "ModelTestUtils.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace
{
bool MakeLink(const std::string& target, const wxString& link)
{
    return symlink(target.c_str(), link.fn_str()) == 0;
}

TEST(FileTransaction, ReplacesEveryFileOnlyOnCommitAndKeepsTheirModes)
{
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile("a.screen", "old a"));
    ASSERT_EQ(chmod(dir.Path("a.screen").fn_str(), 0640), 0);
    ASSERT_TRUE(dir.WriteFile("source.png", std::string("\x89PNG\r\n\x1a\n\0bytes", 14)));

    FileTransaction transaction;
    EXPECT_TRUE(transaction.Add(dir.Path("a.screen"), "new a", 5));
    EXPECT_TRUE(transaction.Add(dir.Path("b.screen"), wxString::FromUTF8("b \xC3\xA4")));
    EXPECT_TRUE(transaction.AddCopy(dir.Path("copy.png"), dir.Path("source.png")));
    // Nothing is in place before the commit; the temporaries are hidden.
    EXPECT_EQ(dir.ReadFile(dir.Path("a.screen")), "old a");
    EXPECT_FALSE(wxFileExists(dir.Path("b.screen")));
    EXPECT_FALSE(wxFileExists(dir.Path("copy.png")));
    for (const std::string& name : FolderNames(dir.GetPath())) {
        EXPECT_TRUE(name == "a.screen" || name == "source.png" || name[0] == '.') << name;
    }

    ASSERT_TRUE(transaction.Commit()) << transaction.GetError();
    EXPECT_EQ(dir.ReadFile(dir.Path("a.screen")), "new a");
    EXPECT_EQ(dir.ReadFile(dir.Path("b.screen")), "b \xC3\xA4");
    EXPECT_EQ(dir.ReadFile(dir.Path("copy.png")), dir.ReadFile(dir.Path("source.png")));
    EXPECT_EQ(ModeOf(dir.Path("a.screen")), 0640u);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(ModeOf(dir.Path("b.screen")), 0666u & ~mask);
    const std::vector<std::string> expected = {"a.screen", "b.screen", "copy.png", "source.png"};
    EXPECT_EQ(FolderNames(dir.GetPath()), expected);
}

TEST(FileTransaction, AnAbandonedTransactionLeavesEveryFileAsItWas)
{
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile("a.screen", "old a"));
    {
        FileTransaction transaction;
        EXPECT_TRUE(transaction.Add(dir.Path("a.screen"), "new", 3));
        EXPECT_TRUE(transaction.Add(dir.Path("b.screen"), "new", 3));
        // A later failure: the caller gives up without committing.
        EXPECT_FALSE(transaction.AddCopy(dir.Path("c.png"), dir.Path("missing.png")));
        EXPECT_EQ(transaction.GetError(), dir.Path("missing.png") + ": No such file or directory");
    }
    const std::vector<std::string> expected = {"a.screen"};
    EXPECT_EQ(FolderNames(dir.GetPath()), expected);
    EXPECT_EQ(dir.ReadFile(dir.Path("a.screen")), "old a");
}

TEST(FileTransaction, RefusesTargetsThatCannotBeReplaced)
{
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile("locked/read-only.screen", "kept"));
    ASSERT_TRUE(dir.WriteFile("mode0444.screen", "kept"));
    ASSERT_EQ(chmod(dir.Path("mode0444.screen").fn_str(), 0444), 0);
    ASSERT_TRUE(wxFileName::Mkdir(dir.Path("folder.screen")));
    ASSERT_TRUE(dir.WriteFile("readonly-folder/old.screen", "kept"));
    ReadOnlyFolder readOnlyFile(dir.Path("locked/read-only.screen"));
    ASSERT_TRUE(readOnlyFile.IsOk());
    ReadOnlyFolder readOnlyFolder(dir.Path("readonly-folder"));
    ASSERT_TRUE(readOnlyFolder.IsOk());

    const struct
    {
        const char* what;
        wxString path;
        const char* reason;
    } cases[] = {
        {"a file without write permission", dir.Path("locked/read-only.screen"),
         "Permission denied"},
        {"a file of mode 0444, even for the superuser", dir.Path("mode0444.screen"),
         "Permission denied"},
        {"a folder", dir.Path("folder.screen"), "Is a directory"},
        {"a new file in a read-only folder", dir.Path("readonly-folder/new.screen"),
         "Permission denied"},
        {"a file in a read-only folder", dir.Path("readonly-folder/old.screen"),
         "Permission denied"},
        {"a file in a missing folder", dir.Path("missing/new.screen"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileTransaction transaction;
        EXPECT_FALSE(transaction.Add(c.path, "new", 3));
        EXPECT_EQ(transaction.GetError(), c.path + ": " + c.reason);
        EXPECT_TRUE(transaction.Commit()) << "nothing was added";
    }
    EXPECT_EQ(dir.ReadFile(dir.Path("locked/read-only.screen")), "kept");
    EXPECT_EQ(dir.ReadFile(dir.Path("mode0444.screen")), "kept");
    EXPECT_EQ(ModeOf(dir.Path("mode0444.screen")), 0444u);
    EXPECT_EQ(dir.ReadFile(dir.Path("readonly-folder/old.screen")), "kept");
    const std::vector<std::string> locked = {"read-only.screen"};
    EXPECT_EQ(FolderNames(dir.Path("locked")), locked);
    const std::vector<std::string> top = {"folder.screen", "locked", "mode0444.screen",
                                          "readonly-folder"};
    EXPECT_EQ(FolderNames(dir.GetPath()), top);
}

TEST(FileTransaction, WritesThroughSymbolicLinks)
{
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile("project/x", ""));
    ASSERT_TRUE(dir.WriteFile("store/real.screen", "old"));
    ASSERT_EQ(chmod(dir.Path("store/real.screen").fn_str(), 0600), 0);
    // A relative link into another folder, a chain of two links, and a link to a file that
    // is still to be made.
    ASSERT_TRUE(MakeLink("../store/real.screen", dir.Path("project/linked.screen")));
    ASSERT_TRUE(MakeLink(dir.Path("project/linked.screen").ToStdString(),
                         dir.Path("project/chain.Mirvalo")));
    ASSERT_TRUE(MakeLink("../store/later.screen", dir.Path("project/dangling.screen")));
    ASSERT_TRUE(MakeLink("loop.screen", dir.Path("project/loop.screen")));

    FileTransaction transaction;
    ASSERT_TRUE(transaction.Add(dir.Path("project/linked.screen"), "through one link", 16));
    ASSERT_TRUE(transaction.Add(dir.Path("project/dangling.screen"), "made", 4));
    ASSERT_TRUE(transaction.Commit()) << transaction.GetError();
    EXPECT_TRUE(IsLink(dir.Path("project/linked.screen")));
    EXPECT_TRUE(IsLink(dir.Path("project/dangling.screen")));
    EXPECT_EQ(dir.ReadFile(dir.Path("store/real.screen")), "through one link");
    EXPECT_EQ(dir.ReadFile(dir.Path("store/later.screen")), "made");
    EXPECT_EQ(ModeOf(dir.Path("store/real.screen")), 0600u);

    FileTransaction second;
    ASSERT_TRUE(second.Add(dir.Path("project/chain.Mirvalo"), "through two", 11));
    ASSERT_TRUE(second.Commit()) << second.GetError();
    EXPECT_TRUE(IsLink(dir.Path("project/chain.Mirvalo")));
    EXPECT_TRUE(IsLink(dir.Path("project/linked.screen")));
    EXPECT_EQ(dir.ReadFile(dir.Path("store/real.screen")), "through two");

    FileTransaction loop;
    EXPECT_FALSE(loop.Add(dir.Path("project/loop.screen"), "x", 1));
    EXPECT_EQ(loop.GetError(),
              dir.Path("project/loop.screen") + ": Too many levels of symbolic links");

    // No temporary stayed in either folder.
    const std::vector<std::string> store = {"later.screen", "real.screen"};
    EXPECT_EQ(FolderNames(dir.Path("store")), store);
    const std::vector<std::string> project = {"chain.Mirvalo", "dangling.screen", "linked.screen",
                                              "loop.screen", "x"};
    EXPECT_EQ(FolderNames(dir.Path("project")), project);
}

TEST(FileTransaction, AWriteThatFailsAsOnAFullDiskLeavesNothingBehind)
{
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile("a.screen", "old a"));
    ASSERT_TRUE(dir.WriteFile("b.screen", "old b"));
    std::string error;
    ASSERT_TRUE(RunWithFileSizeLimit(
        1000,
        [&dir]() {
            FileTransaction transaction;
            if (!transaction.Add(dir.Path("a.screen"), std::string(900, 'a').c_str(), 900)) {
                return std::string("the small file failed");
            }
            const std::string large(5000, 'b');
            if (transaction.Add(dir.Path("b.screen"), large.data(), large.size())) {
                return std::string("the large file was written");
            }
            return std::string(transaction.GetError().utf8_str());
        },
        &error));
    EXPECT_EQ(error, dir.Path("b.screen") + ": File too large");
    EXPECT_EQ(dir.ReadFile(dir.Path("a.screen")), "old a");
    EXPECT_EQ(dir.ReadFile(dir.Path("b.screen")), "old b");
    const std::vector<std::string> expected = {"a.screen", "b.screen"};
    EXPECT_EQ(FolderNames(dir.GetPath()), expected);
}

TEST(FileTransaction, AFailedRenameStopsTheCommitAndRemovesTheRest)
{
    TempDir dir;
    {
        FileTransaction transaction;
        ASSERT_TRUE(transaction.Add(dir.Path("a.screen"), "a", 1));
        ASSERT_TRUE(transaction.Add(dir.Path("b.screen"), "b", 1));
        ASSERT_TRUE(transaction.Add(dir.Path("c.screen"), "c", 1));
        // Something else puts a folder where the second file goes.
        ASSERT_TRUE(dir.WriteFile("b.screen/inside", "x"));
        EXPECT_FALSE(transaction.Commit());
        EXPECT_EQ(transaction.GetError(), dir.Path("b.screen") + ": Is a directory");
    }
    EXPECT_EQ(dir.ReadFile(dir.Path("a.screen")), "a");
    const std::vector<std::string> expected = {"a.screen", "b.screen"};
    EXPECT_EQ(FolderNames(dir.GetPath()), expected);
}

TEST(FileTransaction, ACommitRemovesTheTemporariesOfItsFilesThatInterruptedWritesLeft)
{
    TempDir dir;
    // A process id that no process has now.
    long gone = 4194000;
    while (kill(static_cast<pid_t>(gone), 0) == 0 || errno == EPERM) {
        ++gone;
    }
    const wxString own = wxString::Format(".a.screen.%ld.7.tmp", static_cast<long>(getpid()));
    const wxString dead = wxString::Format(".a.screen.%ld.3.tmp", gone);
    const wxString running = ".a.screen.1.2.tmp"; // process 1 always runs
    const wxString otherFile = wxString::Format(".c.screen.%ld.1.tmp", gone);
    for (const wxString& name : {own, dead, running, otherFile, wxString(".a.screen.tmp"),
                                 wxString(".a.screen.x.1.tmp")}) {
        ASSERT_TRUE(dir.WriteFile(name, "left"));
    }
    FileTransaction transaction;
    ASSERT_TRUE(transaction.Add(dir.Path("a.screen"), "a", 1));
    ASSERT_TRUE(transaction.Commit());
    std::vector<std::string> expected = {"a.screen", running.ToStdString(), otherFile.ToStdString(),
                                         ".a.screen.tmp", ".a.screen.x.1.tmp"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(dir.GetPath()), expected);
}
} // namespace
