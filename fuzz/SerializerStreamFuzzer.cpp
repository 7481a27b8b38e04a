// The serializer reading a project file from a stream (the classes the project file holds
// are linked in); what it read must write the same way twice.

#include "FuzzSupport.h"

#include "model/FileHandler.h"

#include <wx/mstream.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FileHandler first;
    wxMemoryInputStream in(data, size);
    if (!first.DeserializeFromXml(in))
        return 0;
    std::string written;
    if (!first.SerializeToBuffer(written))
        FuzzSupport::Fail("a tree that was read cannot be written");

    FileHandler second;
    if (!second.DeserializeFromBuffer(written.data(), written.size()))
        FuzzSupport::Fail("a written tree cannot be read again", written);
    std::string rewritten;
    if (!second.SerializeToBuffer(rewritten))
        FuzzSupport::Fail("a tree read again cannot be written");
    FuzzSupport::ExpectSameWrite(written, rewritten, "the tree changed on its way through a file");
    return 0;
}
