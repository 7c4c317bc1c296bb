/*
 * Builds a modal font chooser on demand and ties its fields to a font manager that outlives the
 * window. Typing in the filter field or clicking a switch changes the manager's filter, then
 * RefreshList sets the new row count and the list asks for its rows through OnData. Captions, the
 * start name and the reading direction are read while the window is built, so they must be set
 * before BuildWindow or Execute. CloseWindow copies the name back, destroys the window and clears
 * the pointers, after which a new window can be built.
 */
#include "controls/QelFontSelectDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "controls/LineEdit.h"
#include "controls/MirrorPanels.h"
#include "controls/QelFontManager.h"
#include "framework/MenuAccessKeys.h"
#include "framework/QelControlArranger.h"
#include "lang/SprResGlobal.h"
#include "framework/ScreenScale.h"

TFontSelectDialog::TFontSelectDialog(bool AShowAdvanced)
    : FShowAdvanced(AShowAdvanced), FManager(std::make_unique<TFontManager>(ClassifyFontCached)) {
    AddSystemFonts(*FManager);
}

TFontSelectDialog::TFontSelectDialog(bool AShowAdvanced, const TStrArray& AInstalled, TFontClassifier AClassifier)
    : FShowAdvanced(AShowAdvanced), FManager(std::make_unique<TFontManager>(std::move(AClassifier))) {
    FManager->AddSystemFontsFrom(AInstalled);
}

// Covers a window that was built but not closed through CloseWindow; InitialFont is not updated on
// this path.
TFontSelectDialog::~TFontSelectDialog() {
    if (FWindow) FWindow->Destroy();
}

namespace {
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // pattern is not replaced again. The pattern must not be empty, or the loop would not end.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
    return s;
}
wxString W(const std::string& s) { return wxString::FromUTF8(s); }
}  // namespace

