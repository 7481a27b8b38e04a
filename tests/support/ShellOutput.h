#pragma once

#include <string>

// The standard output of a shell command, without the line feeds and spaces it ends with;
// empty when the command could not be started.
std::string ShellOutput(const std::string& command);
