// The main window under a display: typing into each row, the colour list
// commands, the popup and the stored list.
#include "app/u_prog.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/resource.h>
#include <unistd.h>
#include <wx/textctrl.h>
#include <wx/notebook.h>
#include <wx/display.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>
#include <wx/bmpbuttn.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>
#include <set>
#include <cstdlib>

#include "app/NumberEdit.h"
#include "app/ProgPictures.h"
#include "app/ProgSettings.h"
#include "app/u_lang.h"
#include "MakerSites.h"
#include "controls/RawPanel.h"
#include "framework/QelSettingsObject.h"
#include "framework/SettingsWindow.h"
#include "framework/VornProgObj.h"
#include "core/QelBasic.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "HeadingCheck.h"
#include "settingspages/MessageAnswers.h"
#include "support/DropDowns.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"
#include "framework/ScreenScale.h"

// From GDK's X11 header, whose macros clash with the names used here.
extern "C" unsigned long gdk_x11_window_get_xid(GdkWindow* AWindow);

namespace {

// Records the questions the program asks and answers each "go back".
struct ExitQuestions {
    int Asked = 0;
    std::string Title, Text;
    decltype(AskQuestion) Saved = AskQuestion;
    ExitQuestions() {
        AskQuestion = [this](wxWindow*, const std::string& t, const std::string& m) {
            ++Asked;
            Title = t;
            Text = m;
            return false;
        };
    }
    ~ExitQuestions() { AskQuestion = Saved; }
    ExitQuestions(const ExitQuestions&) = delete;
    ExitQuestions& operator=(const ExitQuestions&) = delete;
};

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The message about a stored list that did not load whole names the kept
// file on its last line.
std::string KeptNameIn(const std::string& AMessage) { return AMessage.substr(AMessage.rfind('\n') + 1); }

std::string ExpectedKeptMessage(const std::string& AStored, const std::string& AKept) {
    std::string text = SprText(1021);
    text.replace(text.find("<X>"), 3, AStored);
    text.replace(text.find("<Y>"), 3, AKept);
    return text;
}

// One main window for the whole binary, with its settings in a temporary folder.
class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        base = fs::temp_directory_path() / ("mainwin_test_" + std::to_string(getpid()));
        fs::create_directories(base / "config");
        setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
        InitAppTexts();
        complaints = std::make_unique<testutil::GtkComplaints>();
        w = new Tprog;
        prog = w;
        startColors = w->ColorList->Colors();
        startHex = w->e_hex->GetValue().utf8_string();
        w->Show();
        testutil::Pump(300);
    }
    static void TearDownTestSuite() {
        w->Destroy();
        testutil::Pump(100);
        complaints.reset();
        fs::remove_all(base);
    }
    void SetUp() override {
        w->ColorList->Clear();
        w->SetColorAll(0xFFFFFF);
        w->farbfeld->SetFillColor(0xFFFFFF);
        RunFileDialog = nullptr;
    }
    // What typing does to a field: its text changes and the toolkit reports it.
    static void Type(wxWindow* field, const std::string& text) {
        if (auto* t = dynamic_cast<wxTextCtrl*>(field))
            t->SetValue(wxString::FromUTF8(text));
        else
            static_cast<TNumberEdit*>(field)->Text()->SetValue(wxString::FromUTF8(text));
        testutil::Pump(20);
    }
    static std::string Text(wxWindow* field) {
        if (auto* t = dynamic_cast<wxTextCtrl*>(field)) return t->GetValue().utf8_string();
        return static_cast<TNumberEdit*>(field)->GetTextValue().utf8_string();
    }
    // Every row except ASkip shows AColor.
    static void ExpectRowsShow(TColor AColor, TNotationSource ASkip, const std::string& ACase) {
        const TNotationRowValues v = NotationRowValues(AColor, true);
        auto near = [&](TNumberEdit* f, double want, const char* name) {
            EXPECT_NEAR(f->GetValue(), want, 0.006) << ACase << " " << name;
        };
        if (ASkip != TNotationSource::HEX) {
            EXPECT_EQ(Text(w->e_hex), v.Hex) << ACase;
        }
        if (ASkip != TNotationSource::RGB) {
            EXPECT_EQ(w->e_rgb_r->GetValue(), v.RGB[0]) << ACase;
            EXPECT_EQ(w->e_rgb_g->GetValue(), v.RGB[1]) << ACase;
            EXPECT_EQ(w->e_rgb_b->GetValue(), v.RGB[2]) << ACase;
        }
        if (ASkip != TNotationSource::RGBP) near(w->e_rgb_gp, v.RGBP[1], "rgb%");
        if (ASkip != TNotationSource::CMYK) near(w->e_cmyk_k, v.CMYK[3], "cmyk");
        if (ASkip != TNotationSource::CMY) near(w->e_cmy_m, v.CMY[1], "cmy");
        if (ASkip != TNotationSource::HSV) near(w->e_hsv_h, v.HSV[0], "hsv");
        if (ASkip != TNotationSource::TCOL) {
            EXPECT_EQ(w->e_tcolor->GetValue(), v.TColorValue) << ACase;
        }
        if (ASkip != TNotationSource::XYZ) near(w->e_xyz_y, v.XYZ[1], "xyz");
        near(w->e_xyz_xk, v.xyz[0], "chromaticity");
    }
    static inline Tprog* w = nullptr;
    static inline std::vector<TColor> startColors;
    static inline std::string startHex;
    static inline fs::path base;
    // GTK's complaints from the window's creation on.
    static inline std::unique_ptr<testutil::GtkComplaints> complaints;
};

TEST_F(MainWindowTest, StartsWithWhiteThenBlackAndWhiteRows) {
    EXPECT_EQ(startColors, (std::vector<TColor>{0xFFFFFF, 0}));
    EXPECT_EQ(startHex, "#FFFFFF");
}

// What the window tells the application object about the program: its
// page on the maker's website in each language, from which the Info
// menu's links derive, and its first year.
TEST_F(MainWindowTest, ProgramPageAndFirstYear) {
    EXPECT_EQ(w->VP->ProgYear(), "2007");
    const std::string page = "/tintlet";
    EXPECT_EQ(w->VP->ProgWebsiteEN(), kMakerHostEN + page);
    EXPECT_EQ(w->VP->ProgWebsiteDE(), kMakerHostDE + page);
    EXPECT_EQ(w->VP->ProgWebsiteES(), kMakerHostES + page);
    EXPECT_EQ(w->VP->ProgWebsiteFR(), kMakerHostFR + page);
    // Link 1 and the links the Info menu derives from it.
    EXPECT_EQ(w->VP->GetWebLink(1), kMakerHostEN + page);
    EXPECT_EQ(w->VP->GetWebLink(3), kMakerHostEN + page + "-help");
}

// The splash screen and the info dialog's header have pictures of their own.
TEST_F(MainWindowTest, SplashAndHeaderPicturesAreDrawn) {
    const struct {
        const char* Name;
        wxImage Picture;
        wxSize Size;
    } cases[] = {{"splash", w->VP->ImgSplashScreenEN(), ScaleFrom96(wxSize(360, 200))},
                 {"header", w->VP->ImgHeaderEN(), ScaleFrom96(wxSize(480, 64))}};
    for (const auto& c : cases) {
        ASSERT_TRUE(c.Picture.IsOk()) << c.Name;
        // At least its designed size, larger where its texts need it, and
        // they are whole.
        EXPECT_GE(c.Picture.GetWidth(), c.Size.x) << c.Name;
        EXPECT_GE(c.Picture.GetHeight(), c.Size.y) << c.Name;
        if (ScreenPixelsPerInch() == 96) {
            EXPECT_EQ(c.Picture.GetSize(), c.Size) << c.Name;
        }
        EXPECT_HEADING_WHOLE(c.Picture, std::string(c.Name) + " at " + std::to_string(ScreenPixelsPerInch()) + " dpi");
        // Not one blank colour: something was drawn on it.
        std::set<unsigned> colours;
        for (int y = 0; y < c.Picture.GetHeight(); y += 4)
            for (int x = 0; x < c.Picture.GetWidth(); x += 4)
                colours.insert(c.Picture.GetRed(x, y) << 16 | c.Picture.GetGreen(x, y) << 8 | c.Picture.GetBlue(x, y));
        EXPECT_GT(colours.size(), 8u) << c.Name;
        if (const char* dir = std::getenv("TINTLET_SHOTS")) c.Picture.SaveFile(std::string(dir) + "/" + c.Name + ".png", wxBITMAP_TYPE_PNG);
    }
}

