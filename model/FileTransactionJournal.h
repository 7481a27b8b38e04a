#ifndef MIRVALO_MODEL_FILETRANSACTIONJOURNAL_H
#define MIRVALO_MODEL_FILETRANSACTIONJOURNAL_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The record of a commit's renames that a file transaction keeps on disk while it renames:
// the process that wrote it and, per file, the temporary, the target and the size and
// checksum of the new bytes. Its text ends in a checksum of the whole, so that a journal
// that did not reach the disk whole is told from one that did.
//
// The files are named by their names in the journal's own folder, so that the record holds
// wherever that folder is moved, copied or mounted. Journals of earlier versions named them
// by absolute path; those are still read, their paths as they stand.
class FileTransactionJournal
{
public:
    struct Rename
    {
        std::string target;
        std::string temporary;
        uint64_t size;
        uint64_t checksum;
    };

    // FNV-1a, 64 bits, going on from sum: enough to tell bytes that did not reach the disk.
    static constexpr uint64_t ChecksumStart = 14695981039346656037ull;
    static uint64_t Checksum(const char* data, size_t size, uint64_t sum = ChecksumStart);

    // The journal's text; the targets and temporaries are names within the journal's folder.
    static std::string Text(const std::string& writer, const std::vector<Rename>& renames);

    // Reads a journal's text; false when it is not one or not whole.
    bool Parse(const std::string& text);
    const std::string& GetWriter() const { return m_writer; }
    const std::vector<Rename>& GetRenames() const { return m_renames; }
    // Whether the renames hold absolute paths, as journals of earlier versions do, rather
    // than names.
    bool HasPaths() const { return m_paths; }

private:
    // The text up to the next end character, which is passed over.
    bool Word(std::string& word, char end);
    bool Number(uint64_t& value, char end, int base);
    // A path or name: its length, a space, its bytes (which may be any), then the end
    // character.
    bool Path(std::string& path, char end);

    std::string m_writer;
    bool m_paths = false;
    std::vector<Rename> m_renames;
    const std::string* m_text = nullptr;
    size_t m_pos = 0;
};

#endif
