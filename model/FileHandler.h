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

    // Writes the screen files in order, then the project file. Every file is replaced only
    // once it is completely written.
    bool SaveProject();

    // The full path of the project's file: its directory, its name made a file name, and the
    // extension "Mirvalo".
    static wxString GetProjectFilePath(const Project& project);

    // Reads the project file at `path` and the screen files beside it. Null when the project
    // file or any screen file cannot be read; the project may then be left in the tree.
    Project* LoadProject(const wxString& path);

private:
    // The project in the tree, or null.
    Project* GetProject();
};

#endif