// A stored position or size that leaves the window off every monitor, or
// larger than one, is brought back onto the screen.
TEST_F(MainWindowTest, WindowIsKeptOnTheScreen) {
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const struct {
        wxPoint Pos;
        wxSize Size;
    } cases[] = {{{-5000, -5000}, {431, 582}}, {{screen.width + 100, 10}, {431, 582}},
                 {{10, screen.height - 5}, {431, 582}}, {{0, 0}, {screen.width * 3, screen.height * 3}}};
    for (const auto& c : cases) {
        w->SetSize(wxRect(c.Pos, c.Size));
        FitToWorkArea(*w);
        const wxRect r = w->GetRect();
        EXPECT_TRUE(screen.Contains(r)) << c.Pos.x << "," << c.Pos.y << ": " << r.x << "," << r.y << " "
                                        << r.width << "x" << r.height;
    }
    // A window that is on the screen stays where it is.
    w->SetSize(wxRect(wxPoint(100, 80), wxSize(431, 582)));
    FitToWorkArea(*w);
    EXPECT_EQ(w->GetPosition(), wxPoint(100, 80));
    w->SetClientSize(wxSize(431, 562));
    w->Centre();
    testutil::Pump(100);
}

TEST_F(MainWindowTest, TypingIntoARowWritesEveryOtherRow) {
    struct Case {
        const char* Name;
        std::vector<std::pair<wxWindow*, const char*>> Typed;
        TNotationSource Source;
        TColor Want;  // $00BBGGRR; -1: nothing may change
    };
    const Case cases[] = {
        {"hex", {{w->e_hex, "#ff8000"}}, TNotationSource::HEX, 0x0080FF},
        {"hex too short", {{w->e_hex, "ff80"}}, TNotationSource::HEX, -1},
        {"hex bad digit", {{w->e_hex, "#ff80zz"}}, TNotationSource::HEX, -1},
        {"rgb low 8 bits", {{w->e_rgb_r, "300"}, {w->e_rgb_g, "0"}, {w->e_rgb_b, "0"}}, TNotationSource::RGB, 0x00002C},
        {"rgb empty", {{w->e_rgb_g, ""}}, TNotationSource::RGB, -1},
        {"rgb %", {{w->e_rgb_gp, "50.2"}, {w->e_rgb_bp, "0"}}, TNotationSource::RGBP, 0x0080FF},
        {"cmyk", {{w->e_cmyk_m, "50"}, {w->e_cmyk_y, "100"}}, TNotationSource::CMYK, 0x0080FF},
        {"cmyk out of range", {{w->e_cmyk_c, "120"}}, TNotationSource::CMYK, -1},
        {"cmy", {{w->e_cmy_m, "50"}, {w->e_cmy_y, "100"}}, TNotationSource::CMY, 0x0080FF},
        {"hsv", {{w->e_hsv_h, "30"}, {w->e_hsv_s, "100"}}, TNotationSource::HSV, 0x0080FF},
        {"tcolor", {{w->e_tcolor, "33023"}}, TNotationSource::TCOL, 0x0080FF},
        {"tcolor low 24 bits", {{w->e_tcolor, "16777216"}}, TNotationSource::TCOL, 0},
        // White shows X 95.05 above its limit; the row must stay editable.
        {"xyz from white", {{w->e_xyz_y, "50"}}, TNotationSource::XYZ,
         RGBToColor(XYZToColor({95.047, 50, 108.883}))},
    };
    for (const Case& c : cases) {
        w->SetColorAll(0xFFFFFF);
        w->farbfeld->SetFillColor(0xFFFFFF);
        std::vector<std::string> typed;
        for (const auto& [field, text] : c.Typed) {
            Type(field, text);
            typed.push_back(text);
        }
        const TColor want = c.Want < 0 ? 0xFFFFFF : c.Want;
        ExpectRowsShow(want, c.Source, c.Name);
        EXPECT_EQ(w->farbfeld->FillColor(), want) << c.Name;
        // The edited row keeps what was typed.
        for (size_t i = 0; i < c.Typed.size(); ++i) EXPECT_EQ(Text(c.Typed[i].first), typed[i]) << c.Name;
    }
}

// Every row and every copy text shows the colour at the current number of
// decimals, computed afresh from the colour: a change of the decimals must
// not pad the old rounded text with zeros, nor keep a rounding once fewer
// decimals were shown. The decimals go up from 0 to 9 and back down without
// the colour being set again.
TEST_F(MainWindowTest, EveryRowAndCopyTextShowsTheColourAtTheCurrentDecimals) {
    auto fixed = [](double AValue, int ADecimals) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", ADecimals, AValue);
        std::string s = ReplaceAll(buf, ",", ".");
        if (s.find_first_of("123456789") == std::string::npos && s[0] == '-') s.erase(0, 1);
        return s;
    };
    auto clipboard = [] {
        wxString text;
        if (wxTheClipboard->Open()) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data)) text = data.GetText();
            wxTheClipboard->Close();
        }
        return text.utf8_string();
    };
    struct Row {
        const char* Name;
        std::vector<TNumberEdit*> Fields;
        void (Tprog::*Copy)(wxObject*);
        std::vector<std::string> Units;  // the default texts around the values
    };
    const Row rows[] = {
        {"RGB %", {w->e_rgb_rp, w->e_rgb_gp, w->e_rgb_bp}, &Tprog::copy_rgbpClick, {"", "% ", "% ", "%"}},
        {"CMYK", {w->e_cmyk_c, w->e_cmyk_m, w->e_cmyk_y, w->e_cmyk_k}, &Tprog::copy_cmykClick,
         {"", "% ", "% ", "% ", "%"}},
        {"CMY", {w->e_cmy_c, w->e_cmy_m, w->e_cmy_y}, &Tprog::copy_cmyClick, {"", "% ", "% ", "%"}},
        {"HSV", {w->e_hsv_h, w->e_hsv_s, w->e_hsv_v}, &Tprog::copy_hsvClick, {"", "\u00B0 ", "% ", "%"}},
        {"XYZ", {w->e_xyz_x, w->e_xyz_y, w->e_xyz_z}, &Tprog::copy_xyzClick, {"", "% ", "% ", "%"}},
        {"xyz", {w->e_xyz_xk, w->e_xyz_yk, w->e_xyz_zk}, &Tprog::copy_xyzkClick, {"", " ", " ", ""}},
    };
    // The values each row stands for, from the colour's bytes.
    auto reference = [](TColor AColor) {
        const TRGBBytes rgb = ColorToRGB(AColor);
        const TCMYValues cmy = ColorToCMY(rgb);
        const TCMYKValues cmyk = CMYToCMYK(cmy);
        const THSVValues hsv = ColorToHSV(rgb);
        const TXYZValues xyz = ColorToXYZ(rgb);
        const double sum = xyz.X + xyz.Y + xyz.Z;
        auto share = [sum](double v) { return sum > 0 ? v / sum : 0.0; };
        return std::vector<std::vector<double>>{
            {rgb.R * 100 / 255.0, rgb.G * 100 / 255.0, rgb.B * 100 / 255.0},
            {cmyk.C * 100, cmyk.M * 100, cmyk.Y * 100, cmyk.K * 100},
            {cmy.C * 100, cmy.M * 100, cmy.Y * 100},
            {hsv.H * 360, hsv.S * 100, hsv.V * 100},
            {std::min(xyz.X, 95.047), std::min(xyz.Y, 100.0), std::min(xyz.Z, 108.883)},
            {share(xyz.X), share(xyz.Y), share(xyz.Z)}};
    };
    std::vector<int> decimals;
    for (int d = 0; d <= 9; ++d) decimals.push_back(d);
    for (int d = 8; d >= 0; --d) decimals.push_back(d);
    for (TColor color : {TColor{0xC08040}, TColor{0xFFFFFF}, TColor{0}, TColor{0x0080FF}, TColor{0x2A7F13}}) {
        w->ApplyDecimalPlaces(2);
        w->SetColorAll(color);
        const auto want = reference(color);
        for (int d : decimals) {
            w->ApplyDecimalPlaces(d);
            for (size_t r = 0; r < std::size(rows); ++r) {
                const Row& row = rows[r];
                std::string copied = row.Units[0];
                for (size_t i = 0; i < row.Fields.size(); ++i) {
                    const std::string shown = fixed(want[r][i], d);
                    EXPECT_EQ(Text(row.Fields[i]), shown)
                        << row.Name << " field " << i << " of " << ColorToHexStr(color) << " at " << d;
                    copied += shown + row.Units[i + 1];
                }
                (w->*row.Copy)(nullptr);
                EXPECT_EQ(clipboard(), copied) << row.Name << " of " << ColorToHexStr(color) << " at " << d;
            }
        }
    }
    w->ApplyDecimalPlaces(2);
}

