// Program entry: the hash library's start-up steps, then the application
// object, the main window (its FormCreate handles the command line and the
// settings), the hidden About box and the event loop.
#include "about.h"
#include "DialogSeam.h"
#include "Unit1.h"

#include "core/HlpHashLibStartup.h"

#include <wx/app.h>

#include <string>
#include <vector>

using namespace HashLib;

namespace {

// The arguments as the shell passed them: file names are bytes, which the
// toolkit's conversion under a non-UTF-8 locale would garble.
std::vector<std::string> RawArgs;

class TQuillsumApp : public wxApp {
public:
    bool OnInit() override
    {
        // The toolkit's own command-line parser is not used: the program
        // takes a file, or an entry text and a file, and nothing else.
        SetAppName("quillsum");
        std::vector<std::string> args;
        if (static_cast<size_t>(argc) == RawArgs.size()) {
            args.assign(RawArgs.begin() + 1, RawArgs.end());
        } else {
            // The toolkit took options of its own (such as --display).
            for (int i = 1; i < argc; ++i)
                args.push_back(argv[i].utf8_string());
        }
        Form1 = new TForm1(args);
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
    THashLibStartup::Initialize();
    RawArgs.assign(argv, argv + argc);
    return wxEntry(argc, argv);
}
