#pragma once
// Every message box, the error dialog, the open-file dialog, the About box's
// modal run and the browser opener go through here, so that tests can
// answer them without a modal loop blocking.
#include <exception>
#include <functional>
#include <optional>
#include <string>

class wxDialog;
class wxFileDialog;

struct TDialogSeam {
    /// Plain message box with an OK button.
    std::function<void(const std::string& AText)> ShowMessage;
    /// The error dialog for an error that left a handler.
    std::function<void(const std::string& AText)> ShowError;
    /// Runs the open-file dialog; the chosen path, or nothing when cancelled.
    std::function<std::optional<std::string>(wxFileDialog& ADialog)> ChooseFile;
    /// Shows a dialog modally and returns when it is closed.
    std::function<int(wxDialog& ADialog)> ShowModal;
    /// Opens the address in the default web browser; the outcome is not used.
    std::function<void(const std::string& AUrl)> OpenUrl;
};

/// The seam in use; starts with the toolkit's own dialogs.
TDialogSeam& Dialogs();
/// Puts the toolkit's own dialogs back.
void ResetDialogs();

/// The message of the error being handled (call inside a catch block).
std::string CurrentErrorMessage();

/// Runs AHandler; an error leaving it goes to the error dialog and the
/// window stays usable.
template <class F>
void Guarded(F&& AHandler)
{
    try {
        AHandler();
    } catch (...) {
        Dialogs().ShowError(CurrentErrorMessage());
    }
}
