/*
 * Exercises FileTransaction, which stages each file as a hidden temporary beside its target and
 * renames them into place on Commit, together with its journal and FinishInterrupted, which
 * finishes or refuses a save that was cut off among its renames. Most tests build files in a
 * TempDir and run a transaction, sometimes in a child process killed at a chosen commit step. They
 * then compare the folder's names or contents with an exact expected set, so a stray temporary or
 * journal fails them. The helpers here find a file's temporary, name a gone process or the writer
 * string of a live one, and rebuild the refusal text and the earlier journal form that
 * FinishInterrupted must accept or reject.
 */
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
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The link holds target exactly as given, so a relative target is resolved from the link's own
// folder. A target that does not exist is allowed, which the tests use for dangling and looping
// links. The result is true only when symlink returns 0.
bool MakeLink(const std::string& target, const wxString& link)
{
    return symlink(target.c_str(), link.fn_str()) == 0;
}

using Files = std::map<std::string, std::string>;

// Writes each name and content pair in the map's sorted name order and stops at the first failure,
// so files before it stay written and the caller's ASSERT reports the whole setup as failed.
bool WriteFiles(const TempDir& dir, const Files& files)
{
    for (const auto& file : files) {
        if (!dir.WriteFile(file.first, file.second)) {
            return false;
        }
    }
    return true;
}

// Matches hidden temporaries: a leading dot and a ".tmp" ending with at least one character
// between them. For example, ".a.screen.7.tmp" is true, while ".tmp" alone (size 4) is false. The
// name and writer parts in between are not checked.
bool IsTemporary(const std::string& name)
{
    return name[0] == '.' && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
}

// The one temporary of the file `name` in the folder, empty when there is none.
wxString TemporaryOf(const TempDir& dir, const std::string& name)
{
    // Returns the first match in FolderNames order. The prefix is "." + name + ".", so for
    // a.screen the first 10 characters are compared with ".a.screen.", and a temporary of
    // "a.screen2" does not match.
    for (const std::string& file : FolderNames(dir.GetPath())) {
        if (IsTemporary(file) && file.compare(0, name.size() + 2, "." + name + ".") == 0) {
            return dir.Path(file);
        }
    }
    // Callers test this with empty() to learn that no temporary exists.
    return wxString();
}

// A process id that no process has now.
long GoneProcess()
{
    // Walks upward from a fixed id. kill with signal 0 sends nothing and only checks the id.
    // Success, or EPERM (the process exists but belongs to another user), means the id is taken;
    // any other failure ends the loop.
    long gone = 4194000;
    while (kill(static_cast<pid_t>(gone), 0) == 0 || errno == EPERM) {
        ++gone;
    }
    return gone;
}

