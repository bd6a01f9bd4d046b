#pragma once
// The About box: product line, freeware line and a second text. Created
// hidden at start-up; its texts are read once, then it is shown modally as
// often as the user asks.
#include <wx/dialog.h>

#include <string>

class wxButton;
class wxStaticText;

class TForm2 : public wxDialog {
public:
    /// FormCreate runs here; an error in it is reported and the design
    /// texts stay.
    explicit TForm2(wxWindow* AParent);

    wxButton* Button1 = nullptr;
    wxStaticText* Label1 = nullptr;
    wxStaticText* Label2 = nullptr;
    wxStaticText* Label3 = nullptr;

    void FormCreate();
    void Button1Click();
    void Label2Click() {}
    void Label3Click() {}

    /// The texts shown before FormCreate replaces them.
    static std::string DesignLabel2();
    static std::string DesignLabel3();

private:
    void SetWrapped(wxStaticText* ALabel, const std::string& AText, int AWidth, int AHeight);
};

/// The About box, once created.
extern TForm2* Form2;
