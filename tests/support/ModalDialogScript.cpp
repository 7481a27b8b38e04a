/*
 * Answers a test's modal dialogs from a queue of scripted answers instead of running them. A
 * wxModalDialogHook, installed once by InstallHook, sends each modal dialog to the single active
 * script in ms_active. That script compares the dialog with the answer at the front of its queue,
 * fills the dialog in and returns a code. With no active script, or with a front answer that does
 * not match, the dialog is cancelled and a test failure is reported. The Expect calls queue
 * answers in order, WithCaption and WithMessage refine the last one queued, every dialog handled
 * is added to m_records, and the destructor reports any answers left unused.
 */
#include "tests/support/ModalDialogScript.h"

#include "tests/support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include <cxxabi.h>
#ifdef __WXGTK__
#include <dlfcn.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

class ModalDialogScript::Hook : public wxModalDialogHook
{
protected:
    // Each path returns a code other than wxID_NONE, so ShowModal returns that code without
    // running the dialog.
    int Enter(wxDialog* dialog) override
    {
        if (ms_active)
            return ms_active->AnswerDialog(*dialog);
        // The record is left empty so that Unexpected describes the dialog itself.
        ModalDialogRecord record;
        return Unexpected(*dialog, record, "no dialog script is active");
    }
};

// At most one script is active at a time, and the one hook serves every script until RemoveHook.
ModalDialogScript* ModalDialogScript::ms_active = nullptr;
ModalDialogScript::Hook* ModalDialogScript::ms_hook = nullptr;

namespace
{
wxString TypeName(const std::type_info& type)
{
    // __cxa_demangle returns a buffer allocated with malloc, which the unique_ptr releases with
    // std::free. When demangling fails, the mangled name is used instead.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return wxString::FromUTF8(status == 0 && name ? name.get() : type.name());
}

// Walks depth first, so labels inside nested panels count too. The labels are joined by newlines
// in child order.
void CollectStaticTexts(wxWindow& window, wxString& text)
{
    for (wxWindow* child : window.GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child)) {
            if (!text.empty())
                text += '\n';
            text += label->GetLabel();
        }
        CollectStaticTexts(*child, text);
    }
}

ModalDialogRecord Describe(wxDialog& dialog)
{
    ModalDialogRecord record;
    // Uses the dynamic type, so the name is, for example, wxTextEntryDialog rather than wxDialog.
    record.className = TypeName(typeid(dialog));
    record.caption = dialog.GetTitle();
    record.style = dialog.GetWindowStyleFlag();
    // A message box's own caption and style replace the window's title and style. The style then
    // holds the button flags that IsButtonOf checks.
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(&dialog)) {
        record.message = box->GetMessage();
        record.caption = box->GetCaption();
        record.style = box->GetMessageDialogStyle();
    } else if (auto* file = dynamic_cast<wxFileDialogBase*>(&dialog)) {
        record.message = file->GetMessage();
        record.wildcard = file->GetWildcard();
    } else if (auto* dir = dynamic_cast<wxDirDialogBase*>(&dialog)) {
        record.message = dir->GetMessage();
    } else {
        CollectStaticTexts(dialog, record.message);
    }
    return record;
}

std::string Quote(const wxString& text)
{
    return "\"" + text.utf8_string() + "\"";
}

std::string Show(const ModalDialogRecord& record)
{
    return record.className.utf8_string() + " caption " + Quote(record.caption) + " message " +
           Quote(record.message);
}

void Fail(const std::string& text)
{
    // Outside a running test there is no test for ADD_FAILURE to attach the failure to, so the
    // text goes to stderr.
    if (::testing::UnitTest::GetInstance()->current_test_info())
        ADD_FAILURE() << text;
    else
        std::fprintf(stderr, "dialog script: %s\n", text.c_str());
}

// A message box can only be answered with one of the buttons its style gives it.
bool IsButtonOf(long style, int code)
{
    switch (code) {
    // wxID_OK is allowed when the style has wxOK or has no Yes/No buttons. For example,
    // wxYES_NO|wxCANCEL rejects wxID_OK but allows wxID_CANCEL.
    case wxID_OK: return (style & wxOK) || !(style & wxYES_NO);
    case wxID_YES: return (style & wxYES) != 0;
    case wxID_NO: return (style & wxNO) != 0;
    case wxID_CANCEL: return (style & wxCANCEL) != 0;
    case wxID_HELP: return (style & wxHELP) != 0;
    default: return false;
    }
}
}

ModalDialogScript::ModalDialogScript()
{
    // The second script does not become active, so its answers are never consulted. Its destructor
    // still reports them as unused.
    if (ms_active)
        Fail("a second ModalDialogScript was created while another is active");
    else
        ms_active = this;
}

ModalDialogScript::~ModalDialogScript()
{
    VerifyAllUsed();
    if (ms_active == this)
        ms_active = nullptr;
}

