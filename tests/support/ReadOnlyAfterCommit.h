#pragma once

#include "model/FileTransaction.h"
#include "tests/support/ReadOnlyFolder.h"

#include <wx/dir.h>
#include <wx/string.h>

#include <memory>

// Makes a folder read-only (as ReadOnlyFolder does) at the moment a FileTransaction's commit
// has renamed the last of its temporaries there, and keeps it so while the object lives: what
// the commit wrote is in place, and what an export does after it in that folder (removing the
// files of an earlier one) fails. For binaries that link the model.
class ReadOnlyAfterCommit
{
public:
    explicit ReadOnlyAfterCommit(const wxString& folder)
    {
        Folder() = folder;
        FileTransaction::RenameHook = &AfterRename;
    }
    ~ReadOnlyAfterCommit()
    {
        FileTransaction::RenameHook = nullptr;
        Lock().reset();
    }
    ReadOnlyAfterCommit(const ReadOnlyAfterCommit&) = delete;
    ReadOnlyAfterCommit& operator=(const ReadOnlyAfterCommit&) = delete;

    // Whether a commit came and writing into the folder fails since.
    bool IsOk() const { return Lock() && Lock()->IsOk(); }

private:
    static wxString& Folder()
    {
        static wxString folder;
        return folder;
    }
    static std::unique_ptr<ReadOnlyFolder>& Lock()
    {
        static std::unique_ptr<ReadOnlyFolder> lock;
        return lock;
    }
    // Called before each rename and after the last: once no temporary is left in the folder,
    // every file of the commit is in place.
    static void AfterRename(size_t)
    {
        if (!Lock() && !HoldsTemporaries(Folder()))
            Lock() = std::make_unique<ReadOnlyFolder>(Folder());
    }
    static bool HoldsTemporaries(const wxString& folder)
    {
        wxDir dir(folder);
        wxString name;
        for (bool more = dir.IsOpened() && dir.GetFirst(&name, "*.tmp", wxDIR_FILES | wxDIR_HIDDEN);
             more; more = dir.GetNext(&name)) {
            if (name.StartsWith("."))
                return true;
        }
        return false;
    }
};
