#include "framework/QelControlHelpers.h"

#include <wx/wx.h>
#include <wx/fontenum.h>
#include <wx/graphics.h>
#include <wx/scrolwin.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>

#include "controls/AdvancedMemo.h"
#include "controls/LineEdit.h"
#include "controls/MirrorPanels.h"
#include "framework/ScreenScale.h"
#include "framework/AccessKeys.h"
#include "framework/MessageBox.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"

namespace {

constexpr int kMargin = 14;
constexpr int kGap = 8;
constexpr int kButtonHeight = 27;

wxString WX(const std::string& s) { return wxString::FromUTF8(s); }

// Lines split at CRLF when the text holds one, else at LF, else at CR.
TStrArray SplitLines(const std::string& text) {
    std::string sep = text.find("\r\n") != std::string::npos ? "\r\n"
                      : text.find('\n') != std::string::npos ? "\n"
                                                             : "\r";
    TStrArray lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = text.find(sep, start);
        if (p == std::string::npos) break;
        lines.push_back(text.substr(start, p - start));
        start = p + sep.size();
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::string Trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= 32) ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= 32) --b;
    return s.substr(a, b - a);
}

// Widest line and tallest line of a text block, measured in the window's font.
struct TTextMetrics {
    int maxWidth = 0;
    int lineHeight = 0;
};
TTextMetrics Measure(wxWindow* w, const TStrArray& lines) {
    TTextMetrics m;
    wxClientDC dc(w);
    dc.SetFont(w->GetFont());
    for (const std::string& line : lines) {
        // an empty line still has the height of a line
        const wxSize sz = dc.GetTextExtent(line.empty() ? wxString("Wg") : WX(line));
        if (!line.empty()) m.maxWidth = std::max(m.maxWidth, sz.x);
        m.lineHeight = std::max(m.lineHeight, sz.y);
    }
    return m;
}

int TextWidth(wxWindow* w, const std::string& s) {
    wxClientDC dc(w);
    dc.SetFont(w->GetFont());
    return dc.GetTextExtent(WX(s)).x;
}

// The small confirm and decline images of the dialog buttons, drawn here so
// that they look the same on every theme.
wxBitmap ButtonImage(bool confirm) {
    wxImage img(16, 16);
    img.InitAlpha();
    std::fill_n(img.GetAlpha(), 16 * 16, static_cast<unsigned char>(0));
    wxBitmap out(img, 32);
    {
        wxMemoryDC dc(out);
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        if (gc) {
            gc->SetPen(gc->CreatePen(wxGraphicsPenInfo(confirm ? wxColour(46, 139, 52) : wxColour(192, 40, 40)).Width(2.5)));
            wxGraphicsPath path = gc->CreatePath();
            if (confirm) {
                path.MoveToPoint(3, 8.5);
                path.AddLineToPoint(6.5, 12);
                path.AddLineToPoint(13, 4.5);
            } else {
                path.MoveToPoint(4, 4);
                path.AddLineToPoint(12, 12);
                path.MoveToPoint(12, 4);
                path.AddLineToPoint(4, 12);
            }
            gc->StrokePath(path);
        }
    }
    return out;
}

