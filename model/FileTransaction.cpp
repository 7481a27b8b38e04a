#include "model/FileTransaction.h"

#include "model/FileTransactionJournal.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

void (*FileTransaction::RenameHook)(size_t renamesDone) = nullptr;
int FileTransaction::WriterWaitMilliseconds = 5000;

namespace
{
// Longest chain of symbolic links followed, as the system's own limit.
const int MaxLinkHops = 40;

const char* const JournalSuffix = ".journal";

// Far more than the journal of a commit of a hundred thousand files takes.
const off_t MaxJournalSize = 64 * 1024 * 1024;

std::string NativePath(const wxString& path)
{
    wxFileName file(path);
    file.MakeAbsolute();
    const wxCharBuffer native = file.GetFullPath().fn_str();
    return native.data() ? std::string(native.data()) : std::string();
}

wxString FromNative(const std::string& path)
{
    return wxString(path.c_str(), wxConvFile);
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void AddFolder(std::vector<std::string>& folders, const std::string& folder)
{
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(folder);
    }
}

// Follows path's symbolic links to the file they lead to, which need not exist yet (a
// dangling link then creates it, as writing through the link would). 0, or an error number.
int FollowLinks(std::string& path)
{
    for (int hops = 0; hops < MaxLinkHops; ++hops) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return 0;
        }
        std::string link(PATH_MAX + 1, '\0');
        const ssize_t length = readlink(path.c_str(), &link[0], link.size());
        if (length < 0) {
            return errno;
        }
        if (static_cast<size_t>(length) >= link.size()) {
            return ENAMETOOLONG;
        }
        link.resize(static_cast<size_t>(length));
        path = link[0] == '/' ? link : FolderOf(path) + "/" + link;
    }
    return ELOOP;
}

// Whether an existing file may be replaced: a folder never, and a file only with write
// permission. The superuser, whom the permission bits do not stop, still respects a file
// that nobody may write.
int CheckWritable(const std::string& target, const struct stat& info)
{
    if (S_ISDIR(info.st_mode)) {
        return EISDIR;
    }
    if (geteuid() == 0) {
        return (info.st_mode & 0222) == 0 ? EACCES : 0;
    }
    return faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

int WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

// The whole journal, never through a link, or false with errno set. A file larger than any
// journal of a commit is not read.
bool ReadJournalText(const std::string& path, std::string& bytes)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    const int statError = fstat(fd, &info) != 0 ? errno : 0;
    if (statError || info.st_size > MaxJournalSize) {
        const int error = statError ? statError : EFBIG;
        close(fd);
        errno = error;
        return false;
    }
    bytes.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            close(fd);
            errno = error;
            return false;
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return true;
}

// Whether the regular file name in the folder fd holds exactly the bytes of that size and
// checksum. A link is never followed, and a file of another size is not read.
bool Holds(int folder, const std::string& name, uint64_t size, uint64_t checksum)
{
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    bool holds = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                 static_cast<uint64_t>(info.st_size) == size;
    uint64_t sum = FileTransactionJournal::ChecksumStart;
    uint64_t total = 0;
    char buffer[64 * 1024];
    while (holds) {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            holds = got == 0;
            break;
        }
        total += static_cast<uint64_t>(got);
        sum = FileTransactionJournal::Checksum(buffer, static_cast<size_t>(got), sum);
    }
    close(fd);
    return holds && total == size && sum == checksum;
}

// Whether two paths lead to one folder.
bool SameFolder(const std::string& one, const std::string& other)
{
    struct stat a;
    struct stat b;
    return stat(one.c_str(), &a) == 0 && stat(other.c_str(), &b) == 0 && S_ISDIR(a.st_mode) &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether name is that of an entry of a folder: not empty, no separator, neither "." nor "..".
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// What a file that is not a regular one is, for messages.
std::string KindOf(const struct stat& info)
{
    if (S_ISDIR(info.st_mode)) {
        return "a folder";
    }
    if (S_ISLNK(info.st_mode)) {
        return "a symbolic link";
    }
    return "not a regular file";
}

std::string SystemText(int error)
{
    return std::string(wxSysErrorMsgStr(static_cast<unsigned long>(error)).utf8_str());
}

// Flushes a folder's entries to disk. 0, or an error number.
int SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    // A file system that cannot flush a folder does not need to.
    if (fsync(fd) != 0 && errno != EINVAL) {
        error = errno;
    }
    close(fd);
    return error;
}

