/*
 * Applies a file size limit (RLIMIT_FSIZE) either in a forked child or in the current process.
 * RunWithFileSizeLimit returns body's string through a pipe: the child writes it, and the parent
 * reads to end of file and then waits for the child. The child's exit status tells the parent what
 * happened: 0 for success, 2 when the limit could not be set, 3 when the pipe write failed.
 * FileSizeLimit saves the soft limit and the SIGXFSZ handler in its constructor and restores both
 * in its destructor.
 */
#include "tests/support/FileSizeLimit.h"

#include <cerrno>
#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

bool RunWithFileSizeLimit(size_t bytes, const std::function<std::string()>& body,
                          std::string* result)
{
    // channel[0] is the read end and channel[1] the write end. Each process closes the end it does
    // not use, so that the parent's read sees end of file once the child closes its write end.
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return false;
    }
    if (child == 0) {
        close(channel[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        // Status 2 means the limit could not be set. Body is then not run, and the parent returns
        // false.
        int status = setrlimit(RLIMIT_FSIZE, &limit) == 0 ? 0 : 2;
        if (status == 0) {
            const std::string text = body();
            // Loops to finish partial writes. A write that returns zero or an error ends the loop
            // with status 3.
            for (size_t done = 0; done < text.size();) {
                const ssize_t n = write(channel[1], text.data() + done, text.size() - done);
                if (n <= 0) {
                    status = 3;
                    break;
                }
                done += static_cast<size_t>(n);
            }
        }
        close(channel[1]);
        // No exit handlers: they belong to the test process (its leak check among them).
        _exit(status);
    }
    close(channel[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        // Reads interrupted by a signal are retried. End of file or any other error ends the loop.
        const ssize_t n = read(channel[0], buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    // Anything but a normal exit with status 0, such as a signal or status 2 or 3, gives false and
    // leaves *result untouched.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    if (result)
        *result = text;
    return true;
}

FileSizeLimit::FileSizeLimit(size_t bytes)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_previous = limit.rlim_cur;
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // SIG_ERR means no handler was installed, so the destructor has nothing to restore.
    m_handlerSaved = m_previousHandler != SIG_ERR;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    // When this fails, m_ok stays false and the destructor leaves the limit alone, but it still
    // restores the saved handler.
    m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    // Reads the limits again, so only the soft limit changes and the hard limit stays as it is.
    if (m_ok && getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = static_cast<rlim_t>(m_previous);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (m_handlerSaved)
        std::signal(SIGXFSZ, m_previousHandler);
}
