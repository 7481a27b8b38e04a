#pragma once

#include <functional>

// Runs body in a forked child process, which ends when body returns (without the test
// process's exit handlers) unless body ends it before. Gives back how the child ended: its
// exit status, or 128 plus the signal that killed it; -1 when it could not be started.
int RunInChildProcess(const std::function<void()>& body);
