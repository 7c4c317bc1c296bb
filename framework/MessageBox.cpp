#include "framework/MessageBox.h"

#include <gtk/gtk.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

#include "controls/MirrorPanels.h"
#include "framework/AccessKeys.h"
#include "framework/QelControlHelpers.h"
#include "framework/QelSplashScreen.h"
#include "framework/ScreenScale.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"

namespace {

wxString WX(const std::string& s) { return wxString::FromUTF8(s); }

// Sizes at 96 dpi.
constexpr int kBorder = 12;
constexpr int kGap = 12;
constexpr int kButtonGap = 6;
// What the window manager's frame may take: the title bar and the edges.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;
// Lines wrap at about this many characters.
constexpr int kLineChars = 70;

// A box's text holds paths and names, which wrap inside a word where no
// place between words is left: Pango would add a hyphen there that is not
// in the path. Prose breaks inside a word only where the word is longer
// than a line, which a path or name is: no text of a box wants one.
PangoAttrList* Unhyphenated() {
  static PangoAttrList* const attributes = [] {
    PangoAttrList* list = pango_attr_list_new();
    pango_attr_list_insert(list, pango_attr_insert_hyphens_new(FALSE));
    return list;
  }();
  return attributes;
}

// The frame of a dialog: moved and closed, never minimized or maximized.
void DialogFrame(GtkWidget* AWindow, gpointer) {
  GdkWindow* w = gtk_widget_get_window(AWindow);
  if (!w) return;
  gdk_window_set_functions(w, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
  gdk_window_set_decorations(w, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));
}

// A message box built from the toolkit's own controls. GTK's native box
// shows its stock captions in the desktop's language and reads left to
// right; this one shows the captions given and reads in the direction of
// the catalogue's language. Its buttons carry ids of their own, as a
// button with a stock id and an English caption would get GTK's stock
// caption instead. Built once in the constructor, so that a test's modal
// hook meets the finished box exactly once.
//
// The text is a GTK label that wraps at any place a word cannot break
// (a path, a script without spaces) and can be selected: wx's own wrapping
// breaks only at spaces. Ctrl+A selects it, Ctrl+C copies the selection or,
// without one, the whole text.
class TMessageBox : public wxMessageDialogBase {
 public:
  TMessageBox(wxWindow* AParent, const std::string& ACaption, const std::string& AText, long AStyle)
      : wxMessageDialogBase(AParent, WX(AText), WX(ACaption), AStyle), FText(AText) {}