// A run-time input dialog: fixed border, no border icons, above other
// windows; the buttons end it with the numeric results 1 or 2. Messages
// and questions are the framework's box (framework/MessageBox.h).
class TRunTimeDialog : public wxDialog {
public:
    TRunTimeDialog(const std::string& caption, bool sizeable)
        : wxDialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxID_ANY, WX(caption), wxDefaultPosition,
                   wxDefaultSize, wxCAPTION | wxSTAY_ON_TOP | (sizeable ? wxRESIZE_BORDER : 0)) {
        // Reads in the catalogue language's direction: the places set in
        // code are mirrored for a right-to-left language.
        ReadInCatalogueDirection(this);
        // Closed another way than by a button: the cancel result.
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(idCancel); });
        // Enter presses the default button, also from a one-line edit (GTK
        // leaves that to the entry); a memo keeps Enter for its new lines.
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
            const int key = e.GetKeyCode();
            auto* text = dynamic_cast<wxTextCtrl*>(FindFocus());
            auto* button = dynamic_cast<wxButton*>(FindFocus());
            if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && e.GetModifiers() == wxMOD_NONE && !button &&
                !(text && text->IsMultiLine()) && FDefaultId != wxID_NONE) {
                EndModal(FDefaultId);
                return;
            }
            e.Skip();
        });
    }

    void SetDefaultButton(wxButton* b) {
        b->SetDefault();
        FDefaultId = b->GetId();
    }

    // Sized for its text, the window may exceed a small screen.
    int ShowModal() override {
        FitToWorkArea(*this);
        return wxDialog::ShowModal();
    }

    // Own ids, not the stock ones: GTK would put its stock caption on a stock
    // button whose caption is empty.
    static constexpr wxWindowID idOk = wxID_HIGHEST + 1, idCancel = wxID_HIGHEST + 2;

    wxButton* AddButton(wxWindowID id, const std::string& caption, bool confirm, int left, int top, int width) {
        static const std::map<wxWindowID, const char*> names = {
            {idOk, "btOk"}, {idCancel, "btCancel"}};
        auto* b = new wxButton(this, id, WX(caption), wxPoint(left, top), wxSize(width, kButtonHeight), 0,
                               wxDefaultValidator, names.at(id));
        b->SetBitmap(ButtonImage(confirm));
        Bind(
            wxEVT_BUTTON, [this, id](wxCommandEvent&) { EndModal(id); }, id);
        return b;
    }

    static int32_t ResultOf(int wxResult) {
        switch (wxResult) {
            case wxID_OK:
            case idOk: return mrOk;
            default: return mrCancel;
        }
    }

private:
    wxWindowID FDefaultId = wxID_NONE;
};

// Menus whose items were hidden: the full item order, hidden items owned here.
struct TMenuSlot {
    wxMenuItem* item;
    std::unique_ptr<wxMenuItem> shelved;  // set while the item is hidden
};
std::map<wxMenu*, std::vector<TMenuSlot>>& MenuModels() {
    static std::map<wxMenu*, std::vector<TMenuSlot>> models;
    return models;
}

// Brings the kept order in line with the menu: items added by the caller are
// taken in after their predecessor, items removed by the caller are dropped.
std::vector<TMenuSlot>& SyncMenuModel(wxMenu* menu) {
    auto& model = MenuModels()[menu];
    const wxMenuItemList& items = menu->GetMenuItems();
    std::erase_if(model, [&](const TMenuSlot& s) { return !s.shelved && !items.Find(s.item); });
    std::size_t insertAt = 0;
    for (wxMenuItem* it : items) {
        auto pos = std::find_if(model.begin(), model.end(), [&](const TMenuSlot& s) { return s.item == it; });
        if (pos == model.end()) {
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(insertAt), TMenuSlot{it, nullptr});
            ++insertAt;
        } else {
            insertAt = static_cast<std::size_t>(pos - model.begin()) + 1;
        }
    }
    return model;
}

bool IsDivider(wxMenuItem* it) { return it->IsSeparator() || it->GetItemLabel() == "-"; }

std::string MonospaceFontName(const std::string& fallback) {
    static const char* const kNames[] = {"Consolas",
                                         "Lucida Console",
                                         "Courier New",
                                         "Menlo",
                                         "Andale Mono",
                                         "Courier 10 Pitch",
                                         "Courier 10 Pitch BT",
                                         "Courier 10 Pitch BT Roman",
                                         "Liberation Mono",
                                         "FreeMono",
                                         "Courier"};
    const wxArrayString installed = wxFontEnumerator::GetFacenames();
    for (const char* name : kNames)
        for (const wxString& f : installed)
            if (f == name) return name;
    return fallback;
}