// How temporaries name the process: "<id>-<start time in ticks>-<boot>".
std::string WriterOf(long process)
{
    // Reads the whole stat line of the process, takes its start time field and appends the first
    // eight characters of the boot id. For example, process 1 started at tick 35 gives "1-35-"
    // followed by those eight characters.
    std::ifstream in("/proc/" + std::to_string(process) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces or ')', so parsing starts after the last ')'
    // and the space that follows it; the first token is then field 3 of the line.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string start;
    // Reading 20 tokens from field 3 leaves start holding field 22, the process start time in
    // clock ticks.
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
    // The transaction is built and committed inside the callback, and Add and Commit results are
    // not checked there. The bool returned is RunKilledAtCommitStep's; callers then inspect what
    // the killed commit left on disk.
    return RunKilledAtCommitStep(step, [&]() {
        FileTransaction transaction;
        transaction.SetJournal(journal);
        for (const auto& file : files) {
            transaction.Add(dir.Path(file.first), file.second.data(), file.second.size());
        }
        transaction.Commit();
    });
}

// What an open says of a journal that it cannot follow.
wxString Refusal(const wxString& journal, const std::string& reason)
{
    // Builds the exact refusal message expected from FinishInterrupted: the journal path first,
    // the reason in the middle, so tests can compare the whole string.
    return journal +
           ": The save that this journal records was cut off and cannot be finished: " + reason +
           ". The files may be a mix of two saves; to open them as they are, move the journal "
           "out of the folder.";
}

// Both sets share two names and NewFiles adds c.screen, so a commit from old to new makes three
// renames and a half-done one shows a mix of the two.
const Files OldFiles = {{"a.screen", "old a"}, {"b.screen", "old b"}};
const Files NewFiles = {{"a.screen", "new a"}, {"b.screen", "new b"}, {"c.screen", "new c"}};

// Add and AddCopy must only stage hidden temporaries, and Commit must put all three files in
// place. A replaced file keeps its mode, while a new one gets the default mode under the umask.
TEST(FileTransaction, ReplacesEveryFileOnlyOnCommitAndKeepsTheirModes)
{
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile("a.screen", "old a"));
    ASSERT_EQ(chmod(dir.Path("a.screen").fn_str(), 0640), 0);
    // The explicit length keeps the embedded NUL and the bytes after it, which the plain const
    // char* constructor would cut off, so the copy is checked byte for byte.
    ASSERT_TRUE(dir.WriteFile("source.png", std::string("\x89PNG\r\n\x1a\n\0bytes", 14)));

    FileTransaction transaction;
    EXPECT_TRUE(transaction.Add(dir.Path("a.screen"), "new a", 5));
    // A wxString content; the check after Commit shows it lands on disk as its UTF-8 bytes.
    EXPECT_TRUE(transaction.Add(dir.Path("b.screen"), wxString::FromUTF8("b \xC3\xA4")));
    EXPECT_TRUE(transaction.AddCopy(dir.Path("copy.png"), dir.Path("source.png")));
    // Nothing is in place before the commit; the temporaries are hidden.
    EXPECT_EQ(dir.ReadFile(dir.Path("a.screen")), "old a");
    EXPECT_FALSE(wxFileExists(dir.Path("b.screen")));
    EXPECT_FALSE(wxFileExists(dir.Path("copy.png")));
    // Before Commit only the two original names may appear unhidden; any staged temporary must
    // begin with a dot.
    for (const std::string& name : FolderNames(dir.GetPath())) {
        EXPECT_TRUE(name == "a.screen" || name == "source.png" || name[0] == '.') << name;
    }

    ASSERT_TRUE(transaction.Commit()) << transaction.GetError();
    EXPECT_EQ(dir.ReadFile(dir.Path("a.screen")), "new a");
    EXPECT_EQ(dir.ReadFile(dir.Path("b.screen")), "b \xC3\xA4");
    EXPECT_EQ(dir.ReadFile(dir.Path("copy.png")), dir.ReadFile(dir.Path("source.png")));
    EXPECT_EQ(ModeOf(dir.Path("a.screen")), 0640u);
    // umask has no read-only form, so it is set to 0 to learn the current mask and then set
    // straight back.
    const mode_t mask = umask(0);
    umask(mask);
    // A new file gets 0666 less the umask, for example 0644 under a mask of 022.
    EXPECT_EQ(ModeOf(dir.Path("b.screen")), 0666u & ~mask);
    const std::vector<std::string> expected = {"a.screen", "b.screen", "copy.png", "source.png"};
    // The exact listing also proves that no temporary remains after the commit.
    EXPECT_EQ(FolderNames(dir.GetPath()), expected);
}

// Destroying an uncommitted transaction must remove every temporary it made, including those
// staged before the failing AddCopy.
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
        // Errors read "<path>: <system message>", and here the path is the missing source, not the
        // target.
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

    // Each case names a target that Add must refuse, with the system message expected after the
    // path.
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
        // Add fails at once for each target, before any commit.
        EXPECT_FALSE(transaction.Add(c.path, "new", 3));
        EXPECT_EQ(transaction.GetError(), c.path + ": " + c.reason);
        // A Commit with nothing staged succeeds and changes nothing.
        EXPECT_TRUE(transaction.Commit()) << "nothing was added";
    }
    EXPECT_EQ(dir.ReadFile(dir.Path("locked/read-only.screen")), "kept");
    EXPECT_EQ(dir.ReadFile(dir.Path("mode0444.screen")), "kept");
    // The 0444 file is neither replaced nor changed in mode, even when the test runs as superuser.
    EXPECT_EQ(ModeOf(dir.Path("mode0444.screen")), 0444u);
    EXPECT_EQ(dir.ReadFile(dir.Path("readonly-folder/old.screen")), "kept");
    const std::vector<std::string> locked = {"read-only.screen"};
    // No temporary was left beside the refused file.
    EXPECT_EQ(FolderNames(dir.Path("locked")), locked);
    const std::vector<std::string> top = {"folder.screen", "locked", "mode0444.screen",
                                          "readonly-folder"};
    EXPECT_EQ(FolderNames(dir.GetPath()), top);
}