bool IsNumber(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool IsHex(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The start time of a process in clock ticks since boot, empty when unknown.
std::string StartTimeOf(long process)
{
    std::ifstream in("/proc/" + std::to_string(process) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces; the fields after it are plain. The
    // start time is the twentieth of them.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return std::string();
    }
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 0; i < 20 && fields >> field; ++i) {
    }
    return IsNumber(field) ? field : std::string();
}

// The first eight hexadecimal digits of this boot's identifier, empty when unknown.
std::string BootId()
{
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    in >> id;
    id = id.substr(0, 8);
    return id.size() == 8 && IsHex(id) ? id : std::string();
}

// This process as the temporaries name it: "<id>-<start time>-<boot>", or only the process
// id where the system does not tell the rest. Made anew in a forked child.
const std::string& OwnWriter()
{
    static long process = 0;
    static std::string writer;
    if (process != static_cast<long>(getpid())) {
        process = static_cast<long>(getpid());
        const std::string start = StartTimeOf(process);
        const std::string boot = BootId();
        writer = start.empty() || boot.empty() ? std::to_string(process)
                                               : std::to_string(process) + "-" + start + "-" + boot;
    }
    return writer;
}

// The temporaries that live transactions of this process hold.
std::set<std::string>& HeldTemporaries()
{
    static std::set<std::string> held;
    return held;
}

// Whether text names a writer: a process id, possibly with its start time and boot.
bool IsWriter(const std::string& text)
{
    const size_t first = text.find('-');
    if (first == std::string::npos) {
        return IsNumber(text) && std::strtol(text.c_str(), nullptr, 10) > 0;
    }
    const size_t second = text.find('-', first + 1);
    if (second == std::string::npos) {
        return false;
    }
    const std::string boot = text.substr(second + 1);
    return IsNumber(text.substr(0, first)) &&
           IsNumber(text.substr(first + 1, second - first - 1)) && boot.size() == 8 && IsHex(boot);
}

// Whether the process that a writer names has ended. A bare process id (as earlier
// versions wrote) that is this process's own is taken for an earlier process's.
bool IsGone(const std::string& writer)
{
    if (writer == OwnWriter()) {
        return false;
    }
    const size_t first = writer.find('-');
    const long process = std::strtol(writer.substr(0, first).c_str(), nullptr, 10);
    if (process == static_cast<long>(getpid())) {
        return true;
    }
    if (first != std::string::npos) {
        const size_t second = writer.find('-', first + 1);
        const std::string boot = BootId();
        if (!boot.empty() && writer.substr(second + 1) != boot) {
            return true;
        }
        const std::string start = StartTimeOf(process);
        if (!start.empty() && writer.substr(first + 1, second - first - 1) != start) {
            return true;
        }
    }
    return !(kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM);
}

// Whether file is a temporary: then the name of its target and its writer.
bool ParseTemporary(const std::string& file, std::string& name, std::string& writer)
{
    const std::string suffix = ".tmp";
    if (file.size() <= 1 + suffix.size() || file[0] != '.' || !EndsWith(file, suffix)) {
        return false;
    }
    const std::string body = file.substr(1, file.size() - 1 - suffix.size());
    const size_t numberDot = body.rfind('.');
    if (numberDot == std::string::npos || numberDot == 0) {
        return false;
    }
    const size_t writerDot = body.rfind('.', numberDot - 1);
    if (writerDot == std::string::npos || writerDot == 0) {
        return false;
    }
    writer = body.substr(writerDot + 1, numberDot - writerDot - 1);
    if (!IsWriter(writer) || !IsNumber(body.substr(numberDot + 1))) {
        return false;
    }
    name = body.substr(0, writerDot);
    return true;
}

// Creates a new hidden temporary beside target. Its descriptor, or -1 with errno set.
int CreateTemporary(const std::string& target, std::string& temporary)
{
    static unsigned long counter = 0;
    const std::string stem = FolderOf(target) + "/." + NameOf(target) + "." + OwnWriter() + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = stem + std::to_string(++counter) + ".tmp";
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            HeldTemporaries().insert(temporary);
            return fd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return -1;
}

void Release(const std::string& temporary)
{
    HeldTemporaries().erase(temporary);
}

void Discard(const std::string& temporary)
{
    unlink(temporary.c_str());
    Release(temporary);
}

// Whether the temporary's target is among the files that are the caller's own: one it names
// by full path, or one with one of its extensions.
bool IsOwn(const std::string& path, const std::string& name, const std::set<std::string>& files,
           const std::vector<std::string>& extensions)
{
    if (files.count(path) > 0) {
        return true;
    }
    for (const std::string& extension : extensions) {
        if (name.size() > extension.size() + 1 && EndsWith(name, "." + extension)) {
            return true;
        }
    }
    return false;
}

// Removes the temporaries in the folders that processes which are gone left of the files
// that are the caller's own (see IsOwn), except those that a journal there still needs;
// this process's own only when no live transaction holds them. Any other file stays.
void RemoveLeftovers(const std::vector<std::string>& folders, const std::set<std::string>& files,
                     const std::vector<std::string>& extensions)
{
    for (const std::string& folder : folders) {
        DIR* dir = opendir(folder.c_str());
        if (!dir) {
            continue;
        }
        std::vector<std::string> temporaries;
        std::set<std::string> needed;
        while (const dirent* item = readdir(dir)) {
            const std::string file = item->d_name;
            std::string name;
            std::string writer;
            if (ParseTemporary(file, name, writer)) {
                const std::string path = folder + "/" + file;
                if (IsOwn(folder + "/" + name, name, files, extensions) &&
                    (writer == OwnWriter() ? HeldTemporaries().count(path) == 0 : IsGone(writer))) {
                    temporaries.push_back(path);
                }
            } else if (file[0] == '.' && EndsWith(file, JournalSuffix)) {
                std::string text;
                FileTransactionJournal journal;
                if (ReadJournalText(folder + "/" + file, text) && journal.Parse(text)) {
                    for (const FileTransactionJournal::Rename& rename : journal.GetRenames()) {
                        needed.insert(NameOf(rename.temporary));
                    }
                }
            }
        }
        closedir(dir);
        for (const std::string& temporary : temporaries) {
            if (needed.count(NameOf(temporary)) == 0) {
                unlink(temporary.c_str());
            }
        }
    }
}

// Removes a journal once it is done with, and flushes its folder.
int RemoveJournalFile(const std::string& journal)
{
    if (unlink(journal.c_str()) != 0 && errno != ENOENT) {
        return errno;
    }
    return SyncFolder(FolderOf(journal));
}

std::vector<std::string> NativeExtensions(const std::vector<wxString>& extensions)
{
    std::vector<std::string> native;
    for (const wxString& extension : extensions) {
        native.push_back(std::string(extension.fn_str()));
    }
    return native;
}

enum class Outcome
{
    // The files are whole: nothing was to be done, or the journal was followed or dropped.
    done,
    // The journal cannot be followed; nothing was changed.
    refused,
    // Its writer still runs.
    live
};

// The renames of a journal as names in its folder, the journal's writer included; false,
// with the reason, when they are not those that a commit of that writer makes there: a file
// that lies elsewhere, or a temporary that is not one of its target's by that writer.
bool NamesInFolder(const FileTransactionJournal& record, const std::string& folder,
                   std::vector<FileTransactionJournal::Rename>& renames, std::string& reason)
{
    for (FileTransactionJournal::Rename rename : record.GetRenames()) {
        for (std::string* file : {&rename.target, &rename.temporary}) {
            // An earlier version's path counts where it leads into the journal's own folder.
            if (record.HasPaths() && SameFolder(FolderOf(*file), folder)) {
                *file = NameOf(*file);
            }
            if (!IsPlainName(*file)) {
                reason = "it names " + *file + ", which is not a file in the journal's folder";
                return false;
            }
        }
        std::string name;
        std::string writer;
        if (!ParseTemporary(rename.temporary, name, writer) || name != rename.target ||
            writer != record.GetWriter()) {
            reason = "its temporary " + rename.temporary + " is not one that its save made of " +
                     rename.target;
            return false;
        }
        renames.push_back(rename);
    }
    return true;
}

// One attempt at FinishInterrupted for the journal at its full path; *reason tells why it is
// refused, *writer whose it is.
Outcome FinishJournal(const std::string& journal, const std::vector<std::string>& extensions,
                      std::string& reason, std::string& writer)
{
    const std::string folder = FolderOf(journal);
    struct stat info;
    if (lstat(journal.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return Outcome::done;
        }
        reason = SystemText(errno);
        return Outcome::refused;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "it is " + KindOf(info);
        return Outcome::refused;
    }
    std::string text;
    if (!ReadJournalText(journal, text)) {
        reason = SystemText(errno);
        return Outcome::refused;
    }
    FileTransactionJournal record;
    std::vector<FileTransactionJournal::Rename> renames;
    // A journal that is not whole was cut off before its first rename: the files are old.
    if (record.Parse(text)) {
        writer = record.GetWriter();
        if (!IsWriter(writer)) {
            reason = "it names no process as its writer";
            return Outcome::refused;
        }
        // A commit that still runs in another process is that process's to finish.
        if (writer != OwnWriter() && !IsGone(writer)) {
            return Outcome::live;
        }
        if (!NamesInFolder(record, folder, renames, reason)) {
            return Outcome::refused;
        }
        const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) {
            reason = folder + ": " + SystemText(errno);
            return Outcome::refused;
        }
        size_t renamed = 0;
        std::string damaged;
        std::vector<const FileTransactionJournal::Rename*> pending;
        for (const FileTransactionJournal::Rename& rename : renames) {
            struct stat temporary;
            struct stat target;
            const bool hasTemporary =
                fstatat(dir, rename.temporary.c_str(), &temporary, AT_SYMLINK_NOFOLLOW) == 0;
            if (!hasTemporary && errno != ENOENT) {
                reason = rename.temporary + ": " + SystemText(errno);
            } else if (hasTemporary && !S_ISREG(temporary.st_mode)) {
                reason = "its temporary " + rename.temporary + " is " + KindOf(temporary);
            }
            const bool hasTarget =
                fstatat(dir, rename.target.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0;
            if (!hasTarget && errno != ENOENT) {
                reason = rename.target + ": " + SystemText(errno);
            } else if (hasTarget && !S_ISREG(target.st_mode)) {
                reason = rename.target + " is " + KindOf(target);
            }
            if (!reason.empty()) {
                close(dir);
                return Outcome::refused;
            }
            if (hasTemporary) {
                if (Holds(dir, rename.temporary, rename.size, rename.checksum)) {
                    pending.push_back(&rename);
                } else if (damaged.empty()) {
                    damaged = "the new file of " + rename.target + " is damaged";
                }
            } else {
                ++renamed;
                if (damaged.empty() &&
                    !(hasTarget && Holds(dir, rename.target, rename.size, rename.checksum))) {
                    damaged = "the new file of " + rename.target + " is missing";
                }
            }
        }
        if (!damaged.empty() && renamed > 0) {
            // Some files are new already and one cannot be: neither set is whole.
            close(dir);
            reason = damaged;
            return Outcome::refused;
        }
        // Every file is new or can be made so; or, with a damaged file, all are still old
        // and the journal is dropped.
        if (damaged.empty()) {
            for (const FileTransactionJournal::Rename* rename : pending) {
                if (renameat(dir, rename->temporary.c_str(), dir, rename->target.c_str()) != 0) {
                    reason = rename->target + ": " + SystemText(errno);
                    close(dir);
                    return Outcome::refused;
                }
            }
            // A file system that cannot flush a folder does not need to.
            if (fsync(dir) != 0 && errno != EINVAL) {
                reason = folder + ": " + SystemText(errno);
                close(dir);
                return Outcome::refused;
            }
        }
        close(dir);
    }
    // The files are whole, also when the journal cannot be removed: the next open finds
    // nothing to do in it.
    if (RemoveJournalFile(journal) == 0) {
        std::set<std::string> files = {journal};
        for (const FileTransactionJournal::Rename& rename : renames) {
            files.insert(folder + "/" + rename.target);
        }
        RemoveLeftovers({folder}, files, extensions);
    }
    return Outcome::done;
}
} // namespace

