#include "tests/support/EventPump.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <dlfcn.h>

namespace
{
// Inside a wxYield (a test that pumps, a handler that shows a dialog, a fill callback that
// pumps again) wx refuses to yield once more; GLib's main context still runs then.
void IterateToolkit()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop || !loop->IsYielding()) {
        wxTheApp->Yield(true);
        return;
    }
    using Iterate = int (*)(void*, int);
    static const auto iterate =
        reinterpret_cast<Iterate>(dlsym(RTLD_DEFAULT, "g_main_context_iteration"));
    if (iterate) {
        for (int i = 0; i < 1000 && iterate(nullptr, 0); ++i) {
        }
    }
}
}

void PumpEvents()
{
    if (!wxTheApp)
        return;
    for (int round = 0; round < 20; ++round) {
        wxTheApp->ProcessPendingEvents();
        IterateToolkit();
        const bool moreIdle = wxTheApp->ProcessIdle();
        if (!moreIdle && !wxTheApp->HasPendingEvents())
            break;
    }
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    wxStopWatch watch;
    for (;;) {
        PumpEvents();
        if (done())
            return true;
        if (watch.Time() >= timeoutMs)
            return done();
        wxMilliSleep(2);
    }
}

void PumpFor(int ms)
{
    wxStopWatch watch;
    while (watch.Time() < ms) {
        PumpEvents();
        wxMilliSleep(2);
    }
}
