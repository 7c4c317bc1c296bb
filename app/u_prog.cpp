#include "app/u_prog.h"

#include <wx/bmpbuttn.h>
#include <wx/dcscreen.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "controls/ControlTypes.h"
#include "controls/LineEdit.h"
#include "controls/QelFontManager.h"
#include "app/NumberEdit.h"
#include "app/ProgPictures.h"
#include "app/u_lang.h"
#include "MakerSites.h"
#include "controls/MirrorPanels.h"
#include "controls/RawPanel.h"
#include "framework/VornProgObj.h"
#include "framework/MessageBox.h"
#include "lang/SprResGlobal.h"
#include "framework/ScreenScale.h"

Tprog* prog = nullptr;
Tfullscreen* fullscreen = nullptr;
bool suppressChange = false;
bool pickActive = false;
TColor pickedColor = 0;
wxScreenDC* screenDC = nullptr;
wxDC* screenCanvas = nullptr;
TColor lastAddedColor = 0;
int32_t pickMode = 1;
int32_t defaultPickMode = 1;

TFileDialogRunner RunFileDialog = [](wxWindow* AParent, TFileDialogSetup& ASetup) {
    long style = ASetup.Save ? wxFD_SAVE : wxFD_OPEN;
    if (ASetup.MustExist) style |= wxFD_FILE_MUST_EXIST;
    wxFileDialog dlg(AParent, wxString::FromUTF8(ASetup.Title), wxString::FromUTF8(ASetup.InitialDir),
                     wxString::FromUTF8(ASetup.FileName), wxString::FromUTF8(ASetup.Filter), style);
    if (dlg.ShowModal() != wxID_OK) return false;
    std::string path = dlg.GetPath().utf8_string();
    // The toolkit leaves a typed name without extension as it is.
    if (ASetup.Save && !ASetup.DefaultExt.empty() && wxFileName(dlg.GetPath()).GetExt().empty())
        path += ASetup.DefaultExt;
    ASetup.FileName = path;
    return true;
};

TQuestionRunner AskQuestion = [](wxWindow* AParent, const std::string& ATitle, const std::string& AText) {
    return AskYesNo(AParent, ATitle, AText, true);
};

TErrorMessageRunner ShowErrorMessage = [](wxWindow* AParent, const std::string& ATitle, const std::string& AText) {
    ShowMessageBox(AParent, ATitle, AText, mbError);
};

namespace {

constexpr TColor kSwatchBorder = 0xC8D0D5;
// Sizes at 96 dpi; each goes through ScaleFrom96 where it is used.
constexpr int kRowLabelWidth = 54;
constexpr int kFieldGap = 7;

int FieldGap() { return ScaleFrom96(kFieldGap); }

wxString U(const std::string& AText) { return wxString::FromUTF8(AText); }

// Copy buttons: two sheets, one over the other.
wxBitmap CopyPicture() {
    wxBitmap bmp(13, 13, 24);
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(wxColour(255, 255, 255)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(70, 70, 70)));
    dc.SetBrush(wxBrush(wxColour(225, 225, 225)));
    dc.DrawRectangle(0, 0, 9, 10);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(4, 3, 9, 10);
    dc.SelectObject(wxNullBitmap);
    wxImage img = bmp.ConvertToImage();
    img.SetMaskColour(255, 255, 255);
    return wxBitmap(img);
}

void MakeButtonCompact(wxWindow* AButton) {
    static GtkCssProvider* provider = [] {
        GtkCssProvider* p = gtk_css_provider_new();
        gtk_css_provider_load_from_data(p, "button.tintlet-copy { padding: 0; min-width: 0; min-height: 0; }", -1,
                                        nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(p),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        return p;
    }();
    (void)provider;
    if (auto* w = static_cast<GtkWidget*>(AButton->GetHandle()))
        gtk_style_context_add_class(gtk_widget_get_style_context(w), "tintlet-copy");
    AButton->InvalidateBestSize();
}

// The picture of ColorDialogShow: four colours in a square.
wxBitmap ColorDialogPicture() {
    wxBitmap bmp(16, 16, 24);
    wxMemoryDC dc(bmp);
    dc.SetPen(*wxTRANSPARENT_PEN);
    const wxColour colours[4] = {wxColour(230, 40, 40), wxColour(40, 170, 40), wxColour(40, 80, 230),
                                 wxColour(240, 200, 30)};
    for (int i = 0; i < 4; ++i) {
        dc.SetBrush(wxBrush(colours[i]));
        dc.DrawRectangle((i % 2) * 8, (i / 2) * 8, 8, 8);
    }
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(80, 80, 80)));
    dc.DrawRectangle(0, 0, 16, 16);
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

// The width a group box needs to show its caption whole: the caption, its
// inset from the frame's corner and as much room beyond it.
int CaptionWidth(wxStaticBox* ABox) {
    auto* frame = static_cast<GtkWidget*>(ABox->GetHandle());
    GtkWidget* label = frame && GTK_IS_FRAME(frame) ? gtk_frame_get_label_widget(GTK_FRAME(frame)) : nullptr;
    if (!label) return ABox->GetTextExtent(ABox->GetLabel()).x + 2 * 12;
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(label, &minimum, &natural);
    return natural + 2 * 12;
}

// A group box that asks its sizer only for its caption's width. GTK's own
// measure takes in the controls inside at their current places, so a group
// that was wide once would never get narrow again.
class TGroupBox : public wxStaticBox {
public:
    TGroupBox(wxWindow* AParent, const wxString& ACaption) : wxStaticBox(AParent, wxID_ANY, ACaption) {}

protected:
    wxSize DoGetBestSize() const override {
        return wxSize(CaptionWidth(const_cast<TGroupBox*>(this)), GetCharHeight());
    }
};

std::string FieldText(wxWindow* AField) {
    if (auto* t = dynamic_cast<wxTextCtrl*>(AField)) return t->GetValue().utf8_string();
    if (auto* n = dynamic_cast<TNumberEdit*>(AField)) return n->GetTextValue().utf8_string();
    return {};
}

}  // namespace

// ---------------------------------------------------------------------------
// Swatch

TColorShape::TColorShape(wxWindow* AParent, TColor ABorderColor)
    : wxWindow(AParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      FBorderColor(ABorderColor) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &TColorShape::Paint, this);
}

void TColorShape::SetFillColor(TColor AValue) {
    if (AValue == FFillColor) return;
    FFillColor = AValue;
    Refresh();
}

void TColorShape::Paint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetPen(wxPen(ColorToWx(FBorderColor)));
    dc.SetBrush(wxBrush(ColorToWx(FFillColor)));
    const wxSize sz = GetClientSize();
    dc.DrawRectangle(0, 0, sz.x, sz.y);
}

// ---------------------------------------------------------------------------
// Construction

