// A diagram manager reading a screen file with the shape classes the editor accepts;
// what it read must write the same way twice, and its pictures are loaded.

#include "FuzzSupport.h"

#include "model/BitmapShape.h"
#include "model/Screen.h"
#include "shapelib/wxSFDiagramManager.h"

#include <wx/mstream.h>

#include <memory>

namespace
{
// As the screen canvas sets them up.
std::unique_ptr<wxSFDiagramManager> NewManager()
{
    auto manager = std::make_unique<wxSFDiagramManager>();
    Screen::AcceptScreenShapes(*manager);
    return manager;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Picture paths in the file are taken relative to an empty folder of our own.
    BitmapShape::BaseDirectory = FuzzSupport::FreshFolder();
    std::unique_ptr<wxSFDiagramManager> first = NewManager();
    wxMemoryInputStream in(data, size);
    if (!first->DeserializeFromXml(in)) {
        // A class the manager accepts that the program cannot make means this reader is
        // not the editor's: every screen file holding one would be refused.
        const xsReadError& error = first->GetReadError();
        if (error.kind == xsReadError::unknownClass && first->IsShapeAccepted(error.className) &&
            !wxClassInfo::FindClass(error.className))
            FuzzSupport::Fail("a class the editor accepts is unknown to the reader",
                              std::string(error.className.utf8_str()));
        return 0;
    }
    ShapeList bitmaps;
    first->GetShapes(wxCLASSINFO(BitmapShape), bitmaps);
    for (wxSFShapeBase* shape : bitmaps)
        static_cast<BitmapShape*>(shape)->IsPictureLoaded();

    std::string written;
    if (!first->SerializeToBuffer(written))
        FuzzSupport::Fail("a diagram that was read cannot be written");
    std::unique_ptr<wxSFDiagramManager> second = NewManager();
    if (!second->DeserializeFromBuffer(written.data(), written.size()))
        FuzzSupport::Fail("a written diagram cannot be read again", written);
    std::string rewritten;
    if (!second->SerializeToBuffer(rewritten))
        FuzzSupport::Fail("a diagram read again cannot be written");
    FuzzSupport::ExpectSameWrite(written, rewritten,
                                 "the diagram changed on its way through a file");
    return 0;
}
