// The main window's picking, settings, clipboard, captions and reference
// links; the window itself is built in u_prog.cpp.
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include <memory>

#include "app/ClipboardTexts.h"
#include "app/ColorLinks.h"
#include "app/NumberEdit.h"
#include "controls/MirrorPanels.h"
#include "app/ProgCaptions.h"
#include "app/ProgSettings.h"
#include "app/ScreenshotHelper.h"
#include "app/u_fullscreen.h"
#include "app/u_prog.h"
#include "controls/RawPanel.h"
#include "framework/MenuAccessKeys.h"
#include "framework/VornProgObj.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"

namespace {

// Texts are kept as UTF-8 in std::string and converted at the wx boundary: here on the way in, and
// with utf8_string() on the way out, as in FieldText. An implicit conversion would depend on the
// user's locale.
wxString U(const std::string& AText) { return wxString::FromUTF8(AText); }

// A menu shows "&" as a mnemonic mark; the catalogue's texts mean the sign.
wxString MenuText(const std::string& AText, const char* AAccel = "") {
    // Only the caption's signs are doubled. The accelerator, for example a tab and "Ctrl+S", is
    // appended afterwards and reaches wx unchanged.
    return U(ReplaceAll(AText, "&", "&&") + AAccel);
}

// Rows mix a plain text control (e_hex) with number fields, so the type is found at run time. A
// null pointer or another kind of window gives an empty text.
std::string FieldText(wxWindow* AField) {
    if (auto* t = dynamic_cast<wxTextCtrl*>(AField)) return t->GetValue().utf8_string();
    if (auto* n = dynamic_cast<TNumberEdit*>(AField)) return n->GetTextValue().utf8_string();
    return {};
}

// The locker closes the clipboard again when the function ends. If the clipboard cannot be opened,
// the call returns quietly and nothing is copied. The clipboard takes ownership of the data
// object, so it must not be deleted here.
void SetClipboardText(const std::string& AText) {
    wxClipboardLocker lock;
    if (!lock) return;
    wxTheClipboard->SetData(new wxTextDataObject(U(AText)));
}

// The add rule of the swatch click and of picking: the setting must be on,
// and the colour must not be the one added last.
void AddIfNew(Tprog& AProg, int32_t ASettingID, TColor AColor) {
    if (AProg.VP->GetSettingBool(ASettingID, false) && AColor != lastAddedColor) AProg.AddColorToList(AColor);
}

// Turns the picking window's callbacks into actions on the main window, so both pick modes end in
// the same fields, swatch and add rule. It holds only a reference, so the Tprog must outlive each
// callback.
class TProgPickHost : public TPickHost {
public:
    explicit TProgPickHost(Tprog& AProg) : Prog(AProg) {}
    wxRect PickSwatchScreenRect() const override { return Prog.farbfeld->GetScreenRect(); }
    void PickStateChanged(bool AActive) override {
        // Both flags rise and fall together in this mode. In the hold-and-drag mode the mouse
        // handlers set and clear them separately.
        pickActive = AActive;
        suppressChange = AActive;
    }
    void PickColorRead(TColor AColor) override { pickedColor = AColor; }
    void PickAddColor(int32_t ASettingID, TColor AColor) override { AddIfNew(Prog, ASettingID, AColor); }
    void PickSetSwatch(TColor AColor) override { Prog.farbfeld->SetFillColor(AColor); }
    void PickSetColorAll(TColor AColor) override { Prog.SetColorAll(AColor); }
    Tprog& Prog;
};

TPickHost* PickHostOf(Tprog& AProg) {
    // The static pointer owns the host and callers only borrow it. Calls for the same window
    // return the same object; a call for another window replaces it, which ends the life of the
    // one returned before.
    static std::unique_ptr<TProgPickHost> host;
    if (!host || &host->Prog != &AProg) host = std::make_unique<TProgPickHost>(AProg);
    return host.get();
}

// The one place where a setting's value becomes a change in the window. ApplySettings and the
// settings preview each make one on the stack for a single call, so a previewed value acts just as
// a stored one does.
class TProgView : public TProgSettingsView {
public:
    explicit TProgView(Tprog& AProg) : Prog(AProg) {}
    void SetPickMode(int32_t AMode) override {
        // Must be stored before SetTintletMode, which reads pickMode to choose the button's
        // tooltip.
        pickMode = AMode;
        Prog.SetTintletMode();
    }
    void ApplyDecimalPlaces(int32_t ADecimals) override { Prog.ApplyDecimalPlaces(ADecimals); }
    void ApplyIncrement(double AIncrement) override { Prog.ApplyIncrement(AIncrement); }
    void SetAllowDuplicates(bool AValue) override { Prog.ColorList->SetAllowDuplicates(AValue); }
    void SetColorFormatByName(const std::string& AName) override { Prog.ColorList->SetColorFormatByName(AName); }
    void SetStayOnTop(bool AValue) override {
        // Only the stay-on-top bit is altered and the frame's other style bits are kept. The style
        // is set only when that bit really changes.
        const long style = Prog.GetWindowStyleFlag();
        const long wanted = AValue ? (style | wxSTAY_ON_TOP) : (style & ~wxSTAY_ON_TOP);
        if (wanted != style) Prog.SetWindowStyleFlag(wanted);
    }
    Tprog& Prog;
};

}  // namespace

