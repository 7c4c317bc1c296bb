/*
 * Runs a modal folder picker. Execute builds a TDirSelectForm from the settings held by a
 * TDirSelectDialog, prepares and shows it, and destroys it afterwards, so the results outlive the
 * window because they are stored in the owner. Inside the form the path field and the tree follow
 * each other: typing goes through PathChanged to MoveTreeToText, a click in the tree goes through
 * TreeSelectionChanged to the field. FUpdating keeps the two from answering each other while code
 * moves them. Prepare has to follow construction, as only there is the tree loaded.
 */
#include "files/QelDirSelectDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "controls/CheckBoxML.h"
#include "controls/LineEdit.h"
#include "controls/OptionsPanel.h"
#include "files/DirTreeView.h"
#include "framework/QelControlArranger.h"
#include "framework/MenuAccessKeys.h"
#include "framework/ScreenScale.h"

namespace {

// The owner keeps its texts as UTF-8 and the controls hold wxString; W and U convert at that
// border.
wxString W(const std::string& s) { return wxString::FromUTF8(s); }
std::string U(const wxString& s) { return s.utf8_string(); }

// The separator goes between parts only: "/a" and "/b" with '|' give "/a|/b", and an empty list
// gives an empty text.
std::string Join(const TStrArray& parts, char sep) {
    std::string s;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) s += sep;
        s += parts[i];
    }
    return s;
}

// The parts of a multi-folder text: trimmed, empty ones dropped.
TStrArray SplitDirs(const std::string& AText, char ASep) {
    TStrArray parts;
    // The splitter takes a set of separator characters, so the single one is wrapped in a set. "/a
    // | /b" split at '|' gives "/a" and "/b".
    ExplodeByCharsTrim(parts, AText, true, true, true, CharSetOf(std::string(1, ASep)));
    return parts;
}

}  // namespace

// ---------------------------------------------------------------------------
// TDirSelectDialog
// ---------------------------------------------------------------------------

TDirSelectDialog::TDirSelectDialog(bool AFileSearchDialog)
    : FileSearchDialog(AFileSearchDialog),
      FilterOptions(AFileSearchDialog ? dsfoCollapsible : dsfoNone),
      StrCaption(AFileSearchDialog ? "Add Files from Folder" : "Select Directory") {}

TDirSelectDialog::~TDirSelectDialog() {
    if (FForm) FForm->Destroy();
}

// The entries pair up by position with those of CategoryCaptions, so a value added or moved here
// needs the same change there. The words are the keys of the file category table, without
// "folder".
std::string TDirSelectDialog::CategoryValues() const {
    return "audio;text;archive;video;document;executable;image;spreadsheet;sourcecode;font;website;playlist;other";
}

std::string TDirSelectDialog::CategoryCaptions() const {
    const TStrArray all{StrAudioFiles, StrTextFiles, StrArchives, StrVideos,  StrDocuments, "Executables", StrImages,
                  "Spreadsheets", "Source Codes", StrFonts, "Websites", "Playlists", StrOthers};
    return Join(all, ';');
}

// Read when the window is built and again in Prepare; a later change of NumberOfFilters does not
// reach the button of an open window by itself.
std::string TDirSelectDialog::FilterButtonCaption() const {
    return StrFilter + (NumberOfFilters != 0 ? " (" + std::to_string(NumberOfFilters) + ")" : std::string("..."));
}

bool TDirSelectDialog::Execute() {
    if (!FForm) {
        FForm = new TDirSelectForm(*this);
        FForm->Prepare();
    }
    // Other ways of closing count as not confirmed. They do not restore the old folder, though, so
    // the next Execute starts from the folder last typed or picked, even after Cancel.
    const bool ok = FForm->ShowModal() == wxID_OK;
    // Closing frees the window; the next Execute builds a new one.
    FForm->Destroy();
    FForm = nullptr;
    return ok;
}

// The texts are assigned after the base constructor has run, since they depend on FileSearchDialog
// and replace the default captions. The window is not built before Execute, so a caller can still
// change them after this.
TDirSelectDialogSpr::TDirSelectDialogSpr(bool AFileSearchDialog) : TDirSelectDialog(AFileSearchDialog) {
    AssignTexts();
}

// ---------------------------------------------------------------------------
// TDirSelectForm
// ---------------------------------------------------------------------------

