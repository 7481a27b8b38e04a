#include "editor/frame/MainApp.h"
#include "tests/support/WxTestRunner.h"

// The editor's tests run with the program's application object: its OnInit creates and shows
// the main frame, and wxGetApp() answers as in the program.
int main(int argc, char** argv)
{
    return RunWxTests(argc, argv, new MainApp);
}
