#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

// What the fuzz targets share: wxWidgets started once on the display, assertions and
// failed checks turned into crashes that the fuzzer (or the corpus run) reports, and a
// temporary folder for targets that read files.

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace FuzzSupport
{
// Stops the process with the message: a finding.
[[noreturn]] void Fail(const char* what, const std::string& detail = std::string());
// Two writes of the same object tree must be byte for byte the same.
void ExpectSameWrite(const std::string& first, const std::string& second, const char* what);
// A fresh empty folder for one input, removed by the next call and at exit.
wxString FreshFolder();
bool WriteFile(const wxString& path, const std::string& bytes);
bool ReadFile(const wxString& path, std::string& bytes);
}