TEST_F(MainWindowTest, SetColorAllLeavesTheSwatchAndSelectingAListColourSetsIt) {
    w->SetColorAll(0x0080FF);
    ExpectRowsShow(0x0080FF, TNotationSource::None, "SetColorAll");
    EXPECT_EQ(w->farbfeld->FillColor(), 0xFFFFFF);
    w->ColorListSelectColor(w->ColorList, 0, 0x00FF00);
    EXPECT_EQ(w->farbfeld->FillColor(), 0x00FF00);
    ExpectRowsShow(0x00FF00, TNotationSource::None, "list");
    EXPECT_FALSE(suppressChange);
}

TEST_F(MainWindowTest, PopupShowsOnlyWhatApplies) {
    auto shown = [] {
        std::vector<wxMenuItem*> items;
        for (wxMenuItem* item : w->pm_colorlist->GetMenuItems()) items.push_back(item);
        return items;
    };
    w->pm_colorlistPopup(w->pm_colorlist);
    EXPECT_EQ(shown(), (std::vector<wxMenuItem*>{w->pm_colorlist_load}));
    w->AddColorToList(0x123456);
    w->pm_colorlistPopup(w->pm_colorlist);
    EXPECT_EQ(shown(), (std::vector<wxMenuItem*>{w->pm_colorlist_load, w->pm_colorlist_save,
                                                 w->pm_colorlist_divider1, w->pm_colorlist_remove_all}));
    w->ColorList->SetSelectedColor(0x123456);
    w->pm_colorlistPopup(w->pm_colorlist);
    EXPECT_EQ(shown(), (std::vector<wxMenuItem*>{w->pm_colorlist_load, w->pm_colorlist_save,
                                                 w->pm_colorlist_divider1, w->pm_colorlist_remove_selected,
                                                 w->pm_colorlist_remove_not_selected, w->pm_colorlist_remove_all}));
}

TEST_F(MainWindowTest, SaveAndLoadThroughTheDialogs) {
    const std::string file = (base / "lists" / "mine.txt").string();
    std::string askedDir;
    RunFileDialog = [&](wxWindow*, TFileDialogSetup& s) {
        askedDir = s.InitialDir;
        s.FileName = file;
        return true;
    };
    w->SetLastDirectory("/somewhere/");
    w->AddColorToList(0xFFFFFF);
    w->AddColorToList(0);
    w->AddColorToList(0x0080FF);
    w->m_colsaveClick(nullptr);
    EXPECT_EQ(askedDir, "/somewhere/");
    EXPECT_EQ(Read(file), "#FFFFFF\n#000000\n#FF8000\n");
    EXPECT_EQ(w->LastDirectory(), (base / "lists").string() + "/");

    // A cancelled save keeps the folder.
    RunFileDialog = [](wxWindow*, TFileDialogSetup&) { return false; };
    w->SetLastDirectory("/kept/");
    w->m_colsaveClick(nullptr);
    EXPECT_EQ(w->LastDirectory(), "/kept/");

    // Loading appends and leaves lastAddedColor alone.
    lastAddedColor = 0x111111;
    w->ColorList->SetAllowDuplicates(true);
    RunFileDialog = [&](wxWindow*, TFileDialogSetup& s) {
        EXPECT_TRUE(s.MustExist);
        s.FileName = file;
        return true;
    };
    w->m_colloadClick(nullptr);
    EXPECT_EQ(w->ColorList->Count(), 6);
    EXPECT_EQ(w->ColorList->GetItemColor(5), 0x0080FF);
    EXPECT_EQ(lastAddedColor, 0x111111);
    w->ColorList->SetAllowDuplicates(false);
}

TEST_F(MainWindowTest, FailedSaveIsReported) {
    const std::string blocker = (base / "blocker").string();
    std::ofstream(blocker) << "x";
    RunFileDialog = [&](wxWindow*, TFileDialogSetup& s) {
        s.FileName = blocker + "/list.txt";  // its folder is a file
        return true;
    };
    std::string title, text;
    auto saved = ShowErrorMessage;
    ShowErrorMessage = [&](wxWindow*, const std::string& t, const std::string& m) {
        title = t;
        text = m;
    };
    w->AddColorToList(0x0080FF);
    w->m_colsaveClick(nullptr);
    ShowErrorMessage = saved;
    EXPECT_EQ(title, SprText(155));
    EXPECT_NE(text.find(SprText(169)), std::string::npos);
    EXPECT_NE(text.find("list.txt"), std::string::npos);
    EXPECT_EQ(Read(blocker), "x");
}

TEST_F(MainWindowTest, DroppedFilesAppendInOrder) {
    std::vector<std::string> files;
    const char* contents[] = {"#010101\n", "#020202\n#FFFFFF\n", "#030303\n"};
    for (int i = 0; i < 3; ++i) {
        files.push_back((base / ("drop" + std::to_string(i) + ".txt")).string());
        std::ofstream(files.back()) << contents[i];
    }
    // With "add_onlyifnotinlist" on, a colour the list holds is skipped.
    w->ColorList->SetAllowDuplicates(false);
    w->AddColorToList(0xFFFFFF);
    lastAddedColor = 0x222222;
    // The event owns its array of names.
    auto* names = new wxString[4]{wxString::FromUTF8(files[0]), wxString::FromUTF8(files[1]),
                                  wxString::FromUTF8((base / "missing.txt").string()), wxString::FromUTF8(files[2])};
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 4, names);
    std::vector<std::string> messages;
    auto saved = ShowErrorMessage;
    ShowErrorMessage = [&](wxWindow*, const std::string&, const std::string& m) { messages.push_back(m); };
    w->GetEventHandler()->ProcessEvent(drop);
    ShowErrorMessage = saved;
    EXPECT_EQ(w->ColorList->Colors(), (std::vector<TColor>{0xFFFFFF, 0x010101, 0x020202, 0x030303}));
    EXPECT_EQ(lastAddedColor, 0x222222);
    // The file that could not be read is named; the others load quietly.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("missing.txt"), std::string::npos);
}

TEST_F(MainWindowTest, StoredListComesOnlyFromWhereItIsSaved) {
    const std::string stored = w->StoredColorListPath();
    ASSERT_FALSE(stored.empty());
    w->AddColorToList(0x0000FF);
    w->AddColorToList(0x00FF00);
    ASSERT_TRUE(w->SaveStoredColorList());
    EXPECT_EQ(Read(stored), "#FF0000\n#00FF00\n");
    // A stale copy in every other settings folder must not come back.
    TStrArray paths;
    w->VP->GetSettingsFilePaths(paths, "colors.txt", false);
    std::vector<std::string> stale;
    for (const std::string& p : paths)
        if (p != stored && fs::exists(fs::path(p).parent_path())) {
            std::ofstream(p) << "#ABCDEF\n";
            stale.push_back(p);
        }
    w->ColorList->Clear();
    w->AddColorToList(0x999999);
    w->LoadStoredColorList();
    w->LoadStoredColorList();  // twice: the list must not double
    EXPECT_EQ(w->ColorList->Colors(), (std::vector<TColor>{0x0000FF, 0x00FF00}));
    for (const std::string& p : stale) fs::remove(p);
}