FileTransaction::FileTransaction() = default;

FileTransaction::~FileTransaction()
{
    for (const Entry& entry : m_entries) {
        if (entry.renamed) {
            continue;
        }
        // Once the journal is in place, the renames it records are to be finished.
        if (m_journaled) {
            Release(entry.temporary);
        } else {
            Discard(entry.temporary);
        }
    }
}

bool FileTransaction::Fail(const wxString& path, int error)
{
    wxFileName file(path);
    file.MakeAbsolute();
    m_error = file.GetFullPath() + wxT(": ") + wxSysErrorMsgStr(static_cast<unsigned long>(error));
    return false;
}

void FileTransaction::SetJournal(const wxString& path)
{
    m_journal = NativePath(path);
}

void FileTransaction::ClaimLeftovers(const wxString& extension)
{
    m_ownExtensions.push_back(extension);
}

int FileTransaction::Open(const wxString& path, Entry& entry)
{
    entry.path = path;
    entry.renamed = false;
    entry.journaled = false;
    entry.size = 0;
    entry.checksum = FileTransactionJournal::ChecksumStart;
    entry.target = NativePath(path);
    if (entry.target.empty()) {
        Fail(path, EINVAL);
        return -1;
    }
    if (const int error = FollowLinks(entry.target)) {
        Fail(path, error);
        return -1;
    }
    struct stat info;
    const bool exists = stat(entry.target.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        Fail(path, errno);
        return -1;
    }
    if (exists) {
        if (const int error = CheckWritable(entry.target, info)) {
            Fail(path, error);
            return -1;
        }
    }

    const int fd = CreateTemporary(entry.target, entry.temporary);
    if (fd < 0) {
        Fail(path, errno);
        return -1;
    }
    if (exists) {
        // The replacement keeps the owner and group of the file it replaces where this
        // process may give them (the group alone, when only that is allowed), and its mode;
        // the mode comes last, as a change of owner clears the set-id bits.
        if ((info.st_uid != geteuid() || info.st_gid != getegid()) &&
            fchown(fd, info.st_uid, info.st_gid) != 0 && info.st_gid != getegid()) {
            if (fchown(fd, static_cast<uid_t>(-1), info.st_gid) != 0) {
                // Not a member of the group: the file becomes this user's, as any new one.
            }
        }
        if (fchmod(fd, info.st_mode & 07777) != 0) {
            const int error = errno;
            close(fd);
            Discard(entry.temporary);
            Fail(path, error);
            return -1;
        }
    }
    return fd;
}