wxDialog* TFontSelectDialog::BuildWindow() {
    // A second call returns the window already built, so Execute can show one that was prepared
    // earlier.
    if (FWindow) return FWindow;
    const auto px = [](int v) { return ScaleFrom96(v); };
    FWindow = new wxDialog(nullptr, wxID_ANY, W(StrCaption), wxDefaultPosition, wxDefaultSize,
                           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    wxDialog* w = FWindow;
    // Set before the children are made: the toolkit mirrors the places the
    // sizers compute, so they are laid out left to right alone.
    if (RightToLeft) w->SetLayoutDirection(wxLayout_RightToLeft);
    auto* root = new wxBoxSizer(wxVERTICAL);

    FNameEdit = new TLineEdit(w, wxID_ANY, W(InitialFont));
    root->Add(FNameEdit, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, px(10));
    root->AddSpacer(px(3) + px(7));

    auto* main = new wxBoxSizer(wxHORIZONTAL);
    FList = new TFontListBox(w);
    FList->SetShowFont(true);
    FList->SetShowSubTitle(true);
    FList->SetFontSize(16);
    FList->SetOwnerData(true);
    FList->SetRightToLeft(RightToLeft);
    FList->SetCount(FManager->FontCountVisible());
    FList->OnData = [this](wxObject*, std::string& name, std::string& text, std::string& sub, TFontStyles& styles,
                           int32_t i) {
        // Names only: painting must not wait for a font to be classified.
        const int32_t pos = FManager->VisibleFontIndex(i);
        // A row without a visible font leaves the output arguments as they came in.
        if (pos < 0) return;
        const TFMFontRec& r = FManager->Font(pos);
        name = r.Name;
        styles = r.Styles;
        sub = r.Name;
        // The list exists before the sample field, so until that is made the plain pattern is
        // used. A sample of "Abc %name%" shows "Abc Arial" in the row of Arial.
        text = ReplaceAll(FSampleEdit ? FSampleEdit->GetValue().utf8_string() : "%name%", "%name%", r.Name);
    };
    FList->OnSelectFont = [this](wxObject*, const std::string& name) {
        // The name is not overwritten while the user is typing in its field. ChangeValue sets the
        // text without sending a text event.
        if (!FNameEdit->HasFocus()) FNameEdit->ChangeValue(W(name));
    };

    FOptions = new wxPanel(w);
    FOptions->SetMinSize({px(150), -1});
    auto* col = new wxBoxSizer(wxVERTICAL);
    bool first = true;
    const auto add = [&](wxWindow* c) {
        col->Add(c, 0, wxEXPAND | wxLEFT | wxRIGHT, px(10));
        col->AddSpacer(px(5));
    };
    const auto heading = [&](const std::string& text, bool bold) {
        auto* t = new wxStaticText(FOptions, wxID_ANY, W(text));
        if (bold) t->SetFont(t->GetFont().Bold());
        // The gap separates a group from the one above it, so the first heading goes without.
        if (!first) col->AddSpacer(px(15));
        add(t);
        first = false;
    };
    heading(StrExampleText, true);
    FSampleEdit = new TLineEdit(FOptions, wxID_ANY, "%name%");
    add(FSampleEdit);
    heading(StrFilter, false);
    FFilterEdit = new TLineEdit(FOptions, wxID_ANY, W(FilterNameStr));
    FFilterEdit->SetToolTip(W(StrFilterDesMultiCommaSemicolon));
    add(FFilterEdit);
    // The positions here are the switch numbers used by FSwitches, SwitchBox and SwitchesChanged;
    // the three must keep the same order. The groups below show them in another order, with 6 and
    // 7 ahead of 3 to 5.
    const std::string* captions[8] = {&StrSerif, &StrSansSerif, &StrOthers, &StrThin,
                                      &StrAverage, &StrThick, &StrFixedWidth, &StrVariableWidth};
    const auto boxes = [&](const std::string& head, std::initializer_list<int> which) {
        heading(head, false);
        for (int i : which) {
            FSwitches[i] = new wxCheckBox(FOptions, wxID_ANY, W(*captions[i]));
            FSwitches[i]->SetValue(true);
            FSwitches[i]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SwitchesChanged(); });
            add(FSwitches[i]);
        }
    };
    boxes(StrType, {0, 1, 2});
    boxes(StrCharacterWidth, {6, 7});
    boxes(StrLineWeight, {3, 4, 5});
    FOptions->SetSizer(col);
    // A sizer gives a hidden window no room, so the list has the full width until ShowAdvanced.
    FOptions->Hide();
    main->Add(FList, 1, wxEXPAND | wxLEFT | wxRIGHT, px(10));
    main->Add(FOptions, 0, wxEXPAND);
    root->Add(main, 1, wxEXPAND);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    FCancel = new wxButton(w, wxID_CANCEL, W(StrCancel));
    FOk = new wxButton(w, wxID_OK, W(StrOk));
    FAdvanced = new wxButton(w, wxID_ANY, W(StrAdvanced + "..."));
    FAdvanced->Show(FShowAdvanced);
    FAdvanced->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowAdvanced(); });
    // Access keys before the buttons are fitted to the captions shown.
    SetButtonAccessKeys(w);
    TControlArranger arranger;
    for (wxButton* b : {FCancel, FOk, FAdvanced}) {
        arranger.FitToCaption(b);
        // Buttons are at least 75 scaled units wide, and wider when the fitted caption needs it.
        b->SetMinSize({std::max(px(75), b->GetSize().x), -1});
    }
    const int vflags = wxTOP | wxBOTTOM;
    row->Add(FCancel, 0, vflags | wxLEFT | wxRIGHT, px(6));
    row->Add(FOk, 0, vflags | wxRIGHT, px(6));
    row->AddStretchSpacer();
    row->Add(FAdvanced, 0, vflags | wxLEFT | wxRIGHT, px(6));
    root->Add(row, 0, wxEXPAND | wxTOP | wxBOTTOM, px(4));
    w->SetSizer(root);

    // Each change of the text filters at once. The order matters: RefreshList reads the count the
    // new filter leaves.
    FFilterEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        FManager->SetFilter(FFilterEdit->GetValue().utf8_string());
        RefreshList();
    });
    // The sample changes what the rows show but not which fonts are listed, so a repaint is enough
    // and the count stays.
    FSampleEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { FList->Refresh(); });

    w->SetMinSize({px(350), px(470)});
    w->SetSize(px(400), px(550));
    FitToWorkArea(*w);
    // Centred last, because fitting to the work area can still change the size.
    w->CentreOnScreen();
    // With the focus here, a selection reported by the list leaves the initial name alone until
    // the focus moves.
    FNameEdit->SetFocus();
    return w;
}

