#pragma once

#include <wx/defs.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <typeinfo>
#include <vector>

class wxDialog;

// What the harness saw of one modal dialog.
struct ModalDialogRecord
{
    wxString className; // the dialog's C++ type, e.g. "wxMessageDialog"
    wxString
        message; // message dialogs, file and dir dialogs: their message; others: their static texts
    wxString caption;  // the title
    long style = 0;    // message dialogs: the message style (wxYES_NO...); others: the window style
    wxString wildcard; // file dialogs only
    int returnCode = 0; // what ShowModal() returned
    bool expected = false;
};

// Answers the modal dialogs of one test from a queue, in order, without showing them.
//
//     ModalDialogScript dialogs;
//     dialogs.ExpectMessage("Do you want to save project?", "Mirvalo", wxID_NO);
//     frame->Close();
//
// Only one script is active at a time; it lives for the test (or the part of it) that declares
// it. Every modal dialog is recorded and answered from the front of the queue: ShowModal()
// returns the scripted code at once, after the answer's fill callback has run. A dialog that
// does not match the front answer, or comes when the queue is empty, fails the test and is
// cancelled (wxID_CANCEL). When the script is destroyed, answers left unused fail the test.
// Without an active script every modal dialog fails the running test and is cancelled, so a
// test never blocks on one.
class ModalDialogScript
{
public:
    using Fill = std::function<void(wxDialog&)>;

    ModalDialogScript();
    ~ModalDialogScript();
    ModalDialogScript(const ModalDialogScript&) = delete;
    ModalDialogScript& operator=(const ModalDialogScript&) = delete;

    // A message box (wxMessageBox, wxMessageDialog and its variants) with exactly this message
    // and caption. The code must be one of its buttons (wxID_YES only with wxYES_NO...).
    ModalDialogScript& ExpectMessage(const wxString& message, const wxString& caption, int code);

    // A wxTextEntryDialog, given `value` before it is answered.
    ModalDialogScript& ExpectTextEntry(const wxString& value, int code = wxID_OK);

    // A wxFileDialog, given `path` before it is answered (pumping events until GTK's chooser
    // reports it back through GetPath()).
    ModalDialogScript& ExpectFile(const wxString& path, int code = wxID_OK);

    // A wxDirDialog, given `path` before it is answered.
    ModalDialogScript& ExpectDir(const wxString& path, int code = wxID_OK);

    // A dialog of exactly the type Dialog (not a subclass), with an optional callback that can
    // fill its controls before it is answered.
    template <class Dialog>
    ModalDialogScript& Expect(int code, std::function<void(Dialog&)> fill = nullptr)
    {
        Fill erased;
        if (fill)
            erased = [fill](wxDialog& dialog) { fill(static_cast<Dialog&>(dialog)); };
        return AddTyped(typeid(Dialog), code, std::move(erased));
    }

    // Narrow the last queued answer to a dialog with this caption or message.
    ModalDialogScript& WithCaption(const wxString& caption);
    ModalDialogScript& WithMessage(const wxString& message);

    // Every modal dialog seen while this script was active, in order.
    const std::vector<ModalDialogRecord>& GetRecords() const { return m_records; }
    std::size_t GetUnusedCount() const { return m_answers.size(); }

    // Fails the running test for each answer left unused and drops them; true when none was.
    bool VerifyAllUsed();

    // Sets a file dialog's path and pumps events until the dialog reports it; false on timeout
    // (generous: GTK reads the folder in the background, slowly on a loaded machine).
    static bool SetFileDialogPath(wxDialog& dialog, const wxString& path, int timeoutMs = 20000);

    // Makes a directory dialog report `path` as the user's choice; false on timeout.
    static bool SetDirDialogPath(wxDialog& dialog, const wxString& path, int timeoutMs = 20000);

    // Called by the test runner around the whole run.
    static void InstallHook();
    static void RemoveHook();

private:
    struct Answer
    {
        wxString description;
        std::function<bool(wxDialog&)> matches;
        bool checkMessage = false;
        wxString message;
        bool checkCaption = false;
        wxString caption;
        int code = 0;
        Fill fill;
    };

    class Hook;

    ModalDialogScript& AddTyped(const std::type_info& type, int code, Fill fill);
    ModalDialogScript& Add(Answer answer);
    int AnswerDialog(wxDialog& dialog);
    static int Unexpected(wxDialog& dialog, const ModalDialogRecord& record, const wxString& why);

    std::vector<Answer> m_answers; // front is next
    std::vector<ModalDialogRecord> m_records;

    static ModalDialogScript* ms_active;
    static Hook* ms_hook;
};