int FontSizeForHeight(const std::string& face, int height) {
    wxBitmap bmp(8, 8);
    wxMemoryDC dc(bmp);
    for (int size = 1; size < 500; ++size) {
        dc.SetFont(wxFont(wxFontInfo(size).FaceName(WX(face))));
        if (dc.GetTextExtent("Wg").y >= height) return size;
    }
    return 500;
}

}  // namespace

// ---- dialogs -------------------------------------------------------------

// The message and question forms are the framework's one box.
void ShowMessageForm(const std::string& ACaption, const std::string& AText, const std::string& AOkCaption) {
    ShowMessageBox(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, ACaption, AText, mbInformation, AOkCaption);
}

// A short text between quotes; a long one as it is, where the box scrolls.
void ShowLongText(const std::string& ACaption, const std::string& AText, int32_t AMaxLength) {
    ShowMessageForm(ACaption, static_cast<int64_t>(AText.size()) < AMaxLength ? "\"" + AText + "\"" : AText,
                    SprText(191));
}

void ShowStringMessage(const std::string& AText) { ShowLongText("String", AText, 400); }

std::string InputText(const std::string& ACaption, const std::string& APrompt, const std::string& AOkCaption,
                      const std::string& ACancelCaption, const std::string& ADefault, bool APassword) {
    return ShowInputDialog(ACaption, APrompt, AOkCaption, ACancelCaption, ADefault, idkText, {}, APassword);
}

std::string InputSelect(const std::string& ACaption, const std::string& APrompt, const std::string& AOkCaption,
                        const std::string& ACancelCaption, const std::string& ADefault, const TStrArray& AItems) {
    return ShowInputDialog(ACaption, APrompt, AOkCaption, ACancelCaption, ADefault, idkList, AItems, false);
}

std::string InputMemo(const std::string& ACaption, const std::string& APrompt, const std::string& AOkCaption,
                      const std::string& ACancelCaption, const std::string& ADefault) {
    return ShowInputDialog(ACaption, APrompt, AOkCaption, ACancelCaption, ADefault, idkMemo, {}, false);
}