ModalDialogScript& ModalDialogScript::ExpectMessage(const wxString& message,
                                                    const wxString& caption, int code)
{
    Answer answer;
    answer.description = "a message box";
    // Any message dialog class matches. Message and caption must both be equal exactly.
    answer.matches = [](wxDialog& dialog) {
        return dynamic_cast<wxMessageDialogBase*>(&dialog) != nullptr;
    };
    answer.checkMessage = true;
    answer.message = message;
    answer.checkCaption = true;
    answer.caption = caption;
    answer.code = code;
    return Add(std::move(answer));
}

ModalDialogScript& ModalDialogScript::ExpectTextEntry(const wxString& value, int code)
{
    // The fill runs before the validator check in AnswerDialog, so the value set here is what
    // TransferDataFromWindow reads.
    return Expect<wxTextEntryDialog>(
        code, [value](wxTextEntryDialog& dialog) { dialog.SetValue(value); });
}

ModalDialogScript& ModalDialogScript::ExpectFile(const wxString& path, int code)
{
    return Expect<wxFileDialog>(code, [path](wxFileDialog& dialog) {
        // A path the dialog did not take is reported as a failure, but the scripted code is still
        // returned.
        if (!SetFileDialogPath(dialog, path))
            Fail("the file dialog did not take the path " + Quote(path) + " (it reports " +
                 Quote(dialog.GetPath()) + ")");
    });
}

ModalDialogScript& ModalDialogScript::ExpectDir(const wxString& path, int code)
{
    return Expect<wxDirDialog>(code, [path](wxDirDialog& dialog) {
        if (!SetDirDialogPath(dialog, path))
            Fail("the directory dialog did not take the path " + Quote(path) + " (it reports " +
                 Quote(dialog.GetPath()) + ")");
    });
}

ModalDialogScript& ModalDialogScript::WithCaption(const wxString& caption)
{
    // Without an answer queued, this reports a failure and changes nothing.
    if (m_answers.empty()) {
        Fail("WithCaption() without an answer before it");
        return *this;
    }
    m_answers.back().checkCaption = true;
    m_answers.back().caption = caption;
    return *this;
}

ModalDialogScript& ModalDialogScript::WithMessage(const wxString& message)
{
    if (m_answers.empty()) {
        Fail("WithMessage() without an answer before it");
        return *this;
    }
    m_answers.back().checkMessage = true;
    m_answers.back().message = message;
    return *this;
}

ModalDialogScript& ModalDialogScript::AddTyped(const std::type_info& type, int code, Fill fill)
{
    Answer answer;
    answer.description = "a " + TypeName(type);
    // Requires the exact dynamic type, so a subclass of type does not match. type_info objects
    // live for the whole program, so holding a reference is valid.
    answer.matches = [&type](wxDialog& dialog) { return typeid(dialog) == type; };
    answer.code = code;
    answer.fill = std::move(fill);
    return Add(std::move(answer));
}

ModalDialogScript& ModalDialogScript::Add(Answer answer)
{
    // wxID_NONE would let the dialog run its own modal loop.
    if (answer.code == wxID_NONE) {
        // The answer is not queued.
        Fail("a dialog cannot be answered with wxID_NONE");
        return *this;
    }
    m_answers.push_back(std::move(answer));
    return *this;
}

bool ModalDialogScript::VerifyAllUsed()
{
    for (const Answer& answer : m_answers) {
        // Each unused answer is reported on its own, with its description and whichever caption
        // and message it checks.
        std::string text = "expected " + answer.description.utf8_string();
        if (answer.checkCaption)
            text += " with caption " + Quote(answer.caption);
        if (answer.checkMessage)
            text += " with message " + Quote(answer.message);
        Fail(text + ", but no such dialog was shown");
    }
    const bool allUsed = m_answers.empty();
    // Clearing the queue means a destructor running after an explicit call reports nothing more.
    m_answers.clear();
    return allUsed;
}

int ModalDialogScript::AnswerDialog(wxDialog& dialog)
{
    ModalDialogRecord record = Describe(dialog);
    if (m_answers.empty()) {
        record.returnCode = Unexpected(dialog, record, "no answer is queued");
        m_records.push_back(record);
        return record.returnCode;
    }

    // Only the front answer is checked. A mismatch leaves the queue unchanged, so later dialogs
    // still face the same front answer.
    const Answer& next = m_answers.front();
    const bool matches = next.matches(dialog) &&
                         (!next.checkMessage || record.message == next.message) &&
                         (!next.checkCaption || record.caption == next.caption);
    if (!matches) {
        std::string want = next.description.utf8_string();
        if (next.checkCaption)
            want += " caption " + Quote(next.caption);
        if (next.checkMessage)
            want += " message " + Quote(next.message);
        record.returnCode = Unexpected(dialog, record, "the next answer is for " + want);
        m_records.push_back(record);
        return record.returnCode;
    }

    Answer answer = std::move(m_answers.front());
    m_answers.erase(m_answers.begin());
    record.expected = true;

    const bool isMessageBox = dynamic_cast<wxMessageDialogBase*>(&dialog) != nullptr;
    int code = answer.code;
    // For example, wxID_YES scripted for a box with only wxOK is reported as a failure and
    // answered with wxID_CANCEL.
    if (isMessageBox && !IsButtonOf(record.style, code)) {
        Fail("the message box " + Show(record) + " has no button for the scripted answer " +
             std::to_string(code));
        code = wxID_CANCEL;
    }

    if (!isMessageBox) {
        // What showing the dialog would do before the user gets to it.
        dialog.InitDialog();
    }
    // Runs after InitDialog, whose transfer to the window would otherwise overwrite the filled
    // values.
    if (answer.fill)
        answer.fill(dialog);
    // Validation runs only for the affirmative id, as pressing that button would do. A failed
    // check turns the answer into a cancel.
    if (!isMessageBox && code == dialog.GetAffirmativeId() &&
        (!dialog.Validate() || !dialog.TransferDataFromWindow())) {
        Fail("the dialog " + Show(record) + " refused its affirmative button: a validator failed");
        code = wxID_CANCEL;
    }

    // Stores the code on the dialog as well, so GetReturnCode agrees with what ShowModal returns.
    dialog.SetReturnCode(code);
    record.returnCode = code;
    m_records.push_back(record);
    return code;
}