TDirSelectForm::TDirSelectForm(TDirSelectDialog& AOwner)
    : wxDialog(nullptr, wxID_ANY, W(AOwner.StrCaption), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER),
      FOwner(AOwner) {
    const TDirSelectDialog& o = FOwner;
    // Set before the children exist, since they take over the direction of their parent when they
    // are created.
    if (o.BiDiMode == bdRightToLeft) SetLayoutDirection(wxLayout_RightToLeft);
    auto* main = new wxBoxSizer(wxVERTICAL);

    // Top bar: path field and the sub-folder check box.
    PathEdit = new TLineEdit(this, wxID_ANY, W(o.InitialDir()), wxDefaultPosition, wxDefaultSize,
                              wxTE_PROCESS_ENTER);
    main->Add(PathEdit, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, ScaleFrom96(10)));
    main->AddSpacer(ScaleFrom96(6));
    TopSubDirsBox = new TCheckBoxML(this, wxID_ANY, W(o.StrSearchSubDirs));
    TopSubDirsBox->SetValue(o.SearchSubDirs);
    main->Add(TopSubDirsBox, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, ScaleFrom96(10)));

    // Middle: the tree and the filter side panel (on the right, mirrored to
    // the left for right-to-left reading by the layout direction).
    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    Tree = new TDirTreeView(this);
    Tree->SetMultiSelect(o.MultiSelect);
    middle->Add(Tree, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, ScaleFrom96(10)));
    SidePanel = new wxPanel(this);
    auto* side = new wxBoxSizer(wxVERTICAL);
    side->SetMinSize(wxSize(ScaleFrom96(100), -1));  // otherwise as wide as its contents
    const int gap = ScaleFrom96(10), below = ScaleFrom96(4);
    // Puts one control into the side panel as a row that fills the width between two gaps, with a
    // small space below it.
    auto add = [&](wxWindow* w) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->AddSpacer(gap);
        row->Add(w, wxSizerFlags(1));
        row->AddSpacer(gap);
        side->Add(row, wxSizerFlags().Expand());
        side->AddSpacer(below);
    };
    AddHeading(SidePanel, side, o.StrName, true);
    NameEdit = new TLineEdit(SidePanel, wxID_ANY, W(o.FilterNameStr));
    add(NameEdit);
    MatchCaseBox = new wxCheckBox(SidePanel, wxID_ANY, W(o.StrMatchCase));
    MatchCaseBox->SetValue(o.FilterNameMatchCase);
    add(MatchCaseBox);
    RegexBox = new wxCheckBox(SidePanel, wxID_ANY, W(o.StrInterpretAsRegex));
    RegexBox->SetValue(o.FilterNameIsRegEx);
    add(RegexBox);
    auto setupPanel = [&](TOptionsPanel* p) {
        p->Columns = 3;
        p->UseValueStrAll = true;
        p->SetShowPopUpMenuSelectAll(true);
        p->SetPopUpMenuCaptions(o.StrActivateAll, o.StrDeactivateAll);
        // Its creation size would otherwise stay its minimum and cut rows off.
        p->SetMinSize(wxDefaultSize);
    };
    // Without a general list the extensions are typed freely; with one they are picked from check
    // boxes. Just one of ExtensionEdit and ExtensionPanel is created and the other stays null, so
    // code using them must test the pointer first.
    if (o.FilterExtensionGeneral.empty()) {
        AddHeading(SidePanel, side, o.StrExtension, false);
        ExtensionEdit = new TLineEdit(SidePanel, wxID_ANY, W(o.FilterExtensionCurrent));
        ExtensionEdit->SetToolTip(W(o.StrExtensionFilterDesc));
        add(ExtensionEdit);
    } else {
        AddHeading(SidePanel, side, o.StrFormat, false);
        ExtensionPanel = new TOptionsPanel(SidePanel);
        setupPanel(ExtensionPanel);
        // The general list serves as values and as captions, so the boxes are labelled with the
        // extensions themselves.
        ExtensionPanel->SetOptions(o.FilterExtensionCurrent, o.FilterExtensionGeneral, o.FilterExtensionGeneral);
        add(ExtensionPanel);
    }
    // FileTypePanel stays null when this filter is off, and FilterFileType then keeps the value
    // the caller gave it.
    if (o.ShowFilterFileType) {
        AddHeading(SidePanel, side, o.StrFileType, false);
        FileTypePanel = new TOptionsPanel(SidePanel);
        setupPanel(FileTypePanel);
        FileTypePanel->FixedControlWidth = 1;
        FileTypePanel->SetOptions(o.FilterFileType, o.CategoryValues(), o.CategoryCaptions());
        add(FileTypePanel);
    }
    AddHeading(SidePanel, side, o.StrOptionen, false);
    SubDirsBox = new wxCheckBox(SidePanel, wxID_ANY, W(o.StrSearchSubDirs));
    SubDirsBox->SetValue(o.SearchSubDirs);
    add(SubDirsBox);
    HiddenBox = new wxCheckBox(SidePanel, wxID_ANY, W(o.StrIncludeHiddenFilesAndFolders));
    HiddenBox->SetValue(o.AddHiddenFiles);
    add(HiddenBox);
    TextFilesBox = new wxCheckBox(SidePanel, wxID_ANY, W(o.StrOnlyTextFiles));
    TextFilesBox->SetValue(o.AddOnlyTextFiles);
    // The box is created in either case and only hidden, so its pointer can be used without a
    // test.
    TextFilesBox->Show(o.ShowOptionOnlyTextFiles);
    add(TextFilesBox);
    SidePanel->SetSizer(side);
    middle->Add(SidePanel, wxSizerFlags().Expand());
    main->AddSpacer(ScaleFrom96(10));
    main->Add(middle, wxSizerFlags(1).Expand());

    // Bottom bar: Cancel and OK at the start, the filter button at the end.
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    CancelButton = new wxButton(this, wxID_CANCEL, W(o.StrCancel));
    OkButton = new wxButton(this, wxID_OK, W(o.StrOk));
    FilterButton = new wxButton(this, wxID_ANY, W(o.FilterButtonCaption()));
    for (wxButton* b : {CancelButton, OkButton, FilterButton}) b->SetMinSize(wxSize(ScaleFrom96(75), -1));
    bottom->Add(CancelButton, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP | wxBOTTOM, ScaleFrom96(6)));
    bottom->Add(OkButton, wxSizerFlags().Border(wxRIGHT | wxTOP | wxBOTTOM, ScaleFrom96(6)));
    bottom->AddStretchSpacer();
    bottom->Add(FilterButton, wxSizerFlags().Border(wxLEFT | wxTOP | wxBOTTOM, ScaleFrom96(6)));
    bottom->AddSpacer(ScaleFrom96(4));
    main->Add(bottom, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP | wxBOTTOM, ScaleFrom96(4)));
    FilterButton->Show(o.FileSearchDialog);
    // Escape and the window's close box act as the Cancel button. OK ends the modal loop with
    // wxID_OK, the value Execute tests for.
    SetEscapeId(wxID_CANCEL);
    SetAffirmativeId(wxID_OK);

    // Start state of the filter panel.
    const bool panelShown = o.FileSearchDialog && o.FilterOptions == dsfoVisible;
    TopSubDirsBox->Show(o.FileSearchDialog && !panelShown);
    SidePanel->Show(panelShown);
    // Undoes the Show above for a file search whose panel is already open, as the button would
    // have nothing left to expand.
    if (panelShown) FilterButton->Hide();

    SetSizer(main);
    // 400 x 550 at 96 dpi, kept on the screen with a margin of 1.4 inches.
    SetMinSize(ScaleFrom96(wxSize(400, o.ShowFilterFileType ? 500 : 350)));
    // The client size is set first, then limited to the screen, then centred, because the centred
    // position depends on the final size.
    SetClientSize(ScaleFrom96(wxSize(400, 550)));
    FitToWorkArea(*this);
    CentreOnScreen();

    // Handlers: every change goes to the owner at once.
    Tree->OnSelectionChanged = [this](wxObject*) { TreeSelectionChanged(); };
    PathEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { PathChanged(); });
    // Return in the path field confirms it, as OK does.
    PathEdit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
        if (FUpdating) return;
        // The folder itself was already stored by PathChanged while typing; this brings the tree
        // in line before the window closes.
        MoveTreeToText(U(PathEdit->GetValue()));
        // A button event made by hand takes the same way as a click: it rises from the button to
        // the dialog, whose standard handling of wxID_OK ends the modal loop.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(OkButton);
        OkButton->GetEventHandler()->ProcessEvent(ok);
    });
    NameEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { FOwner.FilterNameStr = U(NameEdit->GetValue()); });
    // Null when the extensions are offered as check boxes.
    if (ExtensionEdit)
        ExtensionEdit->Bind(wxEVT_TEXT,
                            [this](wxCommandEvent&) { FOwner.FilterExtensionCurrent = U(ExtensionEdit->GetValue()); });
    if (ExtensionPanel)
        ExtensionPanel->OnChange = [this](wxObject*) {
            // The checked values replace the whole filter text, joined by commas.
            FOwner.FilterExtensionCurrent = ExtensionPanel->GetCheckedValuesAsString(",");
        };
    if (FileTypePanel)
        FileTypePanel->OnChange = [this](wxObject*) {
            FOwner.FilterFileType = FileTypePanel->GetCheckedValuesAsString(",");
        };
    MatchCaseBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { FOwner.FilterNameMatchCase = MatchCaseBox->GetValue(); });
    RegexBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { FOwner.FilterNameIsRegEx = RegexBox->GetValue(); });
    HiddenBox->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { FOwner.AddHiddenFiles = HiddenBox->GetValue(); });
    TextFilesBox->Bind(wxEVT_CHECKBOX,
                       [this](wxCommandEvent&) { FOwner.AddOnlyTextFiles = TextFilesBox->GetValue(); });
    // Two check boxes stand for the one setting SearchSubDirs. Each passes the other along to be
    // brought in step.
    TopSubDirsBox->Bind(wxEVT_CHECKBOX,
                        [this](wxCommandEvent&) { SubDirsChanged(TopSubDirsBox->GetValue(), SubDirsBox); });
    SubDirsBox->Bind(wxEVT_CHECKBOX,
                     [this](wxCommandEvent&) { SubDirsChanged(SubDirsBox->GetValue(), TopSubDirsBox); });
    FilterButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ExpandFilters(); });
}

