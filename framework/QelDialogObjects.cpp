#include "framework/QelDialogObjects.h"
#include "framework/ScreenScale.h"

#include <wx/wx.h>
#include <wx/generic/stattextg.h>
#include <wx/iconbndl.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "MakerSites.h"
#include "controls/MirrorPanels.h"
#include "framework/MenuAccessKeys.h"
#include "framework/QelControlArranger.h"
#include "framework/WebBrowser.h"
#include "framework/WebLinks.h"

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string ReplaceAllText(std::string s, const std::string& from, const std::string& to) {
    std::size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
    return s;
}

// "scheme://..." or "mailto:...": the text names its own protocol.
bool HasScheme(const std::string& s) {
    if (StartsWith(s, "mailto:")) return true;
    const std::size_t p = s.find("://");
    if (p == std::string::npos || p == 0 || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(p), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

}  // namespace

TProgMessageDialog::TProgMessageDialog(const std::string& ACaption) : Caption(ACaption) {
    OnOpenURL = [](const std::string& url) { OpenInWebBrowser(url); };
}

TProgMessageDialog::~TProgMessageDialog() {
    FWindow = nullptr;  // the window is gone with its modal run
    FRows.clear();
}

int32_t TProgMessageDialog::AddRow(int32_t AKind, const std::string& AText) {
    FRows.push_back({AKind, AText});
    return static_cast<int32_t>(FRows.size()) - 1;
}

std::string TProgMessageDialog::LinkAddress(const std::string& ALinkText) const {
    std::string s = ALinkText;
    if (StartsWith(s, "www.") || StartsWith(s, "de.") || StartsWith(s, "en.") || StartsWith(s, "es.") ||
        StartsWith(s, "fr."))
        s = "http://" + s;
    else if (!HasScheme(s))
        s = "http://www." + s;
    const std::size_t dash = s.find(" - ");
    if (dash != std::string::npos) s.erase(dash);
    auto lowerCase = [](std::string t) {
        std::transform(t.begin(), t.end(), t.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return t;
    };
    if (lowerCase(s).find(lowerCase(kMakerSiteWord)) != std::string::npos && s.find('#') == std::string::npos)
        s += LinkAppendix;
    s = ReplaceAllText(s, ".de&", ".de/&");
    s = ReplaceAllText(s, ".com&", ".com/&");
    return SlashBeforeQueryOnBareHost(std::move(s));
}

int32_t TProgMessageDialog::Execute() {
    const int screenWidth = wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
    const int screenHeight = wxSystemSettings::GetMetric(wxSYS_SCREEN_Y);
    // The sizes are given at 96 dpi and grow with the screen's resolution.
    if (screenWidth < ScaleFrom96(FormWidth)) FormWidth = UnscaleTo96At(screenWidth, ScreenPixelsPerInch()) - 30;
    FTextWidth = FormWidth - 120;
    const int formWidth = ScaleFrom96(FormWidth), textWidth = ScaleFrom96(FTextWidth);
    const int controlSpace = ScaleFrom96(ControlSpace), sectionSpace = ScaleFrom96(SectionSpace);

    wxDialog dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxID_ANY, wxString::FromUTF8(Caption),
                 wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP);
    FWindow = &dlg;
    // Before any control is placed: the toolkit then mirrors every place.
    ReadInCatalogueDirection(&dlg);
    dlg.SetClientSize(formWidth, ScaleFrom96(FormHeight));

    // The application's icon, the image nearest 48 x 48.
    auto* top = wxTheApp ? dynamic_cast<wxTopLevelWindow*>(wxTheApp->GetTopWindow()) : nullptr;
    if (top && top != &dlg && !top->GetIcons().IsEmpty()) {
        const wxIcon icon = top->GetIcons().GetIcon(wxSize(48, 48), wxIconBundle::FALLBACK_NEAREST_LARGER);
        if (icon.IsOk()) {
            wxBitmap bmp;
            bmp.CopyFromIcon(icon);
            const wxImage img = bmp.ConvertToImage().Scale(48, 48, wxIMAGE_QUALITY_HIGH);
            new wxStaticBitmap(&dlg, wxID_ANY, wxBitmap(img), wxPoint(ScaleFrom96(18), ScaleFrom96(25)), wxSize(48, 48));
        }
    }

    TControlArranger arranger;
    arranger.SetStartPosition(ScaleFrom96(100), ScaleFrom96(25));
    arranger.ResetToStart();
    arranger.SpaceVerticalBetweenControls = controlSpace;
    arranger.SpaceVertical = sectionSpace;
    // The buttons first, keyed as one set before each is measured.
    std::vector<wxButton*> buttons;
    for (const TRow& row : FRows)
        if (row.Kind == 4) buttons.push_back(new wxButton(&dlg, wxID_OK, wxString::FromUTF8(row.Text)));
    SetButtonAccessKeys(&dlg);
    size_t nextButton = 0;
    wxWindow* last = nullptr;
    for (const TRow& row : FRows) {
        const wxString text = wxString::FromUTF8(row.Text);
        switch (row.Kind) {
            case 0: {
                auto* l = new wxStaticText(&dlg, wxID_ANY, text);
                wxFont f = l->GetFont();
                f.SetPointSize(12);
                l->SetFont(f);
                l->SetSize(l->GetTextExtent(text));
                arranger.PlaceBelow(l);
                arranger.AddSpace();
                last = l;
                break;
            }
            case 1:
            case 2: {
                auto* l = new wxStaticText(&dlg, wxID_ANY, text, wxDefaultPosition, wxSize(textWidth, -1));
                if (row.Kind == 2) l->SetFont(l->GetFont().Bold());
                l->Wrap(textWidth);
                l->SetSize(textWidth, l->GetBestSize().y);
                if (row.Kind == 2) arranger.CurrentTop += sectionSpace / 2;
                arranger.PlaceBelow(l);
                if (row.Kind == 2) arranger.CurrentTop += sectionSpace / 2;
                last = l;
                break;
            }
            case 3: {
                // A generic label is a real window, so it gets the clicks.
                auto* l = new wxGenericStaticText(&dlg, wxID_ANY, text);
                l->SetForegroundColour(wxColour(0x80, 0, 0));
                l->SetCursor(wxCursor(wxCURSOR_HAND));
                l->SetSize(l->GetBestSize());
                const std::string linkText = row.Text;
                l->Bind(wxEVT_LEFT_UP, [this, linkText](wxMouseEvent&) {
                    if (OnOpenURL) OnOpenURL(LinkAddress(linkText));
                });
                arranger.PlaceBelow(l);
                last = l;
                break;
            }
            case 4: {
                wxButton* b = buttons[nextButton++];
                b->SetSize(b->GetBestSize());
                b->Bind(wxEVT_BUTTON, [&dlg](wxCommandEvent&) { dlg.EndModal(wxID_OK); });
                arranger.AddSpace();
                arranger.FitAndPlaceBelow(b);
                last = b;
                break;
            }
            case 5:
                arranger.AddHalfSpace();
                break;
            default:
                break;
        }
    }
    const int bottom = arranger.CurrentTop + (last ? last->GetSize().y : 0) + controlSpace;
    if (dlg.GetClientSize().y < bottom) dlg.SetClientSize(formWidth, bottom + sectionSpace + ScaleFrom96(7));
    // The rows are laid out for this client size: the screen margin gives
    // way before they are cut.
    FitToWorkArea(dlg, dlg.GetClientSize());
    dlg.CentreOnScreen();
    dlg.Move(dlg.GetPosition().x, (screenHeight - dlg.GetSize().y) / 2);
    dlg.Bind(wxEVT_CLOSE_WINDOW, [&dlg](wxCloseEvent&) { dlg.EndModal(wxID_CANCEL); });

    const int result = dlg.ShowModal();
    FWindow = nullptr;
    return result == wxID_OK ? 1 : 2;
}