bool FileTransaction::Close(int fd, Entry& entry, int writeError)
{
    int error = writeError;
    if (!error && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && !error) {
        error = errno;
    }
    if (error) {
        Discard(entry.temporary);
        return Fail(entry.path, error);
    }
    m_entries.push_back(entry);
    return true;
}

bool FileTransaction::Add(const wxString& path, const void* data, size_t size)
{
    Entry entry;
    const int fd = Open(path, entry);
    if (fd < 0) {
        return false;
    }
    entry.size = size;
    entry.checksum = FileTransactionJournal::Checksum(static_cast<const char*>(data), size);
    return Close(fd, entry, WriteAll(fd, static_cast<const char*>(data), size));
}

bool FileTransaction::Add(const wxString& path, const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return Add(path, bytes.data(), bytes.length());
}

bool FileTransaction::AddCopy(const wxString& path, const wxString& sourcePath)
{
    const std::string source = NativePath(sourcePath);
    const int in = source.empty() ? -1 : open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return Fail(sourcePath, source.empty() ? EINVAL : errno);
    }
    Entry entry;
    const int fd = Open(path, entry);
    if (fd < 0) {
        close(in);
        return false;
    }
    int writeError = 0;
    int readError = 0;
    std::vector<char> buffer(64 * 1024);
    while (!writeError) {
        const ssize_t got = read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            readError = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        entry.size += static_cast<uint64_t>(got);
        entry.checksum = FileTransactionJournal::Checksum(buffer.data(), static_cast<size_t>(got),
                                                          entry.checksum);
        writeError = WriteAll(fd, buffer.data(), static_cast<size_t>(got));
    }
    close(in);
    if (readError) {
        close(fd);
        Discard(entry.temporary);
        return Fail(sourcePath, readError);
    }
    return Close(fd, entry, writeError);
}