// The links themselves must stay links, while the content goes into the file that each one finally
// leads to.
TEST(FileTransaction, WritesThroughSymbolicLinks)
{
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile("project/x", ""));
    ASSERT_TRUE(dir.WriteFile("store/real.screen", "old"));
    ASSERT_EQ(chmod(dir.Path("store/real.screen").fn_str(), 0600), 0);
    // A relative link into another folder, a chain of two links, and a link to a file that
    // is still to be made.
    ASSERT_TRUE(MakeLink("../store/real.screen", dir.Path("project/linked.screen")));
    // This link holds an absolute path to another link, giving a chain of two.
    ASSERT_TRUE(MakeLink(dir.Path("project/linked.screen").ToStdString(),
                         dir.Path("project/chain.Mirvalo")));
    ASSERT_TRUE(MakeLink("../store/later.screen", dir.Path("project/dangling.screen")));
    // A link that names itself, so resolving it fails with ELOOP.
    ASSERT_TRUE(MakeLink("loop.screen", dir.Path("project/loop.screen")));

    FileTransaction transaction;
    ASSERT_TRUE(transaction.Add(dir.Path("project/linked.screen"), "through one link", 16));
    ASSERT_TRUE(transaction.Add(dir.Path("project/dangling.screen"), "made", 4));
    ASSERT_TRUE(transaction.Commit()) << transaction.GetError();
    EXPECT_TRUE(IsLink(dir.Path("project/linked.screen")));
    EXPECT_TRUE(IsLink(dir.Path("project/dangling.screen")));
    EXPECT_EQ(dir.ReadFile(dir.Path("store/real.screen")), "through one link");
    EXPECT_EQ(dir.ReadFile(dir.Path("store/later.screen")), "made");
    // The file behind the link keeps its own mode 0600.
    EXPECT_EQ(ModeOf(dir.Path("store/real.screen")), 0600u);

    FileTransaction second;
    ASSERT_TRUE(second.Add(dir.Path("project/chain.Mirvalo"), "through two", 11));
    ASSERT_TRUE(second.Commit()) << second.GetError();
    EXPECT_TRUE(IsLink(dir.Path("project/chain.Mirvalo")));
    EXPECT_TRUE(IsLink(dir.Path("project/linked.screen")));
    EXPECT_EQ(dir.ReadFile(dir.Path("store/real.screen")), "through two");

    FileTransaction loop;
    // Add resolves the link and fails at once on the loop, before anything is staged.
    EXPECT_FALSE(loop.Add(dir.Path("project/loop.screen"), "x", 1));
    EXPECT_EQ(loop.GetError(),
              dir.Path("project/loop.screen") + ": Too many levels of symbolic links");

    // No temporary stayed in either folder.
    const std::vector<std::string> store = {"later.screen", "real.screen"};
    // Temporaries are made beside the resolved file, so both folders are checked for leftovers.
    EXPECT_EQ(FolderNames(dir.Path("store")), store);
    const std::vector<std::string> project = {"chain.Mirvalo", "dangling.screen", "linked.screen",
                                              "loop.screen", "x"};
    EXPECT_EQ(FolderNames(dir.Path("project")), project);
}

// The journal names only files in its own folder; a file that a link leads to elsewhere is
// renamed first of all, and an open that follows the journal touches nothing outside.
TEST(FileTransaction, AJournalLeavesWhatLinksLeadToOutsideItsFolderAlone)
{
    // Steps 1 and 2 both kill the commit after the journal exists; the outside file is still old
    // at step 1 and already new at step 2.
    for (const size_t step : {1, 2}) {
        SCOPED_TRACE(step);
        TempDir dir;
        ASSERT_TRUE(dir.WriteFile("project/a.screen", "old a"));
        ASSERT_TRUE(dir.WriteFile("store/real.screen", "old linked"));
        ASSERT_TRUE(MakeLink("../store/real.screen", dir.Path("project/linked.screen")));
        const wxString journal = dir.Path("project/.set.journal");
        ASSERT_TRUE(RunKilledAtCommitStep(step, [&]() {
            FileTransaction transaction;
            transaction.SetJournal(journal);
            transaction.Add(dir.Path("project/a.screen"), "new a", 5);
            transaction.Add(dir.Path("project/linked.screen"), "new linked", 10);
            transaction.Commit();
        }));
        FileTransactionJournal record;
        ASSERT_TRUE(record.Parse(dir.ReadFile(journal)));
        // At either step the journal records only the rename of a.screen, named relative to its
        // folder; the outside file never appears in it.
        ASSERT_EQ(record.GetRenames().size(), 1u);
        EXPECT_EQ(record.GetRenames()[0].target, "a.screen");
        // Snapshot of the outside folder, which following the journal must leave exactly as it is.
        const auto store = FolderEntries(dir.Path("store"));
        EXPECT_EQ(store.at("real.screen"), step == 1 ? "old linked" : "new linked");

        wxString error;
        ASSERT_TRUE(FileTransaction::FinishInterrupted(journal, &error, {"screen"})) << error;
        EXPECT_EQ(dir.ReadFile(dir.Path("project/a.screen")), "new a");
        // Finishing must not replace the link with a regular file.
        EXPECT_TRUE(IsLink(dir.Path("project/linked.screen")));
        EXPECT_EQ(FolderEntries(dir.Path("store")), store);
    }
}

