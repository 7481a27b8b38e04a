/*
 * Checks the simulator dialog, which shows a project's screen in a web view: its client area is
 * fixed to the screen size, its close box hides it rather than deleting it, and without a usable
 * web view backend it shows a text message in the view's place. Each test builds a project that
 * comes out as a 480 x 272 client area. Dialogs are owned through a unique_ptr whose deleter
 * deletes them outright. BrokenBackendScope swaps the default backend's factory for one that
 * yields no views. When the scope ends, it registers a factory that builds views by the class name
 * it probed, so later tests get real views again.
 */
#include "editor/dialogs/SimulatorDialog.h"
#include "model/Project.h"
#include "tests/editor/EventsAtDestroy.h"
#include "tests/support/EventPump.h"
#include "tests/support/WindowMapping.h"

#include <gtest/gtest.h>

#include <wx/stattext.h>
#include <wx/webview.h>

#include <memory>

namespace
{
wxWebView* FindWebView(wxWindow* dialog)
{
    // Only direct children are searched; null means the dialog built its message instead of a
    // view.
    for (wxWindow* child : dialog->GetChildren())
        if (auto* view = dynamic_cast<wxWebView*>(child))
            return view;
    return nullptr;
}

std::unique_ptr<SimulatorDialog, void (*)(SimulatorDialog*)> Open(Project* project)
{
    // The dialog has no parent and starts hidden; the tests show it themselves.
    return {new SimulatorDialog(project, "about:blank", nullptr, wxID_ANY, "Simulator",
                                wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
            [](SimulatorDialog* dialog) { delete dialog; }};
}

// Stands in for the default backend: either reports itself unavailable or fails to create.
class BrokenBackend : public wxWebViewFactory
{
public:
    // false makes the backend report itself unavailable; true makes it claim availability while
    // both Create overloads return null, so creation fails.
    explicit BrokenBackend(bool available) : m_available(available) {}
    wxWebView* Create() override { return nullptr; }
    wxWebView* Create(wxWindow*, wxWindowID, const wxString&, const wxPoint&, const wxSize&, long,
                      const wxString&) override
    {
        return nullptr;
    }
    bool IsAvailable() override { return m_available; }

private:
    bool m_available;
};

// Creates web views of a class known by name: the default backend's own factory is not
// reachable once it has been replaced, but its view class is.
class ViewClassBackend : public wxWebViewFactory
{
public:
    explicit ViewClassBackend(const wxString& className) : m_className(className) {}
    wxWebView* Create() override
    {
        // wxCreateDynamicObject builds an object from its class name, and wxDynamicCast yields
        // null if that name is empty or names no web view class.
        return wxDynamicCast(wxCreateDynamicObject(m_className), wxWebView);
    }
    wxWebView* Create(wxWindow* parent, wxWindowID id, const wxString& url, const wxPoint& pos,
                      const wxSize& size, long style, const wxString& name) override
    {
        // Two-step creation: a bare view first, then its native window under the given parent.
        wxWebView* view = Create();
        if (view)
            view->Create(parent, id, url, pos, size, style, name);
        return view;
    }

private:
    wxString m_className;
};

// Puts a broken backend in place of the default one for its lifetime.
class BrokenBackendScope
{
public:
    explicit BrokenBackendScope(bool available)
    {
        const wxString backend = wxASCII_STR(wxWebViewBackendDefault);
        // The class name is taken before the factory is replaced, since afterwards the default
        // backend's factory is out of reach.
        if (wxWebView* probe = wxWebView::New(backend)) {
            m_viewClass = probe->GetClassInfo()->GetClassName();
            delete probe;
        }
        wxWebView::RegisterFactory(backend,
                                   wxSharedPtr<wxWebViewFactory>(new BrokenBackend(available)));
    }
    ~BrokenBackendScope()
    {
        // A working default comes back by class name rather than as the factory that was
        // registered before.
        wxWebView::RegisterFactory(
            wxASCII_STR(wxWebViewBackendDefault),
            wxSharedPtr<wxWebViewFactory>(new ViewClassBackend(m_viewClass)));
    }

private:
    wxString m_viewClass;
};
} // namespace

TEST(SimulatorDialog, WebViewHasTheScreenSizeInADialogThatCannotBeResized)
{
    Project project("demo", wxGetCwd(), 272, 480);
    auto dialog = Open(&project);
    wxWebView* view = FindWebView(dialog.get());
    ASSERT_TRUE(view);
    EXPECT_FALSE(dialog->IsShown());

    dialog->Show();
    ASSERT_TRUE(WaitUntilMapped(dialog.get()));
    EXPECT_EQ(view->GetSize(), wxSize(480, 272));
    EXPECT_EQ(view->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(dialog->GetClientSize(), wxSize(480, 272));
    // Min and max equal to the current size keep the dialog from being resized; the doubled
    // SetSize below must leave it and its view unchanged.
    EXPECT_EQ(dialog->GetMinSize(), dialog->GetSize());
    EXPECT_EQ(dialog->GetMaxSize(), dialog->GetSize());

    const wxSize fixed = dialog->GetSize();
    dialog->SetSize(fixed * 2);
    PumpEvents();
    EXPECT_EQ(dialog->GetSize(), fixed);
    EXPECT_EQ(view->GetSize(), wxSize(480, 272));
}

TEST(SimulatorDialog, CloseBoxHidesTheDialogAndKeepsItsWebView)
{
    Project project("demo", wxGetCwd(), 272, 480);
    auto dialog = Open(&project);
    dialog->Show();
    ASSERT_TRUE(WaitUntilMapped(dialog.get()));

    // The close is handled, yet the dialog is only hidden and not being deleted, so the same web
    // view is found after it is shown again.
    EXPECT_TRUE(dialog->Close());
    EXPECT_TRUE(WaitUntilUnmapped(dialog.get()));
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsBeingDeleted());
    wxWebView* view = FindWebView(dialog.get());
    ASSERT_TRUE(view);

    dialog->Show();
    dialog->Reload();
    ASSERT_TRUE(WaitUntilMapped(dialog.get()));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(view->GetSize(), wxSize(480, 272));
}

TEST(SimulatorDialog, WithoutAUsableBackendShowsAMessageOfTheScreenSize)
{
    // Both cases must end in a static text message: a backend that reports itself unavailable, and
    // one that claims to be available but creates nothing.
    for (bool available : {false, true}) {
        SCOPED_TRACE(available ? "backend fails to create" : "backend unavailable");
        BrokenBackendScope broken(available);
        Project project("demo", wxGetCwd(), 272, 480);
        auto dialog = Open(&project);
        EXPECT_FALSE(FindWebView(dialog.get()));

        wxStaticText* message = nullptr;
        for (wxWindow* child : dialog->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                message = text;
        ASSERT_TRUE(message);
        // The message names the URL that could not be shown.
        EXPECT_NE(message->GetLabel().Find("about:blank"), wxNOT_FOUND);

        dialog->Show();
        ASSERT_TRUE(WaitUntilMapped(dialog.get()));
        // Without a view the client area still has the screen size and stays fixed.
        EXPECT_EQ(dialog->GetClientSize(), wxSize(480, 272));
        EXPECT_EQ(dialog->GetMinSize(), dialog->GetSize());
        EXPECT_EQ(dialog->GetMaxSize(), dialog->GetSize());
        dialog->Reload();
        dialog->Close();
        EXPECT_TRUE(WaitUntilUnmapped(dialog.get()));
        EXPECT_FALSE(dialog->IsShown());
    }
    // The real backend is back for what follows.
    Project project("demo", wxGetCwd(), 272, 480);
    // Outside the scope, the factory registered by its destructor gives this dialog a real web
    // view.
    auto dialog = Open(&project);
    EXPECT_TRUE(FindWebView(dialog.get()));
}

TEST(SimulatorDialog, CloseHidesUntilTheDialogGoes)
{
    Project project("demo", wxGetCwd(), 272, 480);
    // Created with a raw new so the test can delete it itself and watch what reaches it while it
    // is destroyed.
    SimulatorDialog* dialog =
        new SimulatorDialog(&project, "about:blank", nullptr, wxID_ANY, "Simulator",
                            wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    dialog->Show();
    ASSERT_TRUE(WaitUntilMapped(dialog));
    // The same close event the window manager's close box would deliver, processed directly: it
    // must be handled and only hide the dialog.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, dialog->GetId());
    close.SetEventObject(dialog);
    EXPECT_TRUE(dialog->ProcessWindowEvent(close));
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(dialog->IsBeingDeleted());
    EXPECT_TRUE(WaitUntilUnmapped(dialog));
    EXPECT_FALSE(dialog->IsShown());

    EventsAtDestroy gone(EventsAtDestroy::ProbeChild(dialog));
    gone.Add(dialog, close);
    delete dialog;
    EXPECT_TRUE(gone.Seen());
}
