/*
 * Exercises ModalDialogScript, which answers modal dialogs from a queue of scripted expectations
 * instead of showing them to a person. An expectation matches a dialog by its exact class and, for
 * message boxes, by caption and message. A match returns the queued answer. A mismatch or an empty
 * queue gives a nonfatal failure, cancels the dialog and leaves the queue as it was. Shown dialogs
 * are recorded whether or not they matched, and answers nobody took fail the test when the script
 * ends or VerifyAllUsed is called.
 */
#include "tests/support/ModalDialogScript.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/valgen.h>

namespace
{
// One message box case: style gives its buttons, and answer is the wxID_ code the script returns
// from ShowModal. For example, with wxYES_NO and wxID_NO the box must return wxNO.
struct MessageCase
{
    long style;
    int answer;
    int boxResult; // what wxMessageBox makes of it
};

class MessageAnswers : public ::testing::TestWithParam<MessageCase>
{
};

TEST_P(MessageAnswers, MessageBoxReturnsTheScriptedButtonAndIsRecorded)
{
    const MessageCase c = GetParam();
    ModalDialogScript dialogs;
    dialogs.ExpectMessage("Do you want to save project?", "Mirvalo", c.answer);

    // wxMessageBox builds its own wxMessageDialog and turns the wxID_ result into a style flag, so
    // the script is checked through that wrapper too.
    EXPECT_EQ(c.boxResult, wxMessageBox("Do you want to save project?", "Mirvalo", c.style));

    ASSERT_EQ(1u, dialogs.GetRecords().size());
    const ModalDialogRecord& record = dialogs.GetRecords()[0];
    EXPECT_EQ("wxMessageDialog", record.className);
    EXPECT_EQ("Do you want to save project?", record.message);
    EXPECT_EQ("Mirvalo", record.caption);
    // Only the button bits are compared, so icon flags and other flags in either style do not
    // matter.
    const long buttons = wxYES_NO | wxOK | wxCANCEL;
    EXPECT_EQ(c.style & buttons, record.style & buttons);
    EXPECT_EQ(c.answer, record.returnCode);
    EXPECT_TRUE(record.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MessageAnswers,
    ::testing::Values(MessageCase{wxYES_NO, wxID_YES, wxYES}, MessageCase{wxYES_NO, wxID_NO, wxNO},
                      MessageCase{wxYES_NO | wxCANCEL, wxID_CANCEL, wxCANCEL},
                      MessageCase{wxOK | wxICON_ERROR, wxID_OK, wxOK},
                      MessageCase{wxOK | wxCANCEL | wxICON_WARNING, wxID_CANCEL, wxCANCEL}));

TEST(ModalDialogScript, AnswersComeInQueueOrder)
{
    ModalDialogScript dialogs;
    // The Expect calls return the script, so they chain. Answers are taken front first, so showing
    // the two dialogs in the other order would fail.
    dialogs.ExpectMessage("first", "A", wxID_YES).ExpectMessage("second", "B", wxID_NO);

    wxMessageDialog first(nullptr, "first", "A", wxYES_NO);
    wxMessageDialog second(nullptr, "second", "B", wxYES_NO);
    EXPECT_EQ(wxID_YES, first.ShowModal());
    EXPECT_EQ(wxID_NO, second.ShowModal());
    EXPECT_EQ(0u, dialogs.GetUnusedCount());
}

TEST(ModalDialogScript, MismatchedDialogFailsIsCancelledAndKeepsTheAnswer)
{
    ModalDialogScript dialogs;
    dialogs.ExpectMessage("Template files were not loaded", "Mirvalo", wxID_OK);

    // Wrong caption, then wrong message: neither takes the answer.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(wxCANCEL, wxMessageBox("Template files were not loaded",
                                                             "Error", wxOK | wxCANCEL)),
                            "unexpected modal dialog wxMessageDialog caption \"Error\"");
    // This failure names the caption of the next queued answer, which shows that the first
    // mismatch did not take it.
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(wxCANCEL, wxMessageBox("Templates missing", "Mirvalo", wxOK | wxCANCEL)),
        "the next answer is for a message box caption \"Mirvalo\"");

    // The right dialog now takes the answer that is still queued. That makes three records: two
    // cancelled mismatches and this match.
    EXPECT_EQ(wxOK, wxMessageBox("Template files were not loaded", "Mirvalo", wxOK));
    ASSERT_EQ(3u, dialogs.GetRecords().size());
    EXPECT_FALSE(dialogs.GetRecords()[0].expected);
    EXPECT_EQ(wxID_CANCEL, dialogs.GetRecords()[0].returnCode);
    EXPECT_TRUE(dialogs.GetRecords()[2].expected);
}

TEST(ModalDialogScript, DialogWithoutAnswerFailsAndIsCancelled)
{
    ModalDialogScript dialogs;
    // With nothing queued, the dialog is still recorded before it is cancelled.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(wxCANCEL, wxMessageBox("Hello", "Caption", wxOK | wxCANCEL)),
                            "no answer is queued");
    ASSERT_EQ(1u, dialogs.GetRecords().size());
    EXPECT_EQ("Hello", dialogs.GetRecords()[0].message);
}

