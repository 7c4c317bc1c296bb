#include "framework/MessageBox.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

#include "controls/MirrorPanels.h"
#include "framework/QelControlHelpers.h"
#include "framework/ScreenScale.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"

namespace {

wxString WX(const std::string& s) { return wxString::FromUTF8(s); }

// Sizes at 96 dpi.
constexpr int kBorder = 12;
constexpr int kGap = 12;
constexpr int kButtonGap = 6;
// Lines wrap at about this many characters.
constexpr int kLineChars = 70;

// A message box built from the toolkit's own controls. GTK's native box
// shows its stock captions in the desktop's language and reads left to
// right; this one shows the captions given and reads in the direction of
// the catalogue's language. Its buttons carry ids of their own, as a
// button with a stock id and an English caption would get GTK's stock
// caption instead. Built once in the constructor, so that a test's modal
// hook meets the finished box exactly once.
class TMessageBox : public wxMessageDialogBase {
 public:
  TMessageBox(wxWindow* AParent, const std::string& ACaption, const std::string& AText, long AStyle)
      : wxMessageDialogBase(AParent, WX(AText), WX(ACaption), AStyle) {}

  // The buttons the style asks for, in GTK's order: the affirmative one
  // last, at the end the text reads towards.
  void Build(const std::string& AOk, const std::string& AYes, const std::string& ANo,
             const std::string& ACancel) {
    Create(m_parent, wxID_ANY, m_caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    const bool rightToLeft = IsRightToLeftLanguage(SprTextsLanguage());
    // Before any control is placed: the toolkit then mirrors every place.
    SetLayoutDirection(rightToLeft ? wxLayout_RightToLeft : wxLayout_LeftToRight);
    const long style = GetMessageDialogStyle();

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* icon = new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetMessageBoxIcon(GetEffectiveIcon()));
    row->Add(icon, wxSizerFlags().Top().Border(wxRIGHT, ScaleFrom96(kGap)));
    auto* text = new wxStaticText(this, wxID_ANY, m_message);
    text->Wrap(std::min(GetCharWidth() * kLineChars, wxSystemSettings::GetMetric(wxSYS_SCREEN_X, this) / 2));
    SetTextReadingDirection(text, rightToLeft);
    row->Add(text, wxSizerFlags(1).CenterVertical());
    top->Add(row, wxSizerFlags(1).Expand().Border(wxALL, ScaleFrom96(kBorder)));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    wxButton* preferred = nullptr;
    auto add = [&](const std::string& ACaptionText, int AResult, bool APreferred) {
      auto* b = new wxButton(this, wxID_ANY, wxControl::EscapeMnemonics(WX(ACaptionText)));
      b->Bind(wxEVT_BUTTON, [this, AResult](wxCommandEvent&) { EndModal(AResult); });
      if (buttons->GetItemCount() > 1) buttons->AddSpacer(ScaleFrom96(kButtonGap));
      buttons->Add(b);
      if (APreferred) preferred = b;
      return b;
    };
    if (style & wxYES_NO) {
      SetYesNoLabels(WX(AYes), WX(ANo));
      const wxButton* no = add(ANo, wxID_NO, style & wxNO_DEFAULT);
      SetEscapeId(no->GetId());
      if (style & wxCANCEL) {
        SetYesNoCancelLabels(WX(AYes), WX(ANo), WX(ACancel));
        SetEscapeId(add(ACancel, wxID_CANCEL, false)->GetId());
      }
      add(AYes, wxID_YES, !(style & wxNO_DEFAULT));
    } else {
      SetOKLabel(WX(AOk));
      SetEscapeId(add(AOk, wxID_OK, true)->GetId());
    }
    top->Add(buttons, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, ScaleFrom96(kBorder)));
    SetSizerAndFit(top);
    preferred->SetDefault();
    preferred->SetFocus();
    CentreOnParent();
    FitToWorkArea(*this);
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
                    TMessageBoxKind AKind) {
  TMessageBox box(AParent, ACaption, AText, wxOK | IconStyle(AKind));
  box.Build(SprText(191), {}, {}, {});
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