Tprog::Tprog()
    : wxFrame(nullptr, wxID_ANY, "Tintlet - Quorlen", wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE) {
    // The application object loads the catalogue in English, so every text
    // can be read while the window is built.
    VP = std::make_unique<TVornProgObj>(this);
    VP->SetProgID("TL");
    VP->SetProgName("Tintlet");
    VP->SetProgFileExtSettings("tlx");
    VP->SetLanguages(TLanguageSet{langEN, langDE, langDA, langES, langFR, langIT, langNL, langPL, langPTBR, langRU,
                                  langSR, langAR, langJA, langZHSIMP});
    VP->SetProgWebsiteEN(TINTLET_MAKER_HOST_EN "/tintlet");
    VP->SetProgWebsiteDE(TINTLET_MAKER_HOST_DE "/tintlet");
    VP->SetProgWebsiteES(TINTLET_MAKER_HOST_ES "/tintlet");
    VP->SetProgWebsiteFR(TINTLET_MAKER_HOST_FR "/tintlet");
    VP->SetProgYear("2007");
    VP->SetImgSplashScreenEN(SplashPicture());
    VP->SetImgHeaderEN(HeaderPicture());
    VP->SetColorLinks(0xB57254);
    VP->SetSettingsTabAutoStart(true);
    VP->SetBatchLoadStartSettingsInBatchMode(false);
    VP->OnLanguageChange = [this](int32_t ALanguage) { VPLanguageChange(ALanguage); };
    VP->OnSettingsCustomInputChange = [this](int32_t AID, const std::string& AValue, int32_t AValueInt) {
        VPSettingsCustomInputChange(AID, AValue, AValueInt);
    };
    VP->OnSettingsSave = [this](TConfigSaver& ASettings) { VPSettingsSave(ASettings); };
    // What a failed exit save says, and the question whether to close
    // anyway: the list may still be saved elsewhere.
    VP->ExitSaveText = [this](const TSettingsSaveResult& ASaved) { return ExitSaveText(ASaved); };
    VP->AskCloseAnyway = [this](const std::string& ACaption, const std::string& AText) {
        return AskQuestion(this, ACaption, AText);
    };
    VP->OnSettingsLoad = [this](TConfigSaver& ASettings) { VPSettingsLoad(ASettings); };
    VP->OnSettingsReset = [this](TSettingsObj* ASender) { VPSettingsReset(ASender); };
    // The stored colour list and its kept copies live in the settings folder.
    VP->SettingsObj().SetDeletedWithSettingsText(AppTextBase + 92);

    BuildMenus();
    auto* root = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* rootSizer = new wxBoxSizer(wxVERTICAL);
    root->SetSizer(rootSizer);
    pa_top = new TRawPanel(root);
    pa_top->SetMinSize(wxDefaultSize);
    rootSizer->Add(pa_top, 1, wxEXPAND);
    BuildTop();
    gb_systeme = new TGroupBox(root, U(SprText(965)));
    FRowsSizer = new wxStaticBoxSizer(gb_systeme, wxVERTICAL);
    rootSizer->Add(FRowsSizer, 0, wxEXPAND | wxALL, ScaleFrom96(8));
    BuildRows();

    od.DefaultExt = ".txt";
    od.MustExist = true;
    od.Title = SprText(970);
    od.Filter = SprText(571) + " (*.txt)|*.txt";
    sd.DefaultExt = ".txt";
    sd.Save = true;
    sd.Title = SprText(969);
    sd.Filter = od.Filter;
    sd.FileName = SprText(967);
    ColorDialogTitle = SprText(968);

    SetClientSize(ScaleFrom96(wxSize(431, 562)));
    SetMinSize(ScaleFrom96(wxSize(330, 450)));
    Centre(wxBOTH);
    // A dense screen of few pixels may not hold the designed size.
    FitToWorkArea(*this);
    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, [this](wxDropFilesEvent& AEvent) {
        TStrArray names;
        for (int i = 0; i < AEvent.GetNumberOfFiles(); ++i) names.push_back(AEvent.GetFiles()[i].utf8_string());
        FormDropFiles(this, names);
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { FormResize(this); });
    FormCreate(this);
    FormResize(this);
}

Tprog::~Tprog() {
    FormDestroy(this);
    for (auto& [item, attached] : FPopupItems)
        if (!attached) delete item;
    delete pm_colorlist;
    if (prog == this) prog = nullptr;
}

wxMenuItem* Tprog::AddMenuItem(wxMenu* AMenu, const std::string& ACaption, void (Tprog::*AHandler)(wxObject*)) {
    wxMenuItem* item = AMenu->Append(wxID_ANY, U(ACaption));
    if (AHandler)
        Bind(wxEVT_MENU, [this, AHandler, item](wxCommandEvent&) { (this->*AHandler)(item); }, item->GetId());
    return item;
}

void Tprog::BuildMenus() {
    MainMenu = new wxMenuBar;
    m_file = new wxMenu;
    m_colload = AddMenuItem(m_file, SprText(970) + "...\tCtrl+O", &Tprog::m_colloadClick);
    m_colsave = AddMenuItem(m_file, SprText(969) + "...\tCtrl+S", &Tprog::m_colsaveClick);
    m_coldel = AddMenuItem(m_file, SprText(971), &Tprog::m_coldelClick);
    N1 = m_file->AppendSeparator();
    m_create_random_color = AddMenuItem(m_file, SprText(972) + "\tCtrl+R", &Tprog::m_create_random_colorClick);
    MenuItem3 = m_file->AppendSeparator();
    m_close = AddMenuItem(m_file, SprText(225) + "\tEsc", &Tprog::m_closeClick);
    MainMenu->Append(m_file, U(SprText(9)));

    // Filled by the application object.
    m_settings = new wxMenu;
    MainMenu->Append(m_settings, U(SprText(11)));
    VP->RegisterMenu("m_settings", m_settings);

    m_online = new wxMenu;
    m_onl_clMenu = new wxMenu;
    m_onl_cl[1] = AddMenuItem(m_onl_clMenu, "colorlexicon", &Tprog::BrowseToMenuCaption);
    MenuItem10 = m_onl_clMenu->AppendSeparator();
    for (int i = 2; i <= 24; ++i) m_onl_cl[i] = AddMenuItem(m_onl_clMenu, "-", &Tprog::BrowseToColors);
    m_onl_clItem = m_online->AppendSubMenu(m_onl_clMenu, U(SprText(973)));
    m_onl_cmMenu = new wxMenu;
    m_onl_cm[1] = AddMenuItem(m_onl_cmMenu, "colormodels", &Tprog::BrowseToMenuCaption);
    MenuItem18 = m_onl_cmMenu->AppendSeparator();
    for (int i = 2; i <= 6; ++i) m_onl_cm[i] = AddMenuItem(m_onl_cmMenu, "-", &Tprog::BrowseToColors);
    m_onl_cmItem = m_online->AppendSubMenu(m_onl_cmMenu, U(SprText(984)));
    m_onl_ccMenu = new wxMenu;
    m_onl_cc[1] = AddMenuItem(m_onl_ccMenu, "colorcharts", &Tprog::BrowseToMenuCaption);
    MenuItem20 = m_onl_ccMenu->AppendSeparator();
    for (int i = 2; i <= 7; ++i) m_onl_cc[i] = AddMenuItem(m_onl_ccMenu, "-", &Tprog::BrowseToColors);
    m_onl_ccItem = m_online->AppendSubMenu(m_onl_ccMenu, U(SprText(996)));
    MenuItem5 = m_online->AppendSeparator();
    m_onl[1] = AddMenuItem(m_online, "colornames", &Tprog::BrowseToMenuCaption);
    m_onl[2] = AddMenuItem(m_online, "webcolors", &Tprog::BrowseToMenuCaption);
    MenuItem4 = m_online->AppendSeparator();
    m_onl[3] = AddMenuItem(m_online, "-", &Tprog::BrowseToMenuCaption);
    MenuItem2 = m_online->AppendSeparator();
    for (int i = 4; i <= 7; ++i) m_onl[i] = AddMenuItem(m_online, "-", &Tprog::BrowseToMenuCaption);
    MenuItem9 = m_online->AppendSeparator();
    m_onl[8] = AddMenuItem(m_online, "-", &Tprog::BrowseToMenuCaption);
    MainMenu->Append(m_online, U(SprText(786)));
    SetMenuBar(MainMenu);

    pm_colorlist = new wxMenu;
    auto popupItem = [this](const std::string& ACaption, void (Tprog::*AHandler)(wxObject*)) {
        wxMenuItem* item = AddMenuItem(pm_colorlist, ACaption, AHandler);
        FPopupItems.emplace_back(item, true);
        return item;
    };
    pm_colorlist_load = popupItem(SprText(222) + "...", &Tprog::m_colloadClick);
    pm_colorlist_save = popupItem(SprText(203) + "...", &Tprog::m_colsaveClick);
    pm_colorlist_divider1 = pm_colorlist->AppendSeparator();
    FPopupItems.emplace_back(pm_colorlist_divider1, true);
    pm_colorlist_remove_selected = popupItem(SprText(55), &Tprog::pm_colorlist_remove_selectedClick);
    pm_colorlist_remove_not_selected = popupItem(SprText(58), &Tprog::pm_colorlist_remove_not_selectedClick);
    pm_colorlist_remove_all = popupItem(SprText(53), &Tprog::pm_colorlist_remove_allClick);
}

