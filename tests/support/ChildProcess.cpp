#include "tests/support/ChildProcess.h"

#include <cerrno>

#include <sys/wait.h>
#include <unistd.h>

int RunInChildProcess(const std::function<void()>& body)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        body();
        // No exit handlers: they belong to the test process (its leak check among them).
        _exit(0);
    }
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited != child)
        return -1;
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