TEST(FileTransaction, AWriteThatFailsAsOnAFullDiskLeavesNothingBehind)
{
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile("a.screen", "old a"));
    ASSERT_TRUE(dir.WriteFile("b.screen", "old b"));
    std::string error;
    // The callback runs under a 1000-byte file size limit and returns its outcome as a string, so
    // an unexpected success is reported by name.
    ASSERT_TRUE(RunWithFileSizeLimit(
        1000,
        [&dir]() {
            FileTransaction transaction;
            // 900 bytes fit under the limit, so this file must be staged.
            if (!transaction.Add(dir.Path("a.screen"), std::string(900, 'a').c_str(), 900)) {
                return std::string("the small file failed");
            }
            const std::string large(5000, 'b');
            // 5000 bytes exceed the limit, so the write fails with EFBIG.
            if (transaction.Add(dir.Path("b.screen"), large.data(), large.size())) {
                return std::string("the large file was written");
            }
            // On the expected path, the returned text is the transaction's error.
            return std::string(transaction.GetError().utf8_str());
        },
        &error));
    EXPECT_EQ(error, dir.Path("b.screen") + ": File too large");
    // The transaction was destroyed inside the callback, so the staged temporary of a.screen is
    // gone too.
    EXPECT_EQ(dir.ReadFile(dir.Path("a.screen")), "old a");
    EXPECT_EQ(dir.ReadFile(dir.Path("b.screen")), "old b");
    const std::vector<std::string> expected = {"a.screen", "b.screen"};
    EXPECT_EQ(FolderNames(dir.GetPath()), expected);
}

// Without a journal, a failed rename stops the commit. Files renamed before it stay new, and the
// temporaries not yet renamed are removed.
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
    // a.screen was renamed before the failure and is not put back.
    EXPECT_EQ(dir.ReadFile(dir.Path("a.screen")), "a");
    const std::vector<std::string> expected = {"a.screen", "b.screen"};
    // c.screen never appears and no temporary remains; b.screen is the intruding folder.
    EXPECT_EQ(FolderNames(dir.GetPath()), expected);
}