std::string ShowInputDialog(const std::string& ACaption, const std::string& APrompt, const std::string& AOkCaption,
                            const std::string& ACancelCaption, const std::string& ADefault, TInputDialogKind AKind,
                            const TStrArray& AItems, bool APassword) {
    std::string value = NoValueText();
    TRunTimeDialog dlg(ACaption, AKind == idkMemo);
    const std::string trimmed = Trim(APrompt);
    const TStrArray lines = SplitLines(trimmed);
    const TTextMetrics m = Measure(&dlg, lines);
    int clientWidth = std::max(300, m.maxWidth + 50);
    if (AKind == idkList)
        for (const std::string& item : AItems) clientWidth = std::max(clientWidth, TextWidth(&dlg, item) + 80);
    // The buttons' access keys, as in the framework's box; the width is the
    // shown caption's, a key appended "(S)" included.
    const TStrArray marked = WithAccessKeys({AOkCaption, ACancelCaption});
    const int buttonWidth = std::max(85, std::max(TextWidth(&dlg, WithoutAccessKeys(marked[0])),
                                                  TextWidth(&dlg, WithoutAccessKeys(marked[1]))) +
                                             40);
    const bool hasCancel = !ACancelCaption.empty();
    // never narrower than the button row, so no button leaves the window
    clientWidth = std::max(clientWidth, (hasCancel ? 2 * buttonWidth + 10 : buttonWidth) + 2 * kMargin);
    const int innerWidth = clientWidth - 2 * kMargin;
    const int lineCount = trimmed.empty() ? 0 : static_cast<int>(lines.size());

    auto* label = new wxStaticText(&dlg, wxID_ANY, WX(APrompt), wxPoint(kMargin, kMargin),
                                   wxSize(innerWidth, std::max(lineCount * m.lineHeight, 1)));
    label->Wrap(innerWidth);
    const int inputTop = kMargin + kGap + lineCount * m.lineHeight;

    wxTextCtrl* edit = nullptr;
    wxChoice* combo = nullptr;
    TAdvancedMemo* memo = nullptr;
    int nextTop = 0;
    switch (AKind) {
        case idkText:
            edit = new TLineEdit(&dlg, wxID_ANY, WX(ADefault), wxPoint(kMargin, inputTop), wxSize(innerWidth, -1),
                                  APassword ? wxTE_PASSWORD : 0);
            nextTop = edit->GetRect().GetBottom() + 1 + kMargin;
            break;
        case idkList: {
            wxArrayString choices;
            for (const std::string& item : AItems) choices.Add(WX(item));
            combo = new wxChoice(&dlg, wxID_ANY, wxPoint(kMargin, inputTop), wxSize(innerWidth, -1), choices);
            if (!choices.empty()) combo->SetSelection(0);
            nextTop = combo->GetRect().GetBottom() + 1 + kMargin;
            break;
        }
        case idkMemo:
            memo = new TAdvancedMemo(&dlg, wxID_ANY, WX(ADefault), wxPoint(kMargin, inputTop), wxSize(innerWidth, 140));
            nextTop = inputTop + 140 + kGap + 2;
            break;
    }

    const int okLeft = hasCancel ? clientWidth - kMargin - 2 * buttonWidth - 10 : clientWidth - kMargin - buttonWidth;
    wxButton* ok = dlg.AddButton(TRunTimeDialog::idOk, marked[0], true, okLeft, nextTop, buttonWidth);
    dlg.SetDefaultButton(ok);
    wxButton* cancel = nullptr;
    if (hasCancel) {
        cancel = dlg.AddButton(TRunTimeDialog::idCancel, marked[1], false, clientWidth - kMargin - buttonWidth, nextTop,
                               buttonWidth);
        dlg.SetEscapeId(TRunTimeDialog::idCancel);
    } else {
        dlg.SetEscapeId(wxID_NONE);
    }
    const int clientHeight = nextTop + kButtonHeight + kMargin - 2;
    dlg.SetClientSize(clientWidth, clientHeight);

    if (memo) {
        // Memo kind: the memo follows the window, the buttons keep to the
        // bottom right corner.
        dlg.SetMinClientSize(wxSize(clientWidth, nextTop));
        const wxPoint okHome = ok->GetPosition();
        const wxPoint cancelHome = cancel ? cancel->GetPosition() : wxPoint();
        dlg.Bind(wxEVT_SIZE, [=, &dlg](wxSizeEvent& e) {
            const wxSize c = dlg.GetClientSize();
            const int dx = c.x - clientWidth, dy = c.y - clientHeight;
            memo->SetSize(kMargin, inputTop, clientWidth - 2 * kMargin + dx, 140 + dy);
            ok->Move(okHome.x + dx, okHome.y + dy);
            if (cancel) cancel->Move(cancelHome.x + dx, cancelHome.y + dy);
            e.Skip();
        });
        memo->SetFocus();
    } else if (edit) {
        edit->SetFocus();
        edit->SelectAll();
    } else if (combo) {
        combo->SetFocus();
    }

    dlg.CentreOnParent();
    if (TRunTimeDialog::ResultOf(dlg.ShowModal()) == mrOk) {
        if (edit) value = edit->GetValue().utf8_string();
        if (combo) value = combo->GetStringSelection().utf8_string();
        if (memo) value = memo->GetValue().utf8_string();
    }
    return value;
}

int32_t ShowQuestionForm(const std::string& ACaption, const std::string& AQuestion, const std::string& AYesCaption,
                         const std::string& ANoCaption, const std::string& ACancelCaption) {
    return ShowQuestionDlg(ACaption, AQuestion, AYesCaption, ANoCaption, ACancelCaption);
}