// ---------------------------------------------------------------------------
// Picking

void Tprog::bt_tintletMouseDown(wxObject*) {
    // In mode 0 the press only arms the pick: the cursor changes and the flags go up, but no pixel
    // is read until the mouse moves. Any other mode goes on to the picking window below.
    if (pickMode == 0) {
        wxSetCursor(wxCursor(wxCURSOR_CROSS));
        pickActive = true;
        suppressChange = true;
        return;
    }
    // The picture of the screen is taken as the picking window shows; the
    // main window must look as it is by then.
    Refresh();
    // Refresh only marks the window for repainting; Update paints it now, before Show is reached.
    Update();
    if (!fullscreen) return;
    // The host is handed over only while the picking window has none, so later picks reuse it.
    if (!fullscreen->Host()) fullscreen->SetHost(PickHostOf(*this));
    fullscreen->Show();
}

void Tprog::bt_tintletMouseMove(wxObject*) {
    if (pickMode != 0) return;
    if (pickActive) {
        // The position is in screen coordinates, so colours can be read anywhere on the screen and
        // not just inside the main window. The result stays in pickedColor, where the release
        // handler finds it.
        pickedColor = ReadScreenPixel(screenCanvas, wxGetMousePosition());
        SetColorAll(pickedColor);
        farbfeld->SetFillColor(pickedColor);
        AddIfNew(*this, siAddMove, pickedColor);
    }
    // Runs on each move in mode 0, dragging or not. On the first move of a drag it comes after the
    // fields were written, so the flag set on press is not dropped here before that.
    suppressChange = false;
}

void Tprog::bt_tintletMouseUp(wxObject*) {
    if (pickMode != 0) return;
    // From here on a move reads no pixel, so pickedColor stays fixed until the next press.
    pickActive = false;
    wxSetCursor(wxNullCursor);
    // The colour of the last move: the pixel is not read again.
    farbfeld->SetFillColor(pickedColor);
    AddIfNew(*this, siAddRelease, pickedColor);
    SetColorAll(pickedColor);
}

void Tprog::farbfeldMouseDown(wxObject*) { AddIfNew(*this, siAddClick, farbfeld->FillColor()); }

// ---------------------------------------------------------------------------
// Settings

void Tprog::DefineSettings() { DefineProgSettings(*VP, defaultPickMode); }

void Tprog::ApplySettings() {
    TProgView view(*this);
    ApplyProgSettings(view, *VP, defaultPickMode);
}

// The changed value arrives in the arguments, so the preview does not need it to be in VP yet.
// Joining the stored list depends on the value 1; switching the setting off with 0 leaves the list
// alone.
void Tprog::VPSettingsCustomInputChange(int32_t AControlID, const std::string& ANewValue, int32_t ANewValueInt) {
    TProgView view(*this);
    PreviewProgSetting(view, AControlID, ANewValue, ANewValueInt);
    // From now on the list is written over the stored one at each save.
    if (AControlID == siColorList && ANewValueInt == 1) JoinStoredColorList();
}

// ---------------------------------------------------------------------------
// Clipboard

