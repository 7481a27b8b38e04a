#include "model/FileTransaction.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace
{
// Longest chain of symbolic links followed, as the system's own limit.
const int MaxLinkHops = 40;

std::string NativePath(const wxString& path)
{
    wxFileName file(path);
    file.MakeAbsolute();
    const wxCharBuffer native = file.GetFullPath().fn_str();
    return native.data() ? std::string(native.data()) : std::string();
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

// The temporaries are named ".<name>.<process id>.<number>.tmp", as the serializer's own
// safe write names them. Whether file is one: then the name of its target and its process.
bool ParseTemporary(const std::string& file, std::string& name, long& process)
{
    const std::string suffix = ".tmp";
    if (file.size() <= 1 + suffix.size() || file[0] != '.' ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string body = file.substr(1, file.size() - 1 - suffix.size());
    const size_t numberDot = body.rfind('.');
    if (numberDot == std::string::npos || numberDot == 0) {
        return false;
    }
    const size_t processDot = body.rfind('.', numberDot - 1);
    if (processDot == std::string::npos || processDot == 0) {
        return false;
    }
    const std::string processText = body.substr(processDot + 1, numberDot - processDot - 1);
    const std::string numberText = body.substr(numberDot + 1);
    const char* digits = "0123456789";
    if (processText.empty() || numberText.empty() ||
        processText.find_first_not_of(digits) != std::string::npos ||
        numberText.find_first_not_of(digits) != std::string::npos) {
        return false;
    }
    name = body.substr(0, processDot);
    process = std::strtol(processText.c_str(), nullptr, 10);
    return process > 0;
}

bool IsRunning(long process)
{
    return process != static_cast<long>(getpid()) &&
           (kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM);
}
} // namespace

FileTransaction::FileTransaction() = default;

FileTransaction::~FileTransaction()
{
    for (const Entry& entry : m_entries) {
        if (!entry.renamed) {
            unlink(entry.temporary.c_str());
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

int FileTransaction::Open(const wxString& path, Entry& entry)
{
    entry.path = path;
    entry.renamed = false;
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

    static unsigned long counter = 0;
    const std::string stem =
        FolderOf(entry.target) + "/." + NameOf(entry.target) + "." + std::to_string(getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        entry.temporary = stem + std::to_string(++counter) + ".tmp";
        const int fd = open(entry.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // The replacement keeps the mode of the file it replaces.
            if (exists && fchmod(fd, info.st_mode & 07777) != 0) {
                const int error = errno;
                close(fd);
                unlink(entry.temporary.c_str());
                Fail(path, error);
                return -1;
            }
            return fd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    Fail(path, errno);
    return -1;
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
        unlink(entry.temporary.c_str());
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
        writeError = WriteAll(fd, buffer.data(), static_cast<size_t>(got));
    }
    close(in);
    if (readError) {
        close(fd);
        unlink(entry.temporary.c_str());
        return Fail(sourcePath, readError);
    }
    return Close(fd, entry, writeError);
}

bool FileTransaction::Commit()
{
    std::vector<std::string> folders;
    for (Entry& entry : m_entries) {
        if (entry.renamed) {
            continue;
        }
        if (rename(entry.temporary.c_str(), entry.target.c_str()) != 0) {
            return Fail(entry.path, errno);
        }
        entry.renamed = true;
        const std::string folder = FolderOf(entry.target);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
        }
    }
    // The renames are only lasting once the folders that hold them are on disk.
    for (const std::string& folder : folders) {
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int error = fd < 0 ? errno : 0;
        if (fd >= 0) {
            // A file system that cannot flush a folder does not need to.
            if (fsync(fd) != 0 && errno != EINVAL) {
                error = errno;
            }
            close(fd);
        }
        if (error) {
            return Fail(wxString(folder.c_str(), wxConvFile), error);
        }
    }
    RemoveLeftovers();
    return true;
}

void FileTransaction::RemoveLeftovers() const
{
    std::map<std::string, std::set<std::string>> namesByFolder;
    for (const Entry& entry : m_entries) {
        namesByFolder[FolderOf(entry.target)].insert(NameOf(entry.target));
    }
    for (const auto& folder : namesByFolder) {
        DIR* dir = opendir(folder.first.c_str());
        if (!dir) {
            continue;
        }
        std::vector<std::string> leftovers;
        while (const dirent* item = readdir(dir)) {
            std::string name;
            long process = 0;
            // A temporary of a save that still runs in another process is that save's own.
            if (ParseTemporary(item->d_name, name, process) && folder.second.count(name) != 0 &&
                !IsRunning(process)) {
                leftovers.push_back(item->d_name);
            }
        }
        for (const std::string& file : leftovers) {
            unlinkat(dirfd(dir), file.c_str(), 0);
        }
        closedir(dir);
    }
}
