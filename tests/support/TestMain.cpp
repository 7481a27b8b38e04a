/*
 * Test entry point: it parses the GoogleTest flags, starts wxWidgets with an application whose
 * OnInit does nothing, runs every test and shuts wx down. It exits with 2 when wx cannot start.
 */
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{
class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    wxApp::SetInstance(new TestApp);
    wxEntryStart(argc, argv);
    if (!wxTheApp || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "tests: wxWidgets could not start (is there a display?)\n");
        return 2;
    }
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