TEST(ModalDialogScript, DialogWithoutActiveScriptFailsAndIsCancelled)
{
    // No ModalDialogScript exists here, so the dialog fails the test and is cancelled rather than
    // shown.
    wxTextEntryDialog entry(nullptr, "Name", "New screen");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(wxID_CANCEL, entry.ShowModal()),
                            "no dialog script is active");
}

TEST(ModalDialogScript, UnusedAnswersFailWhenTheScriptEnds)
{
    // The script's destructor reports the answer nobody took, naming the class and the caption the
    // expectation asked for.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalDialogScript dialogs;
            dialogs.Expect<wxTextEntryDialog>(wxID_OK).WithCaption("Rename");
        },
        "expected a wxTextEntryDialog with caption \"Rename\", but no such dialog was shown");

    ModalDialogScript dialogs;
    dialogs.ExpectMessage("Saved", "Mirvalo", wxID_OK);
    EXPECT_NONFATAL_FAILURE(
        EXPECT_FALSE(dialogs.VerifyAllUsed()),
        "expected a message box with caption \"Mirvalo\" with message \"Saved\"");
    // The first check reported the unused answer, and after that it no longer counts, so a second
    // check passes.
    EXPECT_TRUE(dialogs.VerifyAllUsed());
}

TEST(ModalDialogScript, AnswerThatIsNoButtonOfTheMessageBoxFails)
{
    ModalDialogScript dialogs;
    // wxID_CANCEL is not one of wxYES_NO's buttons, so the answer is refused and the box is
    // cancelled anyway.
    dialogs.ExpectMessage("Do you want to save project?", "Mirvalo", wxID_CANCEL);
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(wxCANCEL, wxMessageBox("Do you want to save project?", "Mirvalo", wxYES_NO)),
        "has no button for the scripted answer");
}

TEST(ModalDialogScript, TextEntryTakesTheValueAndIsRecorded)
{
    ModalDialogScript dialogs;
    // The With calls narrow the match. Answering OK puts the queued value in place of the dialog's
    // initial text "Untitled".
    dialogs.ExpectTextEntry("Main menu").WithCaption("New screen").WithMessage("Screen name:");

    wxTextEntryDialog entry(nullptr, "Screen name:", "New screen", "Untitled");
    EXPECT_EQ(wxID_OK, entry.ShowModal());
    EXPECT_EQ("Main menu", entry.GetValue());
    // After the scripted answer the dialog ends hidden, just as one a person closed.
    EXPECT_FALSE(entry.IsShown());

    ASSERT_EQ(1u, dialogs.GetRecords().size());
    EXPECT_EQ("wxTextEntryDialog", dialogs.GetRecords()[0].className);
}

TEST(ModalDialogScript, CancelledTextEntryKeepsItsValue)
{
    ModalDialogScript dialogs;
    dialogs.Expect<wxTextEntryDialog>(wxID_CANCEL);
    // A cancelled text entry makes wxGetTextFromUser return an empty string, whatever its default.
    EXPECT_EQ("", wxGetTextFromUser("Name", "Rename", "Old"));
}

// A file dialog mode, and whether the chosen file exists before the dialog opens.
struct FileCase
{
    long style;
    bool existing;
};

class FileAnswers : public ::testing::TestWithParam<FileCase>
{
};

TEST_P(FileAnswers, FileDialogReportsTheScriptedPath)
{
    TempDir dir;
    ASSERT_TRUE(dir.IsOk());
    const wxString path = dir.Path("My project/Demo.Mirvalo");
    // The folder exists in both branches. Only the opening and overwriting cases get the file
    // itself.
    if (GetParam().existing)
        ASSERT_TRUE(dir.WriteFile("My project/Demo.Mirvalo", "<x/>"));
    else
        ASSERT_TRUE(dir.WriteFile("My project/other.txt", ""));

    ModalDialogScript dialogs;
    dialogs.ExpectFile(path);
    wxFileDialog chooser(nullptr, "Open project", dir.GetPath(), "", "Files  (*.Mirvalo)|*.Mirvalo",
                         GetParam().style);
    EXPECT_EQ(wxID_OK, chooser.ShowModal());
    EXPECT_EQ(path, chooser.GetPath());

    ASSERT_EQ(1u, dialogs.GetRecords().size());
    const ModalDialogRecord& record = dialogs.GetRecords()[0];
    EXPECT_EQ("wxFileDialog", record.className);
    EXPECT_EQ("Open project", record.message);
    EXPECT_EQ("Files  (*.Mirvalo)|*.Mirvalo", record.wildcard);
    // Only the mode flags are compared, so any other style bits the dialog carries do not count.
    EXPECT_EQ(GetParam().style, record.style & (wxFD_OPEN | wxFD_SAVE | wxFD_FILE_MUST_EXIST |
                                                wxFD_OVERWRITE_PROMPT));
}

