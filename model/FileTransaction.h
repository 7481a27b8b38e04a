#ifndef MIRVALO_MODEL_FILETRANSACTION_H
#define MIRVALO_MODEL_FILETRANSACTION_H

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <vector>

// Replaces a set of files all at once, or leaves them all as they were. Every file is first
// written completely to a hidden temporary beside it and flushed to disk; only when all are
// written does Commit rename them into place. A power cut or a killed process therefore leaves
// each file either old or new, never empty or half-written, and a failure before Commit leaves
// every file untouched.
class FileTransaction
{
public:
    FileTransaction();
    // Removes every temporary that was not renamed into place.
    ~FileTransaction();
    FileTransaction(const FileTransaction&) = delete;
    FileTransaction& operator=(const FileTransaction&) = delete;

    // Writes the bytes to a hidden temporary beside the path (beside the link's target when
    // the path is a symbolic link), flushes it to disk. False, with GetError(), when the
    // target exists without write permission or the write fails.
    bool Add(const wxString& path, const void* data, size_t size);
    // The text as UTF-8.
    bool Add(const wxString& path, const wxString& text);
    // The bytes of the file at sourcePath.
    bool AddCopy(const wxString& path, const wxString& sourcePath);

    // Renames the temporaries over their targets in the order they were added (keeping an
    // existing target's mode), then flushes each folder. False, with GetError(), on the first
    // failure. After a complete commit, temporaries that an earlier, interrupted write left
    // beside these targets are removed.
    bool Commit();

    // What failed: the file's full path and the system's reason, e.g.
    // "/p/a.screen: No space left on device".
    const wxString& GetError() const { return m_error; }

private:
    struct Entry
    {
        // The path as the caller named it, for messages.
        wxString path;
        // The file that is replaced: the path itself, or where its links lead.
        std::string target;
        std::string temporary;
        bool renamed;
    };

    // Creates the temporary for path and fills entry: the temporary's descriptor, or -1
    // with the error set.
    int Open(const wxString& path, Entry& entry);
    // Flushes and closes fd after a write that ended with writeError (0: none). Keeps the
    // entry when all went well; otherwise removes the temporary and sets the error.
    bool Close(int fd, Entry& entry, int writeError);
    // Sets the error to the path and the system's text for the error number; returns false.
    bool Fail(const wxString& path, int error);
    // Removes the temporaries that writes of this transaction's targets left behind when
    // they were interrupted.
    void RemoveLeftovers() const;

    std::vector<Entry> m_entries;
    wxString m_error;
};

#endif
