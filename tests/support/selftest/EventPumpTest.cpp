/*
 * Checks the event pump helpers against the toolkit. PumpEvents must run calls queued with
 * CallAfter, keep delivering idle events while a window asks for more, and carry out deferred
 * deletions. PumpUntil must return true once its condition holds, or false after its timeout.
 * PumpFor must wait at least the time it is given.
 */
#include "tests/support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

namespace
{
class CountingFrame : public wxFrame
{
public:
    CountingFrame(bool* deleted, int idleRounds)
        : wxFrame(nullptr, wxID_ANY, "pump"), m_deleted(deleted), m_idleRounds(idleRounds)
    {
        Bind(wxEVT_IDLE, &CountingFrame::OnIdle, this);
    }
    // The flag lets the test see when the toolkit really deletes the frame, which is later than
    // the call to Destroy.
    ~CountingFrame() override
    {
        Unbind(wxEVT_IDLE, &CountingFrame::OnIdle, this);
        if (m_deleted)
            *m_deleted = true;
    }
    int m_idleSeen = 0;

private:
    void OnIdle(wxIdleEvent& event)
    {
        ++m_idleSeen;
        // With idleRounds 3, rounds 1 and 2 ask for more and round 3 stops, so one pump must
        // deliver at least three idle events.
        if (m_idleSeen < m_idleRounds)
            event.RequestMore();
    }
    bool* m_deleted;
    int m_idleRounds;
};

TEST(EventPump, RunsQueuedCallsIdleAndPendingDeletions)
{
    bool called = false;
    wxTheApp->CallAfter([&called] { called = true; });
    bool deleted = false;
    auto* frame = new CountingFrame(&deleted, 3);
    frame->Show();

    PumpEvents();
    EXPECT_TRUE(called);
    // Idle events keep coming while a window asks for more.
    EXPECT_GE(frame->m_idleSeen, 3);

    frame->Destroy();
    // Destroy on a top-level window only schedules its deletion for a later pass of the event
    // loop, so the frame is still alive here.
    EXPECT_FALSE(deleted);
    PumpEvents();
    EXPECT_TRUE(deleted);
}

TEST(EventPump, PumpUntilSeesATimerAndHonoursTheTimeout)
{
    wxTimer timer;
    bool fired = false;
    timer.Bind(wxEVT_TIMER, [&fired](wxTimerEvent&) { fired = true; });
    timer.StartOnce(50);
    EXPECT_TRUE(PumpUntil([&fired] { return fired; }, 5000));

    wxStopWatch watch;
    // A condition that never holds must give false no sooner than its 100 ms timeout, and well
    // before 2 s.
    EXPECT_FALSE(PumpUntil([] { return false; }, 100));
    EXPECT_GE(watch.Time(), 100);
    EXPECT_LT(watch.Time(), 2000);
}

TEST(EventPump, PumpForWaits)
{
    wxStopWatch watch;
    PumpFor(60);
    EXPECT_GE(watch.Time(), 60);
}
}
