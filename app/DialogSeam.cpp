/*
 * Builds TDialogSeam from the toolkit's own dialogs and keeps one process-wide instance, which
 * tests overwrite field by field and ResetDialogs rebuilds.
 */
#include "DialogSeam.h"

#include "Utf8Text.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace {

// A message may name a file whose name is not UTF-8: the toolkit would show
// an empty box for it.
wxString Text(const std::string& AText)
{
    return wxString::FromUTF8(ValidUtf8(AText));
}

wxString Caption()
{
    // Before the application object exists, the caption falls back to the fixed name.
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("quillsum");
}

TDialogSeam ToolkitDialogs()
{
    TDialogSeam s;
    s.ShowMessage = [](const std::string& AText) {
        wxMessageBox(Text(AText), Caption(), wxOK);
    };
    s.ShowError = [](const std::string& AText) {
        wxMessageBox(Text(AText), Caption(), wxOK | wxICON_ERROR);
    };
    s.ChooseFile = [](wxFileDialog& ADialog) -> std::optional<std::string> {
        // Any result other than wxID_OK, cancel included, gives std::nullopt.
        if (ADialog.ShowModal() != wxID_OK)
            return std::nullopt;
        return ADialog.GetPath().utf8_string();
    };
    s.ShowModal = [](wxDialog& ADialog) { return ADialog.ShowModal(); };
    s.OpenUrl = [](const std::string& AUrl) {
        wxLaunchDefaultBrowser(wxString::FromUTF8(AUrl));
    };
    return s;
}

} // namespace

TDialogSeam& Dialogs()
{
    // Built on the first call; later calls return the same object, so assignments to it last until
    // ResetDialogs.
    static TDialogSeam seam = ToolkitDialogs();
    return seam;
}

void ResetDialogs()
{
    Dialogs() = ToolkitDialogs();
}

std::string CurrentErrorMessage()
{
    try {
        // Rethrows the exception being handled; with none active, a bare throw calls
        // std::terminate.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}
