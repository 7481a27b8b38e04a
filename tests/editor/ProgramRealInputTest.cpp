#include "tests/editor/AppFrame.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ShellOutput.h"
#include "tests/support/WindowMapping.h"

#include <gtest/gtest.h>

#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace
{
// The program, started as a user starts it, with arguments it must ignore.
class Program
{
public:
    Program()
    {
        std::vector<std::string> env;
        for (char** entry = environ; *entry; ++entry)
            if (std::strncmp(*entry, "LSAN_OPTIONS=", 13) != 0)
                env.emplace_back(*entry);
        // A sanitizer build of the program reports the libraries' own leaks as the tests do.
        env.emplace_back("LSAN_OPTIONS=suppressions=" MIRVALO_LSAN_SUPPRESSIONS
                         ":print_suppressions=0");
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        std::string program = MIRVALO_EXECUTABLE;
        std::string option = "--no-such-option";
        std::string file = "no such project.Mirvalo";
        char* argv[] = {program.data(), option.data(), file.data(), nullptr};
        if (posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            m_pid = -1;
    }

    ~Program()
    {
        if (m_pid > 0 && !m_ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    pid_t Pid() const { return m_pid; }

    // Waits for the program to end by itself; false on timeout.
    bool WaitForEnd(int timeoutMs)
    {
        wxStopWatch watch;
        while (!m_ended && watch.Time() < timeoutMs) {
            if (waitpid(m_pid, &m_status, WNOHANG) == m_pid)
                m_ended = true;
            else
                PumpFor(20);
        }
        return m_ended;
    }
    bool ExitedWith(int code) const
    {
        return m_ended && WIFEXITED(m_status) && WEXITSTATUS(m_status) == code;
    }
    int Status() const { return m_status; }

private:
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_ended = false;
};

// The program's visible top-level window, found by its process id.
std::string FindWindow(pid_t pid, int timeoutMs)
{
    wxStopWatch watch;
    const std::string command =
        "xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null";
    while (watch.Time() < timeoutMs) {
        const std::string found = ShellOutput(command);
        if (!found.empty())
            return found.substr(0, found.find('\n'));
        PumpFor(100);
    }
    return std::string();
}

wxRect WindowRect(const std::string& window)
{
    // --shell prints WINDOW=, X=, Y=, WIDTH=, HEIGHT= and SCREEN= lines.
    const std::string shell = ShellOutput("xdotool getwindowgeometry --shell " + window);
    auto value = [&shell](const char* key) {
        const std::string prefix = std::string(key) + "=";
        const size_t at = shell.find(prefix);
        return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + prefix.size());
    };
    return wxRect(value("\nX"), value("\nY"), value("WIDTH"), value("HEIGHT"));
}

class ProgramRealInput : public AppFrameTest
{
};
} // namespace

TEST_F(ProgramRealInput, StartsShowsItsWindowAndEndsWithExitCodeZeroAfterAltX)
{
    // This binary's own frame stands where the program's will: out of the way. Hidden before
    // the window manager has mapped it, it would be mapped all the same a moment later.
    MainFrame* own = AppFrame();
    ASSERT_TRUE(WaitUntilMapped(own));
    own->Hide();
    ASSERT_TRUE(WaitUntilUnmapped(own));

    Program program;
    ASSERT_GT(program.Pid(), 0) << "could not start " << MIRVALO_EXECUTABLE;
    const std::string window = FindWindow(program.Pid(), 30000);
    ASSERT_FALSE(window.empty()) << "no window of the program appeared";
    EXPECT_EQ(ShellOutput("xdotool getwindowname " + window), "Mirvalo");

    const wxRect rect = WindowRect(window);
    EXPECT_EQ(rect.GetSize(), wxSize(800, 600));
    PumpFor(500);
    const wxString shot = TestOutputPath("mirvalo-main-window.png");
    EXPECT_TRUE(SaveScreenshot(shot, rect));
    EXPECT_TRUE(wxFileName::FileExists(shot));

    // The arguments were not taken for anything: no message box stands in front.
    EXPECT_EQ(ShellOutput("xdotool search --onlyvisible --pid " + std::to_string(program.Pid())),
              window);

    // Without a window manager the keyboard follows the pointer.
    ASSERT_TRUE(RealInputStage(std::stoul(window))
                    .Pointer(rect.GetPosition() + rect.GetSize() / 2)
                    .Ready());
    wxUIActionSimulator input;
    input.Char('X', wxMOD_ALT);
    ASSERT_TRUE(program.WaitForEnd(30000)) << "the program did not end after Alt+X";
    EXPECT_TRUE(program.ExitedWith(0)) << "status " << program.Status();
}
