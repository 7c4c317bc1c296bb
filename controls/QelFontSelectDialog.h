// The framework's own font chooser: a modal window built at run time that
// lists the installed families, each drawn in its own font, and narrows the
// list by name and by class, stroke weight and width.
#pragma once
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>

#include "controls/FontListBox.h"
#include "controls/FontManagerModel.h"

class TFontSelectDialog {
public:
    // Fills the font list from the installed fonts (classification cached).
    explicit TFontSelectDialog(bool AShowAdvanced);
    // A given list of families and classifier, for tests.
    TFontSelectDialog(bool AShowAdvanced, const TStrArray& AInstalled, TFontClassifier AClassifier);
    virtual ~TFontSelectDialog();
    TFontSelectDialog(const TFontSelectDialog&) = delete;
    TFontSelectDialog& operator=(const TFontSelectDialog&) = delete;

    // True when the window was closed with OK; InitialFont then (and after
    // Cancel too) holds the name field's text.
    bool Execute();
    // Builds the window without showing it; Execute shows a built one.
    wxDialog* BuildWindow();
    // Copies the name and frees the window, as closing it does.
    void CloseWindow();

    std::string InitialFont = "Arial";
    std::string FilterNameStr;
    bool FilterNameMatchCase = true;
    bool FilterNameIsRegEx = false;
    bool RightToLeft = false;
    std::string StrCaption = "Select Font";
    std::string StrOk = "OK";
    std::string StrCancel = "Cancel";
    std::string StrFilter = "Filter";
    std::string StrAdvanced = "Advanced";
    std::string StrName = "Name";
    std::string StrExampleText = "Example Text";
    std::string StrCharacterWidth = "Character Width";
    std::string StrFixedWidth = "Fixed Width";
    std::string StrVariableWidth = "Variable Width";
    std::string StrLineWeight = "Line Weight";
    std::string StrThin = "Thin";
    std::string StrAverage = "Average";
    std::string StrThick = "Thick";
    std::string StrType = "Type";
    std::string StrSerif = "Serif";
    std::string StrSansSerif = "Sans Serif";
    std::string StrOthers = "Others";
    std::string StrFilterDesMultiCommaSemicolon;
    std::string StrInterpretAsRegex = "Interpret as Regular Expression";
    std::string StrOptionen = "Options";
    std::string StrFormat = "Format";

    TFontManager& Manager() { return *FManager; }
    wxDialog* Window() const { return FWindow; }
    TFontListBox* FontList() const { return FList; }
    wxTextCtrl* NameEdit() const { return FNameEdit; }
    wxTextCtrl* FilterEdit() const { return FFilterEdit; }
    wxTextCtrl* SampleEdit() const { return FSampleEdit; }
    // serif, sans-serif, other, thin, average, thick, fixed, variable
    wxCheckBox* SwitchBox(int AIndex) const { return FSwitches[AIndex]; }
    wxButton* AdvancedButton() const { return FAdvanced; }
    wxPanel* OptionColumn() const { return FOptions; }
    // The Advanced button's action: a wider window with the options shown.
    void ShowAdvanced();

private:
    void SwitchesChanged();
    void RefreshList();

    bool FShowAdvanced;
    std::unique_ptr<TFontManager> FManager;
    wxDialog* FWindow = nullptr;
    TFontListBox* FList = nullptr;
    wxTextCtrl* FNameEdit = nullptr;
    wxTextCtrl* FFilterEdit = nullptr;
    wxTextCtrl* FSampleEdit = nullptr;
    wxCheckBox* FSwitches[8] = {};
    wxButton* FAdvanced = nullptr;
    wxButton* FOk = nullptr;
    wxButton* FCancel = nullptr;
    wxPanel* FOptions = nullptr;
};

// The same, captioned from the interface texts.
class TFontSelectDialogSpr : public TFontSelectDialog {
public:
    explicit TFontSelectDialogSpr(bool AShowAdvanced);
    TFontSelectDialogSpr(bool AShowAdvanced, const TStrArray& AInstalled, TFontClassifier AClassifier);
    void SetLanguage();
};