namespace {

// The fields show values of the colour before their texts are read: a typed
// text is taken over or gives way, as when the field is left.
void CopyRow(Tprog& AProg, TClipboardRow ARow, std::initializer_list<wxWindow*> AFields) {
    AProg.CommitNumberFields();
    TStrArray values;
    // The texts are taken as shown, so a copy carries the decimal places now on display. The order
    // of AFields is the order in which ClipboardText receives the values.
    for (wxWindow* f : AFields) values.push_back(FieldText(f));
    const bool units = AProg.VP->GetSettingBool(siCopyUnits, true);
    const bool yxy = AProg.VP->GetSettingBool(siYxy, false);
    SetClipboardText(ClipboardText(ARow, values, units, yxy,
                                   [&AProg](int32_t AID) { return AProg.VP->GetSettingStr(AID, ""); }));
}

}  // namespace

void Tprog::copy_hexClick(wxObject*) { CopyRow(*this, TClipboardRow::HEX, {e_hex}); }
void Tprog::copy_rgbClick(wxObject*) { CopyRow(*this, TClipboardRow::RGB, {e_rgb_r, e_rgb_g, e_rgb_b}); }
void Tprog::copy_rgbpClick(wxObject*) { CopyRow(*this, TClipboardRow::RGBP, {e_rgb_rp, e_rgb_gp, e_rgb_bp}); }
void Tprog::copy_cmykClick(wxObject*) {
    CopyRow(*this, TClipboardRow::CMYK, {e_cmyk_c, e_cmyk_m, e_cmyk_y, e_cmyk_k});
}
void Tprog::copy_cmyClick(wxObject*) { CopyRow(*this, TClipboardRow::CMY, {e_cmy_c, e_cmy_m, e_cmy_y}); }
void Tprog::copy_hsvClick(wxObject*) { CopyRow(*this, TClipboardRow::HSV, {e_hsv_h, e_hsv_s, e_hsv_v}); }
void Tprog::copy_tcolClick(wxObject*) { CopyRow(*this, TClipboardRow::TColor, {e_tcolor}); }
void Tprog::copy_xyzClick(wxObject*) { CopyRow(*this, TClipboardRow::XYZ, {e_xyz_x, e_xyz_y, e_xyz_z}); }
void Tprog::copy_xyzkClick(wxObject*) {
    // With the setting on, the values are Y from the XYZ row followed by x and y from this one; z
    // is left out because it follows from x and y. CopyRow reads the same setting again for
    // ClipboardText, so the choice of fields and the flag must stay tied to one setting.
    if (VP->GetSettingBool(siYxy, false))
        CopyRow(*this, TClipboardRow::XYZK, {e_xyz_y, e_xyz_xk, e_xyz_yk});
    else
        CopyRow(*this, TClipboardRow::XYZK, {e_xyz_xk, e_xyz_yk, e_xyz_zk});
}

void Tprog::CopySpinEditValueToClipboard(wxObject* Sender, int AKey, int AShift) {
    // Only the Ctrl bit is tested, so Ctrl with Shift also held still copies.
    if (!(AShift & wxMOD_CONTROL) || AKey != 67) return;
    auto* field = dynamic_cast<wxWindow*>(Sender);
    // Also catches a null Sender or one that is no window, since both casts then give null. What
    // follows copies the one field's bare text, without the row's format or units.
    if (!dynamic_cast<TNumberEdit*>(field)) return;
    SetClipboardText(FieldText(field));
}

// ---------------------------------------------------------------------------
// Captions and languages