TEST(FileTransaction, ACommitRemovesTheTemporariesThatGoneProcessesLeftInItsFolders)
{
    TempDir dir;
    const long gone = GoneProcess();
    // Process 1 always runs; a temporary named after it with another start time or boot was
    // written by a process that had its id before.
    const std::string init = WriterOf(1);
    // init has the form "1-<start>-<boot>". Skipping "1-" and stopping at the last '-' gives the
    // start: "1-35-0123abcd" yields start "35" and boot "0123abcd".
    const std::string initStart = init.substr(2, init.rfind('-') - 2);
    const std::string boot = init.substr(init.rfind('-') + 1);
    // Any boot string other than the real one.
    const std::string otherBoot = boot == "00000000" ? "00000001" : "00000000";
    const std::string own = WriterOf(getpid());
    // Each name is a leftover temporary, paired with whether the claiming commit must remove it.
    // Removed: screen temporaries with a bare id of this process or of a gone one, a gone writer,
    // process 1 with another start or boot, or this process's full writer when no transaction
    // holds it. Kept: the live process 1, malformed names and other files' temporaries.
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
        // Temporaries of files that the commit neither writes nor claims are someone else's.
        {".notes.txt." + std::to_string(gone) + ".7.tmp", false},
        {".c.png." + std::to_string(gone) + ".1.tmp", false},
    };
    for (const auto& c : cases) {
        // Every case is written as a real file before the claiming commit.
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
    // Claims the screen files' leftovers in the folder this commit writes; the table's removals
    // happen during this Commit.
    transaction.ClaimLeftovers("screen");
    ASSERT_TRUE(transaction.Add(dir.Path("a.screen"), "a", 1));
    ASSERT_TRUE(transaction.Commit());
    // Expected: the commit's own file, the journal, both protected temporaries, and every case
    // marked to stay.
    std::vector<std::string> expected = {"a.screen", ".j.journal",
                                         wxFileName(journaled).GetFullName().ToStdString(),
                                         wxFileName(held).GetFullName().ToStdString()};
    for (const auto& c : cases) {
        if (!c.removed) {
            expected.push_back(c.name);
        }
    }
    // Sorted to match the order FolderNames lists names in.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(dir.GetPath()), expected);

    ASSERT_TRUE(going.Commit());
    wxString error;
    // Both spared temporaries are still usable: going commits d.screen, and the journal finishes
    // j.screen.
    ASSERT_TRUE(FileTransaction::FinishInterrupted(dir.Path(".j.journal"), &error)) << error;
    EXPECT_EQ(dir.ReadFile(dir.Path("d.screen")), "d");
    EXPECT_EQ(dir.ReadFile(dir.Path("j.screen")), "journaled");
    EXPECT_FALSE(wxFileExists(journaled));
}

TEST(FileTransaction, AReplacedFileKeepsItsOwnerAndGroup)
{
    // Giving a file to other ids with chown needs the superuser.
    if (geteuid() != 0) {
        GTEST_SKIP() << "only the superuser may give a file to another user";
    }
    TempDir dir;
    ASSERT_TRUE(WriteFiles(dir, {{"a.screen", "old"}, {"b.png", "old"}, {"source.png", "new"}}));
    for (const char* name : {"a.screen", "b.png"}) {
        // Both existing files get a foreign owner and group and mode 0640, which the commit must
        // carry over to the replacements.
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
        // 07777 keeps the permission and special bits and drops the file type.
        EXPECT_EQ(info.st_mode & 07777, 0640u);
        EXPECT_EQ(dir.ReadFile(dir.Path(name)), "new");
    }
    struct stat info;
    ASSERT_EQ(stat(dir.Path("c.screen").fn_str(), &info), 0);
    // A new file gets the test's effective ids.
    EXPECT_EQ(info.st_uid, geteuid());
    EXPECT_EQ(info.st_gid, getegid());
}

// Once the journal is in place, the commit is as good as done: whatever step the process is
// killed at, the files end all old (before it) or all new, and nothing is left behind.
TEST(FileTransaction, ACommitKilledAtAnyStepIsFinishedFromItsJournal)
{
    // Steps run from 0 to NewFiles.size() + 1, that is 0 to 4 here. Step 0 kills the child before
    // the journal exists, and every later step kills it after.
    for (size_t step = 0; step <= NewFiles.size() + 1; ++step) {
        SCOPED_TRACE(step);
        TempDir dir;
        ASSERT_TRUE(WriteFiles(dir, OldFiles));
        const wxString journal = dir.Path(".set.journal");
        ASSERT_TRUE(CommitKilledAt(step, dir, NewFiles, journal));
        // The journal exists exactly when the kill came after step 0.
        EXPECT_EQ(wxFileExists(journal), step > 0);

        wxString error;
        // With no journal, FinishInterrupted still succeeds and changes nothing.
        ASSERT_TRUE(FileTransaction::FinishInterrupted(journal, &error)) << error;
        if (step == 0) {
            // Not one file was renamed; the temporaries go with the next commit.
            EXPECT_EQ(dir.ReadFile(dir.Path("a.screen")), "old a");
            EXPECT_EQ(dir.ReadFile(dir.Path("b.screen")), "old b");
            EXPECT_FALSE(wxFileExists(dir.Path("c.screen")));
            // A fresh commit with the same journal path writes the new set, and the killed child's
            // temporaries go with it.
            FileTransaction next;
            next.SetJournal(journal);
            for (const auto& file : NewFiles) {
                ASSERT_TRUE(next.Add(dir.Path(file.first), file.second.data(), file.second.size()));
            }
            ASSERT_TRUE(next.Commit()) << next.GetError();
        }
        // FolderEntries must equal NewFiles exactly, so neither the journal nor any temporary may
        // remain.
        EXPECT_EQ(FolderEntries(dir.GetPath()), NewFiles);
    }
}