// The list holds no more than a file can bring back; adding beyond says so
// once, a file that does not fit says so, and a stored list that did not
// load whole is never replaced at exit.
TEST_F(MainWindowTest, ColorListLimitIsVisibleAndSymmetric) {
    std::vector<std::string> messages;
    auto saved = ShowErrorMessage;
    ShowErrorMessage = [&](wxWindow*, const std::string&, const std::string& m) { messages.push_back(m); };
    auto listFile = [&](const std::string& AName, int AFrom, int ACount) {
        std::string text;
        for (int i = AFrom; i < AFrom + ACount; ++i) text += "#" + ColorToHexStr(static_cast<TColor>(i)) + "\n";
        const std::string path = (base / AName).string();
        std::ofstream(path) << text;
        return path;
    };
    // One over the limit: the list fills, the load says so.
    const std::string over = listFile("over.txt", 1, kMaxColorListColors + 1);
    RunFileDialog = [&](wxWindow*, TFileDialogSetup& s) {
        s.FileName = over;
        return true;
    };
    w->m_colloadClick(nullptr);
    EXPECT_EQ(w->ColorList->Count(), kMaxColorListColors);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(std::to_string(kMaxColorListColors)), std::string::npos);
    EXPECT_NE(messages[0].find("over.txt"), std::string::npos);
    // Adding to a full list: refused, said once after the event, not per pick.
    messages.clear();
    for (TColor c : {0xFFFFFE, 0xFFFFFD, 0xFFFFFC}) w->AddColorToList(c);
    EXPECT_TRUE(testutil::WaitForQueuedCalls("the calls the additions queued"));
    EXPECT_EQ(w->ColorList->Count(), kMaxColorListColors);
    EXPECT_EQ(messages.size(), 1u);
    // A full list saved loads back whole.
    const std::string full = (base / "full.txt").string();
    ASSERT_TRUE(w->ColorList->SaveColorListToFile(full));
    w->ColorList->Clear();
    ASSERT_TRUE(w->ColorList->LoadColorListFromFile(full, true));
    EXPECT_TRUE(w->ColorList->LastLoadComplete());
    EXPECT_EQ(w->ColorList->Count(), kMaxColorListColors);

    // The stored list too long to load whole is kept aside as it was before
    // the list is written.
    messages.clear();
    const std::string stored = w->StoredColorListPath();
    fs::create_directories(fs::path(stored).parent_path());
    fs::copy_file(over, stored, fs::copy_options::overwrite_existing);
    const std::string before = Read(stored);
    w->LoadStoredColorList();
    ASSERT_TRUE(testutil::PumpUntil([&] { return !messages.empty(); }));
    EXPECT_TRUE(w->StoredListIncomplete());
    EXPECT_EQ(messages.size(), 1u);
    const std::string kept = KeptNameIn(messages[0]);
    w->ColorList->Clear();
    w->AddColorToList(0x123456);
    EXPECT_TRUE(w->SaveStoredColorList());
    EXPECT_EQ(Read(stored), "#563412\n");
    EXPECT_EQ(Read(kept), before);
    fs::remove(kept);
    // A stored list that loads whole is saved again.
    std::ofstream(stored) << "#102030\n";
    w->LoadStoredColorList();
    EXPECT_FALSE(w->StoredListIncomplete());
    w->AddColorToList(0x0000FF);
    EXPECT_TRUE(w->SaveStoredColorList());
    EXPECT_EQ(Read(stored), "#102030\n#FF0000\n");
    fs::remove(stored);
    ShowErrorMessage = saved;
}

// A stored list with lines that are neither colours nor blank did not load
// whole: the start says so and where the file will be kept; the first save
// keeps it there byte for byte, then writes the list with what was added.
// Blank lines alone are no reason.
TEST_F(MainWindowTest, StoredListWithSkippedLinesIsKeptAside) {
    std::vector<std::string> messages;
    auto saved = ShowErrorMessage;
    ShowErrorMessage = [&](wxWindow*, const std::string&, const std::string& m) { messages.push_back(m); };
    const std::string stored = w->StoredColorListPath();
    fs::create_directories(fs::path(stored).parent_path());
    std::string named;
    for (int i = 0; i < 1000; ++i) named += "#" + ColorToHexStr(static_cast<TColor>(i * 16)) + " my colour\n";
    const struct {
        const char* Name;
        std::string Bytes;
        bool Kept;
        const char* Written;  // the list written at the save
    } cases[] = {
        {"colours with names", named, true, "#FF0000\n"},
        {"three digits", "#F00\n#0F0\n#00F\n", true, "#FF0000\n"},
        {"trailing commas", "FF0000,\n00FF00,\n", true, "#FF0000\n"},
        {"one bad line among colours", "#102030\nnot a colour\n#405060\n", true, "#102030\n#405060\n#FF0000\n"},
        {"blank lines only", "\n#102030\n\n  \t\n#405060\n\n", false, "#102030\n#405060\n#FF0000\n"},
    };
    std::set<std::string> keptFiles;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        messages.clear();
        std::ofstream(stored, std::ios::binary | std::ios::trunc) << c.Bytes;
        w->LoadStoredColorList();
        EXPECT_EQ(w->StoredListIncomplete(), c.Kept);
        w->AddColorToList(0x0000FF);  // what a session adds
        std::string kept;
        if (c.Kept) {
            ASSERT_TRUE(testutil::PumpUntil([&] { return !messages.empty(); }));
            ASSERT_EQ(messages.size(), 1u);
            kept = KeptNameIn(messages[0]);
            EXPECT_EQ(messages[0], ExpectedKeptMessage(stored, kept));
            EXPECT_EQ(fs::path(kept).parent_path(), fs::path(stored).parent_path());
            EXPECT_FALSE(fs::exists(kept)) << "kept only when the list is written";
            // Never over a file kept earlier in the same second.
            EXPECT_TRUE(keptFiles.insert(kept).second);
        }
        EXPECT_TRUE(w->SaveStoredColorList());
        EXPECT_EQ(Read(stored), c.Written);
        if (c.Kept) {
            EXPECT_EQ(Read(kept), c.Bytes);
        }
        // Saving again, as at exit, keeps nothing more and says nothing more.
        const size_t files = std::distance(fs::directory_iterator(fs::path(stored).parent_path()), {});
        EXPECT_TRUE(w->SaveStoredColorList());
        EXPECT_TRUE(testutil::WaitForQueuedCalls("the calls the save queued"));
        EXPECT_EQ(messages.size(), c.Kept ? 1u : 0u);
        EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(stored).parent_path()), {}), files);
        EXPECT_EQ(Read(stored), c.Written);
    }
    for (const std::string& k : keptFiles) fs::remove(k);
    fs::remove(stored);
    ShowErrorMessage = saved;
}

// A stored list that did not load whole and was kept by an earlier run that
// then did not write over it: the start names that kept file, and the save
// makes no other.
TEST_F(MainWindowTest, StoredListKeptBeforeIsNamedAtTheStart) {
    std::vector<std::string> messages;
    auto saved = ShowErrorMessage;
    ShowErrorMessage = [&](wxWindow*, const std::string&, const std::string& m) { messages.push_back(m); };
    const std::string stored = w->StoredColorListPath();
    const fs::path folder = fs::path(stored).parent_path();
    fs::create_directories(folder);
    std::ofstream(stored, std::ios::binary | std::ios::trunc) << "#102030\nnot a colour\n";
    std::string earlier;
    ASSERT_TRUE(KeepFileAside(stored, LocalTimeNow(), earlier));
    w->LoadStoredColorList();
    ASSERT_TRUE(testutil::PumpUntil([&] { return !messages.empty(); }));
    ASSERT_EQ(messages.size(), 1u);
    std::string expected = SprText(1025);
    expected.replace(expected.find("<X>"), 3, stored);
    expected.replace(expected.find("<Y>"), 3, earlier);
    EXPECT_EQ(messages[0], expected);
    EXPECT_TRUE(w->SaveStoredColorList());
    EXPECT_TRUE(testutil::WaitForQueuedCalls("the calls the save queued"));
    EXPECT_EQ(messages.size(), 1u);
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with("colors-kept-")) {
            EXPECT_EQ(e.path().string(), earlier);
        }
    EXPECT_EQ(Read(earlier), "#102030\nnot a colour\n");
    fs::remove(earlier);
    fs::remove(stored);
    ShowErrorMessage = saved;
}

