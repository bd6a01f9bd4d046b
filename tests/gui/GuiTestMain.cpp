// Starts the toolkit once for all window tests. Listing the tests needs no
// display, so the toolkit is left alone then.
#include "core/HlpHashLibStartup.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace HashLib;

namespace {

class TTestApp : public wxApp {
public:
    bool OnInit() override
    {
        SetAppName("quillsum");
        // Windows are created and destroyed per test; none ends the run.
        SetExitOnFrameDelete(false);
        return true;
    }
};

void FailOnAssert(const wxString& AFile, int ALine, const wxString& AFunc, const wxString& ACond, const wxString& AMsg)
{
    // ADD_FAILURE marks the current test failed without stopping it.
    ADD_FAILURE() << "toolkit assertion " << ACond.utf8_string() << " in " << AFunc.utf8_string() << " at "
                  << AFile.utf8_string() << ":" << ALine << ": " << AMsg.utf8_string();
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(TTestApp);

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing returns before any display is needed.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "The window tests need an X display (DISPLAY is not set).\n");
        return 1;
    }
    THashLibStartup::Initialize();
    int wxArgc = 1;
    // Only the program name reaches the toolkit, so no leftover argument is parsed as a toolkit
    // option.
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "The toolkit could not start.\n");
        return 1;
    }
    wxSetAssertHandler(&FailOnAssert);
    wxTheApp->CallOnInit();
    // No main loop runs, so an event loop is made active by hand for Pump's YieldFor.
    std::unique_ptr<wxEventLoopBase> loop(wxTheApp->GetTraits()->CreateEventLoop());
    wxEventLoopBase::SetActive(loop.get());
    const int result = RUN_ALL_TESTS();
    // Idle processing before the loop is dropped lets deferred deletions finish.
    wxTheApp->ProcessIdle();
    wxEventLoopBase::SetActive(nullptr);
    loop.reset();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