// Adds a bold caption with space below it. AFirst leaves out the larger gap above, which otherwise
// sets a group of controls apart from the one before.
wxStaticText* TDirSelectForm::AddHeading(wxWindow* AParent, wxSizer* ASizer, const std::string& ACaption,
                                         bool AFirst) {
    auto* label = new wxStaticText(AParent, wxID_ANY, W(ACaption));
    label->SetFont(label->GetFont().Bold());
    if (!AFirst) ASizer->AddSpacer(ScaleFrom96(15));
    ASizer->Add(label, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, ScaleFrom96(10)));
    ASizer->AddSpacer(ScaleFrom96(5));
    return label;
}

// Brings a newly built window to its start state. The tree is reloaded before SetPath, which needs
// the entries to select from, and FUpdating stays set meanwhile, so that the selection made by
// code is not taken for a choice of the user.
void TDirSelectForm::Prepare() {
    FUpdating = true;
    Tree->ReloadTree();
    Tree->SetPath(FOwner.InitialDir());
    // ChangeValue raises no text event, unlike SetValue, so PathChanged does not run.
    PathEdit->ChangeValue(W(FOwner.InitialDir()));
    // Confirming without touching anything thus returns the initial folder as the only entry.
    FOwner.FSelectedDirs = {FOwner.InitialDir()};
    FUpdating = false;
    SetTitle(W(FOwner.StrCaption));
    TopSubDirsBox->SetLabel(W(FOwner.StrSearchSubDirs));
    SubDirsBox->SetLabel(W(FOwner.StrSearchSubDirs));
    HiddenBox->SetLabel(W(FOwner.StrIncludeHiddenFilesAndFolders));
    OkButton->SetLabel(W(FOwner.StrOk));
    CancelButton->SetLabel(W(FOwner.StrCancel));
    FilterButton->SetLabel(W(FOwner.FilterButtonCaption()));
    // Access keys before the buttons are fitted to the captions shown.
    SetButtonAccessKeys(this);
    // The sizer holds a button at its minimum width, so the width fitted to
    // the caption becomes that minimum: longer captions (the filter button's
    // in Arabic) are never cut off.
    TControlArranger arranger;
    for (wxButton* b : {OkButton, CancelButton, FilterButton}) {
        arranger.FitToCaption(b);
        // The largest of the three widths wins. At 96 dpi a caption that needs 110 pixels gives a
        // minimum of 110, while one that needs 40 stays at 75.
        b->SetMinSize(wxSize(std::max({ScaleFrom96(75), b->GetSize().x, b->GetBestSize().x}), -1));
    }
    // Only a new layout applies the changed minimum widths.
    Layout();
    // As long as the field keeps the focus, TreeSelectionChanged leaves its text alone.
    PathEdit->SetFocus();
}