// After a power cut, the folder holds what reached the disk: any of the renames that followed
// the journal, or a journal or temporary that was not whole.
TEST(FileTransaction, APowerCutDuringACommitLeavesTheFilesAllOldOrAllNew)
{
    // Each cut is simulated by editing what a commit killed at step 1 left: the journal and the
    // temporaries.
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
        // The set the folder must end as, or null where the open must be refused.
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
            // Renaming a and c by hand models renames that reached the disk while b's did not.
            ASSERT_TRUE(wxRenameFile(TemporaryOf(dir, "a.screen"), dir.Path("a.screen")));
            ASSERT_TRUE(wxRenameFile(TemporaryOf(dir, "c.screen"), dir.Path("c.screen")));
            break;
        // Keeps only the first half of the journal, so its end line and checksum are lost.
        case Cut::TornJournal: ASSERT_EQ(truncate(journal.fn_str(), text.size() / 2), 0); break;
        case Cut::ZeroedJournal:
            // Half the text followed by zeros, at least as long as before: 100 bytes become 50 +
            // 51 = 101, and 101 bytes also become 50 + 51 = 101.
            ASSERT_TRUE(dir.WriteFile(".set.journal", text.substr(0, text.size() / 2) +
                                                          std::string(text.size() / 2 + 1, '\0')));
            break;
        case Cut::TornTemporaryAfterARename:
            ASSERT_TRUE(wxRenameFile(TemporaryOf(dir, "a.screen"), dir.Path("a.screen")));
            // fall through
        case Cut::TornTemporary:
            // Two bytes of b's temporary remain, so its size no longer fits the journal.
            ASSERT_EQ(truncate(TemporaryOf(dir, "b.screen").fn_str(), 2), 0);
            break;
        }
        const auto before = FolderEntries(dir.GetPath());

        // A journal that is not whole tells no names: the temporaries go as screen files'.
        wxString error;
        const bool finished = FileTransaction::FinishInterrupted(journal, &error, {"screen"});
        if (c.result) {
            EXPECT_TRUE(finished) << error;
            EXPECT_EQ(FolderEntries(dir.GetPath()), *c.result);
        } else {
            // Neither set is whole any more: the open is refused and nothing changes.
            EXPECT_FALSE(finished);
            // a.screen is already new and b's new content is lost, so neither set can be rebuilt.
            EXPECT_EQ(error, Refusal(journal, "the new file of b.screen is damaged"));
            // before is the folder after the simulated cut, and a refusal leaves it exactly so.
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
    // The journal and b's temporary were removed; only the intruding folder is left.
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
    // The first rename went through and stays, and the journal and the temporaries not yet renamed
    // are kept for finishing later.
    EXPECT_EQ(dir.ReadFile(dir.Path("a.screen")), "new a");
    EXPECT_TRUE(wxFileExists(journal));
    EXPECT_FALSE(TemporaryOf(dir, "b.screen").empty());
    EXPECT_FALSE(TemporaryOf(dir, "c.screen").empty());

    wxString error;
    // While b.screen is still a folder the journal cannot be followed, and nothing changes.
    EXPECT_FALSE(FileTransaction::FinishInterrupted(journal, &error));
    EXPECT_EQ(error, Refusal(journal, "b.screen is a folder"));
    ASSERT_TRUE(wxFileName::Rmdir(dir.Path("b.screen"), wxPATH_RMDIR_RECURSIVE));
    // With the folder gone, the same journal finishes the remaining renames.
    ASSERT_TRUE(FileTransaction::FinishInterrupted(journal, &error)) << error;
    EXPECT_EQ(FolderEntries(dir.GetPath()), NewFiles);
}

// The text of a journal as earlier versions wrote it, naming the files by absolute path.
std::string PathsJournalText(const std::string& writer,
                             const std::vector<FileTransactionJournal::Rename>& renames)
{
    // Starts from the current text and turns it into the earlier form.
    std::string text = FileTransactionJournal::Text(writer, renames);
    // The character just before the first newline, the last one of the header line, becomes '1'.
    text[text.find('\n') - 1] = '1';
    // Drops the end line so the checksum can be recomputed over the changed text.
    text.erase(text.rfind("end "));
    // 16 hex digits plus the terminating NUL.
    char sum[17];
    snprintf(sum, sizeof(sum), "%016llx",
             static_cast<unsigned long long>(
                 FileTransactionJournal::Checksum(text.data(), text.size())));
    // The end line carries the rename count and the checksum of everything before it.
    return text + "end " + std::to_string(renames.size()) + " " + sum + "\n";
}