// Closing with automatic saving and the stored list on, where the list can
// go into no file: before the window goes the user is told, in the
// program's language, and may stay to save the list elsewhere.
TEST_F(MainWindowTest, ListSavedNowhereAtClosingIsSaidBeforeTheWindowGoes) {
    TSettingsObj& settings = w->VP->SettingsObj();
    const bool autoSave = settings.AutoSaveOnExit();
    const fs::path start = base / "exit-save.tlx";
    std::ofstream(start) << "[settings]\nautosave=1\ncolorlist=1\n";
    ASSERT_TRUE(settings.LoadSettings(start.string(), false));
    ASSERT_TRUE(w->VP->GetSettingBool(siColorList, false));
    ASSERT_TRUE(settings.AutoSaveOnExit());
    const std::string stored = w->StoredColorListPath();
    fs::create_directories(fs::path(stored).parent_path());
    const std::string startFile = fs::path(stored).parent_path().string() + "/start.tlx";
    const struct {
        const char* Name;
        std::function<void()> Make, Undo;
        bool SettingsLost = false;  // the settings file is named too
    } cases[] = {
        {"a link into a missing folder",
         [&] { fs::create_symlink(base / "gone" / "colors.txt", stored); }, [&] { fs::remove(stored); }},
        {"a loop of links", [&] { fs::create_symlink("colors.txt", stored); }, [&] { fs::remove(stored); }},
        {"every write failing, as on a full disk",
         [] {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit small{4, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         [] {
             const rlimit any{RLIM_INFINITY, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &any);
             std::signal(SIGXFSZ, SIG_DFL);
         },
         true},
    };
    ExitQuestions questions;
    int& asked = questions.Asked;
    const std::string& title = questions.Title;
    const std::string& text = questions.Text;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string expected = SprText(c.SettingsLost ? 1028 : 1026);
        expected.replace(expected.find("<X>"), 3, c.SettingsLost ? startFile + "\n" + stored : stored);
        fs::remove(stored);
        w->ColorList->Clear();
        w->AddColorToList(0x336699);
        asked = 0;
        c.Make();
        const bool closed = w->Close();
        c.Undo();
        EXPECT_TRUE(testutil::WaitForQueuedCalls("the calls the close queued"));
        EXPECT_FALSE(closed);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(title, SprText(155));
        EXPECT_EQ(text, expected);
        ASSERT_FALSE(w->IsBeingDeleted());
        EXPECT_TRUE(w->IsShown());
        // Back in the window, the File menu's save keeps the list.
        const std::string elsewhere = (base / "elsewhere.txt").string();
        RunFileDialog = [&](wxWindow*, TFileDialogSetup& s) {
            s.FileName = elsewhere;
            return true;
        };
        auto sure = AskQuestion;
        AskQuestion = [](wxWindow*, const std::string&, const std::string&) { return true; };  // overwrite
        w->m_colsaveClick(nullptr);
        AskQuestion = sure;
        RunFileDialog = nullptr;
        EXPECT_EQ(Read(elsewhere), "#996633\n");
    }
    // In another language the same, in its words.
    w->VP->SettingsLanguageChange(LANG_DE);
    fs::create_symlink(base / "gone" / "colors.txt", stored);
    asked = 0;
    EXPECT_FALSE(w->Close());
    fs::remove(stored);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(title, "Speichern fehlgeschlagen");
    EXPECT_TRUE(text.starts_with("Die Farbliste konnte nicht gespeichert werden:\n" + stored + "\n\n")) << text;
    w->VP->SettingsLanguageChange(LANG_EN);
    settings.ResetControlToDefault(siColorList);
    settings.SetAutoSaveOnExit(autoSave);
    ASSERT_FALSE(w->IsBeingDeleted());
}

// A settings save the user asks for that writes the settings but not the
// stored list says so, naming colors.txt, in the program's language: the
// start settings, a profile and a settings file alike. With the list
// written it says success.
TEST_F(MainWindowTest, SettingsSaveThatMissesTheListSaysSo) {
    TSettingsObj& settings = w->VP->SettingsObj();
    const fs::path start = base / "list-on.tlx";
    std::ofstream(start) << "[settings]\ncolorlist=1\n";
    ASSERT_TRUE(settings.LoadSettings(start.string(), false));
    ASSERT_TRUE(w->VP->GetSettingBool(siColorList, false));
    const std::string stored = w->StoredColorListPath();
    const std::string folder = fs::path(stored).parent_path().string() + "/";
    fs::create_directories(folder);
    const std::string file = (base / "chosen.tlx").string();
    const struct {
        const char* Name;
        std::function<void()> Save;
        std::string Written;
    } saves[] = {
        {"start settings", [&] { settings.SaveTabButtonClick("bt_save_save_start"); }, folder + "start.tlx"},
        // What the profile and file commands do once their dialogs named the file.
        {"profile", [&] { settings.SaveSettings(1, "mine.tlx", true); }, folder + "mine.tlx"},
        {"settings file", [&] { settings.SaveSettings(2, file, true); }, file},
    };
    for (const int32_t language : {LANG_EN, LANG_DE}) {
        w->VP->SettingsLanguageChange(language);
        for (const auto& save : saves) {
            for (const bool listFails : {true, false}) {
                SCOPED_TRACE(testing::Message() << save.Name << ", language " << language
                                                << (listFails ? ", colors.txt a link into a missing folder" : ""));
                fs::remove(stored);
                fs::remove(save.Written);
                if (listFails) fs::create_symlink(base / "gone" / "colors.txt", stored);
                w->ColorList->Clear();
                w->AddColorToList(0x336699);
                MessageAnswers answers({wxID_OK});
                save.Save();
                ASSERT_EQ(answers.Texts.size(), 1u);
                EXPECT_TRUE(fs::is_regular_file(save.Written));
                if (listFails)
                    EXPECT_EQ(answers.Texts[0], SprText(853) + "\n" + stored);
                else
                    EXPECT_EQ(answers.Texts[0], SprText(184));
            }
        }
    }
    EXPECT_TRUE(SprText(853).starts_with("Die Einstellungen wurden gespeichert")) << SprText(853);
    w->VP->SettingsLanguageChange(LANG_EN);
    for (const auto& save : saves) fs::remove(save.Written);
    fs::remove(stored);
    settings.ResetControlToDefault(siColorList);
}

// The question at closing names every file the exit's save could not
// write: the settings file, the stored list, or both, in one question.
TEST_F(MainWindowTest, ExitQuestionNamesEveryFileItsSaveMissed) {
    TSettingsObj& settings = w->VP->SettingsObj();
    const bool autoSave = settings.AutoSaveOnExit();
    const fs::path start = base / "exit-both.tlx";
    std::ofstream(start) << "[settings]\nautosave=1\ncolorlist=1\n";
    ASSERT_TRUE(settings.LoadSettings(start.string(), false));
    ASSERT_TRUE(settings.AutoSaveOnExit());
    const std::string stored = w->StoredColorListPath();
    const std::string startFile = fs::path(stored).parent_path().string() + "/start.tlx";
    fs::create_directories(fs::path(stored).parent_path());
    const struct {
        const char* Name;
        bool Settings, List;
        int32_t Text;
        std::string Files;
    } cases[] = {
        {"the settings file", true, false, 1027, startFile},
        {"the list", false, true, 1026, stored},
        {"both", true, true, 1028, startFile + "\n" + stored},
    };
    ExitQuestions questions;
    int& asked = questions.Asked;
    const std::string& title = questions.Title;
    const std::string& text = questions.Text;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(startFile);
        fs::remove(stored);
        // A folder in the settings file's place; a link into a missing folder in the list's.
        if (c.Settings) fs::create_directories(fs::path(startFile) / "x");
        if (c.List) fs::create_symlink(base / "gone" / "colors.txt", stored);
        asked = 0;
        EXPECT_FALSE(w->Close());
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(title, SprText(155));
        std::string expected = SprText(c.Text);
        expected.replace(expected.find("<X>"), 3, c.Files);
        EXPECT_EQ(text, expected);
        ASSERT_FALSE(w->IsBeingDeleted());
    }
    fs::remove_all(startFile);
    fs::remove(stored);
    settings.ResetControlToDefault(siColorList);
    settings.SetAutoSaveOnExit(autoSave);
}

