// The main window: the swatch with the pick button, the colour list, the nine
// notation rows, the menus and dialogs, and the application object VP.
#pragma once
#include <wx/frame.h>
#include <wx/colordlg.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/AdvancedColorListBox.h"
#include "app/StoredColorList.h"
#include "core/QelColorConv.h"
#include "app/u_progRows.h"

class wxBitmapButton;
class wxButton;
class wxMenu;
class wxMenuBar;
class wxMenuItem;
class wxScreenDC;
class wxSizer;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;
class wxDC;
class TConfigSaver;
class TNumberEdit;
class TRawPanel;
class TSettingsObj;
struct TSettingsSaveResult;
class TVornProgObj;
class Tfullscreen;
class Tprog;

// A filled rectangle with a one-pixel border, drawn by the program.
class TColorShape : public wxWindow {
public:
    TColorShape(wxWindow* AParent, TColor ABorderColor);
    TColor FillColor() const { return FFillColor; }
    // Only the mouse uses it; Tab goes past.
    bool AcceptsFocus() const override { return false; }
    void SetFillColor(TColor AValue);

private:
    void Paint(wxPaintEvent& AEvent);
    TColor FFillColor = 0xFFFFFF;
    TColor FBorderColor;
};

// Settings of a file dialog kept between runs of it; the dialog itself is
// made each time it runs.
struct TFileDialogSetup {
    std::string Title;
    std::string Filter;      // wx wildcard text: "Text Files (*.txt)|*.txt"
    std::string DefaultExt;  // ".txt"
    std::string InitialDir;
    std::string FileName;    // proposed name before, chosen path after a run
    bool MustExist = false;
    bool Save = false;
};
// Runs the dialog; true when the user confirmed. Tests replace it.
using TFileDialogRunner = std::function<bool(wxWindow* AParent, TFileDialogSetup& ASetup)>;
extern TFileDialogRunner RunFileDialog;
// Asks a yes/no question; true for yes. Tests replace it.
using TQuestionRunner = std::function<bool(wxWindow* AParent, const std::string& ATitle, const std::string& AText)>;
extern TQuestionRunner AskQuestion;
// Shows an error message box; tests replace it.
using TErrorMessageRunner = std::function<void(wxWindow* AParent, const std::string& ATitle, const std::string& AText)>;
extern TErrorMessageRunner ShowErrorMessage;

// Global state of the main window, used only on the GUI thread.
extern Tprog* prog;
extern Tfullscreen* fullscreen;
extern bool suppressChange;
extern bool pickActive;
extern TColor pickedColor;
extern wxScreenDC* screenDC;
extern wxDC* screenCanvas;
extern TColor lastAddedColor;
extern int32_t pickMode;  // 0 "clickholdrelease", 1 "clickmoveclick"
extern int32_t defaultPickMode;

class Tprog : public wxFrame {
public:
    Tprog();
    ~Tprog() override;

    // ---- Components ----
    std::unique_ptr<TVornProgObj> VP;

    wxMenuBar* MainMenu = nullptr;
    wxMenu* m_file = nullptr;
    wxMenuItem *m_colload = nullptr, *m_colsave = nullptr, *m_coldel = nullptr, *N1 = nullptr,
               *m_create_random_color = nullptr, *MenuItem3 = nullptr, *m_close = nullptr;
    wxMenu* m_settings = nullptr;
    wxMenu* m_online = nullptr;
    // Submenus of the Online menu: the menu and the item that carries its
    // caption. Entries: index k holds m_onl_clk (m_onl_cl[0] unused);
    // the dividers are MenuItem10, MenuItem18 and MenuItem20.
    wxMenu *m_onl_clMenu = nullptr, *m_onl_cmMenu = nullptr, *m_onl_ccMenu = nullptr;
    wxMenuItem *m_onl_clItem = nullptr, *m_onl_cmItem = nullptr, *m_onl_ccItem = nullptr;
    std::array<wxMenuItem*, 25> m_onl_cl{};
    std::array<wxMenuItem*, 7> m_onl_cm{};
    std::array<wxMenuItem*, 8> m_onl_cc{};
    std::array<wxMenuItem*, 9> m_onl{};  // m_onl1..m_onl8
    wxMenuItem *MenuItem10 = nullptr, *MenuItem18 = nullptr, *MenuItem20 = nullptr, *MenuItem5 = nullptr,
               *MenuItem4 = nullptr, *MenuItem2 = nullptr, *MenuItem9 = nullptr;