void Tprog::BuildTop() {
    auto* topSizer = new wxBoxSizer(wxHORIZONTAL);
    pa_top->SetSizer(topSizer);

    gb_tintlet = new TGroupBox(pa_top, U(SprText(966)));
    auto* tintletSizer = new wxStaticBoxSizer(gb_tintlet, wxVERTICAL);
    topSizer->Add(tintletSizer, 1, wxEXPAND | wxALL, ScaleFrom96(8));
    farbfeld = new TColorShape(gb_tintlet, kSwatchBorder);
    // Big enough to show the colour and to be clicked at the smallest size.
    farbfeld->SetMinSize(ScaleFrom96(wxSize(20, 40)));
    tintletSizer->Add(farbfeld, 1, wxEXPAND | wxLEFT | wxRIGHT, ScaleFrom96(10));
    tintletSizer->PrependSpacer(ScaleFrom96(8));
    farbfeld->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& AEvent) {
        AEvent.Skip();
        // The swatch takes no focus; a click on it still leaves the field.
        CommitNumberFields();
        farbfeldMouseDown(farbfeld);
    });

    RawPanel10 = new TRawPanel(gb_tintlet);
    RawPanel10->SetMinSize(wxDefaultSize);
    auto* buttonSizer = new wxBoxSizer(wxHORIZONTAL);
    RawPanel10->SetSizer(buttonSizer);
    tintletSizer->Add(RawPanel10, 0, wxEXPAND);
    bt_tintlet = new wxButton(RawPanel10, wxID_ANY, U(SprText(938)));
    buttonSizer->Add(bt_tintlet, 1, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, ScaleFrom96(10));
    buttonSizer->AddSpacer(ScaleFrom96(5));
    ColorDialogShow = new wxBitmapButton(RawPanel10, wxID_ANY, ColorDialogPicture());
    ColorDialogShow->SetMinSize(wxSize(std::max(ScaleFrom96(27), ColorDialogShow->GetBestSize().x),
                                       std::max(ScaleFrom96(27), ColorDialogShow->GetBestSize().y)));
    buttonSizer->Add(ColorDialogShow, 0, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, ScaleFrom96(10));
    // bt_tintlet's top margin is 5 and the bottom 10; the sizer has one border
    // width per item, so the difference goes to a spacer above the row.
    bt_tintlet->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& AEvent) {
        AEvent.Skip();
        bt_tintletMouseDown(bt_tintlet);
    });
    bt_tintlet->Bind(wxEVT_MOTION, [this](wxMouseEvent& AEvent) {
        AEvent.Skip();
        bt_tintletMouseMove(bt_tintlet);
    });
    bt_tintlet->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& AEvent) {
        AEvent.Skip();
        bt_tintletMouseUp(bt_tintlet);
    });
    ColorDialogShow->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ColorDialogShowClick(ColorDialogShow); });

    gb_farbliste = new TGroupBox(pa_top, U(SprText(967)));
    auto* listSizer = new wxStaticBoxSizer(gb_farbliste, wxVERTICAL);
    topSizer->Add(listSizer, 0, wxEXPAND | wxALL, ScaleFrom96(8));
    ColorList = new TAdvancedColorListBox(gb_farbliste, true);
    ColorList->SetColorRectWidth(ScaleFrom96(ColorList->ColorRectWidth()));
    ColorList->SetColorRectOffset(ScaleFrom96(ColorList->ColorRectOffset()));
    // 21 at 96 dpi, and never less than a line of its text with a little air:
    // the text is centred on its line, the swatch alone keeps its offsets.
    ColorList->SetItemHeight(std::max(ScaleFrom96(21), ColorList->GetCharHeight() + ScaleFrom96(2)));
    // Four lines at the smallest size; the width follows the window.
    ColorList->SetMinSize(wxSize(ScaleFrom96(40), 4 * ColorList->ItemHeight() + ScaleFrom96(4)));
    listSizer->AddSpacer(ScaleFrom96(8));
    listSizer->Add(ColorList, 1, wxEXPAND | wxLEFT | wxRIGHT, ScaleFrom96(8));
    listSizer->AddSpacer(ScaleFrom96(10));
    ColorList->OnSelectColor = [this](wxObject* Sender, int32_t AIndex, TColor AColor) {
        ColorListSelectColor(Sender, AIndex, AColor);
    };
    ColorList->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
        pm_colorlistPopup(pm_colorlist);
        // The items were put back anew; they take the reading direction again.
        SetMenuReadingDirection(pm_colorlist, FRightToLeft);
        ColorList->PopupMenu(pm_colorlist);
    });
}

