#include "editor/frame/MainFrame.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "tests/editor/AppFrame.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <dlfcn.h>

namespace
{
// Lets every modal dialog show for real while it lives (the harness answers none of them),
// and notes the one that is up.
class RealDialogs : public wxModalDialogHook
{
public:
    RealDialogs()
    {
        ModalDialogScript::RemoveHook();
        Register();
    }
    ~RealDialogs() override
    {
        Unregister();
        ModalDialogScript::InstallHook();
    }

    wxDialog* Shown() const { return m_shown; }
    int Count() const { return m_count; }

protected:
    int Enter(wxDialog* dialog) override
    {
        m_shown = dialog;
        ++m_count;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { m_shown = nullptr; }

private:
    wxDialog* m_shown = nullptr;
    int m_count = 0;
};

// Presses a key on the native question once it is on the screen and has the keyboard; the
// toolkit runs the question's loop, in which this timer still fires. A question that never
// takes the key is cancelled after a while, so that the test cannot hang.
class QuestionAnswerer : public wxTimer
{
public:
    QuestionAnswerer(const RealDialogs& dialogs, int key, int modifiers)
        : m_dialogs(dialogs), m_key(key), m_modifiers(modifiers)
    {
        Load(m_mapped, "gtk_widget_get_mapped");
        Load(m_active, "gtk_window_is_active");
        Load(m_respond, "gtk_dialog_response");
        Start(50);
    }

    bool Pressed() const { return m_pressed; }
    bool GaveUp() const { return m_gaveUp; }

    void Notify() override
    {
        wxDialog* dialog = m_dialogs.Shown();
        void* widget = dialog ? static_cast<void*>(dialog->GetHandle()) : nullptr;
        if (!widget || !m_mapped || !m_active || !m_respond || m_pressed) {
            return;
        }
        if (++m_ticks > 200) {
            m_gaveUp = true;
            m_respond(widget, -4 /* GTK_RESPONSE_DELETE_EVENT */);
            return;
        }
        if (m_mapped(widget) && m_active(widget)) {
            // Once the window manager has handed it the keyboard for good.
            if (++m_activeTicks < 4) {
                return;
            }
            m_pressed = true;
            wxUIActionSimulator input;
            input.Char(m_key, m_modifiers);
        }
    }

private:
    template <class Function>
    static void Load(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
        EXPECT_TRUE(function) << name;
    }

    const RealDialogs& m_dialogs;
    int m_key;
    int m_modifiers;
    int (*m_mapped)(void*) = nullptr;
    int (*m_active)(void*) = nullptr;
    void (*m_respond)(void*, int) = nullptr;
    int m_ticks = 0;
    int m_activeTicks = 0;
    bool m_pressed = false;
    bool m_gaveUp = false;
};

class SaveQuestionRealInput : public AppFrameTest
{
};
} // namespace

// Esc, and the question's own close box (the window manager's Alt+F4), cancel: whether the
// window's close box or Alt+X asked, the window stays with the project and its changes.
TEST_F(SaveQuestionRealInput, EscAndTheQuestionsCloseBoxKeepTheWindowAndTheProject)
{
    struct Case
    {
        const char* name;
        int triggerModifiers; // the key that asks: Alt+X ("Exit") or Alt+F4 (the close box)
        int triggerKey;
        int answerModifiers;
        int answerKey;
    };
    const Case cases[] = {
        {"Alt+X, Esc", wxMOD_ALT, 'X', wxMOD_NONE, WXK_ESCAPE},
        {"Alt+X, the question's close box", wxMOD_ALT, 'X', wxMOD_ALT, WXK_F4},
        {"close box, Esc", wxMOD_ALT, WXK_F4, wxMOD_NONE, WXK_ESCAPE},
        {"close box, the question's close box", wxMOD_ALT, WXK_F4, wxMOD_ALT, WXK_F4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainFrame* frame = AppFrame();
        OpenedDemo demo(frame);
        Project* project = frame->GetProject();
        ASSERT_TRUE(project);
        ScreenAt(project, 2)->SetName("Third");
        project->SetModified(true);
        const auto before = Snapshot(demo.Folder());
        ASSERT_TRUE(ShowOnScreen(frame));
        wxUIActionSimulator input;
        input.MouseMove(frame->GetScreenRect().GetPosition() + wxSize(400, 300));
        PumpFor(200);

        {
            RealDialogs dialogs;
            QuestionAnswerer answerer(dialogs, c.answerKey, c.answerModifiers);
            input.Char(c.triggerKey, c.triggerModifiers);
            EXPECT_TRUE(PumpUntil([&] { return dialogs.Count() > 0 && !dialogs.Shown(); }, 20000))
                << "no question came and went";
            EXPECT_EQ(dialogs.Count(), 1);
            EXPECT_TRUE(answerer.Pressed());
            EXPECT_FALSE(answerer.GaveUp()) << "the key never reached the question";
            PumpFor(300);
        }

        EXPECT_EQ(wxGetApp().GetTopWindow(), frame) << "the window went";
        if (wxGetApp().GetTopWindow() != frame) {
            continue;
        }
        EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame));
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(frame->GetProject(), project);
        EXPECT_TRUE(project->IsModified());
        EXPECT_EQ(ScreenAt(project, 2)->GetName(), "Third");
        EXPECT_EQ(NotebookOf(frame)->GetPageCount(), 1u);
        EXPECT_EQ(frame->GetTitle(), "Mirvalo - *Demo");
        EXPECT_EQ(Snapshot(demo.Folder()), before) << "nothing is written";
        DiscardAppFrame();
    }
}
