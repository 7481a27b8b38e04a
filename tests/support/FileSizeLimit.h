#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Runs body in a forked child process whose writes fail past `bytes` bytes of any file, as
// they do on a full disk: the file size limit (RLIMIT_FSIZE) is set and SIGXFSZ ignored, so
// that a write past it fails with EFBIG instead of ending the process. The child touches
// nothing of the test's own state; what body returns comes back in *result. False when the
// child could not be started or did not finish normally.
bool RunWithFileSizeLimit(size_t bytes, const std::function<std::string()>& body,
                          std::string* result);

// The same limit in this process while the object lives, for a body that cannot run in a
// forked child (one that shows windows): every file written meanwhile, by any thread, fails
// past `bytes`. Only the soft limit is lowered, so that it can be raised again.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool IsOk() const { return m_ok; }

private:
    unsigned long long m_previous = 0;
    void (*m_previousHandler)(int) = nullptr;
    bool m_handlerSaved = false;
    bool m_ok = false;
};