// Swaps the top check box and the filter button for the side panel, which has a sub-folder box of
// its own. The window grows by the extra width, so the panel does not take its room from the tree:
// at 96 dpi 400 pixels become 600, or 700 with the file types. Nothing here folds the panel back,
// and every call widens again, so call it once per window.
void TDirSelectForm::ExpandFilters() {
    const int extra = ScaleFrom96(FOwner.ShowFilterFileType ? 300 : 200);
    TopSubDirsBox->Hide();
    FilterButton->Hide();
    SidePanel->Show();
    SetSize(GetSize().x + extra, GetSize().y);
    Layout();
    // The side panel is needed now: no later fit cuts it off.
    FitToWorkArea(*this, wxSize(GetClientSize().x, -1));
}

// Carries a choice made in the tree over to the field and the owner. With MultiSelect the field
// shows all the folders joined by the separator, otherwise the one path.
void TDirSelectForm::TreeSelectionChanged() {
    if (FUpdating) return;
    const std::string text =
        FOwner.MultiSelect ? Join(Tree->Paths(), FOwner.MultiSelectSeparator) : Tree->Path();
    // An equal text needs no update. With the focus in the field the user is typing, and the
    // tree's reaction must not overwrite the text under the cursor.
    if (text == U(PathEdit->GetValue()) || PathEdit->HasFocus()) return;
    // Without a text event here, PathChanged does not send the tree back to where it already is.
    PathEdit->ChangeValue(W(text));
    FOwner.FSelectedDir = Tree->Path();
    FOwner.FSelectedDirs = FOwner.MultiSelect ? Tree->Paths() : TStrArray{Tree->Path()};
}

