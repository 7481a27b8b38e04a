// What every benchmark program shares: its main() (BenchMain), starting wxWidgets, pumping its
// events, timing and the median of rounds. Each measurement is printed with BenchRow()
// (bench/BenchRow.h).
#pragma once

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using Clock = std::chrono::steady_clock;

// The application object of a benchmark whose main() runs the measurements itself.
class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

// Starts wxWidgets with `app` (a BenchApp when null) and runs its OnInit; says why not on
// stderr, naming the program, and returns false.
inline bool StartBenchApp(int& argc, char** argv, const char* program, wxApp* app = nullptr)
{
    wxApp::SetInstance(app ? app : new BenchApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "%s: wxWidgets could not start (is there a display?)\n", program);
        return false;
    }
    return true;
}

// Ends what StartBenchApp started.
inline void StopBenchApp()
{
    wxTheApp->OnExit();
    wxEntryCleanup();
}

inline double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// What the event loop runs between two user actions: queued and toolkit events, then idle
// processing (which also deletes the windows destroyed meanwhile) until nobody asks for more.
inline void PumpEvents()
{
    for (int round = 0; round < 100; ++round) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        if (!wxTheApp->ProcessIdle() && !wxTheApp->HasPendingEvents())
            break;
    }
}

// Pumps events until `done` returns true or `timeoutMs` passes; returns the last `done`.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() > until)
            return false;
        PumpEvents();
        wxMilliSleep(1);
    }
    return true;
}

// The whole main() of a benchmark program that runs its measurements in `run`: wxWidgets
// started with `app` (a BenchApp when null), messages on stderr rather than in a dialog that
// would wait for a click, every image format known, and after `run` its windows closed and
// wxWidgets stopped. Returns what `run` returned, 2 when wxWidgets did not start.
inline int BenchMain(int& argc, char** argv, const char* program, const std::function<int()>& run,
                     wxApp* app = nullptr)
{
    if (!StartBenchApp(argc, argv, program, app))
        return 2;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    const int code = run();
    if (wxWindow* frame = wxTheApp->GetTopWindow())
        frame->Destroy();
    PumpEvents();
    StopBenchApp();
    return code;
}

// The number of rounds the program's first argument asks for (at least one), else `otherwise`.
inline int BenchRounds(int argc, char** argv, int otherwise)
{
    return argc > 1 ? std::max(1, std::atoi(argv[1])) : otherwise;
}
