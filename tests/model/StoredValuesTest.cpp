// Every stored property of every shape and model class keeps its value through a save and a
// load of the project: its default (which the writer leaves out), other values, and what a
// new object holds.

#include "model/BitmapChangeEvent.h"
#include "model/BitmapShape.h"
#include "model/ButtonShape.h"
#include "model/CommonShapeData.h"
#include "model/ControlShape.h"
#include "model/FileHandler.h"
#include "model/Project.h"
#include "model/Screen.h"
#include "model/ScreenChangeEvent.h"
#include "model/TextShape.h"
#include "shapelib/wxSFDiagramManager.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace
{
// Values other than the default, in the text form the writer gives them. A key stands for
// the same member in every class that stores it.
const std::map<wxString, std::vector<wxString>> OtherValues = {
    // wxSFShapeBase
    {"active", {"0"}},
    {"visibility", {"0"}},
    {"style", {"1", "2431"}},
    {"accepted_children", {"TextShape|All"}},
    {"accepted_connections", {"a|b"}},
    {"accepted_src_neighbours", {"x"}},
    {"accepted_trg_neighbours", {"y"}},
    {"hover_color", {"1,2,3,4"}},
    {"relative_position", {"12.500000,-7.250000", "123456789.500000,-98765432.250000"}},
    {"halign", {"3"}},
    {"valign", {"4"}},
    {"hborder", {"1.500000", "-20000000.000000"}},
    {"vborder", {"-2.250000"}},
    {"custom_dock_point", {"5"}},
    // wxSFRectShape
    {"size", {"300.333333,40.500000", "123456789.500000,2.000000", "0.000000,0.000000"}},
    {"border", {"10,20,30,255 2 102", "0,0,0,255 1 106"}},
    {"fill", {"1,2,3,255 111", "0,0,0,255 106"}},
    // wxSFTextShape
    {"font", {"Serif Bold Italic 11", "underlined Sans 9", "Sans 12"}},
    {"color", {"200,30,30,255"}},
    {"text", {"Two\nlines & <tags>", "Text"}},
    // wxSFBitmapShape
    {"path", {"img/logo.png"}},
    {"scale_image", {"0"}},
    // CommonShapeData and the events
    {"shape-name", {"Name & <x>"}},
    {"new-screen-id", {"7", "-2147483648"}},
    {"old-bitmap-path", {"a/b.png"}},
    {"new-bitmap-path", {"c d.png"}},
    // ControlShape and ButtonShape
    {"process_events", {"5", "0"}},
    {"offset", {"3", "2000000000", "-7"}},
    {"modification_fill", {"0,255,0,255 112"}},
    {"modification_border", {"255,0,0,255 2 103"}},
    {"button-color", {"0,0,128,255"}},
    {"button-text", {"Go & back"}},
    {"button-font", {"Sans Italic 12"}},
    // Project and Screen
    {"project-name", {"Other name"}},
    {"screen-height", {"272", "2147483647"}},
    {"screen-width", {"480"}},
    {"index-screen-id", {"3"}},
    {"identification", {"12", "2147483647"}},
    {"name", {"Menu page"}},
    {"background-color", {"30,144,255,255"}},
};

const char* const ShapeClasses[] = {
    "wxSFShapeBase",   "wxSFRectShape",     "wxSFTextShape",     "wxSFBitmapShape",
    "BitmapShape",     "TextShape",         "ControlShape",      "ButtonShape",
    "CommonShapeData", "ScreenChangeEvent", "BitmapChangeEvent",
};

bool IsStored(const xsProperty* property)
{
    return property->m_fSerialize && property->m_sFieldName != "id";
}

// Keeps the process-wide state a load changes.
class ModelState
{
public:
    ModelState() : m_counter(Screen::IdCounter), m_base(BitmapShape::BaseDirectory) {}
    ~ModelState()
    {
        Screen::IdCounter = m_counter;
        BitmapShape::BaseDirectory = m_base;
    }

private:
    int m_counter;
    wxString m_base;
};

// A project of one screen in a folder of its own, in memory: the tables below save and load a
// few hundred projects, and on a disk each save's flushes would cost more than all the rest.
// Which object a case looks at: the project, its screen, or the first shape of the screen.
class SavedProject
{
public:
    SavedProject()
    {
        auto* project = new Project(wxT("Values"), m_dir.GetPath(), 272, 480);
        m_screen = project->AddScreen(wxEmptyString);
        m_handler.SetProject(project);
        m_project = project;
    }

    Project* GetProject() { return m_project; }
    Screen* GetScreen() { return m_screen; }

    void AddShape(wxSFShapeBase* shape)
    {
        m_screen->GetDiagramManager()->AddShape(shape, nullptr, wxPoint(0, 0), sfINITIALIZE);
    }

    // Saves, then loads the files into a handler of its own; null when either fails.
    Project* SaveAndLoad(FileHandler& into)
    {
        if (!m_handler.SaveProject())
            return nullptr;
        return into.LoadProject(FileHandler::GetProjectFilePath(*m_project));
    }

private:
    TempDir m_dir{TempDir::inMemory};
    FileHandler m_handler;
    Project* m_project = nullptr;
    Screen* m_screen = nullptr;
};

enum class Target
{
    project,
    screen,
    shape
};

xsSerializable* Find(Project* project, Target target)
{
    if (target == Target::project)
        return project;
    auto* screen = dynamic_cast<Screen*>(project->GetFirstChild());
    if (!screen || target == Target::screen)
        return screen;
    return screen->GetDiagramManager() ? screen->GetDiagramManager()->GetRootItem()->GetFirstChild()
                                       : nullptr;
}

// A project whose object of the class has the property at the value (empty class name: the
// project or screen itself), saved and loaded; the property's text after the load.
struct Outcome
{
    bool ok = false;
    std::string before;
    std::string after;
};

Outcome RoundTrip(const wxString& className, Target target, const wxString& key,
                  const wxString* value)
{
    Outcome outcome;
    SavedProject saved;
    xsSerializable* object = nullptr;
    if (target == Target::shape) {
        auto* shape = dynamic_cast<wxSFShapeBase*>(wxCreateDynamicObject(className));
        if (!shape)
            return outcome;
        saved.AddShape(shape);
        object = shape;
    } else {
        object = Find(saved.GetProject(), target);
    }
    xsProperty* property = object->GetProperty(key);
    if (!property)
        return outcome;
    if (value)
        property->FromString(*value);
    outcome.before = property->ToString().utf8_string();

    FileHandler loaded;
    Project* project = saved.SaveAndLoad(loaded);
    xsSerializable* back = project ? Find(project, target) : nullptr;
    if (!back || back->GetClassInfo() != object->GetClassInfo() || !back->GetProperty(key))
        return outcome;
    outcome.after = back->GetProperty(key)->ToString().utf8_string();
    outcome.ok = true;
    return outcome;
}

struct Subject
{
    wxString className;
    Target target;
};

std::vector<Subject> Subjects()
{
    std::vector<Subject> subjects{{"Project", Target::project}, {"Screen", Target::screen}};
    for (const char* name : ShapeClasses)
        subjects.push_back({name, Target::shape});
    return subjects;
}

// The stored properties of a new object of the class.
std::vector<xsProperty*> StoredProperties(xsSerializable& object)
{
    std::vector<xsProperty*> out;
    for (xsProperty* property : object.GetProperties())
        if (IsStored(property))
            out.push_back(property);
    return out;
}
} // namespace