void Tprog::SetLanguage(int32_t ALanguage) {
    // SprText takes no language, so the texts of ALanguage must be in place before this call. The
    // argument itself serves only the link group and the reading direction.
    bt_tintlet->SetLabel(U(SprText(938)));
    gb_systeme->SetLabel(U(SprText(965)));
    gb_tintlet->SetLabel(U(SprText(966)));
    gb_farbliste->SetLabel(U(SprText(967)));
    // SetMenuLabel needs a position, so the menus are found by pointer and may be reordered
    // freely.
    for (size_t i = 0; i < MainMenu->GetMenuCount(); ++i) {
        if (MainMenu->GetMenu(i) == m_file) MainMenu->SetMenuLabel(i, MenuText(SprText(9)));
        if (MainMenu->GetMenu(i) == m_online) MainMenu->SetMenuLabel(i, MenuText(SprText(786)));
    }
    // SetItemLabel replaces the whole label, accelerator included, so each shortcut has to be
    // given again here or it would be lost.
    m_close->SetItemLabel(MenuText(SprText(225), "\tEsc"));
    m_colsave->SetItemLabel(MenuText(SprText(969) + "...", "\tCtrl+S"));
    m_colload->SetItemLabel(MenuText(SprText(970) + "...", "\tCtrl+O"));
    m_coldel->SetItemLabel(MenuText(SprText(971)));
    m_create_random_color->SetItemLabel(MenuText(SprText(972), "\tCtrl+R"));
    m_onl_clItem->SetItemLabel(MenuText(SprText(973)));
    od.Filter = SprText(571) + " (*.txt)|*.txt";
    sd.Filter = od.Filter;
    SetTitle("Tintlet - Quorlen");

    // The lexicon in the language's sorted order; m_onl_cl22 keeps TColor.
    const TStrArray lexicon = SortedLexiconCaptions();
    // next advances only when an item is filled, so skipping 22 loses no caption: item 21 gets
    // lexicon[19], item 23 gets lexicon[20] and item 24 gets lexicon[21]. If the lexicon is
    // shorter, the remaining items keep their old labels.
    size_t next = 0;
    for (int i = 2; i <= 24 && next < lexicon.size(); ++i)
        if (i != 22) m_onl_cl[i]->SetItemLabel(MenuText(lexicon[next++]));

    auto model = [](const char* AName) {
        std::string caption = SprText(985);
        // The 3 is the length of "<X>". A text such as "<X> model" becomes "HSV model"; one
        // without the mark is used as it is.
        const size_t at = caption.find("<X>");
        if (at != std::string::npos) caption.replace(at, 3, AName);
        return caption;
    };
    m_onl_cmItem->SetItemLabel(MenuText(SprText(984)));
    m_onl_cm[2]->SetItemLabel(MenuText(SprText(974)));
    m_onl_cm[3]->SetItemLabel(MenuText(model("HSV")));
    m_onl_cm[4]->SetItemLabel(MenuText(model("RGB")));
    m_onl_cm[6]->SetItemLabel(MenuText(model("XYZ")));
    m_onl_ccItem->SetItemLabel(MenuText(SprText(996)));
    // The two leading zeros are padding that makes the index equal the item number, so m_onl_cc[2]
    // takes text 991 and m_onl_cc[7] takes 995. Item 1 shows an address and is set further down.
    const int charts[] = {0, 0, 991, 989, 990, 997, 998, 995};
    for (int i = 2; i <= 7; ++i) m_onl_cc[i]->SetItemLabel(MenuText(SprText(charts[i])));
    m_onl_cl[22]->SetItemLabel(MenuText(SprText(945)));
    m_onl_cm[5]->SetItemLabel(MenuText(SprText(945)));

    const TColorLinkGroup group = ColorLinkGroup(ALanguage);
    const std::string host = VP->GetWebLink(10);
    m_onl_cl[1]->SetItemLabel(MenuText(AddressCaption(TAddressItem::ColorLexicon, group, host)));
    m_onl_cm[1]->SetItemLabel(MenuText(AddressCaption(TAddressItem::ColorModels, group, host)));
    m_onl_cc[1]->SetItemLabel(MenuText(AddressCaption(TAddressItem::ColorCharts, group, host)));
    m_onl[1]->SetItemLabel(MenuText(AddressCaption(TAddressItem::ColorNames, group, host)));
    m_onl[2]->SetItemLabel(MenuText(AddressCaption(TAddressItem::WebColors, group, host)));
    const int32_t links[] = {0, 1, 3, 4, 10, 11};
    // Web link numbers are not consecutive, hence the table: m_onl[3] shows link 0, m_onl[6] link
    // 4 and m_onl[8] link 11.
    for (int i = 0; i < 6; ++i) m_onl[3 + i]->SetItemLabel(MenuText(VP->GetWebLink(links[i])));

    pm_colorlist_load->SetItemLabel(MenuText(SprText(222) + "..."));
    pm_colorlist_save->SetItemLabel(MenuText(SprText(203) + "..."));
    pm_colorlist_remove_all->SetItemLabel(MenuText(SprText(53)));
    pm_colorlist_remove_selected->SetItemLabel(MenuText(SprText(55)));
    pm_colorlist_remove_not_selected->SetItemLabel(MenuText(SprText(58)));
    // Access keys for the captions just given, in the menu bar and the
    // colour list's menu.
    SetMenuAccessKeys(MainMenu);
    SetMenuAccessKeys(pm_colorlist);
    ColorDialogShow->SetToolTip(U(SprText(999)));

    // HEX and TColor pass true to CopyButtonHint below; they are the rows that copy a single
    // field.
    const std::pair<wxWindow*, const char*> copies[] = {
        {copy_hex, "HEX"}, {copy_rgb, "RGB"}, {copy_rgbp, "RGB %"}, {copy_cmyk, "CMYK"}, {copy_cmy, "CMY"},
        {copy_hsv, "HSV"}, {copy_tcol, "TColor"}, {copy_xyz, "XYZ"}, {copy_xyzk, "xyz"}};
    for (const auto& [button, name] : copies)
        button->SetToolTip(
            U(CopyButtonHint(name, button == copy_hex || button == copy_tcol, IsRightToLeftLanguage(ALanguage))));

    // GTK lays every tooltip out left to right; these follow the window.
    for (wxWindow* c : std::initializer_list<wxWindow*>{bt_tintlet, ColorDialogShow, copy_hex, copy_rgb, copy_rgbp,
                                                         copy_cmyk, copy_cmy, copy_hsv, copy_tcol, copy_xyz, copy_xyzk})
        SetToolTipReadingDirection(c, IsRightToLeftLanguage(ALanguage));

    od.Title = SprText(970);
    sd.Title = SprText(969);
    // Also discards a path that an earlier run of the save dialog left here.
    sd.FileName = SprText(967);
    ColorDialogTitle = SprText(968);
    SetTintletMode();

    // Only pa_top's state decides; all ten panels flip together.
    if (IsRightToLeftLanguage(ALanguage) != PanelMirror(pa_top)->IsFlipped())
        for (wxWindow* panel : std::initializer_list<wxWindow*>{pa_top, pa_hex, pa_rgb, pa_rgb_p, pa_cmyk, pa_cmy,
                                                                 pa_hsv, pa_tcolor, pa_xyz, pa_xyzk})
            PanelMirror(panel)->FlipChildren(true);
    // The form reads right to left, and its controls with it: the list's
    // items, the group captions, the row labels and the list's popup.
    FRightToLeft = IsRightToLeftLanguage(ALanguage);
    ColorList->SetBiDiMode(FRightToLeft ? bdRightToLeft : bdLeftToRight);
    for (wxWindow* c : std::initializer_list<wxWindow*>{gb_tintlet, gb_farbliste, gb_systeme, la_hex, la_rgb, la_rgb_p,
                                                         la_cmyk, la_cmy, la_hsv, la_tcolor, la_xyz, la_xyzk})
        SetTextReadingDirection(c, FRightToLeft);
    // Captions of another length may need another minimum size.
    UpdateMinimumSize();
    Refresh();
}

