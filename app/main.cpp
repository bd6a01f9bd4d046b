// Program entry: the hash library's start-up steps, then the application
// object, the main window (its FormCreate handles the command line and the
// settings), the hidden About box and the event loop.
#include "about.h"
#include "CommandLine.h"
#include "DialogSeam.h"
#include "Unit1.h"

#include "core/HlpHashLibStartup.h"

#include <wx/app.h>

#include <csignal>
#include <string>
#include <vector>

using namespace HashLib;

namespace {

// The arguments as the system passed them: file names are bytes, which the
// toolkit's conversion to text would drop or garble.
std::vector<std::string> RawArgs;

class TQuillsumApp : public wxApp {
public:
    bool OnInit() override
    {
        // The toolkit's own command-line parser is not used: the program
        // takes a file, or an entry text and a file, and nothing else.
        SetAppName("quillsum");
        std::vector<std::string> left;
        for (int i = 0; i < argc; ++i)
            left.push_back(argv[i].utf8_string());
        Form1 = new TForm1(ProgramArguments(RawArgs, left));
        SetTopWindow(Form1);
        Form2 = new TForm2(Form1);
        Form1->Show();
        return true;
    }

    bool OnExceptionInMainLoop() override
    {
        Dialogs().ShowError(CurrentErrorMessage());
        return true;
    }

    void OnUnhandledException() override
    {
        Dialogs().ShowError(CurrentErrorMessage());
    }
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(TQuillsumApp);

int main(int argc, char** argv)
{
    // A save past a file-size limit (ulimit -f) fails like any other write,
    // with EFBIG, and puts the old text back, instead of ending the program
    // in the middle of it.
    std::signal(SIGXFSZ, SIG_IGN);
    THashLibStartup::Initialize();
    RawArgs.assign(argv, argv + argc);
    std::vector<std::string> handed = ToolkitArguments(RawArgs);
    std::vector<char*> handedArgv;
    for (std::string& arg : handed)
        handedArgv.push_back(arg.data());
    handedArgv.push_back(nullptr);
    int handedCount = static_cast<int>(handed.size());
    return wxEntry(handedCount, handedArgv.data());
}