TEST(StoredValues, EveryPropertyKeepsItsDefaultAndOtherValuesThroughSaveAndLoad)
{
    ModelState state;
    std::set<wxString> keysSeen;
    for (const Subject& subject : Subjects()) {
        std::unique_ptr<xsSerializable> probe(
            dynamic_cast<xsSerializable*>(wxCreateDynamicObject(subject.className)));
        ASSERT_NE(nullptr, probe) << subject.className.utf8_string();
        for (xsProperty* property : StoredProperties(*probe)) {
            const wxString key = property->m_sFieldName;
            keysSeen.insert(key);
            const auto values = OtherValues.find(key);
            ASSERT_NE(OtherValues.end(), values)
                << subject.className.utf8_string() << " stores \"" << key.utf8_string()
                << "\", which the table lacks";

            // The default is what the writer leaves out; it has to come back as well. An
            // empty default of a kind without an empty value is never left out.
            std::vector<wxString> cases = values->second;
            const wxString& def = property->m_sDefaultValueStr;
            const bool emptyIsValue =
                property->m_sDataType == "string" || property->m_sDataType == "arraystring";
            if (!def.empty() || emptyIsValue)
                cases.push_back(def);

            for (const wxString& value : cases) {
                SCOPED_TRACE((subject.className + " " + key + "=" + value).utf8_string());
                const Outcome outcome = RoundTrip(subject.className, subject.target, key, &value);
                ASSERT_TRUE(outcome.ok);
                EXPECT_EQ(value.utf8_string(), outcome.before) << "the value could not be set";
                EXPECT_EQ(outcome.before, outcome.after);
            }
        }
    }
    // No row of the table is left over from a property that is gone.
    for (const auto& row : OtherValues)
        EXPECT_EQ(1u, keysSeen.count(row.first)) << row.first.utf8_string();
}

TEST(StoredValues, NewObjectsKeepEveryValueThroughSaveAndLoad)
{
    ModelState state;
    for (const Subject& subject : Subjects()) {
        std::unique_ptr<xsSerializable> probe(
            dynamic_cast<xsSerializable*>(wxCreateDynamicObject(subject.className)));
        ASSERT_NE(nullptr, probe);
        for (xsProperty* property : StoredProperties(*probe)) {
            SCOPED_TRACE((subject.className + " " + property->m_sFieldName).utf8_string());
            const Outcome outcome =
                RoundTrip(subject.className, subject.target, property->m_sFieldName, nullptr);
            ASSERT_TRUE(outcome.ok);
            EXPECT_EQ(outcome.before, outcome.after);
        }
    }
}
