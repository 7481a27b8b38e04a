/*
 * Runs the support's tests under an app whose initialisation does nothing more.
 */
#include "tests/support/WxTestRunner.h"

#include <wx/app.h>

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
    return RunWxTests(argc, argv, new TestApp);
}