    // Popup of ColorList. wx menu items cannot be hidden: pm_colorlistPopup
    // detaches the hidden ones and puts them back in order.
    wxMenu* pm_colorlist = nullptr;
    wxMenuItem *pm_colorlist_load = nullptr, *pm_colorlist_save = nullptr, *pm_colorlist_divider1 = nullptr,
               *pm_colorlist_remove_selected = nullptr, *pm_colorlist_remove_not_selected = nullptr,
               *pm_colorlist_remove_all = nullptr;

    wxColourData ColorDialog;
    std::string ColorDialogTitle;
    TFileDialogSetup od, sd;

    TRawPanel* pa_top = nullptr;
    wxStaticBox* gb_tintlet = nullptr;
    TColorShape* farbfeld = nullptr;
    TRawPanel* RawPanel10 = nullptr;
    wxButton* bt_tintlet = nullptr;
    wxBitmapButton* ColorDialogShow = nullptr;
    wxStaticBox* gb_farbliste = nullptr;
    TAdvancedColorListBox* ColorList = nullptr;

    wxStaticBox* gb_systeme = nullptr;
    TRawPanel *pa_hex = nullptr, *pa_rgb = nullptr, *pa_rgb_p = nullptr, *pa_cmyk = nullptr, *pa_cmy = nullptr,
              *pa_hsv = nullptr, *pa_tcolor = nullptr, *pa_xyz = nullptr, *pa_xyzk = nullptr;
    wxStaticText *la_hex = nullptr, *la_rgb = nullptr, *la_rgb_p = nullptr, *la_cmyk = nullptr, *la_cmy = nullptr,
                 *la_hsv = nullptr, *la_tcolor = nullptr, *la_xyz = nullptr, *la_xyzk = nullptr;
    wxTextCtrl* e_hex = nullptr;
    TNumberEdit *e_rgb_r = nullptr, *e_rgb_g = nullptr, *e_rgb_b = nullptr;
    TNumberEdit *e_rgb_rp = nullptr, *e_rgb_gp = nullptr, *e_rgb_bp = nullptr;
    TNumberEdit *e_cmyk_c = nullptr, *e_cmyk_m = nullptr, *e_cmyk_y = nullptr, *e_cmyk_k = nullptr;
    TNumberEdit *e_cmy_c = nullptr, *e_cmy_m = nullptr, *e_cmy_y = nullptr;
    TNumberEdit *e_hsv_h = nullptr, *e_hsv_s = nullptr, *e_hsv_v = nullptr;
    TNumberEdit* e_tcolor = nullptr;
    TNumberEdit *e_xyz_x = nullptr, *e_xyz_y = nullptr, *e_xyz_z = nullptr;
    TNumberEdit *e_xyz_xk = nullptr, *e_xyz_yk = nullptr, *e_xyz_zk = nullptr;
    wxBitmapButton *copy_hex = nullptr, *copy_rgb = nullptr, *copy_rgbp = nullptr, *copy_cmyk = nullptr,
                   *copy_cmy = nullptr, *copy_hsv = nullptr, *copy_tcol = nullptr, *copy_xyz = nullptr,
                   *copy_xyzk = nullptr;

    // The program's random generator, seeded from the clock at creation.
    std::mt19937 RandomGenerator;