bool FileTransaction::WriteJournal()
{
    // The journal names the files in its own folder; what links lead to elsewhere is not
    // its to name.
    const std::string journalFolder = FolderOf(m_journal);
    std::vector<std::string> folders;
    std::vector<FileTransactionJournal::Rename> pending;
    for (Entry& entry : m_entries) {
        if (!entry.renamed) {
            AddFolder(folders, FolderOf(entry.target));
            entry.journaled = SameFolder(FolderOf(entry.target), journalFolder);
            if (entry.journaled) {
                pending.push_back(
                    {NameOf(entry.target), NameOf(entry.temporary), entry.size, entry.checksum});
            }
        }
    }
    // The temporaries must be found after a power cut: their folders go to disk first.
    for (const std::string& folder : folders) {
        if (const int error = SyncFolder(folder)) {
            return Fail(FromNative(folder), error);
        }
    }
    const wxString journalPath = FromNative(m_journal);
    std::string temporary;
    const int fd = CreateTemporary(m_journal, temporary);
    if (fd < 0) {
        return Fail(journalPath, errno);
    }
    const std::string text = FileTransactionJournal::Text(OwnWriter(), pending);
    int error = WriteAll(fd, text.data(), text.size());
    if (!error && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && !error) {
        error = errno;
    }
    if (!error && RenameHook) {
        RenameHook(0);
    }
    if (!error && rename(temporary.c_str(), m_journal.c_str()) != 0) {
        error = errno;
    }
    if (error) {
        Discard(temporary);
        return Fail(journalPath, error);
    }
    Release(temporary);
    m_journaled = true;
    if (const int folderError = SyncFolder(FolderOf(m_journal))) {
        DropJournal();
        return Fail(FromNative(FolderOf(m_journal)), folderError);
    }
    return true;
}

