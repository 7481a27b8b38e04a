/*
 * Tests the data that shapes carry for events: a CommonShapeData object with a name, whose first
 * child is the event, either a ScreenChangeEvent or a BitmapChangeEvent. The tests look up the
 * event type and the data through first children only. They check that copies and clones keep
 * their values and that cloning can be switched off, how the data is written, and how a new bitmap
 * path is made relative. They also check that bitmap and text shapes emit events however they are
 * made, and they pin the event types each shape allows.
 */
#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/ScreenChangeEvent.h"
#include "model/ShapeEventType.h"
#include "model/TextShape.h"
#include "shapelib/wxSFDiagramManager.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <memory>
#include <vector>

TEST(ShapeDataTest, EventTypeIsTheExactClassOfTheFirstChild)
{
    CommonShapeData none("n");
    EXPECT_EQ(none.GetEventType(), ShapeEventType::None);

    // A first child that is not an event, even another CommonShapeData, also gives None, since the
    // exact class decides.
    CommonShapeData other("o");
    other.AddChild(new CommonShapeData("inner"));
    EXPECT_EQ(other.GetEventType(), ShapeEventType::None);

    CommonShapeData screen("s");
    screen.AddChild(new ScreenChangeEvent());
    screen.AddChild(new BitmapChangeEvent("a.png"));
    EXPECT_EQ(screen.GetEventType(), ShapeEventType::ScreenChange) << "only the first child counts";

    CommonShapeData bitmap("b");
    bitmap.AddChild(new BitmapChangeEvent("a.png"));
    EXPECT_EQ(bitmap.GetEventType(), ShapeEventType::BitmapChange);
}

TEST(ShapeDataTest, DataAndEventAreFoundOnlyWhereTheFirstChildrenHoldThem)
{
    wxSFShapeBase bare;

    // Its first child is an event, not data, so neither lookup finds anything.
    wxSFShapeBase eventFirst; // an event where the data belongs
    eventFirst.AddChild(new ScreenChangeEvent());

    wxSFShapeBase dataOnly;
    auto* onlyData = new CommonShapeData("only");
    dataOnly.AddChild(onlyData);

    wxSFShapeBase full;
    auto* fullData = new CommonShapeData("full");
    auto* fullEvent = new BitmapChangeEvent("a.png");
    fullData->AddChild(fullEvent);
    fullData->AddChild(new ScreenChangeEvent());
    full.AddChild(fullData);
    // A second CommonShapeData behind the first is never looked at, and of the data's two events
    // only the first is returned.
    full.AddChild(new CommonShapeData("second"));

    struct Case
    {
        const char* name;
        const wxSFShapeBase* shape;
        const CommonShapeData* data;
        const xsSerializable* event;
    };
    const Case cases[] = {
        {"no shape", nullptr, nullptr, nullptr},
        {"no children", &bare, nullptr, nullptr},
        {"first child not data", &eventFirst, nullptr, nullptr},
        {"data without event", &dataOnly, onlyData, nullptr},
        {"data with events, first counts", &full, fullData, fullEvent},
    };
    for (const Case& c : cases) {
        // Both lookups accept a null shape and then return null.
        EXPECT_EQ(CommonShapeData::Of(c.shape), c.data) << c.name;
        EXPECT_EQ(CommonShapeData::EventOf(c.shape), c.event) << c.name;
    }
}

TEST(ShapeDataTest, CopiesKeepTheirValuesAndCloningCanBeSwitchedOff)
{
    CommonShapeData data("Logo");
    std::unique_ptr<CommonShapeData> copy(static_cast<CommonShapeData*>(data.Clone()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), "Logo");
    // A copy that registered its properties twice would show a larger count here.
    EXPECT_EQ(copy->GetProperties().GetCount(), data.GetProperties().GetCount())
        << "each property registered once";

    ScreenChangeEvent screenEvent;
    EXPECT_EQ(screenEvent.GetNewScreenId(), ScreenChangeEvent::NoScreen);
    screenEvent.SetNewScreenId(7);
    std::unique_ptr<ScreenChangeEvent> screenCopy(
        static_cast<ScreenChangeEvent*>(screenEvent.Clone()));
    EXPECT_EQ(screenCopy->GetNewScreenId(), 7);

    BitmapChangeEvent bitmapEvent("img/a.png");
    bitmapEvent.SetNewBitmapPath("img/b.png");
    std::unique_ptr<BitmapChangeEvent> bitmapCopy(
        static_cast<BitmapChangeEvent*>(bitmapEvent.Clone()));
    EXPECT_EQ(bitmapCopy->GetOldBitmapPath(), "img/a.png");
    EXPECT_EQ(bitmapCopy->GetNewBitmapPath(), "img/b.png");

    std::vector<std::unique_ptr<xsSerializable>> objects;
    objects.emplace_back(new CommonShapeData());
    objects.emplace_back(new ScreenChangeEvent());
    objects.emplace_back(new BitmapChangeEvent());
    objects.emplace_back(new BitmapShape());
    objects.emplace_back(new TextShape());
    objects.emplace_back(new ControlShape());
    objects.emplace_back(new ButtonShape());
    for (const auto& object : objects) {
        // With cloning switched off, Clone returns null for each of these classes, so every
        // subclass has to honour the flag.
        object->EnableCloning(false);
        EXPECT_EQ(object->Clone(), nullptr) << object->GetClassInfo()->GetClassName();
    }
}