    // ---- Start-up, layout, colour list commands ----
    void FormCreate(wxObject* Sender);
    void FormDestroy(wxObject* Sender);
    void FormResize(wxObject* Sender);
    void FormDropFiles(wxObject* Sender, const TStrArray& FileNames);
    void AddColorToList(TColor AColor);
    void ColorListSelectColor(wxObject* Sender, int32_t AIndex, TColor AColor);
    void m_colloadClick(wxObject* Sender);
    void m_colsaveClick(wxObject* Sender);
    void m_coldelClick(wxObject* Sender);
    void m_closeClick(wxObject* Sender);
    void m_create_random_colorClick(wxObject* Sender);
    void pm_colorlistPopup(wxObject* Sender);
    void pm_colorlist_remove_selectedClick(wxObject* Sender);
    void pm_colorlist_remove_not_selectedClick(wxObject* Sender);
    void pm_colorlist_remove_allClick(wxObject* Sender);
    void VPLanguageChange(int32_t ANewLanguage);

    // ---- Notation rows ----
    void SetColorAll(TColor AColor);
    void SetColorAllAusnahme(const TRGBBytes& AColor, const std::string& ASource);
    void e_hexChange(wxObject* Sender);
    void e_rgb_rChange(wxObject* Sender);
    void e_rgb_rpChange(wxObject* Sender);
    void e_cmyk_cChange(wxObject* Sender);
    void e_cmy_cChange(wxObject* Sender);
    void e_hsv_hChange(wxObject* Sender);
    void e_tcolorChange(wxObject* Sender);
    void e_xyz_xChange(wxObject* Sender);
    // The 19 fields that show decimals, row by row.
    std::vector<TNumberEdit*> DecimalFields() const {
        return {e_rgb_rp, e_rgb_gp, e_rgb_bp, e_cmyk_c, e_cmyk_m, e_cmyk_y, e_cmyk_k, e_cmy_c, e_cmy_m, e_cmy_y,
                e_hsv_h,  e_hsv_s,  e_hsv_v,  e_xyz_x,  e_xyz_y,  e_xyz_z,  e_xyz_xk, e_xyz_yk, e_xyz_zk};
    }
    // Every number field takes its typed text over as on leaving it; before
    // anything reads the colour from the fields or the swatch.
    void CommitNumberFields();
    // Decimal places the decimal fields show now.
    int32_t DecimalPlaces() const { return FDecimalPlaces; }

    // ---- Picking, colour dialog, random colour ----
    void bt_tintletMouseDown(wxObject* Sender);
    void bt_tintletMouseMove(wxObject* Sender);
    void bt_tintletMouseUp(wxObject* Sender);
    void farbfeldMouseDown(wxObject* Sender);
    void ColorDialogShowClick(wxObject* Sender);
    void AddRandomColor();

    // ---- Settings ----
    void DefineSettings();  // the declarations made in FormCreate
    void ApplySettings();
    void ApplyDecimalPlaces(int32_t ADecimals);
    void ApplyIncrement(double AIncrement);
    void VPSettingsCustomInputChange(int32_t AControlID, const std::string& ANewValue, int32_t ANewValueInt);
    void VPSettingsSave(TConfigSaver& ASettings);
    void VPSettingsLoad(TConfigSaver& ASettings);
    void VPSettingsReset(TSettingsObj* Sender);
    // The colour list kept between runs in "colors.txt" of the settings folder.
    std::string StoredColorListPath() const;
    // A stored file the list does not hold whole (it did not load whole:
    // unreadable, over the limit, lines that are neither colours nor blank;
    // or this run never read it, or another copy wrote it since) is kept
    // aside beside itself first when it holds anything the list lacks; a
    // kept file the start did not name is said at once. False when the
    // list went into no file: neither the stored file nor, while another
    // copy was writing that, a kept file of its own.
    bool SaveStoredColorList();
    void LoadStoredColorList();
    // The setting was switched on: a stored file this run has not read
    // joins the list, as a loaded list file does.
    void JoinStoredColorList();
    bool StoredListIncomplete() const { return FStoredList.Incomplete(); }
    // The messages about the list's limit and about files that loaded only
    // in part or not at all.
    std::string ColorListLimitText() const;
    void ReportColorListFull();
    // ALinesSkipped: read, every colour taken, but other lines were skipped.
    void ReportIncompleteLoad(const std::string& AFileName, TColorListReadResult AResult,
                              bool ALinesSkipped = false);
    // Text ATextId about the stored list AFileName and its kept file
    // AKeptName: the start's promise, a file kept at a save, or the list
    // itself saved beside a stored file another copy was writing.
    void ReportStoredListKept(const std::string& AFileName, const std::string& AKeptName,
                              int32_t ATextId = 1021);
    // After the stored list was read: says so when it did not load whole.
    void ReportStoredListLoad(const std::string& APath);