  // The buttons the style asks for, in GTK's order: the affirmative one
  // last, at the end the text reads towards.
  void Build(const std::string& AOk, const std::string& AYes, const std::string& ANo,
             const std::string& ACancel) {
    // The splash screen stays on top of every window: it gives way, so
    // that it covers no box shown while the program starts.
    if (TSplashScreen* splash = CurrentSplashScreen()) {
      if (m_parent && wxGetTopLevelParent(m_parent) == splash) m_parent = nullptr;
      splash->ImageClick();
    }
    Create(m_parent, wxID_ANY, m_caption, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    g_signal_connect_after(m_widget, "realize", G_CALLBACK(DialogFrame), nullptr);
    atk_object_set_role(gtk_widget_get_accessible(m_widget), ATK_ROLE_ALERT);
    const bool rightToLeft = CatalogueReadsRightToLeft();
    // Before any control is placed: the toolkit then mirrors every place.
    ReadInCatalogueDirection(this);
    const long style = GetMessageDialogStyle();

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const wxBitmap picture = wxArtProvider::GetMessageBoxIcon(GetEffectiveIcon());
    auto* icon = new wxStaticBitmap(this, wxID_ANY, picture);
    row->Add(icon, wxSizerFlags().Top().Border(wxRIGHT, ScaleFrom96(kGap)));
    row->Add(MakeText(picture.GetWidth(), rightToLeft), wxSizerFlags(1).CenterVertical());
    top->Add(row, wxSizerFlags(1).Expand().Border(wxALL, ScaleFrom96(kBorder)));

    struct TButtonSpec {
      std::string Caption;
      int Result;
      bool Preferred, Escape;
    };
    std::vector<TButtonSpec> specs;
    if (style & wxYES_NO) {
      SetYesNoLabels(WX(AYes), WX(ANo));
      specs.push_back({ANo, wxID_NO, (style & wxNO_DEFAULT) != 0, !(style & wxCANCEL)});
      if (style & wxCANCEL) {
        SetYesNoCancelLabels(WX(AYes), WX(ANo), WX(ACancel));
        specs.push_back({ACancel, wxID_CANCEL, false, true});
      }
      specs.push_back({AYes, wxID_YES, !(style & wxNO_DEFAULT), false});
    } else {
      SetOKLabel(WX(AOk));
      specs.push_back({AOk, wxID_OK, true, true});
    }
    TStrArray captions;
    for (const TButtonSpec& s : specs) captions.push_back(s.Caption);
    const TStrArray marked = WithAccessKeys(captions);

    std::vector<wxButton*> made;
    wxButton* preferred = nullptr;
    int rowWidth = 0;
    for (size_t i = 0; i < specs.size(); ++i) {
      auto* b = new wxButton(this, wxID_ANY, WX(marked[i]));
      const int result = specs[i].Result;
      b->Bind(wxEVT_BUTTON, [this, result](wxCommandEvent&) { EndModal(result); });
      made.push_back(b);
      rowWidth += b->GetBestSize().x + (i > 0 ? ScaleFrom96(kButtonGap) : 0);
      if (specs[i].Preferred) preferred = b;
      if (specs[i].Escape) SetEscapeId(b->GetId());
    }
    // Captions too long for one row in the work area (long ones at a high
    // text resolution) stand one above the other, each whole.
    const wxRect area = ScreenWorkArea(m_parent ? m_parent : this);
    const bool column = rowWidth > area.width - 2 * ScaleFrom96(kBorder) - ScaleFrom96(kFrameWidth);
    auto* buttons = new wxBoxSizer(column ? wxVERTICAL : wxHORIZONTAL);
    if (!column) buttons->AddStretchSpacer();
    for (size_t i = 0; i < made.size(); ++i) {
      if (i > 0) buttons->AddSpacer(ScaleFrom96(kButtonGap));
      buttons->Add(made[i], column ? wxSizerFlags().Expand() : wxSizerFlags());
    }
    top->Add(buttons, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, ScaleFrom96(kBorder)));
    Bind(wxEVT_CHAR_HOOK, &TMessageBox::OnCharHook, this);
    SetSizerAndFit(top);
    preferred->SetDefault();
    preferred->SetFocus();
    CentreOnParent();
    FitToWorkArea(*this);
  }

 private:
  std::string FText;
  GtkLabel* FLabel = nullptr;

