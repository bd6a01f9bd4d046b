#pragma once
// The main window: file field, result and expected-digest fields, the
// algorithm list, the language chooser, nine buttons and six labels. The
// handlers are thin: the work is done by the toolkit-free functions.
#include "CalcHash.h"

#include <wx/frame.h>

#include <string>
#include <vector>

class wxButton;
class wxChoice;
class wxCloseEvent;
class wxComboBox;
class wxFileDialog;
class wxPanel;
class wxStaticText;
class wxTextCtrl;

class TForm1 : public wxFrame, public ICalcHashView {
public:
    /// AArgs: the command-line arguments without the program name, as bytes.
    /// FormCreate runs here, before the window is shown.
    explicit TForm1(const std::vector<std::string>& AArgs);

    wxButton* Button1 = nullptr;
    wxButton* Button2 = nullptr;
    wxButton* Button3 = nullptr;
    wxButton* Button4 = nullptr;
    wxButton* Button5 = nullptr;
    wxButton* Button6 = nullptr;
    wxButton* Button7 = nullptr;
    wxButton* Button8 = nullptr;
    wxButton* Button9 = nullptr;
    wxChoice* ComboBox1 = nullptr;
    wxComboBox* ComboBox2 = nullptr;
    wxTextCtrl* Datei = nullptr;
    wxTextCtrl* hashout = nullptr;
    wxTextCtrl* hashin = nullptr;
    wxStaticText* Label1 = nullptr;
    wxStaticText* Label2 = nullptr;
    wxStaticText* Label3 = nullptr;
    wxStaticText* Label4 = nullptr;
    wxStaticText* Label5 = nullptr;
    wxStaticText* Label6 = nullptr;
    wxFileDialog* OpenDialog1 = nullptr;

    // Handlers. Errors leave them; the event bindings route them to the
    // error dialog.
    void FormCreate();
    void FormClose();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void lang_main(const std::string& ACode);
    std::string lang_string(const std::string& AKey, const std::string& ADefault) const;

    const std::string& GetLangCode() const { return LangCode; }
    /// Shows APath in the file field (as text) and keeps its bytes for
    /// opening: a name that is not UTF-8 still names its file.
    void SetFileField(const std::string& APath);
    /// The client area the window keeps (design size, scaled).
    wxSize DesignClientSize() const;
    /// Places every control at its design position and size again; called
    /// after captions change, since the buttons size themselves to them.
    void ApplyLayout();

    // ICalcHashView
    std::string FileText() const override;
    int SelectedIndex() const override;
    void SetResultText(const std::string& AText) override;
    void SetStatusCaption(const std::string& AText) override;
    void Repaint() override;

private:
    void CreateControls();
    void BindHandlers();
    void OnCloseWindow(wxCloseEvent& AEvent);

    wxPanel* Panel = nullptr;
    std::vector<std::string> Args;
    /// The file field's path as bytes, while the field shows it.
    std::string FilePath;
    /// Paints of the panel so far; Repaint waits for the next one.
    unsigned PaintCount = 0;
    /// First five characters of the language code; messages come from its file.
    std::string LangCode;
    /// The language chooser's items as their files are named, which need
    /// not be UTF-8 (the chooser shows them with replacement characters).
    std::vector<std::string> LanguageNames;
};

/// The main window, once created.
extern TForm1* Form1;
