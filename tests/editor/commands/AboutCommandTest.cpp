#include "tests/editor/commands/CommandFixture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace
{
// The native about box is a GTK window wxWidgets does not list among its own: it is found
// and read through GTK itself, whose functions the running program already has loaded.
class NativeAboutBox
{
public:
    NativeAboutBox()
    {
        Load(m_listToplevels, "gtk_window_list_toplevels");
        Load(m_listFree, "g_list_free");
        Load(m_aboutType, "gtk_about_dialog_get_type");
        Load(m_isA, "g_type_check_instance_is_a");
        Load(m_name, "gtk_about_dialog_get_program_name");
        Load(m_version, "gtk_about_dialog_get_version");
        Load(m_comments, "gtk_about_dialog_get_comments");
        Load(m_visible, "gtk_widget_get_visible");
        Load(m_respond, "gtk_dialog_response");
    }

    bool IsOk() const { return m_ok; }

    // The shown about box, or null.
    void* Find() const
    {
        void* found = nullptr;
        List* toplevels = m_listToplevels();
        for (List* node = toplevels; node; node = node->next)
            if (m_isA(node->data, m_aboutType()) && m_visible(node->data))
                found = node->data;
        m_listFree(toplevels);
        return found;
    }

    std::string Name(void* box) const { return Text(m_name(box)); }
    std::string Version(void* box) const { return Text(m_version(box)); }
    std::string Comments(void* box) const { return Text(m_comments(box)); }

    // As the box's close button does.
    void Close(void* box) const { m_respond(box, -7 /* GTK_RESPONSE_CLOSE */); }

private:
    struct List
    {
        void* data;
        List* next;
        List* prev;
    };

    template <class Function>
    void Load(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
        m_ok = m_ok && function;
    }

    static std::string Text(const char* text) { return text ? text : "<none>"; }

    bool m_ok = true;
    List* (*m_listToplevels)() = nullptr;
    void (*m_listFree)(List*) = nullptr;
    unsigned long (*m_aboutType)() = nullptr;
    int (*m_isA)(void*, unsigned long) = nullptr;
    const char* (*m_name)(void*) = nullptr;
    const char* (*m_version)(void*) = nullptr;
    const char* (*m_comments)(void*) = nullptr;
    int (*m_visible)(void*) = nullptr;
    void (*m_respond)(void*, int) = nullptr;
};
} // namespace

class AboutCommandTest : public CommandTest
{
};

// Not modal: nothing reaches the dialog script, and the frame goes on while the box is shown.
TEST_F(AboutCommandTest, ShowsTheNativeAboutBoxWithNameVersionAndDescription)
{
    NativeAboutBox about;
    ASSERT_TRUE(about.IsOk());
    ASSERT_FALSE(about.Find());
    {
        ModalDialogScript dialogs;
        EXPECT_TRUE(Choose(m_frame, "Help", "About"));
        EXPECT_TRUE(dialogs.GetRecords().empty());
    }
    void* box = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (box = about.Find()) != nullptr; }));
    EXPECT_EQ(about.Name(box), "Mirvalo");
    EXPECT_EQ(about.Version(box), "0.1");
    const std::string description = about.Comments(box);
    EXPECT_GT(description.size(), 20u);
    EXPECT_EQ(description.find('\n'), std::string::npos) << "one line";

    about.Close(box);
    EXPECT_TRUE(PumpUntil([&] { return !about.Find(); }));
    // And again after it was closed.
    EXPECT_TRUE(Choose(m_frame, "Help", "About"));
    ASSERT_TRUE(PumpUntil([&] { return (box = about.Find()) != nullptr; }));
    about.Close(box);
    EXPECT_TRUE(PumpUntil([&] { return !about.Find(); }));
}
