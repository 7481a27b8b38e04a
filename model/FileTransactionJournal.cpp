/*
 * Turns a commit's list of renames into journal text and reads that text back, refusing any text
 * that is cut short, altered or carries trailing bytes. Text writes a header, a writer line, one
 * "file" line per rename and an "end" line holding the count and an FNV-1a checksum of every byte
 * before that line. Parse walks the text with a cursor shared by Word, Number and Path, each of
 * which consumes up to and including its end character. A journal with the older header is still
 * accepted, and HasPaths then reports that its names are absolute paths.
 */
#include "model/FileTransactionJournal.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// Both headers are read by exact byte comparison, so any change to either text makes existing
// journals unreadable.
const char* const Header = "Mirvalo file transaction 2\n";
// Of the journals that named their files by absolute path.
const char* const PathsHeader = "Mirvalo file transaction 1\n";

// Sixteen lowercase hex digits with leading zeros, so a checksum always takes the same width and
// Parse can compare its own hex text with the stored one as strings.
std::string Hex(uint64_t value)
{
    // Sixteen digits plus the terminating zero.
    char text[17];
    snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
    return text;
}
} // namespace

// Each byte is XORed into the running sum, which is then multiplied by the 64-bit FNV prime,
// wrapping modulo 2^64; passing a previous result as sum continues the same checksum over more
// bytes.
uint64_t FileTransactionJournal::Checksum(const char* data, size_t size, uint64_t sum)
{
    for (size_t i = 0; i < size; ++i) {
        sum = (sum ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
    }
    return sum;
}

// A header, the writer, one line per rename and an end line with the count and a checksum
// of everything before it.
std::string FileTransactionJournal::Text(const std::string& writer,
                                         const std::vector<Rename>& renames)
{
    // Each file line reads, for example, "file 5 <16 hex digits> 5 a.scr 14 .a.scr.w.1.tmp": each
    // name is preceded by its length, so a name may contain spaces or newlines without breaking
    // the format.
    std::string text = Header;
    text += "writer " + writer + "\n";
    for (const Rename& rename : renames) {
        text += "file " + std::to_string(rename.size) + " " + Hex(rename.checksum) + " " +
                std::to_string(rename.target.size()) + " " + rename.target + " " +
                std::to_string(rename.temporary.size()) + " " + rename.temporary + "\n";
    }
    // The checksum covers everything up to the start of this line, which is the same range that
    // Parse sums using lineStart.
    text += "end " + std::to_string(renames.size()) + " " +
            Hex(Checksum(text.data(), text.size())) + "\n";
    return text;
}

bool FileTransactionJournal::Parse(const std::string& text)
{
    // Only a pointer is kept, so text must stay alive while this Parse call runs; Word and Path
    // read through it.
    m_text = &text;
    m_renames.clear();
    const std::string header = Header;
    const std::string pathsHeader = PathsHeader;
    // The older header is tried first; text that starts with neither header is rejected.
    m_paths = text.compare(0, pathsHeader.size(), pathsHeader) == 0;
    if (!m_paths && text.compare(0, header.size(), header) != 0) {
        return false;
    }
    m_pos = m_paths ? pathsHeader.size() : header.size();
    std::string word;
    // The writer is the whole remainder of its line, spaces included.
    if (!Word(word, ' ') || word != "writer" || !Word(m_writer, '\n')) {
        return false;
    }
    for (;;) {
        // Remembered so that the checksum on the end line can be checked against exactly the bytes
        // that came before it.
        const size_t lineStart = m_pos;
        if (!Word(word, ' ')) {
            return false;
        }
        if (word == "end") {
            std::string count;
            std::string sum;
            // The count must match the parsed renames in exact decimal form, so "01" fails, and no
            // byte may follow the end line's newline, so text that is longer or shorter than what
            // Text produced is rejected.
            return Word(count, ' ') && count == std::to_string(m_renames.size()) &&
                   Word(sum, '\n') && sum == Hex(Checksum(text.data(), lineStart)) &&
                   m_pos == text.size();
        }
        Rename rename;
        if (word != "file" || !Number(rename.size, ' ', 10) || !Number(rename.checksum, ' ', 16) ||
            !Path(rename.target, ' ') || !Path(rename.temporary, '\n')) {
            return false;
        }
        m_renames.push_back(rename);
    }
}

bool FileTransactionJournal::Word(std::string& word, char end)
{
    // When the end character does not occur, the text was cut short and the word fails without
    // moving the cursor.
    const size_t stop = m_text->find(end, m_pos);
    if (stop == std::string::npos) {
        return false;
    }
    word = m_text->substr(m_pos, stop - m_pos);
    m_pos = stop + 1;
    return true;
}

bool FileTransactionJournal::Number(uint64_t& value, char end, int base)
{
    std::string word;
    // Empty or longer-than-20-character words are rejected, and a hex field accepts only the
    // lowercase digits that Hex writes.
    if (!Word(word, end) || word.empty() || word.size() > 20 ||
        word.find_first_not_of(base == 10 ? "0123456789" : "0123456789abcdef") !=
            std::string::npos) {
        return false;
    }
    value = std::strtoull(word.c_str(), nullptr, base);
    return true;
}

bool FileTransactionJournal::Path(std::string& path, char end)
{
    uint64_t length = 0;
    // The comparison against the remaining size makes sure that the character after the name's
    // bytes lies inside the text before it is read; a zero length is refused.
    if (!Number(length, ' ', 10) || length == 0 || length >= m_text->size() - m_pos ||
        (*m_text)[m_pos + length] != end) {
        return false;
    }
    path = m_text->substr(m_pos, length);
    m_pos += length + 1;
    // Whether a name is one that its folder can hold is for the reader to judge; a path of
    // the earlier form is absolute.
    return !m_paths || path[0] == '/';
}
