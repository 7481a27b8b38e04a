#ifndef MIRVALO_MODEL_FILEHANDLER_H
#define MIRVALO_MODEL_FILEHANDLER_H

#include "shapelib/wxXmlSerializer.h"

class Project;

// The serializer that holds the open project and writes it as a project file plus one screen
// file per screen, all in the project directory.
class FileHandler : public wxXmlSerializer
{
public:
    FileHandler();
    ~FileHandler() override;

    // Takes ownership of `project`.
    FileHandler* SetProject(Project* project);

    // Writes the screen files in order, then the project file, all or nothing: every file is
    // written in full and flushed to disk beside its target first, and only then are they
    // renamed into place, the project file last. A failure before that leaves every file as
    // it was (see GetError). The renames are recorded in a hidden journal beside the project
    // file first, so that a save cut off among them is finished by the next LoadProject.
    // Files without write permission are refused; links are written through; a replaced
    // file keeps its mode, owner and group. Temporaries of project and screen files that
    // saves of processes which are gone left in the project's folder are removed; no other
    // file there is touched.
    bool SaveProject();

    // The full path of the project's file: its directory, its name made a file name, and the
    // extension "Mirvalo".
    static wxString GetProjectFilePath(const Project& project);

    // Reads the project file at `path` and the screen files beside it. A save of it that was
    // cut off among its renames is finished (or, when none of its files was in place yet,
    // dropped) first, so that all files come from one save, wherever the folder has been
    // moved or copied since; a save that another process is making is waited for a few
    // seconds. Null when that cannot be done (the error names the journal and says how to
    // open the files as they are), the other process goes on saving, the
    // project file or any screen file cannot be read, or the project file holds something other
    // than screens in the project or two screens with one screen file (see GetError); the
    // project may then be left in the tree.
    Project* LoadProject(const wxString& path);

    // Why the last SaveProject or LoadProject failed: the full path of the file that failed
    // and the reason, e.g. "/p/Menu-4.screen: No such file or directory".
    const wxString& GetError() const { return m_error; }

    // The name of a file in `directory` that belongs to a project (a project file or a screen
    // file), or empty when it holds none.
    static wxString FindProjectFile(const wxString& directory);

private:
    // The project in the tree, or null.
    Project* GetProject();
    // False, with the error set, when the project file at `path` holds anything but screens
    // among the project's children, or two screens whose files have one name: a save would
    // then write a project without those objects, or one screen over the other.
    bool CheckScreens(const Project& project, const wxString& path);
    // Sets the error to the path of a file that `reader` failed to read, and why; `what`
    // names the kind of file. Returns null.
    Project* FailedRead(const wxString& path, const wxXmlSerializer& reader, const wxString& what);

    wxString m_error;
};

#endif
