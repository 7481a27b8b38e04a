#pragma once

#include <wx/string.h>

#include <string>

// A new, empty directory of its own, removed with everything in it when the object goes.
class TempDir
{
public:
    TempDir();
    // In a file system held in memory where there is one (/dev/shm), for tests that flush
    // many files and need no disk: their flushes then cost nothing.
    enum InMemory
    {
        inMemory
    };
    explicit TempDir(InMemory);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool IsOk() const { return !m_path.empty(); }
    // The directory's absolute path, without a trailing separator.
    const wxString& GetPath() const { return m_path; }
    // GetPath() joined with a relative path ("a/b.txt").
    wxString Path(const wxString& relative) const;

    // Writes `bytes` to the relative path, creating the folders on the way; false on failure.
    bool WriteFile(const wxString& relative, const std::string& bytes) const;
    // The bytes of the file at the relative (or absolute) path; empty when it cannot be read.
    std::string ReadFile(const wxString& path) const;

private:
    void Create(const std::string& base);

    wxString m_path;
};

// Copies the folder `from` with everything in it to `to`, which is created with its parents;
// false when a folder or a file could not be copied. Tests that write into a fixture of
// tests/data copy it into a TempDir first.
bool CopyTree(const wxString& from, const wxString& to);
