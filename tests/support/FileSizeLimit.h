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