int32_t ShowQuestionDlg(const std::string& ACaption, const std::string& AQuestion, const std::string& AYesCaption,
                        const std::string& ANoCaption, const std::string& ACancelCaption) {
    return ShowQuestionBox(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, ACaption, AQuestion, AYesCaption, ANoCaption,
                           ACancelCaption);
}

bool AskQuestion(const std::string& ACaption, const std::string& AQuestion, const std::string& AYesCaption,
                 const std::string& ANoCaption, bool AUseForm) {
    const int32_t r = AUseForm ? ShowQuestionForm(ACaption, AQuestion, AYesCaption, ANoCaption, NoValueText())
                               : ShowQuestionDlg(ACaption, AQuestion, AYesCaption, ANoCaption, NoValueText());
    return r == mrYes;
}

int32_t AskQuestion3(const std::string& ACaption, const std::string& AQuestion, const std::string& AYesCaption,
                     const std::string& ANoCaption, const std::string& ACancelCaption, bool AUseForm) {
    return AUseForm ? ShowQuestionForm(ACaption, AQuestion, AYesCaption, ANoCaption, ACancelCaption)
                    : ShowQuestionDlg(ACaption, AQuestion, AYesCaption, ANoCaption, ACancelCaption);
}

// ---- layout helpers ------------------------------------------------------

void SetMenuItemVisible(wxMenu* AMenu, wxMenuItem* AItem, bool AVisible) {
    if (!AMenu || !AItem) return;
    auto& model = SyncMenuModel(AMenu);
    auto pos = std::find_if(model.begin(), model.end(), [&](const TMenuSlot& s) { return s.item == AItem; });
    if (pos == model.end() || (pos->shelved == nullptr) == AVisible) return;
    if (AVisible) {
        std::size_t index = 0;  // position among the attached items before it
        for (auto it = model.begin(); it != pos; ++it)
            if (!it->shelved) ++index;
        AMenu->Insert(index, pos->shelved.release());
    } else {
        pos->shelved.reset(AMenu->Remove(AItem));
    }
}

bool IsMenuItemVisible(wxMenu* AMenu, wxMenuItem* AItem) {
    if (!AMenu || !AItem) return false;
    auto& model = SyncMenuModel(AMenu);
    auto pos = std::find_if(model.begin(), model.end(), [&](const TMenuSlot& s) { return s.item == AItem; });
    return pos != model.end() && !pos->shelved;
}

void ForgetHiddenMenuItems(wxMenu* AMenu) { MenuModels().erase(AMenu); }

void TidyMenuSeparators(wxMenu* AMenu) {
    if (!AMenu) return;
    std::vector<wxMenuItem*> order;
    for (const TMenuSlot& s : SyncMenuModel(AMenu)) order.push_back(s.item);
    bool seen = false;
    wxMenuItem* lastShown = nullptr;
    for (wxMenuItem* it : order) {
        if (IsDivider(it)) {
            SetMenuItemVisible(AMenu, it, seen);
            if (seen) lastShown = it;
            seen = false;
        } else if (IsMenuItemVisible(AMenu, it)) {
            seen = true;
        }
    }
    if (!seen && lastShown) SetMenuItemVisible(AMenu, lastShown, false);
}

namespace {

// An item's caption as literal text, and the accelerator that follows it.
std::pair<std::string, std::string> SplitMenuLabel(const wxString& ALabel) {
    const int tab = ALabel.Find('\t');
    const wxString accel = tab == wxNOT_FOUND ? wxString() : ALabel.Mid(static_cast<size_t>(tab));
    const wxString caption = tab == wxNOT_FOUND ? ALabel : ALabel.Left(static_cast<size_t>(tab));
    return {WithoutAccessKeys(caption.utf8_string()), accel.utf8_string()};
}

}  // namespace