// A journal in a project folder may come from anywhere, and the files it names may have
// changed since it was written: it is only followed where it names the regular files that a
// commit of its writer makes in its own folder. Otherwise the open is refused, and nothing
// in the folder or outside it changes. Journals of the earlier form count where their paths
// lead into their own folder.
TEST(FileTransaction, AJournalIsFollowedOnlyWhereItDescribesTheFilesOfItsOwnFolder)
{
    const std::string gone = std::to_string(GoneProcess());
    const std::string live = WriterOf(1);
    const std::string bytes = "moved";
    // The hidden temporary name shared by several cases, with the gone process as its writer.
    const std::string tmp = ".a.screen." + gone + ".1.tmp";
    const struct
    {
        const char* what;
        // As the journal names them: in the project folder, or, for the earlier form, within
        // the test's folder (made absolute).
        std::string target;
        std::string temporary;
        bool paths;
        std::string writer;
        // Lays out what the journal finds beside the project's "a.screen" and the outside
        // "victim.txt". Where it makes the journal itself, none is written.
        std::function<bool(const TempDir&)> layout;
        // Why it is refused; empty where it is followed.
        std::string reason;
    } cases[] = {
        {"a target outside through ..", "../outside/victim.txt",
         "../outside/.victim.txt." + gone + ".1.tmp", false, gone,
         [&](const TempDir& dir) {
             return dir.WriteFile("outside/.victim.txt." + gone + ".1.tmp", bytes);
         },
         "it names ../outside/victim.txt, which is not a file in the journal's folder"},
        {"an absolute target", "outside/victim.txt", "outside/.victim.txt." + gone + ".1.tmp", true,
         gone,
         [&](const TempDir& dir) {
             return dir.WriteFile("outside/.victim.txt." + gone + ".1.tmp", bytes);
         },
         "it names @outside/victim.txt, which is not a file in the journal's folder"},
        {"an empty file elsewhere, as if renamed already", "outside/empty.txt",
         "outside/.empty.txt." + gone + ".1.tmp", true, gone,
         [&](const TempDir& dir) {
             // The target exists empty and a temporary of another file sits beside it, as if the
             // rename had already happened; the journal is still refused for naming a file outside
             // its folder.
             return dir.WriteFile("outside/empty.txt", "") &&
                    dir.WriteFile("outside/.other.txt." + gone + ".1.tmp", "left");
         },
         "it names @outside/empty.txt, which is not a file in the journal's folder"},
        {"a temporary that is a symbolic link", "a.screen", tmp, false, gone,
         [&](const TempDir& dir) {
             // The temporary is a link to an outside file that holds the expected bytes.
             return dir.WriteFile("outside/moved", bytes) &&
                    MakeLink("../outside/moved", dir.Path("project/" + tmp));
         },
         "its temporary " + tmp + " is a symbolic link"},
        {"a target that is a symbolic link", "a.screen", tmp, false, gone,
         [&](const TempDir& dir) {
             // a.screen is swapped for a link to the outside victim file.
             return dir.WriteFile("project/" + tmp, bytes) &&
                    wxRemoveFile(dir.Path("project/a.screen")) &&
                    MakeLink("../outside/victim.txt", dir.Path("project/a.screen"));
         },
         "a.screen is a symbolic link"},
        {"a target that is a folder", "img", ".img." + gone + ".1.tmp", false, gone,
         [&](const TempDir& dir) {
             return dir.WriteFile("project/.img." + gone + ".1.tmp", bytes) &&
                    dir.WriteFile("project/img/logo.png", "png");
         },
         "img is a folder"},
        {"a journal that is a folder", "", "", false, gone,
         [&](const TempDir& dir) { return dir.WriteFile("project/.set.journal/inside", "x"); },
         "it is a folder"},
        {"a temporary of another file", "a.screen", ".b.screen." + gone + ".1.tmp", false, gone,
         [&](const TempDir& dir) {
             return dir.WriteFile("project/.b.screen." + gone + ".1.tmp", bytes);
         },
         "its temporary .b.screen." + gone + ".1.tmp is not one that its save made of a.screen"},
        {"a temporary of another writer", "a.screen", ".a.screen.1" + gone + ".1.tmp", false, gone,
         [&](const TempDir& dir) {
             // The writer part "1" followed by the gone id differs from the journal's writer.
             return dir.WriteFile("project/.a.screen.1" + gone + ".1.tmp", bytes);
         },
         "its temporary .a.screen.1" + gone + ".1.tmp is not one that its save made of a.screen"},
        {"a writer that still runs", "a.screen", ".a.screen." + live + ".1.tmp", false, live,
         [&](const TempDir& dir) {
             // Process 1 always runs, so this writer is live.
             return dir.WriteFile("project/.a.screen." + live + ".1.tmp", bytes);
         },
         "live"},
        {"the earlier form in its own folder", "project/a.screen", "project/" + tmp, true, gone,
         [&](const TempDir& dir) { return dir.WriteFile("project/" + tmp, bytes); }, ""},
        {"a foreign hidden file named like a temporary", "a.screen", tmp, false, gone,
         [&](const TempDir& dir) {
             return dir.WriteFile("project/" + tmp, bytes) &&
                    dir.WriteFile("project/.notes.txt." + gone + ".7.tmp", "notes");
         },
         ""},
    };
    // Shortened for these cases and restored after the loop.
    const int wait = FileTransaction::WriterWaitMilliseconds;
    FileTransaction::WriterWaitMilliseconds = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ASSERT_TRUE(dir.WriteFile("project/a.screen", "kept"));
        ASSERT_TRUE(dir.WriteFile("outside/victim.txt", "victim"));
        ASSERT_TRUE(c.layout(dir));
        const wxString journal = dir.Path("project/.set.journal");
        // The case that makes the journal a folder writes no journal.
        if (!wxDirExists(journal)) {
            const auto name = [&](const std::string& file) {
                // The earlier form names files by absolute path within the test's folder; the
                // current form uses the names as given.
                return c.paths ? dir.Path(file).ToStdString() : file;
            };
            // One rename whose size and checksum match the bytes that the layouts write as its
            // temporary, so each refusal comes from names or file kinds, not from damaged content.
            const FileTransactionJournal::Rename rename = {
                name(c.target), name(c.temporary), bytes.size(),
                FileTransactionJournal::Checksum(bytes.data(), bytes.size())};
            ASSERT_TRUE(dir.WriteFile("project/.set.journal",
                                      c.paths ? PathsJournalText(c.writer, {rename})
                                              : FileTransactionJournal::Text(c.writer, {rename})));
        }
        // Snapshots for later: the project changes only where the journal is followed, and the
        // outside folder never changes.
        const auto project = FolderEntries(dir.Path("project"));
        const auto outside = FolderEntries(dir.Path("outside"));

        wxString error;
        const bool followed = FileTransaction::FinishInterrupted(journal, &error, {"screen"});
        if (c.reason.empty()) {
            EXPECT_TRUE(followed) << error;
            EXPECT_EQ(dir.ReadFile(dir.Path("project/a.screen")), bytes);
            auto expected = project;
            // Following the journal moves the temporary onto a.screen and removes the journal,
            // while other hidden files such as the notes temporary stay.
            expected["a.screen"] = bytes;
            expected.erase(".set.journal");
            expected.erase(tmp);
            EXPECT_EQ(FolderEntries(dir.Path("project")), expected);
        } else {
            EXPECT_FALSE(followed);
            // "@" stands for the test's folder.
            std::string reason = c.reason;
            // For example, "@outside/victim.txt" becomes "<test folder>/outside/victim.txt".
            const size_t at = reason.find('@');
            if (at != std::string::npos) {
                reason.replace(at, 1, dir.GetPath().ToStdString() + "/");
            }
            // A live writer gets its own message naming process 1 instead of the refusal text.
            EXPECT_EQ(error, c.reason == "live"
                                 ? journal + ": Another process (1) is saving this project; try "
                                             "again once that save is done."
                                 : Refusal(journal, reason));
            EXPECT_EQ(FolderEntries(dir.Path("project")), project);
        }
        EXPECT_EQ(FolderEntries(dir.Path("outside")), outside);
    }
    FileTransaction::WriterWaitMilliseconds = wait;
}
} // namespace