void TDirSelectForm::MoveTreeToText(const std::string& AText) {
    // The tree follows the field; its own selection handler stays quiet.
    FUpdating = true;
    // The old selection goes first, so that what is selected afterwards comes from the text alone.
    Tree->UnselectAll();
    // The separator splits only with MultiSelect; otherwise it is an ordinary character of a
    // folder name.
    if (FOwner.MultiSelect && AText.find(FOwner.MultiSelectSeparator) != std::string::npos) {
        for (const std::string& part : SplitDirs(AText, FOwner.MultiSelectSeparator)) Tree->SetPath(part);
    } else {
        // "/home/me" is passed as "/home/me/"; an empty text or one that already ends in a slash
        // goes unchanged.
        Tree->SetPath(AText.empty() || AText.back() == '/' ? AText : AText + "/");
    }
    FUpdating = false;
}

void TDirSelectForm::PathChanged() {
    if (FUpdating) return;
    const std::string text = U(PathEdit->GetValue());
    // A text that names the tree's current folder leaves the selection as it is.
    if (text != Tree->Path()) MoveTreeToText(text);
    if (FOwner.MultiSelect && text.find(FOwner.MultiSelectSeparator) != std::string::npos) {
        FOwner.FSelectedDirs = SplitDirs(text, FOwner.MultiSelectSeparator);
        // For "/a|/b" the list holds both folders and the single result is "/a". A text of
        // separators alone leaves the list and the single result empty.
        FOwner.FSelectedDir = FOwner.FSelectedDirs.empty() ? std::string() : FOwner.FSelectedDirs.front();
    } else {
        // Stored just as typed, without a check that the folder exists.
        FOwner.FSelectedDir = text;
        FOwner.FSelectedDirs = {text};
    }
}

// AOther is the box that was not clicked. It is set even while hidden, so the side panel shows the
// right state when ExpandFilters opens it.
void TDirSelectForm::SubDirsChanged(bool AValue, wxCheckBox* AOther) {
    FOwner.SearchSubDirs = AValue;
    AOther->SetValue(AValue);  // SetValue raises no event
}