void SetMenuAccessKeys(wxMenu* AMenu) {
    if (!AMenu) return;
    std::vector<wxMenuItem*> items;
    TStrArray captions;
    std::vector<std::string> accels;
    for (wxMenuItem* item : AMenu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        if (item->IsSubMenu()) SetMenuAccessKeys(item->GetSubMenu());
        auto [caption, accel] = SplitMenuLabel(item->GetItemLabel());
        items.push_back(item);
        captions.push_back(caption);
        accels.push_back(accel);
    }
    const TStrArray marked = WithAccessKeys(captions);
    for (size_t i = 0; i < items.size(); ++i) {
        const wxString label = WX(marked[i] + accels[i]);
        if (items[i]->GetItemLabel() != label) items[i]->SetItemLabel(label);
    }
}

namespace {

void SetMenuTitleAccessKeys(wxMenuBar* ABar) {
    TStrArray titles;
    for (size_t i = 0; i < ABar->GetMenuCount(); ++i) titles.push_back(SplitMenuLabel(ABar->GetMenuLabel(i)).first);
    const TStrArray marked = WithAccessKeys(titles);
    for (size_t i = 0; i < marked.size(); ++i)
        if (ABar->GetMenuLabel(i) != WX(marked[i])) ABar->SetMenuLabel(i, WX(marked[i]));
}

// A caption that came without its key: one that can have a key (a letter
// or digit), and no single "&". A caption that can have none is never
// keyed, so it must not send its menu to be keyed again at every idle time.
bool LacksAccessKey(const wxString& ALabel) {
    const wxString caption = ALabel.BeforeFirst('\t');
    bool keyable = false;
    for (const wxUniChar c : caption)
        if (g_unichar_isalnum(static_cast<gunichar>(c.GetValue()))) keyable = true;
    if (!keyable) return false;
    for (size_t i = 0; i < caption.size(); ++i)
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&')
                ++i;
            else
                return false;
        }
    return true;
}

void RenewMenuKeys(wxMenu* AMenu) {
    bool lacking = false;
    for (wxMenuItem* item : AMenu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        if (item->IsSubMenu()) RenewMenuKeys(item->GetSubMenu());
        lacking = lacking || LacksAccessKey(item->GetItemLabel());
    }
    if (lacking) SetMenuAccessKeys(AMenu);
}

}  // namespace

namespace {

void CollectButtons(wxWindow* AWindow, std::vector<wxButton*>& AButtons) {
    for (wxWindow* c : AWindow->GetChildren()) {
        if (c->IsTopLevel()) continue;
        if (auto* b = dynamic_cast<wxButton*>(c))
            AButtons.push_back(b);
        else
            CollectButtons(c, AButtons);
    }
}

bool HasLetter(const std::string& AText) {
    if (!g_utf8_validate(AText.data(), static_cast<gssize>(AText.size()), nullptr)) return false;
    for (const char* p = AText.c_str(); *p; p = g_utf8_next_char(p))
        if (g_unichar_isalpha(g_utf8_get_char(p))) return true;
    return false;
}

}  // namespace

void SetButtonAccessKeys(wxWindow* AWindow) {
    if (!AWindow) return;
    std::vector<wxButton*> all, buttons;
    CollectButtons(AWindow, all);
    TStrArray captions;
    for (wxButton* b : all) {
        const std::string caption = WithoutAccessKeys(b->GetLabel().utf8_string());
        if (!HasLetter(caption)) continue;
        buttons.push_back(b);
        captions.push_back(caption);
    }
    const TStrArray marked = WithAccessKeys(captions);
    // A new caption leaves the size measured for the old one in place.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->GetLabel() != WX(marked[i])) buttons[i]->SetLabel(WX(marked[i]));
        buttons[i]->InvalidateBestSize();
    }
}

void SetMenuAccessKeys(wxMenuBar* ABar) {
    if (!ABar) return;
    for (size_t i = 0; i < ABar->GetMenuCount(); ++i) SetMenuAccessKeys(ABar->GetMenu(i));
    SetMenuTitleAccessKeys(ABar);
}

