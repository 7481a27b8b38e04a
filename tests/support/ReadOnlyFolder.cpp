/*
 * Takes the write bits from a file, or from a folder and everything under it, recording each
 * former mode, then drops CAP_DAC_OVERRIDE from the thread's effective set if it was held, and
 * finally probes whether writing really fails. The destructor undoes both: the capability first,
 * then the modes in reverse order of change.
 */
#include "tests/support/ReadOnlyFolder.h"

#include <dirent.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fcntl.h>
#include <string>

namespace
{
// The thread's capability sets, through the raw system calls (no libcap on the machine).
bool GetCaps(__user_cap_data_struct (&data)[2])
{
    // Version 3 of the header uses two data structs; data[0] covers capabilities 0 to 31, which
    // includes CAP_DAC_OVERRIDE.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool SetCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

bool SetOverride(bool on)
{
    __user_cap_data_struct data[2] = {};
    if (!GetCaps(data))
        return false;
    const unsigned bit = 1u << CAP_DAC_OVERRIDE;
    if (on)
        data[0].effective |= bit & data[0].permitted;
    else
        data[0].effective &= ~bit;
    return SetCaps(data);
}

bool HasOverride()
{
    __user_cap_data_struct data[2] = {};
    return GetCaps(data) && (data[0].effective & (1u << CAP_DAC_OVERRIDE));
}

void TakeWriteBits(const std::string& path, std::vector<std::pair<std::string, unsigned>>& modes)
{
    struct stat info;
    // Symbolic links are skipped, because chmod would follow them to their target.
    if (lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode))
        return;
    // Special bits are kept: for example, 0755 becomes 0555, and 04755 becomes 04555.
    const unsigned mode = info.st_mode & 07777;
    if (chmod(path.c_str(), mode & ~0222u) != 0)
        return;
    modes.emplace_back(path, mode);
    if (!S_ISDIR(info.st_mode))
        return;
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            TakeWriteBits(path + "/" + name, modes);
    }
    closedir(dir);
}

bool CanOpenForWriting(const std::string& file)
{
    const int fd = open(file.c_str(), O_WRONLY);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

bool CanCreateFileIn(const std::string& folder)
{
    const std::string probe = folder + "/.mirvalo-write-probe";
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}
}

ReadOnlyFolder::ReadOnlyFolder(const wxString& path)
{
    const std::string native = path.utf8_string();
    struct stat info;
    if (stat(native.c_str(), &info) != 0 || !(S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)))
        return;
    TakeWriteBits(native, m_modes);
    // This is true only when the override was held and really dropped, so the destructor raises
    // only what was taken.
    if (HasOverride())
        m_droppedOverride = SetOverride(false);
    // The probe runs after the override is dropped; under root it would otherwise succeed anyway.
    m_ok = !m_modes.empty() &&
           (S_ISDIR(info.st_mode) ? !CanCreateFileIn(native) : !CanOpenForWriting(native));
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_droppedOverride)
        SetOverride(true);
    for (auto it = m_modes.rbegin(); it != m_modes.rend(); ++it)
        chmod(it->first.c_str(), it->second);
}
