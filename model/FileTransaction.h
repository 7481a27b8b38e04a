#ifndef MIRVALO_MODEL_FILETRANSACTION_H
#define MIRVALO_MODEL_FILETRANSACTION_H

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Replaces a set of files all at once, or leaves them all as they were. Every file is first
// written completely to a hidden temporary beside it and flushed to disk; only when all are
// written does Commit rename them into place. A power cut or a killed process therefore leaves
// each file either old or new, never empty or half-written, and a failure before Commit leaves
// every file untouched. With a journal, the set as a whole is old or new too: Commit records
// its renames in the journal before the first one, and FinishInterrupted completes a commit
// that was cut off in the middle.
//
// The temporaries are named ".<name>.<writer>.<number>.tmp", where the writer names the
// process (its id, start time and boot), so that a commit can tell which temporaries a
// process that is gone left behind. The journal names its files by their names in its own
// folder, and is only followed where they are the regular files it describes there: a
// folder that is moved, copied or mounted elsewhere keeps its journal, and nothing outside
// that folder is touched by following one.
class FileTransaction
{
public:
    FileTransaction();
    // Removes every temporary that was not renamed into place, except those that a journal
    // still needs because the commit stopped in the middle of its renames.
    ~FileTransaction();
    FileTransaction(const FileTransaction&) = delete;
    FileTransaction& operator=(const FileTransaction&) = delete;

    // Writes the bytes to a hidden temporary beside the path (beside the link's target when
    // the path is a symbolic link), flushes it to disk. The temporary takes the mode, owner
    // and group of the file it replaces, as far as the process may set them. False, with
    // GetError(), when the target exists without write permission or the write fails.
    bool Add(const wxString& path, const void* data, size_t size);
    // The text as UTF-8.
    bool Add(const wxString& path, const wxString& text);
    // The bytes of the file at sourcePath.
    bool AddCopy(const wxString& path, const wxString& sourcePath);

    // Makes Commit record its renames in the file at path first (and finish what an earlier
    // commit left there). The journal is removed once every file is in place. It records the
    // files in its own folder; a file that a link leads to in another folder is renamed
    // right after the journal is in place, before the files in the folder, but is not in it.
    void SetJournal(const wxString& path);

    // Makes temporaries of any file with this extension ("screen") the caller's own, as
    // those of the files it adds are: after a complete commit, the ones that processes which
    // are gone left in the targets' folders are removed. Temporaries of other files stay.
    void ClaimLeftovers(const wxString& extension);

    // Renames the temporaries over their targets in the order they were added, then flushes
    // each folder. False, with GetError(), on the first failure; with a journal and some
    // files in place, the renames left are then kept in it for FinishInterrupted (without
    // a journal, or before the first rename, the files not renamed stay old). After a
    // complete commit, temporaries of its own files (those added, its journal, and those
    // of claimed extensions) that processes which are gone left in the targets' folders
    // are removed; any other file stays.
    bool Commit();

    // Completes the commit that the journal at path records, when the process that wrote it
    // is gone: renames what it had not renamed yet, or, when none of its files had gone into
    // place and one of them is damaged, drops it, so that the files are either all old or
    // all new. A journal that did not reach the disk whole is dropped (no rename followed
    // it). A commit that another process is still making is waited for, for up to
    // WriterWaitMilliseconds. True when there was nothing to do too; then the temporaries
    // of the journal's files, and of files with the extensions, that gone processes left in
    // its folder are removed. False, with *error, when the writer still runs, or the journal
    // cannot be followed: it is no regular file, cannot be read, names files outside its
    // folder or files that are not the regular files it describes, or the files cannot be
    // made whole (a rename or a flush that fails, a new file that is damaged while others are
    // in place already). A journal that cannot be followed renames and removes nothing; after
    // a rename or flush that fails, a later call goes on.
    static bool FinishInterrupted(const wxString& path, wxString* error,
                                  const std::vector<wxString>& ownExtensions = {});

    // How long FinishInterrupted waits for another process to end its commit.
    static int WriterWaitMilliseconds;

    // What failed: the file's full path and the system's reason, e.g.
    // "/p/a.screen: No space left on device".
    const wxString& GetError() const { return m_error; }

    // Called before each rename of a commit (the journal's own included) and once after
    // the last, with the number of renames done; lets a test stop a commit at any point.
    static void (*RenameHook)(size_t renamesDone);

private:
    struct Entry
    {
        // The path as the caller named it, for messages.
        wxString path;
        // The file that is replaced: the path itself, or where its links lead.
        std::string target;
        std::string temporary;
        // Of the bytes written, so that a journal can tell a damaged temporary.
        uint64_t size;
        uint64_t checksum;
        bool renamed;
        // Whether the journal records it: the target lies in the journal's folder.
        bool journaled;
    };

    // Creates the temporary for path and fills entry: the temporary's descriptor, or -1
    // with the error set.
    int Open(const wxString& path, Entry& entry);
    // Flushes and closes fd after a write that ended with writeError (0: none). Keeps the
    // entry when all went well; otherwise removes the temporary and sets the error.
    bool Close(int fd, Entry& entry, int writeError);
    // Sets the error to the path and the system's text for the error number; returns false.
    bool Fail(const wxString& path, int error);
    // Writes and flushes the journal of the entries; false with the error set.
    bool WriteJournal();
    // Removes the journal once every file is in place.
    bool RemoveJournal();
    // Removes the journal of a commit that failed before its first rename: the files stay
    // old, and the temporaries go with the transaction.
    void DropJournal();

    std::vector<Entry> m_entries;
    std::vector<wxString> m_ownExtensions;
    std::string m_journal;
    // Set once the journal is in place: from then on the temporaries belong to it.
    bool m_journaled = false;
    wxString m_error;
};

#endif