void KeepMenuBarWhole(wxMenuBar* ABar) {
    auto* bar = ABar ? static_cast<GtkWidget*>(ABar->GetHandle()) : nullptr;
    if (!bar || !GTK_IS_CONTAINER(bar)) return;
    // A window manager's notice for a move or a raise, arriving while the
    // window's own resize is under way, makes GTK lay the window out at its
    // old width. Titles that just grew (a language switch) then get less
    // than their least width, which GTK refuses; titles that may shorten
    // for that moment take any width.
    GList* items = gtk_container_get_children(GTK_CONTAINER(bar));
    for (GList* i = items; i; i = i->next) {
        GtkWidget* label = GTK_IS_BIN(i->data) ? gtk_bin_get_child(GTK_BIN(i->data)) : nullptr;
        if (label && GTK_IS_LABEL(label) && gtk_label_get_ellipsize(GTK_LABEL(label)) != PANGO_ELLIPSIZE_END)
            gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
    }
    g_list_free(items);
    // The window's least width holds the titles whole.
    wxFrame* frame = ABar->GetFrame();
    if (!frame) return;
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(bar, &minimum, &natural);
    const int least = natural + frame->GetSize().x - frame->GetClientSize().x;
    const wxSize now = frame->GetMinSize();
    if (now.x < least) SetLeastSize(*frame, wxSize(least, now.y));
}

void RenewMenuAccessKeys(wxMenuBar* ABar) {
    if (!ABar) return;
    bool lacking = false;
    for (size_t i = 0; i < ABar->GetMenuCount(); ++i) {
        RenewMenuKeys(ABar->GetMenu(i));
        lacking = lacking || LacksAccessKey(ABar->GetMenuLabel(i));
    }
    if (lacking) SetMenuTitleAccessKeys(ABar);
}

void ApplyMonospaceFont(wxWindow* ARefControl, wxWindow* C1, wxWindow* C2, wxWindow* C3, wxWindow* C4,
                        wxWindow* C5) {
    const std::string name = MonospaceFontName(NoValueText());
    if (name == NoValueText() || !ARefControl) return;
    int height;
    {
        wxClientDC dc(ARefControl);
        dc.SetFont(ARefControl->GetFont());
        height = dc.GetTextExtent("Wg").y;
    }
    const int size = FontSizeForHeight(name, height);
    for (wxWindow* c : {C1, C2, C3, C4, C5})
        if (c) {
            wxFont f = c->GetFont();
            f.SetFaceName(WX(name));
            f.SetPointSize(size);
            c->SetFont(f);
        }
}

int32_t FitWidthToCaption(wxWindow* AControl, wxDC& ACanvas, int32_t AMinWidth, int32_t APadding) {
    if (!AControl) return 0;
    const int w = ACanvas.GetTextExtent(wxControl::RemoveMnemonics(AControl->GetLabel())).x;
    if (dynamic_cast<wxCheckBox*>(AControl)) return std::max(AMinWidth, w + 25);
    const int width = std::max(AMinWidth, w + 2 * APadding);
    AControl->SetSize(-1, -1, width, -1, wxSIZE_USE_EXISTING);
    if (dynamic_cast<wxButton*>(AControl)) return width;
    return AControl->GetSize().x;
}

int32_t MaxControlHeight(wxWindow* C1, wxWindow* C2, wxWindow* C3, wxWindow* C4, wxWindow* C5) {
    return MaxHeightOf({C1, C2, C3, C4, C5});
}

int32_t MaxHeightOf(const TControlArray& AControls) {
    int h = 0;
    for (wxWindow* c : AControls)
        if (c) h = std::max(h, c->GetSize().y);
    return h;
}

int32_t MinTopOf(const TControlArray& AControls) {
    int t = INT32_MAX;
    for (wxWindow* c : AControls)
        if (c) t = std::min(t, c->GetPosition().y);
    return t;
}