wxWindow* Tprog::MakeRow(TRawPanel*& APanel, wxStaticText*& ALabel, const char* ACaption, wxBitmapButton*& ACopy,
                         bool ATopRow) {
    APanel = new TRawPanel(gb_systeme);
    APanel->SetMinSize(wxDefaultSize);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    APanel->SetSizer(sizer);
    // All captions take the width of the widest one (BuildRows).
    ALabel = new wxStaticText(APanel, wxID_ANY, ACaption, wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    sizer->AddSpacer(ScaleFrom96(10));
    sizer->Add(ALabel, 0, wxALIGN_CENTER_VERTICAL);
    ACopy = new wxBitmapButton(APanel, wxID_ANY, CopyPicture(), wxDefaultPosition, ScaleFrom96(wxSize(23, 23)),
                               wxBU_EXACTFIT);
    MakeButtonCompact(ACopy);
    // GTK never gives a button less than its own minimum; the layout must
    // know it, or the rows grow past their group at the smallest size.
    int minW = 0, natW = 0, minH = 0, natH = 0;
    auto* button = static_cast<GtkWidget*>(ACopy->GetHandle());
    gtk_widget_get_preferred_width(button, &minW, &natW);
    gtk_widget_get_preferred_height(button, &minH, &natH);
    ACopy->SetMinSize(wxSize(std::max(ScaleFrom96(23), minW), std::max(ScaleFrom96(23), minH)));
    FRowsSizer->Add(APanel, 0, wxEXPAND | wxTOP, ScaleFrom96(ATopRow ? 8 : 3));
    return APanel;
}

TNumberEdit* Tprog::MakeDecimalField(wxWindow* AParent, double AMax, void (Tprog::*AHandler)(wxObject*)) {
    auto* f = new TNumberEdit(AParent, 0, AMax, false);
    f->SetDigits(FDecimalPlaces);
    BindNumberField(f, AHandler);
    return f;
}

TNumberEdit* Tprog::MakeWholeField(wxWindow* AParent, int AMax, void (Tprog::*AHandler)(wxObject*)) {
    auto* f = new TNumberEdit(AParent, 0, AMax, true);
    BindNumberField(f, AHandler);
    return f;
}

void Tprog::BindNumberField(TNumberEdit* AField, void (Tprog::*AHandler)(wxObject*)) {
    AField->SetMinSize(wxSize(ScaleFrom96(72), -1));
    if (AHandler)
        AField->Bind(wxEVT_TEXT, [this, AHandler, AField](wxCommandEvent& AEvent) {
            AEvent.Skip();
            (this->*AHandler)(AField);
        });
    AField->Text()->Bind(wxEVT_KEY_DOWN, [this, AField](wxKeyEvent& AEvent) {
        AEvent.Skip();
        CopySpinEditValueToClipboard(AField, AEvent.GetKeyCode(), AEvent.GetModifiers());
    });
}

void Tprog::BuildRows() {
    // Each row: label, fields with gaps of 7, the copy button at the right.
    auto finishRow = [](TRawPanel* APanel, std::initializer_list<wxWindow*> AFields, wxBitmapButton* ACopy,
                        bool AFill) {
        wxSizer* sizer = APanel->GetSizer();
        bool first = true;
        for (wxWindow* f : AFields) {
            if (!first) sizer->AddSpacer(FieldGap());
            first = false;
            sizer->Add(f, AFill ? 1 : 0, wxALIGN_CENTER_VERTICAL);
        }
        if (!AFill) sizer->AddStretchSpacer(1);
        // The button exists before the fields; Tab reaches it after them.
        ACopy->MoveAfterInTabOrder(*(AFields.end() - 1));
        sizer->AddSpacer(FieldGap());
        sizer->Add(ACopy, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, ScaleFrom96(8));
    };

    MakeRow(pa_hex, la_hex, "HEX", copy_hex, true);
    e_hex = new TLineEdit(pa_hex, wxID_ANY);
    MakeEntryCompact(e_hex);
    e_hex->Bind(wxEVT_TEXT, [this](wxCommandEvent& AEvent) {
        AEvent.Skip();
        e_hexChange(e_hex);
    });
    finishRow(pa_hex, {e_hex}, copy_hex, true);

    MakeRow(pa_rgb, la_rgb, "RGB", copy_rgb, false);
    e_rgb_r = MakeWholeField(pa_rgb, 255, &Tprog::e_rgb_rChange);
    e_rgb_g = MakeWholeField(pa_rgb, 255, &Tprog::e_rgb_rChange);
    e_rgb_b = MakeWholeField(pa_rgb, 255, &Tprog::e_rgb_rChange);
    finishRow(pa_rgb, {e_rgb_r, e_rgb_g, e_rgb_b}, copy_rgb, false);

    MakeRow(pa_rgb_p, la_rgb_p, "RGB %", copy_rgbp, false);
    e_rgb_rp = MakeDecimalField(pa_rgb_p, 100, &Tprog::e_rgb_rpChange);
    e_rgb_gp = MakeDecimalField(pa_rgb_p, 100, &Tprog::e_rgb_rpChange);
    e_rgb_bp = MakeDecimalField(pa_rgb_p, 100, &Tprog::e_rgb_rpChange);
    finishRow(pa_rgb_p, {e_rgb_rp, e_rgb_gp, e_rgb_bp}, copy_rgbp, false);

    MakeRow(pa_cmyk, la_cmyk, "CMYK", copy_cmyk, false);
    e_cmyk_c = MakeDecimalField(pa_cmyk, 100, &Tprog::e_cmyk_cChange);
    e_cmyk_m = MakeDecimalField(pa_cmyk, 100, &Tprog::e_cmyk_cChange);
    e_cmyk_y = MakeDecimalField(pa_cmyk, 100, &Tprog::e_cmyk_cChange);
    e_cmyk_k = MakeDecimalField(pa_cmyk, 100, &Tprog::e_cmyk_cChange);
    for (auto* f : {e_cmyk_c, e_cmyk_m, e_cmyk_y, e_cmyk_k}) f->SetMinSize(wxSize(ScaleFrom96(55), -1));
    finishRow(pa_cmyk, {e_cmyk_c, e_cmyk_m, e_cmyk_y, e_cmyk_k}, copy_cmyk, false);

    MakeRow(pa_cmy, la_cmy, "CMY", copy_cmy, false);
    e_cmy_c = MakeDecimalField(pa_cmy, 100, &Tprog::e_cmy_cChange);
    e_cmy_m = MakeDecimalField(pa_cmy, 100, &Tprog::e_cmy_cChange);
    e_cmy_y = MakeDecimalField(pa_cmy, 100, &Tprog::e_cmy_cChange);
    finishRow(pa_cmy, {e_cmy_c, e_cmy_m, e_cmy_y}, copy_cmy, false);

    MakeRow(pa_hsv, la_hsv, "HSV", copy_hsv, false);
    e_hsv_h = MakeDecimalField(pa_hsv, 360, &Tprog::e_hsv_hChange);
    e_hsv_s = MakeDecimalField(pa_hsv, 100, &Tprog::e_hsv_hChange);
    e_hsv_v = MakeDecimalField(pa_hsv, 100, &Tprog::e_hsv_hChange);
    finishRow(pa_hsv, {e_hsv_h, e_hsv_s, e_hsv_v}, copy_hsv, false);

    MakeRow(pa_tcolor, la_tcolor, "TColor", copy_tcol, false);
    e_tcolor = MakeWholeField(pa_tcolor, 2147483647, &Tprog::e_tcolorChange);
    finishRow(pa_tcolor, {e_tcolor}, copy_tcol, true);

    MakeRow(pa_xyz, la_xyz, "XYZ", copy_xyz, false);
    e_xyz_x = MakeDecimalField(pa_xyz, kXYZLimitX, &Tprog::e_xyz_xChange);
    e_xyz_y = MakeDecimalField(pa_xyz, kXYZLimitY, &Tprog::e_xyz_xChange);
    e_xyz_z = MakeDecimalField(pa_xyz, kXYZLimitZ, &Tprog::e_xyz_xChange);
    finishRow(pa_xyz, {e_xyz_x, e_xyz_y, e_xyz_z}, copy_xyz, false);

    MakeRow(pa_xyzk, la_xyzk, "xyz", copy_xyzk, false);
    e_xyz_xk = MakeDecimalField(pa_xyzk, 100, nullptr);
    e_xyz_yk = MakeDecimalField(pa_xyzk, 100, nullptr);
    e_xyz_zk = MakeDecimalField(pa_xyzk, 100, nullptr);
    for (auto* f : {e_xyz_xk, e_xyz_yk, e_xyz_zk}) f->Enable(false);
    finishRow(pa_xyzk, {e_xyz_xk, e_xyz_yk, e_xyz_zk}, copy_xyzk, false);
    // Room below the last row.
    FRowsSizer->AddSpacer(ScaleFrom96(8));
    // The captions' column: 54 at 96 dpi, or the widest caption and a gap.
    int captions = ScaleFrom96(kRowLabelWidth);
    for (wxStaticText* l : {la_hex, la_rgb, la_rgb_p, la_cmyk, la_cmy, la_hsv, la_tcolor, la_xyz, la_xyzk})
        captions = std::max(captions, l->GetBestSize().x + ScaleFrom96(4));
    for (wxStaticText* l : {la_hex, la_rgb, la_rgb_p, la_cmyk, la_cmy, la_hsv, la_tcolor, la_xyz, la_xyzk})
        l->SetMinSize(wxSize(captions, -1));

    const std::pair<wxBitmapButton*, void (Tprog::*)(wxObject*)> copies[] = {
        {copy_hex, &Tprog::copy_hexClick},   {copy_rgb, &Tprog::copy_rgbClick}, {copy_rgbp, &Tprog::copy_rgbpClick},
        {copy_cmyk, &Tprog::copy_cmykClick}, {copy_cmy, &Tprog::copy_cmyClick}, {copy_hsv, &Tprog::copy_hsvClick},
        {copy_tcol, &Tprog::copy_tcolClick}, {copy_xyz, &Tprog::copy_xyzClick}, {copy_xyzk, &Tprog::copy_xyzkClick}};
    for (const auto& [button, handler] : copies)
        button->Bind(wxEVT_BUTTON, [this, button = button, handler = handler](wxCommandEvent&) {
            (this->*handler)(button);
        });
}

// ---------------------------------------------------------------------------
// Start-up and layout

void Tprog::FormCreate(wxObject*) {
    lastDirectory.clear();
    defaultPickMode = 1;
    RandomGenerator.seed(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    if (!screenDC) {
        screenDC = new wxScreenDC;
        screenCanvas = screenDC;
    }
    ApplyMonospaceFont(la_hex, {ColorList});
    pickActive = false;
    lastAddedColor = 0;
    AddColorToList(0xFFFFFF);
    AddColorToList(0);
    SetColorAll(0xFFFFFF);
    DefineSettings();
    VP->InitProgram();
    VP->SetHelpTexts(int64_t{80}, int64_t{81}, int64_t{82});
    SetLanguage(VP->Language());
    ApplySettings();
}


wxSize Tprog::UsableClientSize() const {
    // Width. The fields take their share of the HEX field's width (see
    // FormResize), so the HEX field must leave every field its readable width.
    int field3 = 0, field4 = 0;
    for (TNumberEdit* f : {e_rgb_r, e_rgb_g, e_rgb_b, e_rgb_rp, e_rgb_gp, e_rgb_bp, e_cmy_c, e_cmy_m, e_cmy_y, e_hsv_h,
                           e_hsv_s, e_hsv_v, e_xyz_x, e_xyz_y, e_xyz_z, e_xyz_xk, e_xyz_yk, e_xyz_zk})
        field3 = std::max(field3, f->ReadableWidth());
    for (TNumberEdit* f : {e_cmyk_c, e_cmyk_m, e_cmyk_y, e_cmyk_k}) field4 = std::max(field4, f->ReadableWidth());
    const int gap = FieldGap();
    const int hex = std::max({3 * field3 + 2 * gap, 4 * field4 + 3 * gap, e_tcolor->ReadableWidth(),
                              e_hex->GetTextExtent("#FFFFFF0").x + EntryFrameWidth(e_hex)});
    int boxTop = 0, boxSide = 0;
    gb_systeme->GetBordersForSizer(&boxTop, &boxSide);
    // What a row holds besides its field: caption, gaps, copy button, borders.
    const wxSizerItem* hexItem = pa_hex->GetSizer()->GetItem(e_hex);
    const int rowFixed = pa_hex->GetSizer()->CalcMin().x - (hexItem ? hexItem->GetMinSizeWithBorder().x : 0);
    // Borders as the sizers that hold each part have them.
    auto border = [](wxSizer* ASizer, auto* AItem) {
        const wxSizerItem* item = ASizer ? ASizer->GetItem(AItem) : nullptr;
        return item ? item->GetBorder() : 0;
    };
    int width = std::max(hex + rowFixed + 2 * boxSide, CaptionWidth(gb_systeme)) +
                2 * border(pa_top->GetParent()->GetSizer(), FRowsSizer);

    // The list's group takes 45 % of the window's width, the swatch's group
    // the rest; each needs its caption whole and its contents.
    gb_farbliste->GetBordersForSizer(&boxTop, &boxSide);
    const int listItem = ColorList->GetTextExtent("#FFFFFF").x + ColorList->ColorRectWidth() +
                         4 * ColorList->ColorRectOffset() + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, ColorList);
    const int listGroup =
        std::max(CaptionWidth(gb_farbliste), listItem + 2 * border(ColorList->GetContainingSizer(), ColorList) + 2 * boxSide);
    gb_tintlet->GetBordersForSizer(&boxTop, &boxSide);
    const int tintletGroup =
        std::max({CaptionWidth(gb_tintlet), RawPanel10->GetSizer()->CalcMin().x + 2 * boxSide,
                  farbfeld->GetMinSize().x + 2 * border(farbfeld->GetContainingSizer(), farbfeld) + 2 * boxSide});
    // 45 % holds the group with its margins on both sides.
    const wxSizerItem* listSizerItem = pa_top->GetSizer()->GetItem(static_cast<size_t>(1));
    const int listMargins = listSizerItem ? 2 * listSizerItem->GetBorder() : 0;
    auto listGroupWidth = [listMargins](int AWindowWidth) {
        return static_cast<int>(0.45 * AWindowWidth) - listMargins;
    };
    const wxSizerItem* tintletItem = pa_top->GetSizer()->GetItem(static_cast<size_t>(0));
    const int groupMargins = listMargins + (tintletItem ? 2 * tintletItem->GetBorder() : 0);
    const int frameX = GetSize().x - GetClientSize().x;
    while (listGroupWidth(width + frameX) < listGroup ||
           width - listGroupWidth(width + frameX) - groupMargins < tintletGroup)
        ++width;
    // The menu bar's titles whole (they may shorten only for a moment).
    if (auto* bar = MainMenu ? static_cast<GtkWidget*>(MainMenu->GetHandle()) : nullptr) {
        int minimum = 0, natural = 0;
        gtk_widget_get_preferred_width(bar, &minimum, &natural);
        width = std::max(width, natural);
    }

    // Height: the rows never shrink; above them the swatch, the buttons and a
    // few lines of the list (their minimum sizes are set in BuildTop).
    const int height = pa_top->GetParent()->GetSizer()->CalcMin().y;
    return wxSize(width, height);
}

void Tprog::UpdateMinimumSize() {
    const wxSize client = UsableClientSize();
    const wxSize frame = GetSize() - GetClientSize();
    // The designed least size holds the menu bar but not the window
    // manager's frame: the frame is known only once the window is on screen,
    // and a least size that counted it would hold the window larger before
    // then than after, larger than the size it was saved at.
    int bar = 0;
    if (MainMenu && MainMenu->IsShown())
        gtk_widget_get_preferred_height(static_cast<GtkWidget*>(MainMenu->GetHandle()), nullptr, &bar);
    const wxSize designed = ScaleFrom96(wxSize(330, 450)) - wxSize(0, bar);
    const wxSize minimum = frame + wxSize(std::max(designed.x, client.x), std::max(designed.y, client.y));
    SetLeastSize(*this, minimum);
}

void Tprog::FormDestroy(wxObject*) {
    screenCanvas = nullptr;
    delete screenDC;
    screenDC = nullptr;
}

void Tprog::FormResize(wxObject*) {
    if (!e_hex) return;
    // Minimums left from the previous size would make the first layout of a
    // smaller window squeeze the rows' copy buttons below what GTK needs: the
    // list's share follows the new width, the fields start from their
    // readable width and get their share below. The list's group takes 45 %
    // of the window's width.
    if (wxSizerItem* item = pa_top->GetSizer()->GetItem(static_cast<size_t>(1))) {
        // 45 % holds the group with its margins on both sides.
        const int listWidth = std::max(0, static_cast<int>(0.45 * GetSize().x) - 2 * item->GetBorder());
        item->SetMinSize(wxSize(listWidth, -1));
        item->GetSizer()->SetMinSize(wxSize(listWidth, -1));
    }
    for (TNumberEdit* f : {e_rgb_r, e_rgb_g, e_rgb_b, e_rgb_rp, e_rgb_gp, e_rgb_bp, e_cmy_c, e_cmy_m, e_cmy_y, e_hsv_h,
                           e_hsv_s, e_hsv_v, e_xyz_x, e_xyz_y, e_xyz_z, e_xyz_xk, e_xyz_yk, e_xyz_zk, e_cmyk_c,
                           e_cmyk_m, e_cmyk_y, e_cmyk_k})
        f->SetMinSize(wxSize(f->ReadableWidth(), -1));
    Layout();
    if (wxWindow* root = pa_top->GetParent()) root->Layout();
    for (TRawPanel* p : {pa_hex, pa_rgb, pa_rgb_p, pa_cmyk, pa_cmy, pa_hsv, pa_tcolor, pa_xyz, pa_xyzk}) p->Layout();
    const int w = e_hex->GetSize().x;
    if (w <= 21) return;  // not laid out yet
    const int w3 = std::max(0, (w - 2 * FieldGap()) / 3);
    const int w4 = std::max(0, (w - 3 * FieldGap()) / 4);
    for (wxWindow* f : std::initializer_list<wxWindow*>{e_rgb_r, e_rgb_g, e_rgb_b, e_rgb_rp, e_rgb_gp, e_rgb_bp,
                                                        e_cmy_c, e_cmy_m, e_cmy_y, e_hsv_h, e_hsv_s, e_hsv_v,
                                                        e_xyz_x, e_xyz_y, e_xyz_z, e_xyz_xk, e_xyz_yk, e_xyz_zk}) {
        f->SetMinSize(wxSize(w3, -1));
        f->SetSize(wxSize(w3, f->GetSize().y));
    }
    for (wxWindow* f : {e_cmyk_c, e_cmyk_m, e_cmyk_y, e_cmyk_k}) {
        f->SetMinSize(wxSize(w4, -1));
        f->SetSize(wxSize(w4, f->GetSize().y));
    }
    const wxSize copySize(copy_hex->GetSize().x, copy_hex->GetSize().y);
    for (wxWindow* b : {copy_rgb, copy_rgbp, copy_cmyk, copy_cmy, copy_hsv, copy_tcol, copy_xyz, copy_xyzk})
        b->SetMinSize(wxSize(b->GetMinSize().x, copySize.y));
    if (wxWindow* root = pa_top->GetParent()) root->Layout();
    for (TRawPanel* p : {pa_hex, pa_rgb, pa_rgb_p, pa_cmyk, pa_cmy, pa_hsv, pa_tcolor, pa_xyz, pa_xyzk}) p->Layout();
    // The layout above is left to right; mirrored panels are mirrored again.
    for (wxWindow* p : std::initializer_list<wxWindow*>{pa_top, pa_hex, pa_rgb, pa_rgb_p, pa_cmyk, pa_cmy, pa_hsv,
                                                         pa_tcolor, pa_xyz, pa_xyzk})
        ReapplyPanelMirror(p);
    UpdateMinimumSize();
}

void Tprog::FormDropFiles(wxObject*, const TStrArray& FileNames) {
    // Every file is tried; each one that loads in part or not at all is
    // named. Once the list is full, the rest are not tried.
    for (const std::string& name : FileNames) {
        if (ColorList->IsFull()) {
            ReportColorListFull();
            break;
        }
        if (!ColorList->LoadColorListFromFile(name, false) || !ColorList->LastLoadComplete())
            ReportIncompleteLoad(name, ColorList->LastLoadResult());
    }
}

void Tprog::AddColorToList(TColor AColor) {
    if (ColorList->IsFull()) {
        // Picking adds on every move; one message until there is room again.
        if (!FFullReported) {
            FFullReported = true;
            CallAfter([this] { ReportColorListFull(); });
        }
    } else {
        FFullReported = false;
        // Left out for memory: told once, until a colour goes in again.
        if (ColorList->AddColor(AColor) >= 0) {
            FShortReported = false;
        } else if (ColorList->LastAddShortOfMemory() && !FShortReported) {
            FShortReported = true;
            CallAfter([this] { ShowErrorMessage(this, SprText(7), SprText(852)); });
        }
    }
    lastAddedColor = AColor;
}

std::string Tprog::ColorListLimitText() const {
    return SprText(967) + " - " + SprText(375) + ": " + std::to_string(kMaxColorListColors);
}

void Tprog::ReportColorListFull() { ShowErrorMessage(this, SprText(7), ColorListLimitText()); }

void Tprog::ReportStoredListKept(const std::string& AFileName, const std::string& AKeptName, int32_t ATextId) {
    // One pass: a file name may hold the other placeholder.
    const std::string form = SprText(ATextId);
    std::string text;
    for (size_t i = 0; i < form.size();) {
        if (form.compare(i, 3, "<X>") == 0) {
            text += AFileName;
            i += 3;
        } else if (form.compare(i, 3, "<Y>") == 0) {
            text += AKeptName;
            i += 3;
        } else {
            text += form[i++];
        }
    }
    SayError(SprText(7), text);
}

void Tprog::SayError(const std::string& ATitle, const std::string& AText) {
    if (VP && VP->Unattended())
        std::fprintf(stderr, "%s: %s\n", ATitle.c_str(), AText.c_str());
    else
        ShowErrorMessage(this, ATitle, AText);
}

void Tprog::ReportIncompleteLoad(const std::string& AFileName, TColorListReadResult AResult, bool ALinesSkipped) {
    std::string text;
    if (AResult == TColorListReadResult::Ok && !ALinesSkipped)
        text = ColorListLimitText();  // read, but not every colour fitted
    else if (AResult == TColorListReadResult::Missing)
        text = SprText(158);
    else if (AResult == TColorListReadResult::NoMemory)
        text = SprText(1029);
    else
        text = SprText(154);
    ShowErrorMessage(this, SprText(7), text + "\n" + AFileName);
}

void Tprog::ColorListSelectColor(wxObject*, int32_t, TColor AColor) {
    farbfeld->SetFillColor(AColor);
    SetColorAll(AColor);
}

void Tprog::VPLanguageChange(int32_t ANewLanguage) { SetLanguage(ANewLanguage); }

void Tprog::m_create_random_colorClick(wxObject*) { AddRandomColor(); }

void Tprog::m_closeClick(wxObject*) { Close(); }

// ---------------------------------------------------------------------------
// Colour list commands

void Tprog::m_colloadClick(wxObject*) {
    if (!RunFileDialog(this, od) || od.FileName.empty()) return;
    if (!ColorList->LoadColorListFromFile(od.FileName, false) || !ColorList->LastLoadComplete())
        ReportIncompleteLoad(od.FileName, ColorList->LastLoadResult());
}

void Tprog::m_colsaveClick(wxObject*) {
    sd.InitialDir = lastDirectory;
    if (!RunFileDialog(this, sd) || sd.FileName.empty()) return;
    const std::string fileName = sd.FileName;
    // Asked here rather than by the toolkit's dialog: the default extension
    // is added after the dialog, so the toolkit may have checked another name.
    if (wxFileName::Exists(U(fileName)) &&
        !AskQuestion(this, SprText(162), SprText(163) + "\n" + fileName + "\n\n" + SprText(165)))
        return;
    const bool saved = ColorList->SaveColorListToFile(fileName);
    std::string folder = wxFileName(U(fileName)).GetPath(wxPATH_GET_SEPARATOR).utf8_string();
    lastDirectory = folder;
    sd.FileName = wxFileName(U(fileName)).GetFullName().utf8_string();
    // The write goes to a temporary file first, so the old list is intact.
    if (!saved) ShowErrorMessage(this, SprText(155), SprText(169) + "\n" + fileName);
}

void Tprog::m_coldelClick(wxObject*) { ColorList->Clear(); }
void Tprog::pm_colorlist_remove_allClick(wxObject*) { ColorList->Clear(); }
void Tprog::pm_colorlist_remove_selectedClick(wxObject*) { ColorList->RemoveSelected(); }
void Tprog::pm_colorlist_remove_not_selectedClick(wxObject*) { ColorList->RemoveNotSelected(); }

void Tprog::pm_colorlistPopup(wxObject*) {
    const bool hasItems = ColorList->Count() > 0;
    const bool hasSelection = ColorList->SelCount() > 0;
    for (auto& [item, visible] : FPopupItems) {
        (void)visible;
        bool show = true;
        if (item == pm_colorlist_save || item == pm_colorlist_remove_all) show = hasItems;
        if (item == pm_colorlist_divider1) show = hasItems || hasSelection;
        if (item == pm_colorlist_remove_selected || item == pm_colorlist_remove_not_selected) show = hasSelection;
        visible = show;
    }
    SyncPopupItems();
}

void Tprog::SyncPopupItems() {
    // Detach everything, then put back the visible items in their order;
    // `second` turns from "wanted" into "attached".
    for (auto& entry : FPopupItems)
        if (pm_colorlist->FindChildItem(entry.first->GetId()) == entry.first) pm_colorlist->Remove(entry.first);
    for (auto& [item, visible] : FPopupItems)
        if (visible) pm_colorlist->Append(item);
}

// ---------------------------------------------------------------------------
// Notation rows

void Tprog::WriteRows(const TNotationRowValues& v, TNotationSource ASkip) {
    if (ASkip != TNotationSource::HEX) e_hex->ChangeValue(U(v.Hex));
    if (ASkip != TNotationSource::RGB) {
        e_rgb_r->SetValue(v.RGB[0]);
        e_rgb_g->SetValue(v.RGB[1]);
        e_rgb_b->SetValue(v.RGB[2]);
    }
    if (ASkip != TNotationSource::RGBP) {
        e_rgb_rp->SetValue(v.RGBP[0]);
        e_rgb_gp->SetValue(v.RGBP[1]);
        e_rgb_bp->SetValue(v.RGBP[2]);
    }
    if (ASkip != TNotationSource::CMYK) {
        e_cmyk_c->SetValue(v.CMYK[0]);
        e_cmyk_m->SetValue(v.CMYK[1]);
        e_cmyk_y->SetValue(v.CMYK[2]);
        e_cmyk_k->SetValue(v.CMYK[3]);
    }
    if (ASkip != TNotationSource::CMY) {
        e_cmy_c->SetValue(v.CMY[0]);
        e_cmy_m->SetValue(v.CMY[1]);
        e_cmy_y->SetValue(v.CMY[2]);
    }
    if (ASkip != TNotationSource::HSV) {
        e_hsv_h->SetValue(v.HSV[0]);
        e_hsv_s->SetValue(v.HSV[1]);
        e_hsv_v->SetValue(v.HSV[2]);
    }
    if (ASkip != TNotationSource::TCOL)
        e_tcolor->SetValue(static_cast<double>(std::clamp<int64_t>(v.TColorValue, 0, 2147483647)));
    if (ASkip != TNotationSource::XYZ) {
        e_xyz_x->SetValue(std::min(v.XYZ[0], kXYZLimitX));
        e_xyz_y->SetValue(std::min(v.XYZ[1], kXYZLimitY));
        e_xyz_z->SetValue(std::min(v.XYZ[2], kXYZLimitZ));
    }
    e_xyz_xk->SetValue(v.xyz[0]);
    e_xyz_yk->SetValue(v.xyz[1]);
    e_xyz_zk->SetValue(v.xyz[2]);
}

void Tprog::SetColorAll(TColor AColor) {
    suppressChange = true;
    WriteRows(NotationRowValues(AColor, false), TNotationSource::None);
    suppressChange = false;
}

void Tprog::SetColorAllAusnahme(const TRGBBytes& AColor, const std::string& ASource) {
    suppressChange = true;
    const TColor color = RGBToColor(AColor);
    WriteRows(NotationRowValues(color, true), NotationSourceFromName(ASource));
    farbfeld->SetFillColor(color);
    suppressChange = false;
}

TStrArray Tprog::RowTexts(TNotationSource ASource) const {
    switch (ASource) {
        case TNotationSource::HEX: return {FieldText(e_hex)};
        case TNotationSource::RGB: return {FieldText(e_rgb_r), FieldText(e_rgb_g), FieldText(e_rgb_b)};
        case TNotationSource::RGBP: return {FieldText(e_rgb_rp), FieldText(e_rgb_gp), FieldText(e_rgb_bp)};
        case TNotationSource::CMYK:
            return {FieldText(e_cmyk_c), FieldText(e_cmyk_m), FieldText(e_cmyk_y), FieldText(e_cmyk_k)};
        case TNotationSource::CMY: return {FieldText(e_cmy_c), FieldText(e_cmy_m), FieldText(e_cmy_y)};
        case TNotationSource::HSV: return {FieldText(e_hsv_h), FieldText(e_hsv_s), FieldText(e_hsv_v)};
        case TNotationSource::TCOL: return {FieldText(e_tcolor)};
        case TNotationSource::XYZ: return {FieldText(e_xyz_x), FieldText(e_xyz_y), FieldText(e_xyz_z)};
        case TNotationSource::None: break;
    }
    return {};
}

void Tprog::RowChanged(TNotationSource ASource) {
    if (suppressChange) return;
    TRGBBytes rgb;
    if (!NotationRowColor(ASource, RowTexts(ASource), FDecimalPlaces, rgb)) return;
    SetColorAllAusnahme(rgb, NotationSourceName(ASource));
}

void Tprog::CommitNumberFields() {
    for (TNumberEdit* f : DecimalFields()) f->Commit();
    for (TNumberEdit* f : {e_rgb_r, e_rgb_g, e_rgb_b, e_tcolor}) f->Commit();
}

void Tprog::e_hexChange(wxObject*) { RowChanged(TNotationSource::HEX); }
void Tprog::e_rgb_rChange(wxObject*) { RowChanged(TNotationSource::RGB); }
void Tprog::e_rgb_rpChange(wxObject*) { RowChanged(TNotationSource::RGBP); }
void Tprog::e_cmyk_cChange(wxObject*) { RowChanged(TNotationSource::CMYK); }
void Tprog::e_cmy_cChange(wxObject*) { RowChanged(TNotationSource::CMY); }
void Tprog::e_hsv_hChange(wxObject*) { RowChanged(TNotationSource::HSV); }
void Tprog::e_tcolorChange(wxObject*) { RowChanged(TNotationSource::TCOL); }
void Tprog::e_xyz_xChange(wxObject*) { RowChanged(TNotationSource::XYZ); }

void Tprog::ApplyDecimalPlaces(int32_t ADecimals) {
    const int32_t n = std::clamp(ADecimals, 0, 9);
    FDecimalPlaces = n;
    suppressChange = true;
    for (TNumberEdit* f : DecimalFields()) f->SetDigits(n);
    suppressChange = false;
    ColorList->SetDecimalPlaces(ADecimals);
    UpdateMinimumSize();
}

void Tprog::ApplyIncrement(double AIncrement) {
    // Whole-number fields round the step to a whole number, at least 1.
    for (TNumberEdit* f : DecimalFields()) f->SetIncrement(AIncrement);
    for (TNumberEdit* f : {e_tcolor, e_rgb_r, e_rgb_g, e_rgb_b}) f->SetIncrement(AIncrement);
}

// ---------------------------------------------------------------------------
// The colour list kept between runs

std::string Tprog::StoredColorListPath() const { return VP->GetSettingsFilePath("colors.txt"); }

bool Tprog::SaveStoredColorList() {
    const std::string path = StoredColorListPath();
    if (path.empty()) return false;
    // Nothing of a file the list does not hold whole may be lost.
    const std::string promised = FStoredList.PlannedKeptName();
    const TStoredListSave saved = FStoredList.Save(path, ColorList->Colors(), LocalTimeNow());
    // Said when made (this may be the exit); the start named the planned one.
    if (saved.ListKeptAside)
        ReportStoredListKept(path, saved.KeptName, 1024);
    else if (!saved.KeptName.empty() && saved.KeptName != promised)
        ReportStoredListKept(path, saved.KeptName, 1023);
    return saved.Written || saved.ListKeptAside;
}

std::string Tprog::ExitSaveText(const TSettingsSaveResult& ASaved) const {
    // Every file written, some values not as they are.
    if (ASaved.FailedFiles.empty()) return TVornProgObj::DefaultExitSaveText(ASaved);
    const bool list = std::find(ASaved.FailedFiles.begin(), ASaved.FailedFiles.end(), StoredColorListPath()) !=
                      ASaved.FailedFiles.end();
    // Values not written as they are make the settings part of what failed.
    const bool settings = !ASaved.SettingsWritten || !ASaved.UnstoredValues.empty();
    std::string text = SprText(!settings ? 1026 : list ? 1028 : 1027);
    std::string files;
    for (const std::string& f : ASaved.FailedFiles) files += (files.empty() ? "" : "\n") + f;
    for (const std::string& v : ASaved.UnstoredValues) files += "\n" + v;
    const size_t at = text.find("<X>");
    if (at != std::string::npos) text.replace(at, 3, files);
    return text;
}

namespace {

// Every line of the file taken: read, no colour over the limit, and no line
// skipped (one written by hand or by another version would be dropped with
// the next save). Blank lines do not count.
bool LoadedWhole(const TAdvancedColorListBox& AList, bool ALoaded) {
    return ALoaded && AList.LastLoadComplete() && AList.LastLoadSkippedLines() == 0;
}

}  // namespace

void Tprog::LoadStoredColorList() {
    // Only the file that saving writes: a stale copy in another settings
    // folder would bring deleted colours back or double the list.
    const std::string path = StoredColorListPath();
    if (path.empty()) return;
    TFileStamp stamp;
    const bool loaded = ColorList->LoadColorListFromFile(path, true, &stamp);
    const bool missing = ColorList->LastLoadResult() == TColorListReadResult::Missing;
    FStoredList.Loaded(path, missing || LoadedWhole(*ColorList, loaded), LocalTimeNow(), stamp);
    ReportStoredListLoad(path);
}

void Tprog::JoinStoredColorList() {
    const std::string path = StoredColorListPath();
    if (path.empty() || !FStoredList.Unread(path)) return;
    TFileStamp stamp;
    const bool loaded = ColorList->LoadColorListFromFile(path, false, &stamp);
    FStoredList.Loaded(path, LoadedWhole(*ColorList, loaded), LocalTimeNow(), stamp);
    ReportStoredListLoad(path);
}

void Tprog::ReportStoredListLoad(const std::string& APath) {
    if (!FStoredList.Incomplete()) return;
    // Said once the window is up.
    const std::string kept = FStoredList.PlannedKeptName();
    const bool before = FStoredList.KeptBefore();
    const bool noName = FStoredList.NoKeptNameFree();
    const TColorListReadResult result = ColorList->LastLoadResult();
    const bool skipped = ColorList->LastLoadSkippedLines() > 0;
    CallAfter([this, APath, kept, before, noName, result, skipped] {
        if (noName)
            ReportStoredListKept(APath, {}, 1022);
        else if (kept.empty())
            ReportIncompleteLoad(APath, result, skipped);  // none can be made: no promise
        else
            ReportStoredListKept(APath, kept, before ? 1025 : 1021);
    });
}

void Tprog::VPSettingsSave(TConfigSaver& ASettings) {
    ASettings.WriteString("main", "initial_dir", lastDirectory);
    // The save names the list when it went into no file.
    if (VP->GetSettingBool(93, false) && !SaveStoredColorList())
        VP->SettingsObj().FileNotSaved(StoredColorListPath());
}

void Tprog::VPSettingsLoad(TConfigSaver& ASettings) {
    lastDirectory = ASettings.ReadString("main", "initial_dir", lastDirectory);
    ApplySettings();
    if (VP->GetSettingBool(93, false)) LoadStoredColorList();
}

void Tprog::VPSettingsReset(TSettingsObj*) {
    lastDirectory = wxGetCwd().utf8_string();
    pickMode = defaultPickMode;
    SetTintletMode();
    // The stored values are the defaults again; the window must show them
    // at once, as it does when one setting changes.
    ApplySettings();
}

// ---------------------------------------------------------------------------
// The colour dialog and the random colour. Picking, the settings, the
// clipboard, the captions and the reference links are in u_progFeatures.cpp.

void Tprog::ColorDialogShowClick(wxObject*) {
    ColorDialog.SetColour(ColorToWx(farbfeld->FillColor()));
    wxColourDialog dlg(this, &ColorDialog);
    dlg.SetTitle(U(ColorDialogTitle));
    if (dlg.ShowModal() != wxID_OK) return;
    ColorDialog = dlg.GetColourData();
    const wxColour c = ColorDialog.GetColour();
    const TColor color = RGBToColor({c.Red(), c.Green(), c.Blue()});
    SetColorAll(color);
    AddColorToList(color);
    farbfeld->SetFillColor(color);
}

void Tprog::AddRandomColor() {
    std::uniform_int_distribution<TColor> dist(0, 0xFFFFFF);
    const TColor color = dist(RandomGenerator);
    AddColorToList(color);
    SetColorAll(color);
    farbfeld->SetFillColor(color);
}


