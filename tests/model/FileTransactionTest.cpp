#include "model/FileTransaction.h"
#include "model/FileTransactionJournal.h"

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
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
bool MakeLink(const std::string& target, const wxString& link)
{
    return symlink(target.c_str(), link.fn_str()) == 0;
}

using Files = std::map<std::string, std::string>;

bool WriteFiles(const TempDir& dir, const Files& files)
{
    for (const auto& file : files) {
        if (!dir.WriteFile(file.first, file.second)) {
            return false;
        }
    }
    return true;
}

bool IsTemporary(const std::string& name)
{
    return name[0] == '.' && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
}

// The one temporary of the file `name` in the folder, empty when there is none.
wxString TemporaryOf(const TempDir& dir, const std::string& name)
{
    for (const std::string& file : FolderNames(dir.GetPath())) {
        if (IsTemporary(file) && file.compare(0, name.size() + 2, "." + name + ".") == 0) {
            return dir.Path(file);
        }
    }
    return wxString();
}

// A process id that no process has now.
long GoneProcess()
{
    long gone = 4194000;
    while (kill(static_cast<pid_t>(gone), 0) == 0 || errno == EPERM) {
        ++gone;
    }
    return gone;
}

// How temporaries name the process: "<id>-<start time in ticks>-<boot>".
std::string WriterOf(long process)
{
    std::ifstream in("/proc/" + std::to_string(process) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string start;
    for (int i = 0; i < 20; ++i) {
        fields >> start;
    }
    std::ifstream bootFile("/proc/sys/kernel/random/boot_id");
    std::string boot;
    bootFile >> boot;
    return std::to_string(process) + "-" + start + "-" + boot.substr(0, 8);
}

// Commits the files with the journal in a child process that is killed at the step.
bool CommitKilledAt(size_t step, const TempDir& dir, const Files& files, const wxString& journal)
{
    return RunKilledAtCommitStep(step, [&]() {
        FileTransaction transaction;
        transaction.SetJournal(journal);
        for (const auto& file : files) {
            transaction.Add(dir.Path(file.first), file.second.data(), file.second.size());
        }
        transaction.Commit();
    });
}

const Files OldFiles = {{"a.screen", "old a"}, {"b.screen", "old b"}};
const Files NewFiles = {{"a.screen", "new a"}, {"b.screen", "new b"}, {"c.screen", "new c"}};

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

TEST(FileTransaction, ACommitRemovesTheTemporariesThatGoneProcessesLeftInItsFolders)
{
    TempDir dir;
    const long gone = GoneProcess();
    // Process 1 always runs; a temporary named after it with another start time or boot was
    // written by a process that had its id before.
    const std::string init = WriterOf(1);
    const std::string initStart = init.substr(2, init.rfind('-') - 2);
    const std::string boot = init.substr(init.rfind('-') + 1);
    const std::string otherBoot = boot == "00000000" ? "00000001" : "00000000";
    const std::string own = WriterOf(getpid());
    const struct
    {
        std::string name;
        bool removed;
    } cases[] = {
        {".a.screen." + std::to_string(getpid()) + ".7.tmp", true}, // an earlier process's id
        {".a.screen." + std::to_string(gone) + ".3.tmp", true},
        {".a.screen.1.2.tmp", false},
        {".c.screen." + std::to_string(gone) + ".1.tmp", true}, // a file of another save
        {".c.screen." + std::to_string(gone) + "-5-" + boot + ".1.tmp", true},
        {".c.screen.1-" + initStart + "1-" + boot + ".1.tmp", true},
        {".c.screen.1-" + initStart + "-" + otherBoot + ".1.tmp", true},
        {".c.screen." + init + ".1.tmp", false},
        {".c.screen." + own + ".999.tmp", true}, // no transaction of this process holds it
        {".a.screen.tmp", false},
        {".a.screen.x.1.tmp", false},
        {".a.screen.1-2.1.tmp", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dir.WriteFile(c.name, "left"));
    }
    // A save killed among its renames: the journal still needs its temporaries.
    ASSERT_TRUE(CommitKilledAt(1, dir, {{"j.screen", "journaled"}}, dir.Path(".j.journal")));
    const wxString journaled = TemporaryOf(dir, "j.screen");
    ASSERT_FALSE(journaled.empty());
    // A transaction of this process that is still going.
    FileTransaction going;
    ASSERT_TRUE(going.Add(dir.Path("d.screen"), "d", 1));
    const wxString held = TemporaryOf(dir, "d.screen");
    ASSERT_FALSE(held.empty());

    FileTransaction transaction;
    ASSERT_TRUE(transaction.Add(dir.Path("a.screen"), "a", 1));
    ASSERT_TRUE(transaction.Commit());
    std::vector<std::string> expected = {"a.screen", ".j.journal",
                                         wxFileName(journaled).GetFullName().ToStdString(),
                                         wxFileName(held).GetFullName().ToStdString()};
    for (const auto& c : cases) {
        if (!c.removed) {
            expected.push_back(c.name);
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(dir.GetPath()), expected);

    ASSERT_TRUE(going.Commit());
    wxString error;
    ASSERT_TRUE(FileTransaction::FinishInterrupted(dir.Path(".j.journal"), &error)) << error;
    EXPECT_EQ(dir.ReadFile(dir.Path("d.screen")), "d");
    EXPECT_EQ(dir.ReadFile(dir.Path("j.screen")), "journaled");
    EXPECT_FALSE(wxFileExists(journaled));
}

TEST(FileTransaction, AReplacedFileKeepsItsOwnerAndGroup)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "only the superuser may give a file to another user";
    }
    TempDir dir;
    ASSERT_TRUE(WriteFiles(dir, {{"a.screen", "old"}, {"b.png", "old"}, {"source.png", "new"}}));
    for (const char* name : {"a.screen", "b.png"}) {
        ASSERT_EQ(chown(dir.Path(name).fn_str(), 4321, 4322), 0);
        ASSERT_EQ(chmod(dir.Path(name).fn_str(), 0640), 0);
    }
    FileTransaction transaction;
    ASSERT_TRUE(transaction.Add(dir.Path("a.screen"), "new", 3));
    ASSERT_TRUE(transaction.AddCopy(dir.Path("b.png"), dir.Path("source.png")));
    ASSERT_TRUE(transaction.Add(dir.Path("c.screen"), "new", 3));
    ASSERT_TRUE(transaction.Commit()) << transaction.GetError();
    for (const char* name : {"a.screen", "b.png"}) {
        SCOPED_TRACE(name);
        struct stat info;
        ASSERT_EQ(stat(dir.Path(name).fn_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 4322u);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_EQ(dir.ReadFile(dir.Path(name)), "new");
    }
    struct stat info;
    ASSERT_EQ(stat(dir.Path("c.screen").fn_str(), &info), 0);
    EXPECT_EQ(info.st_uid, geteuid());
    EXPECT_EQ(info.st_gid, getegid());
}

// Once the journal is in place, the commit is as good as done: whatever step the process is
// killed at, the files end all old (before it) or all new, and nothing is left behind.
TEST(FileTransaction, ACommitKilledAtAnyStepIsFinishedFromItsJournal)
{
    for (size_t step = 0; step <= NewFiles.size() + 1; ++step) {
        SCOPED_TRACE(step);
        TempDir dir;
        ASSERT_TRUE(WriteFiles(dir, OldFiles));
        const wxString journal = dir.Path(".set.journal");
        ASSERT_TRUE(CommitKilledAt(step, dir, NewFiles, journal));
        EXPECT_EQ(wxFileExists(journal), step > 0);

        wxString error;
        ASSERT_TRUE(FileTransaction::FinishInterrupted(journal, &error)) << error;
        if (step == 0) {
            // Not one file was renamed; the temporaries go with the next commit.
            EXPECT_EQ(dir.ReadFile(dir.Path("a.screen")), "old a");
            EXPECT_EQ(dir.ReadFile(dir.Path("b.screen")), "old b");
            EXPECT_FALSE(wxFileExists(dir.Path("c.screen")));
            FileTransaction next;
            next.SetJournal(journal);
            for (const auto& file : NewFiles) {
                ASSERT_TRUE(next.Add(dir.Path(file.first), file.second.data(), file.second.size()));
            }
            ASSERT_TRUE(next.Commit()) << next.GetError();
        }
        EXPECT_EQ(FolderEntries(dir.GetPath()), NewFiles);
    }
}

// After a power cut, the folder holds what reached the disk: any of the renames that followed
// the journal, or a journal or temporary that was not whole.
TEST(FileTransaction, APowerCutDuringACommitLeavesTheFilesAllOldOrAllNew)
{
    enum class Cut
    {
        SomeRenames,
        TornJournal,
        ZeroedJournal,
        TornTemporary,
        TornTemporaryAfterARename
    };
    const struct
    {
        const char* what;
        Cut cut;
        const Files* result;
    } cases[] = {
        {"the first and last renames reached the disk, the middle one not", Cut::SomeRenames,
         &NewFiles},
        {"the journal was cut off", Cut::TornJournal, &OldFiles},
        {"the journal ends in zeros", Cut::ZeroedJournal, &OldFiles},
        {"a temporary was cut off before any rename", Cut::TornTemporary, &OldFiles},
        {"a temporary was cut off after a rename", Cut::TornTemporaryAfterARename, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_TRUE(WriteFiles(dir, OldFiles));
        const wxString journal = dir.Path(".set.journal");
        ASSERT_TRUE(CommitKilledAt(1, dir, NewFiles, journal));
        const std::string text = dir.ReadFile(journal);
        ASSERT_FALSE(text.empty());
        switch (c.cut) {
        case Cut::SomeRenames:
            ASSERT_TRUE(wxRenameFile(TemporaryOf(dir, "a.screen"), dir.Path("a.screen")));
            ASSERT_TRUE(wxRenameFile(TemporaryOf(dir, "c.screen"), dir.Path("c.screen")));
            break;
        case Cut::TornJournal: ASSERT_EQ(truncate(journal.fn_str(), text.size() / 2), 0); break;
        case Cut::ZeroedJournal:
            ASSERT_TRUE(dir.WriteFile(".set.journal", text.substr(0, text.size() / 2) +
                                                          std::string(text.size() / 2 + 1, '\0')));
            break;
        case Cut::TornTemporaryAfterARename:
            ASSERT_TRUE(wxRenameFile(TemporaryOf(dir, "a.screen"), dir.Path("a.screen")));
            // fall through
        case Cut::TornTemporary:
            ASSERT_EQ(truncate(TemporaryOf(dir, "b.screen").fn_str(), 2), 0);
            break;
        }
        const auto before = FolderEntries(dir.GetPath());

        wxString error;
        const bool finished = FileTransaction::FinishInterrupted(journal, &error);
        if (c.result) {
            EXPECT_TRUE(finished) << error;
            EXPECT_EQ(FolderEntries(dir.GetPath()), *c.result);
        } else {
            // Neither set is whole any more: the open is refused and nothing changes.
            EXPECT_FALSE(finished);
            EXPECT_EQ(error, dir.Path("b.screen") +
                                 ": An interrupted save cannot be finished: its new file is "
                                 "damaged");
            EXPECT_EQ(FolderEntries(dir.GetPath()), before);
        }
    }
}

TEST(FileTransaction, ACommitThatFailsAtARenameIsFinishedOnceTheCauseIsGone)
{
    TempDir dir;
    const wxString journal = dir.Path(".set.journal");
    {
        // At the first rename, nothing is in place yet: the journal goes, the files stay.
        FileTransaction transaction;
        transaction.SetJournal(journal);
        ASSERT_TRUE(transaction.Add(dir.Path("a.screen"), "new a", 5));
        ASSERT_TRUE(transaction.Add(dir.Path("b.screen"), "new b", 5));
        ASSERT_TRUE(dir.WriteFile("a.screen/inside", "x"));
        EXPECT_FALSE(transaction.Commit());
        EXPECT_EQ(transaction.GetError(), dir.Path("a.screen") + ": Is a directory");
    }
    const std::vector<std::string> folderOnly = {"a.screen"};
    EXPECT_EQ(FolderNames(dir.GetPath()), folderOnly);
    ASSERT_TRUE(wxFileName::Rmdir(dir.Path("a.screen"), wxPATH_RMDIR_RECURSIVE));
    {
        FileTransaction transaction;
        transaction.SetJournal(journal);
        for (const auto& file : NewFiles) {
            ASSERT_TRUE(
                transaction.Add(dir.Path(file.first), file.second.data(), file.second.size()));
        }
        // Something else puts a folder where the second file goes.
        ASSERT_TRUE(dir.WriteFile("b.screen/inside", "x"));
        EXPECT_FALSE(transaction.Commit());
        EXPECT_EQ(transaction.GetError(), dir.Path("b.screen") + ": Is a directory");
    }
    EXPECT_EQ(dir.ReadFile(dir.Path("a.screen")), "new a");
    EXPECT_TRUE(wxFileExists(journal));
    EXPECT_FALSE(TemporaryOf(dir, "b.screen").empty());
    EXPECT_FALSE(TemporaryOf(dir, "c.screen").empty());

    wxString error;
    EXPECT_FALSE(FileTransaction::FinishInterrupted(journal, &error));
    EXPECT_EQ(error, dir.Path("b.screen") + ": An interrupted save cannot be finished: Is a "
                                            "directory");
    ASSERT_TRUE(wxFileName::Rmdir(dir.Path("b.screen"), wxPATH_RMDIR_RECURSIVE));
    ASSERT_TRUE(FileTransaction::FinishInterrupted(journal, &error)) << error;
    EXPECT_EQ(FolderEntries(dir.GetPath()), NewFiles);
}

// A journal in a project folder may come from anywhere: one whose renames are not a commit's
// own (a temporary in another folder, of another file or writer) is dropped unfollowed.
TEST(FileTransaction, AJournalThatNamesOtherFilesThanACommitsOwnMovesNothing)
{
    TempDir dir;
    const std::string writer = std::to_string(GoneProcess());
    const std::string folder = dir.GetPath().ToStdString();
    const struct
    {
        const char* what;
        std::string target;
        std::string temporary;
        std::string writer;
        bool leftover;
    } cases[] = {
        {"a temporary in another folder", folder + "/a.screen",
         folder + "/other/.a.screen." + writer + ".1.tmp", writer, false},
        {"a temporary of another file", folder + "/a.screen",
         folder + "/.b.screen." + writer + ".1.tmp", writer, true},
        {"a temporary of another writer", folder + "/a.screen",
         folder + "/.a.screen.1" + writer + ".1.tmp", writer, true},
        {"a file that is no temporary", folder + "/a.screen", folder + "/b.screen", writer, false},
        {"no writer", folder + "/a.screen", folder + "/.a.screen.x.1.tmp", "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(dir.WriteFile("a.screen", "kept"));
        const std::string bytes = "moved";
        ASSERT_TRUE(dir.WriteFile(wxString::FromUTF8(c.temporary), bytes));
        const FileTransactionJournal::Rename rename = {
            c.target, c.temporary, bytes.size(),
            FileTransactionJournal::Checksum(bytes.data(), bytes.size())};
        ASSERT_TRUE(
            dir.WriteFile(".set.journal", FileTransactionJournal::Text(c.writer, {rename})));
        wxString error;
        EXPECT_TRUE(FileTransaction::FinishInterrupted(dir.Path(".set.journal"), &error)) << error;
        EXPECT_EQ(dir.ReadFile(dir.Path("a.screen")), "kept");
        EXPECT_FALSE(wxFileExists(dir.Path(".set.journal")));
        // What a gone process left goes as any leftover; the rest stays.
        EXPECT_NE(wxFileExists(wxString::FromUTF8(c.temporary)), c.leftover);
        unlink(c.temporary.c_str());
    }
}
} // namespace