void CenterControlsVertically(const TControlArray& AControls) {
    const int h = MaxHeightOf(AControls);
    const int t = MinTopOf(AControls);
    for (wxWindow* c : AControls)
        if (c && c->GetSize().y != h) c->Move(c->GetPosition().x, t + (h - c->GetSize().y) / 2);
}

void StackControlsVertically(wxWindow* C1, wxWindow* C2, wxWindow* C3, wxWindow* C4, wxWindow* C5, wxWindow* C6) {
    int top = 0;
    for (wxWindow* c : {C1, C2, C3, C4, C5, C6})
        if (c && c->IsShown()) {
            c->Move(c->GetPosition().x, top);
            top += c->GetSize().y;
        }
}

void SetCheckedSilently(wxWindow* AControl, bool AChecked) {
    // wx raises no event for a change made in code; checking it here keeps
    // that promise explicit for every check box and radio button class.
    if (auto* cb = dynamic_cast<wxCheckBox*>(AControl)) {
        wxEventBlocker block(cb, wxEVT_CHECKBOX);
        cb->SetValue(AChecked);
    } else if (auto* rb = dynamic_cast<wxRadioButton*>(AControl)) {
        wxEventBlocker block(rb, wxEVT_RADIOBUTTON);
        rb->SetValue(AChecked);
    }
}

namespace {

// Widens the check and radio buttons below AWindow that have less width than
// GTK's current measure (GTK's complaint is about the width only).
void WidenCheckButtons(wxWindow* AWindow) {
    for (wxWindow* c : AWindow->GetChildren()) {
        if (c->IsTopLevel() || c->IsBeingDeleted()) continue;
        WidenCheckButtons(c);
        if (!dynamic_cast<wxCheckBox*>(c) && !dynamic_cast<wxRadioButton*>(c)) continue;
        auto* widget = static_cast<GtkWidget*>(c->GetHandle());
        if (!widget || !gtk_widget_get_visible(widget)) continue;
        int minWidth = 0, natural = 0;
        gtk_widget_get_preferred_width(widget, &minWidth, &natural);
        if (c->GetSize().x >= minWidth) continue;
        c->InvalidateBestSize();
        c->SetSize(-1, -1, minWidth, -1, wxSIZE_USE_EXISTING);
    }
}

// A window's pending layout starts with "check-resize", after GTK has brought
// the styles up to date and before it gives the children their room.
void BeforeWindowLayout(GtkContainer* AContainer, gpointer AWindow) {
    auto* window = static_cast<wxWindow*>(AWindow);
    if (gtk_widget_in_destruction(GTK_WIDGET(AContainer)) || window->IsBeingDeleted()) return;
    WidenCheckButtons(window);
}

}  // namespace

void KeepCheckButtonsAtGtkMinimum(wxTopLevelWindow* AWindow) {
    auto* widget = AWindow ? static_cast<GtkWidget*>(AWindow->GetHandle()) : nullptr;
    if (!widget) return;
    // Connected to this window's own widget, and let go as the window goes.
    const gulong id = g_signal_connect(widget, "check-resize", G_CALLBACK(BeforeWindowLayout), AWindow);
    AWindow->Bind(wxEVT_DESTROY, [AWindow, widget, id](wxWindowDestroyEvent& AEvent) {
        AEvent.Skip();
        if (AEvent.GetEventObject() == AWindow && g_signal_handler_is_connected(widget, id))
            g_signal_handler_disconnect(widget, id);
    });
}

void CloseOnEscape(wxTopLevelWindow* AWindow) {
    AWindow->Bind(wxEVT_CHAR_HOOK, [AWindow](wxKeyEvent& AEvent) {
        if (AEvent.GetKeyCode() != WXK_ESCAPE || AEvent.HasAnyModifiers()) {
            AEvent.Skip();
            return;
        }
        AWindow->Close();
    });
}