    // ---- Clipboard ----
    void copy_hexClick(wxObject* Sender);
    void copy_rgbClick(wxObject* Sender);
    void copy_rgbpClick(wxObject* Sender);
    void copy_cmykClick(wxObject* Sender);
    void copy_cmyClick(wxObject* Sender);
    void copy_hsvClick(wxObject* Sender);
    void copy_tcolClick(wxObject* Sender);
    void copy_xyzClick(wxObject* Sender);
    void copy_xyzkClick(wxObject* Sender);
    void CopySpinEditValueToClipboard(wxObject* Sender, int AKey, int AShift);

    // ---- Captions and links ----
    void SetLanguage(int32_t ALanguage);
    void SetTintletMode();
    void BrowseToMenuCaption(wxObject* Sender);
    void BrowseToColors(wxObject* Sender);

    bool RightToLeft() const { return FRightToLeft; }
    const std::string& LastDirectory() const { return lastDirectory; }
    void SetLastDirectory(const std::string& AValue) { lastDirectory = AValue; }

private:
    void BuildMenus();
    void BuildTop();
    void BuildRows();
    wxWindow* MakeRow(TRawPanel*& APanel, wxStaticText*& ALabel, const char* ACaption, wxBitmapButton*& ACopy,
                      bool ATopRow);
    TNumberEdit* MakeDecimalField(wxWindow* AParent, double AMax, void (Tprog::*AHandler)(wxObject*));
    TNumberEdit* MakeWholeField(wxWindow* AParent, int AMax, void (Tprog::*AHandler)(wxObject*));
    void BindNumberField(TNumberEdit* AField, void (Tprog::*AHandler)(wxObject*));
    wxMenuItem* AddMenuItem(wxMenu* AMenu, const std::string& ACaption, void (Tprog::*AHandler)(wxObject*));
    void WriteRows(const TNotationRowValues& AValues, TNotationSource ASkip);
    TStrArray RowTexts(TNotationSource ASource) const;
    void RowChanged(TNotationSource ASource);
    void SyncPopupItems();
    // The smallest client size at which every control stays usable in the
    // current language and decimal places: the swatch, both buttons, whole
    // group captions, every number whole in its field's font, the menu bar.
    wxSize UsableClientSize() const;
    // Makes that size the window's minimum and grows a smaller window to it.
    void UpdateMinimumSize();

    std::string lastDirectory;
    wxSizer* FRowsSizer = nullptr;
    int32_t FDecimalPlaces = 2;
    bool FFullReported = false;
    bool FShortReported = false;
    TStoredColorList FStoredList;
    // Shows an error message, or writes it to standard error when no one
    // is there to answer.
    void SayError(const std::string& ATitle, const std::string& AText);
    // The question (or, its first paragraph, the message) about the files
    // the exit's save could not write.
    std::string ExitSaveText(const TSettingsSaveResult& ASaved) const;
    bool FRightToLeft = false;  // the language's reading direction
    std::vector<std::pair<wxMenuItem*, bool>> FPopupItems;  // all popup items in order, attached or not
};