INSTANTIATE_TEST_SUITE_P(Modes, FileAnswers,
                         ::testing::Values(FileCase{wxFD_OPEN | wxFD_FILE_MUST_EXIST, true},
                                           FileCase{wxFD_SAVE, false},
                                           FileCase{wxFD_SAVE | wxFD_OVERWRITE_PROMPT, true}));

TEST(ModalDialogScript, DirDialogReportsTheScriptedPath)
{
    TempDir dir;
    ASSERT_TRUE(dir.WriteFile("Projects/Kitchen/.keep", ""));
    ModalDialogScript dialogs;
    // The second answer cancels, so wxDirSelector, which gives an empty string on cancel, must
    // return "".
    dialogs.ExpectDir(dir.Path("Projects/Kitchen")).ExpectDir(dir.Path("Projects"), wxID_CANCEL);

    wxDirDialog chooser(nullptr, "Project folder", dir.GetPath());
    EXPECT_EQ(wxID_OK, chooser.ShowModal());
    EXPECT_EQ(dir.Path("Projects/Kitchen"), chooser.GetPath());
    EXPECT_EQ("", wxDirSelector("Project folder", dir.GetPath()));
    EXPECT_EQ("Project folder", dialogs.GetRecords().at(0).message);
}

// A validator that refuses an empty text without a message box of its own.
class NotEmptyValidator : public wxGenericValidator
{
public:
    explicit NotEmptyValidator(wxString* value) : wxGenericValidator(value) {}
    // SetValidator stores a clone, so Clone must make this type, or the empty check would be lost.
    wxObject* Clone() const override { return new NotEmptyValidator(*this); }
    // The check reads the control this validator is attached to and ignores the argument.
    // Returning false stops a validating OK from ending the dialog.
    bool Validate(wxWindow*) override
    {
        return !static_cast<wxTextCtrl*>(GetWindow())->GetValue().empty();
    }
};

// The text control reaches the caller's string only through its validator, so OK copies the text
// out and Cancel does not.
class NameDialog : public wxDialog
{
public:
    explicit NameDialog(wxString* name) : wxDialog(nullptr, wxID_ANY, "Project")
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_text = new wxTextCtrl(this, wxID_ANY);
        m_text->SetValidator(NotEmptyValidator(name));
        sizer->Add(m_text);
        sizer->Add(CreateButtonSizer(wxOK | wxCANCEL));
        SetSizerAndFit(sizer);
    }
    wxTextCtrl* m_text;
};

TEST(ModalDialogScript, CustomDialogIsFilledAndOkTransfersItsData)
{
    wxString name = "initial";
    NameDialog dialog(&name);
    ModalDialogScript dialogs;
    wxString seenBeforeFill;
    dialogs.Expect<NameDialog>(wxID_OK, [&seenBeforeFill](NameDialog& d) {
        // Shown dialogs get their data first; the fill sees it as a user would.
        seenBeforeFill = d.m_text->GetValue();
        d.m_text->ChangeValue("Kitchen panel");
    });

    // OK validates the filled text and then transfers it into name through the validator.
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_EQ(wxID_OK, dialog.GetReturnCode());
    EXPECT_EQ("initial", seenBeforeFill);
    EXPECT_EQ("Kitchen panel", name);
    // Only the part after the last ':' is compared, so a scope prefix on the recorded class name
    // does not matter.
    EXPECT_EQ("NameDialog", dialogs.GetRecords().at(0).className.AfterLast(':'));
}

TEST(ModalDialogScript, CancelledCustomDialogLeavesItsDataAlone)
{
    wxString name = "initial";
    NameDialog dialog(&name);
    ModalDialogScript dialogs;
    // Cancel skips the transfer out, so the typed text never reaches name.
    dialogs.Expect<NameDialog>(wxID_CANCEL, [](NameDialog& d) { d.m_text->ChangeValue("typed"); });
    EXPECT_EQ(wxID_CANCEL, dialog.ShowModal());
    EXPECT_EQ("initial", name);
}

TEST(ModalDialogScript, CustomDialogRefusingOkFailsAndIsCancelled)
{
    wxString name = "initial";
    NameDialog dialog(&name);
    ModalDialogScript dialogs;
    // The empty text makes the validator refuse OK. The script then fails, cancels the dialog, and
    // name keeps its value.
    dialogs.Expect<NameDialog>(wxID_OK, [](NameDialog& d) { d.m_text->ChangeValue(""); });
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(wxID_CANCEL, dialog.ShowModal()), "a validator failed");
    EXPECT_EQ("initial", name);
}

TEST(ModalDialogScript, TypeMustMatchExactly)
{
    wxString name;
    NameDialog dialog(&name);
    ModalDialogScript dialogs;
    // A base class does not match a derived dialog, so the wxDialog answer stays queued and is
    // later reported as unused.
    dialogs.Expect<wxDialog>(wxID_OK);
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(wxID_CANCEL, dialog.ShowModal()),
                            "the next answer is for a wxDialog");
    EXPECT_NONFATAL_FAILURE(dialogs.VerifyAllUsed(), "expected a wxDialog");
}
}