// Ticking "Save Color List" on the settings window's save page with a stored
// list this run never read: the stored colours join the list, so the save
// at exit loses none of them, and ticking it again does not read them twice.
TEST_F(MainWindowTest, SwitchingTheStoredListOnJoinsTheStoredColours) {
    TSettingsObj& settings = w->VP->SettingsObj();
    settings.ResetControlToDefault(siColorList);
    ASSERT_FALSE(w->VP->GetSettingBool(siColorList, true));
    const std::string stored = w->StoredColorListPath();
    fs::create_directories(fs::path(stored).parent_path());
    std::string thousand;
    for (int i = 1; i <= 1000; ++i) thousand += "#" + ColorToHexStr(static_cast<TColor>(i * 4099)) + "\n";
    // Written by another run; an editor's save puts a new file in place.
    std::ofstream(stored + ".new", std::ios::binary) << thousand;
    fs::rename(stored + ".new", stored);
    w->ColorList->Clear();
    for (TColor c : {0xFFFFFF, 0x000000, 0x336699}) w->AddColorToList(c);

    settings.ShowSettingsWindow(SOTabSave);
    TSOWindow* window = nullptr;
    ASSERT_TRUE(testutil::PumpUntil([&] {
        window = SettingsWindowOf(settings);
        return window && window->IsShownOnScreen();
    }));
    auto* check = dynamic_cast<wxCheckBox*>(window->FindControl("cb" + std::to_string(siColorList)));
    ASSERT_NE(check, nullptr);
    // Under a window manager the window is placed after it is shown: click
    // once the box stays where it is.
    wxPoint last(-1, -1);
    ASSERT_TRUE(testutil::PumpUntil([&] {
        testutil::Settle();
        const wxPoint at = check->GetScreenPosition();
        const bool still = check->IsShownOnScreen() && at == last;
        last = at;
        return still;
    }));
    testutil::Click(check, 8);
    ASSERT_TRUE(testutil::PumpUntil([&] { return w->VP->GetSettingBool(siColorList, false); }));
    const std::string expected = "#FFFFFF\n#000000\n#996633\n" + thousand;
    EXPECT_EQ(w->ColorList->Count(), 1003);
    // Off and on again: the stored file was read, nothing joins twice.
    testutil::Click(check, 8);
    ASSERT_TRUE(testutil::PumpUntil([&] { return !w->VP->GetSettingBool(siColorList, true); }));
    testutil::Click(check, 8);
    ASSERT_TRUE(testutil::PumpUntil([&] { return w->VP->GetSettingBool(siColorList, false); }));
    EXPECT_EQ(w->ColorList->Count(), 1003);
    window->Close(true);
    testutil::Pump(100);

    // What closing the program does with automatic saving on.
    const bool autoSave = settings.AutoSaveOnExit();
    settings.SetAutoSaveOnExit(true);
    settings.SaveOnExit();
    settings.SetAutoSaveOnExit(autoSave);
    const std::string written = Read(stored);
    EXPECT_TRUE(written == expected) << "colors.txt holds " << std::count(written.begin(), written.end(), '\n')
                                     << " lines, starting " << written.substr(0, 40);
    // Read, not kept aside: only the list and the settings in the folder.
    for (const auto& e : fs::directory_iterator(fs::path(stored).parent_path()))
        EXPECT_EQ(e.path().filename().string().find("-kept-"), std::string::npos) << e.path();
    settings.ResetControlToDefault(siColorList);
    fs::remove(stored);
}

TEST_F(MainWindowTest, ResizeGivesFieldsTheirShare) {
    for (const wxSize size : {wxSize(431, 582), wxSize(330, 450), wxSize(700, 600)}) {
        w->SetSize(size);
        testutil::Pump(150);
        // Gaps of 7 and margins of 8 at 96 dpi.
        const int hex = w->e_hex->GetSize().x, gap = ScaleFrom96(7);
        EXPECT_EQ(w->e_rgb_r->GetMinSize().x, (hex - 2 * gap) / 3) << size.x;
        EXPECT_EQ(w->e_xyz_zk->GetMinSize().x, (hex - 2 * gap) / 3) << size.x;
        EXPECT_EQ(w->e_cmyk_k->GetMinSize().x, (hex - 3 * gap) / 4) << size.x;
        EXPECT_NEAR(w->gb_farbliste->GetSize().x, 0.45 * w->GetSize().x - 2 * ScaleFrom96(8), 3) << size.x;
    }
    w->SetClientSize(wxSize(431, 562));
    w->AddColorToList(0xFFFFFF);
    w->AddColorToList(0);
    w->AddColorToList(0x0080FF);
    w->SetColorAll(0x0080FF);
    w->farbfeld->SetFillColor(0x0080FF);
    testutil::Pump(200);
    w->Raise();
    testutil::Screenshot(w, "main_window");
}

// Tab and Shift+Tab, typed for real, walk the swatch's buttons, the list and
// every row's fields and copy button in reading order: left to right, and
// right to left once the window is mirrored for Arabic.
TEST_F(MainWindowTest, TabWalksTheWindowInReadingOrder) {
    std::vector<wxWindow*> order = {w->bt_tintlet, w->ColorDialogShow, w->ColorList, w->e_hex, w->copy_hex};
    const std::vector<std::pair<std::vector<TNumberEdit*>, wxWindow*>> rows = {
        {{w->e_rgb_r, w->e_rgb_g, w->e_rgb_b}, w->copy_rgb},
        {{w->e_rgb_rp, w->e_rgb_gp, w->e_rgb_bp}, w->copy_rgbp},
        {{w->e_cmyk_c, w->e_cmyk_m, w->e_cmyk_y, w->e_cmyk_k}, w->copy_cmyk},
        {{w->e_cmy_c, w->e_cmy_m, w->e_cmy_y}, w->copy_cmy},
        {{w->e_hsv_h, w->e_hsv_s, w->e_hsv_v}, w->copy_hsv},
        {{w->e_tcolor}, w->copy_tcol},
        {{w->e_xyz_x, w->e_xyz_y, w->e_xyz_z}, w->copy_xyz},
        {{}, w->copy_xyzk},  // the xyz fields only show values
    };
    for (const auto& [fields, copy] : rows) {
        for (TNumberEdit* f : fields) order.push_back(f->Text());
        order.push_back(copy);
    }
    auto name = [&](wxWindow* AWin) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == AWin) return std::to_string(i);
        return AWin ? wxString(AWin->GetClassInfo()->GetClassName()).utf8_string() : std::string("none");
    };
    for (int32_t language : {0, 13}) {
        SCOPED_TRACE(language);
        w->SetLanguage(language);
        w->Raise();
        testutil::Pump(200);
        w->bt_tintlet->SetFocus();
        ASSERT_TRUE(testutil::PumpUntil([&] { return wxWindow::FindFocus() == w->bt_tintlet; }, 2000));
        wxUIActionSimulator sim;
        std::vector<wxWindow*> forward{wxWindow::FindFocus()};
        for (size_t i = 1; i <= order.size(); ++i) {
            sim.Char(WXK_TAB);
            testutil::Pump(40);
            forward.push_back(wxWindow::FindFocus());
        }
        for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(name(forward[i]), name(order[i])) << "step " << i;
        EXPECT_EQ(forward.back(), w->bt_tintlet) << "Tab goes round";
        // Backwards from the first field of the RGB row.
        sim.Char(WXK_TAB, wxMOD_SHIFT);
        testutil::Pump(40);
        EXPECT_EQ(name(wxWindow::FindFocus()), name(order.back()));
        // Reading order on screen: along each row, the next stop lies further
        // right, or further left in Arabic.
        const bool rtl = language == 13;
        for (const auto& [fields, copy] : rows) {
            std::vector<wxWindow*> stops;
            for (TNumberEdit* f : fields) stops.push_back(f->Text());
            stops.push_back(copy);
            for (size_t i = 1; i < stops.size(); ++i) {
                const int before = stops[i - 1]->GetScreenRect().GetX(), after = stops[i]->GetScreenRect().GetX();
                EXPECT_TRUE(rtl ? after < before : after > before) << name(stops[i]);
            }
        }
    }
    w->SetLanguage(0);
    testutil::Pump(100);
}

