/*
 * Loads a stored project file through two serializable classes that are registered under the class
 * names the file uses. The test checks the values that arrive in their members, and then checks
 * that writing the loaded tree gives back the file's exact bytes. A second serializer, set to
 * another version, shows that the root's name and version are matched before anything is read.
 */
#include "shapelib/wxXmlSerializer.h"

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/file.h>

#include <string>

// Classes that register what the editor's project and screen register, under the same class
// names, so that a stored project file (a "Mirvalo" root of version "0.1" holding a "Project"
// object, its properties and its "Screen" objects) can be read and written again.
class Project : public xsSerializable
{
public:
    Project()
    {
        // Each property holds the address of a member, so reading a "project-name" property writes
        // straight into m_sName and writing reads it from there.
        AddProperty(new xsProperty(&m_sName, wxT("string"), wxT("project-name"), wxT("")));
        AddProperty(new xsProperty(&m_nHeight, wxT("int"), wxT("screen-height"), wxT("")));
        AddProperty(new xsProperty(&m_nWidth, wxT("int"), wxT("screen-width"), wxT("")));
        AddProperty(new xsProperty(&m_nIndex, wxT("int"), wxT("index-screen-id"), wxT("")));
    }
    int m_nHeight = 0;
    int m_nWidth = 0;
    wxString m_sName;
    int m_nIndex = 0;
    // Together with the implement macro below, this registers the class name with wx, so the
    // reader can create a Project from the type name stored in the file.
    wxDECLARE_DYNAMIC_CLASS(Project);
};
wxIMPLEMENT_DYNAMIC_CLASS(Project, xsSerializable);

class Screen : public xsSerializable
{
public:
    Screen()
    {
        AddProperty(new xsProperty(&m_nIdentification, wxT("int"), wxT("identification"), wxT("")));
        AddProperty(new xsProperty(&m_sName, wxT("string"), wxT("name"), wxT("")));
        // The screen's colour is stored as a property of type "colour", which the check of (30,
        // 144, 255) below reads back.
        AddProperty(new xsProperty(&m_colour, wxT("colour"), wxT("background-color"), wxT("")));
    }
    int m_nIdentification = 0;
    wxString m_sName;
    wxColour m_colour;
    wxDECLARE_DYNAMIC_CLASS(Screen);
};
wxIMPLEMENT_DYNAMIC_CLASS(Screen, xsSerializable);

TEST(ProjectFileTest, ReadsAndRewritesAnExistingProjectFileByteForByte)
{
    const wxString path = TestDataPath("demo/Demo.Mirvalo");
    wxXmlSerializer s;
    // The root name and version must be set before reading, because the file's root element is
    // checked against them; the "0.2" read below fails on that check.
    s.SetSerializerRootName(wxT("Mirvalo"));
    s.SetSerializerVersion(wxT("0.1"));
    ASSERT_TRUE(s.DeserializeFromXml(path)) << s.GetErrMessage();

    auto* project = wxDynamicCast(s.GetRootItem()->GetFirstChild(), Project);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetId(), 1);
    EXPECT_EQ(project->m_sName, "Demo");
    EXPECT_EQ(project->m_nHeight, 272);
    EXPECT_EQ(project->m_nWidth, 480);
    EXPECT_EQ(project->m_nIndex, 1);
    // The project holds three screens. Only the first one is checked member by member.
    ASSERT_EQ(project->GetChildrenList().GetCount(), 3u);
    auto* first = wxDynamicCast(project->GetFirstChild(), Screen);
    ASSERT_NE(first, nullptr);
    // The expected name is split into two literals so that the hex escape ends there: written as
    // one literal, the letters that follow it would be read as further hex digits.
    EXPECT_EQ(first->m_sName, wxString::FromUTF8("\xC3\x9C"
                                                 "bersicht"));
    EXPECT_EQ(first->m_colour, wxColour(30, 144, 255));
    EXPECT_EQ(first->GetId(), 2);

    std::string written;
    ASSERT_TRUE(s.SerializeToBuffer(written));
    wxFile f(path);
    // The buffer is sized from the file's length, and the assertion on Read fails on a short read
    // rather than comparing a partly filled string.
    std::string original(static_cast<size_t>(f.Length()), '\0');
    ASSERT_EQ(f.Read(&original[0], original.size()), static_cast<ssize_t>(original.size()));
    EXPECT_EQ(written, original);

    // The version is part of the format: another one is refused.
    wxXmlSerializer other;
    other.SetSerializerRootName(wxT("Mirvalo"));
    other.SetSerializerVersion(wxT("0.2"));
    EXPECT_FALSE(other.DeserializeFromXml(path));
    EXPECT_EQ(other.GetErrMessage(), "No matching file owner or version.");
}