  // The text, as wide as it needs up to the line measure and the work
  // area, as high as its lines at that width; in a scrolled area where the
  // work area is lower than that.
  wxWindow* MakeText(int AIconWidth, bool ARightToLeft) {
    const wxRect area = ScreenWorkArea(m_parent ? m_parent : this);
    const int border = ScaleFrom96(kBorder);
    const int maxWidth =
        std::max(GetCharWidth() * 10, std::min(GetCharWidth() * kLineChars, area.width - 2 * border - AIconWidth -
                                                                                  ScaleFrom96(kGap) -
                                                                                  ScaleFrom96(kFrameWidth)));
    const int maxHeight = std::max(GetCharHeight() * 3, area.height - 3 * border - wxButton::GetDefaultSize(this).y -
                                                            ScaleFrom96(kFrameHeight));

    auto make = [&](wxWindow* AParent) {
      // No text for wx: it would ask for the unwrapped width.
      auto* text = new wxStaticText(AParent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxST_NO_AUTORESIZE);
      FLabel = GTK_LABEL(text->GetHandle());
      gtk_label_set_use_underline(FLabel, FALSE);
      gtk_label_set_text(FLabel, FText.c_str());
      gtk_label_set_line_wrap(FLabel, TRUE);
      gtk_label_set_line_wrap_mode(FLabel, PANGO_WRAP_WORD_CHAR);
      gtk_label_set_attributes(FLabel, Unhyphenated());
      gtk_label_set_selectable(FLabel, TRUE);
      // Tab and the first focus stay with the buttons.
      gtk_widget_set_can_focus(GTK_WIDGET(FLabel), FALSE);
      SetTextReadingDirection(text, ARightToLeft);
      return text;
    };
    // Measured by Pango in the label's own font: as wide as the longest
    // line up to the greatest width, as high as the lines wrapped there.
    auto measure = [&](wxStaticText* AText) {
      PangoLayout* layout = gtk_widget_create_pango_layout(GTK_WIDGET(FLabel), FText.c_str());
      int width = 0, height = 0;
      pango_layout_get_pixel_size(layout, &width, &height);
      width = std::min(width + 1, maxWidth);
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
      pango_layout_set_attributes(layout, Unhyphenated());
      pango_layout_set_width(layout, width * PANGO_SCALE);
      pango_layout_get_pixel_size(layout, nullptr, &height);
      g_object_unref(layout);
      int minHeight = 0, natHeight = 0;
      gtk_widget_get_preferred_height_for_width(GTK_WIDGET(FLabel), width, &minHeight, &natHeight);
      const wxSize size(width, std::max(height, minHeight));
      AText->SetMinSize(size);
      AText->SetSize(size);
      return size;
    };

    wxStaticText* direct = make(this);
    const wxSize size = measure(direct);
    if (size.y <= maxHeight) return direct;
    // Too high for the screen: the same text in an area that scrolls.
    direct->Destroy();
    auto* scroller = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    wxStaticText* text = make(scroller);
    measure(text);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text);
    scroller->SetSizer(sizer);
    scroller->SetScrollRate(0, GetCharHeight());
    scroller->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_ALWAYS);
    scroller->SetMinSize(wxSize(size.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this), maxHeight));
    scroller->FitInside();
    return scroller;
  }

  void OnCharHook(wxKeyEvent& AEvent) {
    if (AEvent.GetModifiers() == wxMOD_CONTROL && FLabel) {
      if (AEvent.GetKeyCode() == 'A') {
        gtk_label_select_region(FLabel, 0, -1);
        return;
      }
      if (AEvent.GetKeyCode() == 'C' || AEvent.GetKeyCode() == WXK_INSERT) {
        CopyText();
        return;
      }
    }
    AEvent.Skip();
  }

  void CopyText() {
    std::string copied = FText;
    int start = 0, end = 0;
    if (gtk_label_get_selection_bounds(FLabel, &start, &end) && start != end) {
      const char* shown = gtk_label_get_text(FLabel);
      const char* from = g_utf8_offset_to_pointer(shown, std::min(start, end));
      const char* to = g_utf8_offset_to_pointer(shown, std::max(start, end));
      copied.assign(from, to);
    }
    wxClipboardLocker lock;
    if (!lock) return;
    wxTheClipboard->SetData(new wxTextDataObject(WX(copied)));
  }
};

long IconStyle(TMessageBoxKind AKind) {
  switch (AKind) {
    case mbWarning: return wxICON_WARNING;
    case mbError: return wxICON_ERROR;
    case mbQuestion: return wxICON_QUESTION;
    default: return wxICON_INFORMATION;
  }
}

}  // namespace

void ShowMessageBox(wxWindow* AParent, const std::string& ACaption, const std::string& AText,
                    TMessageBoxKind AKind, const std::string& AOkCaption) {
  TMessageBox box(AParent, ACaption, AText, wxOK | IconStyle(AKind));
  box.Build(AOkCaption.empty() ? SprText(191) : AOkCaption, {}, {}, {});
  box.ShowModal();
}

int32_t ShowQuestionBox(wxWindow* AParent, const std::string& ACaption, const std::string& AText,
                        const std::string& AYesCaption, const std::string& ANoCaption,
                        const std::string& ACancelCaption, bool ANoDefault) {
  const bool hasCancel = ACancelCaption != NoValueText();
  TMessageBox box(AParent, ACaption, AText,
                  wxYES_NO | (hasCancel ? wxCANCEL : 0) | (ANoDefault ? wxNO_DEFAULT : 0) | wxICON_QUESTION);
  box.Build({}, AYesCaption, ANoCaption, hasCancel ? ACancelCaption : std::string());
  switch (box.ShowModal()) {
    case wxID_YES: return mrYes;
    case wxID_NO: return mrNo;
    default: return mrCancel;
  }
}

bool AskYesNo(wxWindow* AParent, const std::string& ACaption, const std::string& AText, bool ANoDefault) {
  return ShowQuestionBox(AParent, ACaption, AText, SprText(192), SprText(193), NoValueText(), ANoDefault) == mrYes;
}