int ModalDialogScript::Unexpected(wxDialog& dialog, const ModalDialogRecord& known,
                                  const wxString& why)
{
    // An empty className means the caller has not described the dialog yet.
    const ModalDialogRecord record = known.className.empty() ? Describe(dialog) : known;
    Fail("unexpected modal dialog " + Show(record) + " (" + why.utf8_string() +
         "); it was cancelled");
    dialog.SetReturnCode(wxID_CANCEL);
    return wxID_CANCEL;
}

bool ModalDialogScript::SetFileDialogPath(wxDialog& dialog, const wxString& path, int timeoutMs)
{
    auto* file = dynamic_cast<wxFileDialogBase*>(&dialog);
    if (!file)
        return false;
    // A relative path is made absolute against the current directory, so the comparison in the
    // poll below uses the same form.
    wxFileName wanted(path);
    wanted.MakeAbsolute();
    const wxString full = wanted.GetFullPath();
    file->SetPath(full);
    // GTK's chooser takes the path asynchronously.
    return PumpUntil([file, &full] { return file->GetPath() == full; }, timeoutMs);
}

#ifdef __WXGTK__
namespace
{
// Whether GTK's chooser of the dialog has a folder chosen yet. Through the toolkit's own
// symbols, as the tests do not build against GTK's headers.
bool ChooserNamesAFolder(wxDirDialog& dialog)
{
    using FilenameOf = char* (*)(void*);
    using Free = void (*)(void*);
    // Both symbols are looked up once and kept for later calls. Either can be null when GTK is not
    // loaded.
    static const auto filenameOf =
        reinterpret_cast<FilenameOf>(dlsym(RTLD_DEFAULT, "gtk_file_chooser_get_filename"));
    static const auto release = reinterpret_cast<Free>(dlsym(RTLD_DEFAULT, "g_free"));
    if (!filenameOf || !release || !dialog.GetHandle())
        return false;
    // Only whether a name comes back matters; the returned string is released straight away.
    char* name = filenameOf(dialog.GetHandle());
    if (!name)
        return false;
    release(name);
    return true;
}
} // namespace
#endif

bool ModalDialogScript::SetDirDialogPath(wxDialog& dialog, const wxString& path, int timeoutMs)
{
    auto* dir = dynamic_cast<wxDirDialog*>(&dialog);
    if (!dir)
        return false;
    // DirName treats the whole path as a folder, and GetPath then gives it without a trailing
    // separator.
    wxFileName wanted = wxFileName::DirName(path);
    wanted.MakeAbsolute();
    const wxString full = wanted.GetPath();
    dir->SetPath(full);
#ifdef __WXGTK__
    // GTK's dialog reports a choice only once it has been accepted; unshown, accepting just
    // reads the chooser. The chooser takes the path a little later, and accepting while it
    // names no folder at all reads past the end of an empty list: accept only once it names
    // one.
    return PumpUntil(
        [dir, &full] {
            if (!ChooserNamesAFolder(*dir))
                return false;
            // Accepting copies the chooser's folder into the dialog's path. This repeats on each
            // poll until that path equals the wanted one or the timeout ends.
            dir->GTKOnAccept();
            return dir->GetPath() == full;
        },
        timeoutMs);
#else
    // Polls until the dialog reports the wanted path or the timeout ends.
    return PumpUntil([dir, &full] { return dir->GetPath() == full; }, timeoutMs);
#endif
}

void ModalDialogScript::InstallHook()
{
    // Repeated calls keep the first hook, so only one is registered.
    if (!ms_hook) {
        ms_hook = new Hook;
        ms_hook->Register();
    }
}

void ModalDialogScript::RemoveHook()
{
    // Deleting null does nothing, and a later InstallHook creates and registers a new hook.
    delete ms_hook;
    ms_hook = nullptr;
}