// Works one way: the button is hidden with the first use and nothing here hides the options again.
// It does nothing before the window is built or when advanced options were not asked for.
void TFontSelectDialog::ShowAdvanced() {
    if (!FWindow || !FShowAdvanced) return;
    // Taken before the options are shown, so the window grows from the size the user left it at.
    const wxSize s = FWindow->GetSize();
    FOptions->SetMinSize({std::max(FOptions->GetMinSize().x, ScaleFrom96(200)), -1});
    FOptions->Show();
    FAdvanced->Hide();
    // Taller only when the option column would be cut off.
    // The option column is whole at the least size from now on, so no later
    // fit (at mapping, or when the window manager's frame arrives) and no
    // user cuts it.
    const wxSize best = FWindow->GetBestSize();
    FWindow->SetSize(s.x + ScaleFrom96(200), std::max(s.y, best.y));
    SetLeastSize(*FWindow, wxSize(std::max(FWindow->GetMinSize().x, best.x), std::max(FWindow->GetMinSize().y, best.y)));
    FWindow->Layout();
    FitToWorkArea(*FWindow);
}

void TFontSelectDialog::SwitchesChanged() {
    const auto on = [this](int i) { return FSwitches[i]->GetValue(); };
    // The arguments go by switch number: three classes, three stroke weights, then fixed and
    // variable width.
    FManager->SetClassAndWidthFilter(on(0), on(1), on(2), on(3), on(4), on(5), on(6), on(7));
    RefreshList();
}

void TFontSelectDialog::RefreshList() {
    // A count write rebuilds the item states even when the count is the same,
    // so no cached name of the earlier filter stays on screen.
    FList->SetCount(FManager->StyleFontCountVisible());
}

bool TFontSelectDialog::Execute() {
    BuildWindow();
    // The answer is kept in a local because CloseWindow destroys the window before the return.
    const bool ok = FWindow->ShowModal() == wxID_OK;
    CloseWindow();
    return ok;
}

void TFontSelectDialog::CloseWindow() {
    if (!FWindow) return;
    // The name must be read before Destroy, while the field still exists. This happens after
    // Cancel as well as after OK.
    InitialFont = FNameEdit->GetValue().utf8_string();
    FWindow->Destroy();
    // A null FWindow lets BuildWindow start afresh and keeps the destructor from destroying the
    // window twice. The control pointers are cleared too, so the accessors return null instead of
    // a dead control.
    FWindow = nullptr;
    FList = nullptr;
    FNameEdit = FFilterEdit = FSampleEdit = nullptr;
    for (auto& b : FSwitches) b = nullptr;
    FAdvanced = FOk = FCancel = nullptr;
    FOptions = nullptr;
}

// The base constructor builds no window, so texts set in this body are in place before captions
// are read.
TFontSelectDialogSpr::TFontSelectDialogSpr(bool AShowAdvanced) : TFontSelectDialog(AShowAdvanced) { SetLanguage(); }

TFontSelectDialogSpr::TFontSelectDialogSpr(bool AShowAdvanced, const TStrArray& AInstalled,
                                           TFontClassifier AClassifier)
    : TFontSelectDialog(AShowAdvanced, AInstalled, std::move(AClassifier)) {
    SetLanguage();
}

// Writes only the caption fields and the direction; a window already built keeps the texts it was
// made with.
void TFontSelectDialogSpr::SetLanguage() {
    // It speaks the catalogue's language, so it reads in its direction.
    RightToLeft = CatalogueReadsRightToLeft();
    // Without catalogue texts the English defaults stay, though the direction above is already
    // set.
    if (SprTexts.empty()) return;
    const struct {
        std::string* Field;
        int32_t Id;
    } map[] = {{&StrCaption, 596},        {&StrOk, 191},           {&StrCancel, 199},
               {&StrFilter, 92},          {&StrAdvanced, 27},      {&StrCharacterWidth, 606},
               {&StrFixedWidth, 607},     {&StrVariableWidth, 608}, {&StrLineWeight, 609},
               {&StrThin, 644},           {&StrAverage, 379},      {&StrThick, 643},
               {&StrType, 239},           {&StrOthers, 666},       {&StrName, 238},
               {&StrFilterDesMultiCommaSemicolon, 94}, {&StrExampleText, 593}, {&StrInterpretAsRegex, 110},
               {&StrOptionen, 26},        {&StrFormat, 299}};
    // Fields not in the table, such as StrSerif and StrSansSerif, keep their defaults.
    for (const auto& m : map) *m.Field = SprText(m.Id);
}
