#pragma once

#include "model/FileTransaction.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/string.h>

#include <cstddef>

// While the object lives, a FileTransaction commit that has renamed `renames` files finds the
// temporaries left in `folder` gone, so that its next rename fails ("No such file or
// directory") with some files of the commit in place, as a commit cut off among its renames
// leaves them. For binaries that link the model.
class CommitCutOff
{
public:
    CommitCutOff(const wxString& folder, size_t renames)
    {
        Folder() = folder;
        Renames() = renames;
        FileTransaction::RenameHook = &BeforeRename;
    }
    ~CommitCutOff() { FileTransaction::RenameHook = nullptr; }
    CommitCutOff(const CommitCutOff&) = delete;
    CommitCutOff& operator=(const CommitCutOff&) = delete;

private:
    static wxString& Folder()
    {
        static wxString folder;
        return folder;
    }
    static size_t& Renames()
    {
        static size_t renames = 0;
        return renames;
    }
    static void BeforeRename(size_t renamesDone)
    {
        if (renamesDone != Renames())
            return;
        wxArrayString temporaries;
        wxDir::GetAllFiles(Folder(), &temporaries, ".*.tmp", wxDIR_FILES | wxDIR_HIDDEN);
        for (const wxString& path : temporaries)
            wxRemoveFile(path);
    }
};
