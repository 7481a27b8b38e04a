/*
 * Runs a command through popen and collects all it prints to standard output, then strips the line
 * feeds and spaces at the end.
 */
#include "tests/support/ShellOutput.h"

#include <cstdio>

std::string ShellOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}