void Tprog::SetTintletMode() {
    std::string hint;
    // When there is no hint for the mode, the button keeps its present tooltip. The hint depends
    // on both mode and language, so a change of either has to come through here.
    if (TintletModeHint(pickMode, hint)) bt_tintlet->SetToolTip(U(hint));
}

// ---------------------------------------------------------------------------
// Reference links

void Tprog::BrowseToMenuCaption(wxObject* Sender) { VP->OpenMenuCaptionLink(Sender); }

void Tprog::BrowseToColors(wxObject* Sender) {
    auto* item = dynamic_cast<wxMenuItem*>(Sender);
    if (!item) return;
    // SetLanguage built the captions with the group of its own argument, so VP must report that
    // same language for the pages to match the menu.
    const TColorLinkGroup group = ColorLinkGroup(VP->Language());
    std::string path;
    // The model and chart items go by identity, before any caption.
    for (int i = 2; i <= 6; ++i)
        if (item == m_onl_cm[i]) path = PagePath(static_cast<TPageItem>(static_cast<int>(TPageItem::cm2) + i - 2), group);
    // The offset needs the page enumerators from cc2 on to be consecutive and in item order: item
    // 4 gives cc2 + 2. The same holds for the models from cm2.
    for (int i = 2; i <= 7; ++i)
        if (item == m_onl_cc[i]) path = PagePath(static_cast<TPageItem>(static_cast<int>(TPageItem::cc2) + i - 2), group);
    if (path.empty()) {
        // Lexicon captions are sorted anew for each language, so an item's position does not tell
        // its topic and the caption must. GetItemLabelText removes the access key marks and the
        // accelerator first. Topic 0 means the caption is unknown, and nothing is opened.
        const int32_t topic = LexiconTopicOfCaption(item->GetItemLabelText().utf8_string());
        if (topic == 0) return;
        path = LexiconTopicLink(topic, group);
    }
    VP->OpenWebLink(ReferenceLink(group, VP->GetWebLink(10), path), "m");
}