TEST(ShapeDataTest, CommonShapeDataCopyIsWrittenWithItsName)
{
    wxSFDiagramManager manager;
    CommonShapeData original("Copied name");
    // Adds a copy, not the original, so the name has to travel through the copy constructor to
    // reach the written XML.
    manager.AddItem(manager.GetRootItem(), new CommonShapeData(original));
    wxString xml;
    ASSERT_TRUE(manager.SerializeToString(xml));
    EXPECT_NE(xml.Find("<property name=\"shape-name\" type=\"string\">Copied name</property>"),
              wxNOT_FOUND)
        << xml;
}

TEST(ShapeDataTest, NewBitmapPathIsMadeRelativeToTheBase)
{
    BitmapChangeEvent event("img/old.png");
    EXPECT_EQ(event.GetNewBitmapPath(), "");
    const wxString base = wxFileName::GetTempDir() + "/project";
    // An absolute path under the base: after MakeNewPathRelative, base/img/new.png becomes
    // img/new.png in the platform's separator form, and the old path stays as it was.
    event.SetNewBitmapPath(base + "/img/new.png");
    event.MakeNewPathRelative(base);
    EXPECT_EQ(event.GetNewBitmapPath(), wxFileName("img/new.png").GetFullPath());
    EXPECT_EQ(event.GetOldBitmapPath(), "img/old.png");
}

TEST(ShapeDataTest, BitmapAndTextShapesEmitEventsHoweverMade)
{
    wxSFDiagramManager manager;
    std::vector<std::unique_ptr<wxSFShapeBase>> shapes;
    shapes.emplace_back(new BitmapShape());
    shapes.emplace_back(new BitmapShape(wxRealPoint(1, 2), wxEmptyString, &manager));
    shapes.emplace_back(static_cast<wxSFShapeBase*>(wxCreateDynamicObject("BitmapShape")));
    shapes.emplace_back(new TextShape());
    shapes.emplace_back(new TextShape(wxRealPoint(1, 2), "t", &manager));
    shapes.emplace_back(new TextShape(wxSFTextShape()));
    shapes.emplace_back(static_cast<wxSFShapeBase*>(wxCreateDynamicObject("TextShape")));
    // Taken before the loop because the loop appends; only the seven shapes made directly are
    // cloned, giving fourteen in all.
    const size_t made = shapes.size();
    for (size_t i = 0; i < made; ++i) {
        shapes.emplace_back(static_cast<wxSFShapeBase*>(shapes[i]->Clone()));
    }
    for (const auto& shape : shapes) {
        ASSERT_TRUE(shape);
        // Checked on every object, clones included, so each constructor and Clone must set the
        // style.
        EXPECT_TRUE(shape->ContainsStyle(wxSFShapeBase::sfsEMIT_EVENTS))
            << shape->GetClassInfo()->GetClassName();
    }
}

TEST(ShapeDataTest, AllowedEventTables)
{
    // Pins the event types each shape allows: three values for bitmaps, two for text and buttons.
    EXPECT_EQ(std::vector<int>(BitmapShape::EventTypes,
                               BitmapShape::EventTypes + BitmapShape::EventTypeCount),
              (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(
        std::vector<int>(TextShape::EventTypes, TextShape::EventTypes + TextShape::EventTypeCount),
        (std::vector<int>{0, 1}));
    EXPECT_EQ(std::vector<int>(ButtonShape::EventTypes,
                               ButtonShape::EventTypes + ButtonShape::EventTypeCount),
              (std::vector<int>{0, 1}));
}