void FileTransaction::DropJournal()
{
    for (const Entry& entry : m_entries) {
        if (entry.renamed) {
            return;
        }
    }
    if (RemoveJournalFile(m_journal) == 0) {
        m_journaled = false;
    }
}

bool FileTransaction::RemoveJournal()
{
    if (const int error = RemoveJournalFile(m_journal)) {
        return Fail(FromNative(m_journal), error);
    }
    m_journaled = false;
    return true;
}

bool FileTransaction::Commit()
{
    size_t renames = 0;
    if (!m_journal.empty() && !m_journaled) {
        // What an earlier commit left half done is finished before this one begins.
        wxString error;
        if (!FinishInterrupted(FromNative(m_journal), &error, m_ownExtensions)) {
            m_error = error;
            return false;
        }
        if (!WriteJournal()) {
            return false;
        }
        ++renames;
    }
    // The files outside the journal's folder first, so that a commit cut off later finds
    // them new too; then the journal's, in the order they were added.
    std::vector<std::string> folders;
    std::set<std::string> files;
    for (const bool journaled : {false, true}) {
        for (Entry& entry : m_entries) {
            if (entry.renamed || entry.journaled != journaled) {
                continue;
            }
            if (RenameHook) {
                RenameHook(renames);
            }
            if (rename(entry.temporary.c_str(), entry.target.c_str()) != 0) {
                const int error = errno;
                if (m_journaled) {
                    DropJournal();
                }
                return Fail(entry.path, error);
            }
            ++renames;
            entry.renamed = true;
            Release(entry.temporary);
            AddFolder(folders, FolderOf(entry.target));
        }
    }
    if (RenameHook) {
        RenameHook(renames);
    }
    // The renames are only lasting once the folders that hold them are on disk.
    for (const std::string& folder : folders) {
        if (const int error = SyncFolder(folder)) {
            return Fail(FromNative(folder), error);
        }
    }
    if (m_journaled && !RemoveJournal()) {
        return false;
    }
    // The journal is written through a temporary of its own too.
    if (!m_journal.empty()) {
        AddFolder(folders, FolderOf(m_journal));
        files.insert(m_journal);
    }
    for (const Entry& entry : m_entries) {
        files.insert(entry.target);
    }
    RemoveLeftovers(folders, files, NativeExtensions(m_ownExtensions));
    return true;
}

bool FileTransaction::FinishInterrupted(const wxString& path, wxString* error,
                                        const std::vector<wxString>& ownExtensions)
{
    const std::string journal = NativePath(path);
    if (journal.empty()) {
        return true;
    }
    const std::vector<std::string> extensions = NativeExtensions(ownExtensions);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(WriterWaitMilliseconds);
    for (;;) {
        std::string reason;
        std::string writer;
        switch (FinishJournal(journal, extensions, reason, writer)) {
        case Outcome::done: return true;
        case Outcome::refused:
            *error = FromNative(journal) +
                     wxT(": The save that this journal records was cut off and cannot be "
                         "finished: ") +
                     wxString::FromUTF8(reason) +
                     wxT(". The files may be a mix of two saves; to open them as they are, move "
                         "the journal out of the folder.");
            return false;
        case Outcome::live:
            if (std::chrono::steady_clock::now() >= deadline) {
                *error = FromNative(journal) + wxT(": Another process (") +
                         wxString::FromUTF8(writer.substr(0, writer.find('-'))) +
                         wxT(") is saving this project; try again once that save is done.");
                return false;
            }
            // The save ends within moments unless its process is stopped.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            break;
        }
    }
}