// What the keyboard types into a number field: "," and "." both separate
// the decimals, and the row takes the value over at once.
TEST_F(MainWindowTest, TypedCommaIsADecimalSeparator) {
    w->Raise();
    testutil::Pump(100);
    wxTextCtrl* field = w->e_rgb_rp->Text();
    field->SetFocus();
    ASSERT_TRUE(testutil::PumpUntil([&] { return wxWindow::FindFocus() == field; }, 2000));
    field->SelectAll();
    wxUIActionSimulator sim;
    sim.Text("50,5");
    testutil::Pump(100);
    EXPECT_EQ(field->GetValue().utf8_string(), "50,5");
    EXPECT_EQ(w->e_rgb_r->GetValue(), 129);  // 50.5 % of 255 = 128.8
    EXPECT_EQ(w->e_rgb_g->GetValue(), 255);
    // Up and down keys step from the typed value.
    w->ApplyIncrement(0.25);
    sim.Char(WXK_UP);
    testutil::Pump(60);
    EXPECT_EQ(field->GetValue().utf8_string(), "50.75");
    w->ApplyIncrement(1);
}

// A value beyond a field's limits, typed for real: while the field shows it
// the rows take what the row's rule gives (red 300 is 44, CMYK 120 changes
// nothing, so the rows keep the last text in range); once the field is left it shows its limit, and the colour and
// every other row follow what it shows.
TEST_F(MainWindowTest, LeavingAFieldWithAValueBeyondItsLimitTakesTheShownValue) {
    const struct {
        const char* Name;
        TColor Start;
        TNumberEdit* Field;
        const char* Typed;
        TNotationSource Source;
        TColor WhileTyped, AfterLeaving;
        const char* Shown;
    } cases[] = {
        {"red", 0x000000, w->e_rgb_r, "300", TNotationSource::RGB, 0x00002C, 0x0000FF, "255"},
        // Beyond 32 bits the row reads nothing; the last it read was
        // 300000000, whose low 8 bits are 0.
        {"green", 0x000000, w->e_rgb_g, "30000000000", TNotationSource::RGB, 0x000000, 0x00FF00, "255"},
        {"tcolor", 0x000000, w->e_tcolor, "3000000000", TNotationSource::TCOL, RGBToColor(ColorToRGB(300000000)),
         0xFFFFFF, "2147483647"},
        {"rgb %", 0x000000, w->e_rgb_rp, "150", TNotationSource::RGBP, 0x00007E, 0x0000FF, "100.00"},
        // Typed key by key: "12" was the last text in range.
        {"cmyk", 0xFFFFFF, w->e_cmyk_c, "120", TNotationSource::CMYK,
         RGBToColor(CMYToColor(CMYKToCMY({0.12, 0, 0, 0}))), 0xFFFF00, "100.00"},
        {"hsv", 0x8080FF, w->e_hsv_s, "150", TNotationSource::HSV, RGBToColor(HSVToColor({0, 0.15, 1})), 0x0000FF,
         "100.00"},
        {"xyz", 0x000000, w->e_xyz_x, "99", TNotationSource::XYZ, RGBToColor(XYZToColor({9, 0, 0})),
         RGBToColor(XYZToColor({kXYZLimitX, 0, 0})), "95.05"},
    };
    w->Raise();
    testutil::Pump(100);
    wxUIActionSimulator sim;
    for (const auto& c : cases) {
        w->SetColorAll(c.Start);
        w->farbfeld->SetFillColor(c.Start);
        wxTextCtrl* field = c.Field->Text();
        field->SetFocus();
        ASSERT_TRUE(testutil::PumpUntil([&] { return wxWindow::FindFocus() == field; }, 2000)) << c.Name;
        field->SelectAll();
        sim.Text(c.Typed);
        testutil::Pump(100);
        EXPECT_EQ(Text(c.Field), c.Typed) << c.Name;
        EXPECT_EQ(w->farbfeld->FillColor(), c.WhileTyped) << c.Name << " while typed";
        ExpectRowsShow(c.WhileTyped, c.Source, std::string(c.Name) + " while typed");
        sim.Char(WXK_TAB);
        ASSERT_TRUE(testutil::PumpUntil([&] { return wxWindow::FindFocus() != field; }, 2000)) << c.Name;
        testutil::Pump(60);
        EXPECT_EQ(Text(c.Field), c.Shown) << c.Name;
        EXPECT_EQ(w->farbfeld->FillColor(), c.AfterLeaving) << c.Name << " after leaving";
        ExpectRowsShow(c.AfterLeaving, c.Source, std::string(c.Name) + " after leaving");
    }
}

// Reset Settings puts the window into step with the defaults at once.
TEST_F(MainWindowTest, ResetSettingsAppliesTheDefaults) {
    TSettingsObj& settings = w->VP->SettingsObj();
    auto set = [&](int32_t AID, const std::string& AValue) {
        TSOCustomControl* c = settings.CustomControl(AID);
        ASSERT_NE(c, nullptr);
        c->Value = AValue;
        TryStrToInt(AValue, c->ValueInt);
    };
    set(1, "5");
    set(2, "0,25");
    set(3, "RGB");
    set(8, "1");
    w->ApplySettings();
    ASSERT_EQ(w->DecimalPlaces(), 5);
    ASSERT_EQ(w->ColorList->ColorFormat(), cfRGB);
    ASSERT_FALSE(w->ColorList->AllowDuplicates());
    settings.ResetSettings();
    EXPECT_EQ(w->DecimalPlaces(), 2);
    EXPECT_EQ(w->e_cmyk_c->GetDigits(), 2);
    EXPECT_EQ(w->ColorList->DecimalPlaces(), 2);
    EXPECT_DOUBLE_EQ(w->e_hsv_h->GetIncrement(), 1);
    EXPECT_EQ(w->ColorList->ColorFormat(), cfHEX);
    EXPECT_TRUE(w->ColorList->AllowDuplicates());
    // The fields show the colour afresh at the reset's decimals, not the
    // whole numbers they showed before padded with zeros.
    w->SetColorAll(0xC08040);
    set(1, "0");
    w->ApplySettings();
    ASSERT_EQ(Text(w->e_rgb_rp), "25");
    settings.ResetSettings();
    EXPECT_EQ(Text(w->e_rgb_rp), "25.10");
    EXPECT_EQ(Text(w->e_xyz_x), "19.35");
}

// Every page of the settings window, in English and in Arabic: GTK must not
// complain, and no check or radio button may be narrower than GTK needs to
// show its whole caption.
TEST_F(MainWindowTest, SettingsPagesShowWithoutComplaintsOrClippedCaptions) {
    TSettingsObj& settings = w->VP->SettingsObj();
    for (int32_t language : {0, 13}) {
        SCOPED_TRACE(language);
        settings.SetLanguage(language);
        settings.ShowSettingsWindow(0);
        TSOWindow* window = SettingsWindowOf(settings);
        ASSERT_NE(window, nullptr);
        testutil::Pump(200);
        const size_t before = complaints->Messages().size();
        wxNotebook* pages = window->PageControl();
        for (size_t i = 0; i < pages->GetPageCount(); ++i) {
            pages->SetSelection(i);
            testutil::Pump(400);  // long enough for GTK's check-mark animation
            for (wxWindow* c : pages->GetPage(i)->GetChildren()) {
                if (!dynamic_cast<wxCheckBox*>(c) && !dynamic_cast<wxRadioButton*>(c)) continue;
                int minimum = 0, natural = 0;
                gtk_widget_get_preferred_width(static_cast<GtkWidget*>(c->GetHandle()), &minimum, &natural);
                EXPECT_GE(c->GetSize().x, natural) << c->GetLabel().utf8_string();
            }
            const std::vector<std::string> cut = testutil::CutCaptions(pages->GetPage(i));
            EXPECT_TRUE(cut.empty()) << pages->GetPage(i)->GetName().utf8_string() << ": " << cut.front();
            testutil::Screenshot(window, "settings_" + std::to_string(language) + "_" +
                                             pages->GetPage(i)->GetName().utf8_string());
        }
        const std::vector<std::string> logged = complaints->Messages();
        EXPECT_EQ(logged.size(), before) << (logged.size() > before ? logged[before] : "");
        window->Close(true);
        testutil::Pump(100);
    }
    settings.SetLanguage(0);
    testutil::Pump(100);
}

// Every drop-down of every settings page opens at the entry it shows (the
// decimal places at the 2 the settings gave them, not at 0), so Alt+Down
// and Return keep it.
TEST_F(MainWindowTest, EverySettingsDropDownOpensAtItsEntry) {
    TSettingsObj& settings = w->VP->SettingsObj();
    settings.ShowSettingsWindow(0);
    TSOWindow* window = SettingsWindowOf(settings);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(testutil::WaitFor("the settings on screen", [&] { return window->IsShownOnScreen(); }));
    wxNotebook* pages = window->PageControl();
    int checked = 0;
    std::vector<std::string> wrong;
    for (size_t i = 0; i < pages->GetPageCount(); ++i) {
        pages->SetSelection(i);
        testutil::Settle();
        for (const std::string& one : testutil::DropDownsOpeningElsewhere(pages->GetPage(i), checked))
            wrong.push_back(pages->GetPage(i)->GetName().utf8_string() + ", " + one);
    }
    EXPECT_GE(checked, 6);
    EXPECT_TRUE(wrong.empty()) << [&] {
        std::string all;
        for (const std::string& one : wrong) all += "\n  " + one;
        return all;
    }();
    window->Close(true);
    testutil::Pump(100);
}

// The settings window shown again at another page while it is open, from
// the Settings menu, after each language switch: GTK must not complain about
// check or radio buttons given less room than they need (pages never shown
// before are measured with the style of before until GTK lays them out).
TEST_F(MainWindowTest, SettingsWindowShownAgainAtAnotherPageWithoutComplaints) {
    TSettingsObj& settings = w->VP->SettingsObj();
    auto choose = [&](const std::string& AItem) {
        wxMenuItem* item = w->VP->FindMenuItem(AItem);
        ASSERT_NE(item, nullptr) << AItem;
        wxCommandEvent click(wxEVT_MENU, item->GetId());  // what the menu sends
        click.SetEventObject(w);
        w->GetEventHandler()->ProcessEvent(click);
        ASSERT_TRUE(testutil::PumpUntil([&] { return SettingsWindowOf(settings) && SettingsWindowOf(settings)->IsShownOnScreen(); }));
        testutil::Pump(150);
    };
    // Every page reached from every other one at least once.
    const char* const path[] = {"m_settings_tab1", "m_settings_tab0",     "m_settings_save",
                                "m_settings_tab1", "m_settings_language", "m_settings_tab0",
                                "m_settings_save", "m_settings_language", "m_settings_tab1",
                                "m_settings_save", "m_settings_tab0",     "m_settings_language"};
    for (int32_t language : {0, LANG_AR, 0}) {
        SCOPED_TRACE(language);
        const size_t before = complaints->Messages().size();
        if (TSOWindow* open = SettingsWindowOf(settings)) {
            // The language switch as the user makes it, with the window open.
            choose("m_settings_language");
            auto* rb = dynamic_cast<wxRadioButton*>(open->FindControl("rb_language_" + std::to_string(language)));
            ASSERT_NE(rb, nullptr);
            testutil::Click(rb, 8, 300);
            ASSERT_TRUE(testutil::PumpUntil([&] { return settings.Language() == language; }));
        }
        for (const char* item : path) choose(item);
        const std::vector<std::string> logged = complaints->Messages();
        EXPECT_EQ(logged.size(), before) << (logged.size() > before ? logged[before] : "");
    }
    SettingsWindowOf(settings)->Close(true);
    testutil::Pump(100);
}

// Every decimal field shows its widest value whole at the window's first
// size, whatever the decimal places, CMYK's four fields included.
TEST_F(MainWindowTest, NumberFieldsShowTheirWidestValue) {
    w->SetClientSize(wxSize(431, 562));
    for (int32_t decimals = 0; decimals <= 9; ++decimals) {
        w->ApplyDecimalPlaces(decimals);
        testutil::Pump(60);
        for (TNumberEdit* f : w->DecimalFields()) {
            wxTextCtrl* t = f->Text();
            const int need = t->GetTextExtent(wxString::FromUTF8(f->Model().WidestText())).x;
            GdkRectangle area{};  // the text's room inside the entry, as GTK lays it out
            gtk_entry_get_text_area(GTK_ENTRY(t->GetHandle()), &area);
            EXPECT_LE(need, area.width) << decimals << " decimals, " << f->Model().WidestText() << " font "
                                        << t->GetFont().GetFractionalPointSize() << " room " << f->TextRoom();
        }
    }
    w->ApplyDecimalPlaces(2);
}

// Fields narrower than GTK's minimum for a spin button get clipped and GTK
// logs a critical for each; the rows must fit at every size down to the
// window's minimum, also after the decimal places changed.
TEST_F(MainWindowTest, NoGtkComplaintsFromCreatingAndResizing) {
    for (int32_t decimals : {2, 6, 0, 2, 9, 0, 2}) {
        w->ApplyDecimalPlaces(decimals);
        for (const wxSize size : {w->GetMinSize(), wxSize(431, 582), wxSize(360, 500), wxSize(1000, 800)}) {
            w->SetSize(size);
            testutil::Pump(60);
        }
    }
    w->SetClientSize(wxSize(431, 562));
    testutil::Pump(60);
    const std::vector<std::string> logged = complaints->Messages();
    EXPECT_TRUE(logged.empty()) << logged.size() << " complaints, the first: " << logged.front();
}

// A window manager resizes the window from outside: the new size arrives
// while GTK allocates the window, and a layout that gives a row less than its
// buttons need is drawn at once. From a large size to the smallest the hints
// allow, after the decimal places changed, GTK must have nothing to say.
TEST_F(MainWindowTest, NoGtkComplaintsWhenResizedFromOutside) {
    auto* top = static_cast<GtkWidget*>(w->GetHandle());
    const unsigned long xid = gdk_x11_window_get_xid(gtk_widget_get_window(top));
    // X sizes are the window's inside; the minimum is kept with the frame.
    auto sizeTo = [&](wxSize AInside) {
        testutil::Xdo("windowsize " + std::to_string(xid) + " " + std::to_string(AInside.x) + " " +
                      std::to_string(AInside.y));
        ASSERT_TRUE(testutil::PumpUntil([&] {
            return gtk_widget_get_allocated_width(top) == AInside.x &&
                   gtk_widget_get_allocated_height(top) == AInside.y;
        })) << AInside.x << "x" << AInside.y;
        testutil::Pump(60);
    };
    for (int32_t decimals : {9, 0, 2, 6, 0}) {
        w->ApplyDecimalPlaces(decimals);
        testutil::Pump(100);
        // Large, or the least the hints allow where text is laid out larger.
        sizeTo(wxSize(std::max(1000, w->GetMinSize().x), std::max(800, w->GetMinSize().y)));
        const wxSize frame =
            w->GetSize() - wxSize(gtk_widget_get_allocated_width(top), gtk_widget_get_allocated_height(top));
        sizeTo(w->GetMinSize() - frame);
        EXPECT_TRUE(complaints->Messages().empty())
            << "after " << decimals << " decimals: " << complaints->Messages().front();
        // The copy buttons whole, each inside its row, at the smallest size.
        for (wxWindow* copy : {w->copy_hex, w->copy_rgb, w->copy_rgbp, w->copy_cmyk, w->copy_cmy, w->copy_hsv,
                               w->copy_tcol, w->copy_xyz, w->copy_xyzk}) {
            auto* button = static_cast<GtkWidget*>(copy->GetHandle());
            int minW = 0, natW = 0, minH = 0, natH = 0;
            gtk_widget_get_preferred_width(button, &minW, &natW);
            gtk_widget_get_preferred_height(button, &minH, &natH);
            EXPECT_GE(gtk_widget_get_allocated_width(button), minW) << decimals << " decimals";
            EXPECT_GE(gtk_widget_get_allocated_height(button), minH) << decimals << " decimals";
            EXPECT_LE(copy->GetRect().GetRight(), copy->GetParent()->GetClientSize().x - 1) << decimals << " decimals";
        }
    }
}

}  // namespace
