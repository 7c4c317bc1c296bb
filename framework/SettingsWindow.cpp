#include "framework/SettingsWindow.h"

#include <wx/wx.h>
#include <wx/notebook.h>
#include <wx/stdpaths.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <functional>

#include "controls/ComboBoxHost.h"
#include "controls/CaptionProviders.h"
#include "controls/GtkSizeRequest.h"
#include "controls/LineEdit.h"
#include "controls/PaddingButton.h"
#include "framework/AccessKeys.h"
#include "core/QelTextFiles.h"
#include "framework/HTMLPanel.h"
#include "framework/QelControlArranger.h"
#include "framework/ModalFocus.h"
#include "framework/QelControlHelpers.h"
#include "framework/MessageBox.h"
#include "framework/QelSystemIntegrationDialogsSpr.h"
#include "framework/SettingsWindowModel.h"
#include "lang/SprResGlobal.h"
#include "framework/ScreenScale.h"

namespace {

wxString WX(const std::string& s) { return wxString::FromUTF8(s); }
std::string T(int32_t AId) { return SprText(AId); }

// Catalogue IDs.
enum : int32_t {
  txtInformation = 1,
  txtError = 7,
  txtSettings = 11,
  txtLanguage = 12,
  txtConfigure = 29,
  txtDelete = 46,
  txtSave = 203,
  txtLoad = 222,
  txtStorageOptions = 228,
  txtStorageFormat = 229,
  txtWriteBOM = 315,
  txtSaveProfile = 503,
  txtLoadProfile = 504,
  txtSaveFile = 505,
  txtLoadFile = 506,
  txtTextFiles = 571,
  txtSystemIntegration = 744,
  txtLanguageSettings = 788,
  txtMissingTranslation = 789,
  txtHelpTranslating = 790,
  txtSaveLanguage = 795,
  txtSaveAutomatically = 804,
};

const char* const kSystemIntegrationItems[] = {"contextmenu", "fileassociations", "programshortcut", "autostart"};

// Heading and description texts of the system-integration items, in the
// order of kSystemIntegrationItems.
const int32_t kSystemIntegrationTexts[][2] = {{761, 762}, {747, 749}, {766, 767}, {768, 774}};

// The markup panels of the settings pages: the framework's renderer, sized
// to its text, with the maker's referral added to links into the maker's site.
class TSOMarkupPanel : public THTMLPanel {
 public:
  TSOMarkupPanel(wxWindow* AParent, const wxString& AName) : THTMLPanel(AParent, wxID_ANY, AName) {
    SetSize(ScaleFrom96(wxSize(650, 20)));
    SetAutoSize(true);
  }

  void SetHTML(const std::string& AHTML, const std::string& AURLAppendix, const std::string& AURLPart,
               TColor ALinkColor) {
    SetURLAppendix(AURLAppendix);
    SetURLAppendixForURLPart(AURLPart);
    SetLinkColor(ALinkColor);
    THTMLPanel::SetHTML(AHTML);
  }
};

void MakeBold(wxWindow* AControl) {
  wxFont f = AControl->GetFont();
  f.SetWeight(wxFONTWEIGHT_BOLD);
  AControl->SetFont(f);
}

// The size a captioned control needs: wx's best size falls a little short
// of what GTK asks for a check or radio button, which then clips its text
// and complains on every redraw; take the larger of the two.
wxSize NeededSize(wxWindow* AControl) {
  AControl->InvalidateBestSize();
  // Measured as the control is by itself: GTK's measure of a control that
  // was given a size is at least that size, which would grow it at each pass.
  auto* w = static_cast<GtkWidget*>(AControl->GetHandle());
  if (!w) return AControl->GetBestSize();
  return WithoutSizeRequest(w, [AControl, w] {
    wxSize needed = AControl->GetBestSize();
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(w, &minimum, &natural);
    needed.x = std::max(needed.x, natural);
    gtk_widget_get_preferred_height_for_width(w, needed.x, &minimum, &natural);
    needed.y = std::max(needed.y, natural);
    return needed;
  });
}

// A check or radio button given less width than GTK needs for its box and
// caption makes GTK complain at layout; declared and stretched widths never
// go below that.
int AtLeastCheckWidth(wxWindow* AControl, int AWidth) {
  if (!dynamic_cast<wxCheckBox*>(AControl) && !dynamic_cast<wxRadioButton*>(AControl)) return AWidth;
  return std::max(AWidth, NeededSize(AControl).x);
}

// Sets a caption and lets a control without a fixed width take its size.
void SetCaption(wxWindow* AControl, const std::string& ACaption) {
  if (!AControl) return;
  AControl->SetLabel(WX(ACaption));
  if (dynamic_cast<wxStaticText*>(AControl) || dynamic_cast<wxCheckBox*>(AControl) ||
      dynamic_cast<wxRadioButton*>(AControl) || dynamic_cast<wxButton*>(AControl)) {
    // On a page not yet shown the measure can still fall short; the page
    // is fitted again once it is on screen.
    AControl->SetSize(NeededSize(AControl));
  }
}

// Sizes measured while a page was hidden can be too small for GTK: fit the
// captioned controls of a page again once it can be measured for real.
void FitCaptionedControls(wxWindow* APage) {
  if (!APage) return;
  for (wxWindow* c : APage->GetChildren())
    if (dynamic_cast<wxStaticText*>(c) || dynamic_cast<wxCheckBox*>(c) || dynamic_cast<wxRadioButton*>(c) ||
        dynamic_cast<wxButton*>(c)) {
      const wxSize best = NeededSize(c);
      if (c->GetSize().x < best.x || c->GetSize().y < best.y)
        c->SetSize(wxSize(std::max(c->GetSize().x, best.x), std::max(c->GetSize().y, best.y)));
    }
}

// What the notebook needs at least with the given page asking for the
// given size (-1: what the page needs by itself). wxGTK has the notebook and
// its pages ask GTK for the sizes they were last given, and the sizes wx
// holds for a page shown a moment ago are those of the window it was last
// laid out in: both are set aside while GTK measures.
wxSize BookLeastFor(wxNotebook* ABook, wxWindow* APage, wxSize APageRequest) {
  auto* book = static_cast<GtkWidget*>(ABook->GetHandle());
  if (!book) return wxSize(0, 0);
  struct TRequest {
    GtkWidget* Widget;
    int Width, Height;
  };
  std::vector<TRequest> requests{{book, -1, -1}};
  for (int i = 0; i < gtk_notebook_get_n_pages(GTK_NOTEBOOK(book)); ++i)
    requests.push_back({gtk_notebook_get_nth_page(GTK_NOTEBOOK(book), i), -1, -1});
  for (TRequest& r : requests) {
    gtk_widget_get_size_request(r.Widget, &r.Width, &r.Height);
    gtk_widget_set_size_request(r.Widget, -1, -1);
  }
  if (APage && APage->GetHandle())
    gtk_widget_set_size_request(static_cast<GtkWidget*>(APage->GetHandle()), APageRequest.x, APageRequest.y);
  wxSize least;
  int natural = 0;
  gtk_widget_get_preferred_width(book, &least.x, &natural);
  gtk_widget_get_preferred_height(book, &least.y, &natural);
  for (const TRequest& r : requests) gtk_widget_set_size_request(r.Widget, r.Width, r.Height);
  return least;
}

// The sizer's border on both sides of the notebook.
int BookBorders(wxNotebook* ABook) {
  const wxSizerItem* item = ABook->GetContainingSizer() ? ABook->GetContainingSizer()->GetItem(ABook) : nullptr;
  return item ? 2 * item->GetBorder() : 0;
}

std::string ExecutablePath() { return wxStandardPaths::Get().GetExecutablePath().utf8_string(); }

}  // namespace

// ---------------------------------------------------------------------------
// Construction

template <class T>
T* TSOWindow::Add(wxWindow* AParent, const std::string& AName, int32_t ATag, long AStyle) {
  T* c;
  if constexpr (std::is_same_v<T, wxStaticText>) {
    c = new wxStaticText(AParent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, AStyle, WX(AName));
  } else if constexpr (std::is_same_v<T, wxCheckBox>) {
    c = new wxCheckBox(AParent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, AStyle, wxDefaultValidator,
                       WX(AName));
  } else if constexpr (std::is_same_v<T, wxRadioButton>) {
    // Every radio button of a page forms one group, as the options expect.
    const bool first = std::find(FPagesWithRadio.begin(), FPagesWithRadio.end(), AParent) == FPagesWithRadio.end();
    if (first) FPagesWithRadio.push_back(AParent);
    c = new wxRadioButton(AParent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                          AStyle | (first ? wxRB_GROUP : 0), wxDefaultValidator, WX(AName));
  } else if constexpr (std::is_same_v<T, wxTextCtrl>) {
    c = new TLineEdit(AParent, wxID_ANY, "", wxDefaultPosition, wxSize(ScaleFrom96(100), -1), AStyle, wxDefaultValidator,
                       WX(AName));
  } else if constexpr (std::is_same_v<T, wxComboBox>) {
    c = new wxComboBox(AParent, wxID_ANY, "", wxDefaultPosition, wxSize(ScaleFrom96(100), -1), 0, nullptr, AStyle,
                       wxDefaultValidator, WX(AName));
    OpenAtCurrentLine(static_cast<wxComboBox*>(c));
  } else if constexpr (std::is_same_v<T, TPaddingButton>) {
    // A caption from the start keeps the toolkit from sizing an empty button;
    // the language pass sets the real one.
    c = new TPaddingButton(AParent, wxID_ANY, "...");
    c->SetName(WX(AName));
    c->SetPaddingHorizontal(ScaleFrom96(12));
    c->SetPaddingVertical(ScaleFrom96(4));
    c->SetAutoSize(true);
  }
  FByName[AName] = c;
  if (ATag != -1) FTags[c] = ATag;
  return c;
}

wxWindow* TSOWindow::AddPage(const std::string& AName, int32_t ATag) {
  // A page taller than the screen can hold scrolls.
  auto* page = new wxScrolledWindow(FPageControl, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxTAB_TRAVERSAL | wxVSCROLL, WX(AName));
  page->SetScrollRate(0, ScaleFrom96(10));
  // Page keys stay with the page control (Ctrl+Page Down turns the page).
  page->DisableKeyboardScrolling();
  page->Bind(wxEVT_SIZE, &TSOWindow::PageResized, this);
  FPageControl->AddPage(page, WX(AName));
  FByName[AName] = page;
  FTags[page] = ATag;
  return page;
}

wxWindow* TSOWindow::AddMarkup(wxWindow* AParent, const std::string& AName, TControlArranger& A) {
  auto* hp = new TSOMarkupPanel(AParent, WX(AName));
  FByName[AName] = hp;
  A.PlaceBelow(hp);
  // The page has no size yet: measuring the margin now would make the panel
  // wider than the page for good. It keeps the start margin on the right.
  FRightMargins[hp] = A.StartLeft;
  return hp;
}

TSOWindow::TSOWindow(TSettingsObj& ASettings, wxWindow* AParent)
    : wxFrame(AParent, wxID_ANY, WX(T(txtSettings)), wxDefaultPosition, wxDefaultSize,
              // Kept above the main window, also when that is always on top.
              wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | (AParent ? wxFRAME_FLOAT_ON_PARENT : 0)),
      FSettings(ASettings) {
  FUpdating = true;
  KeepCheckButtonsAtGtkMinimum(this);
  // All sizes are given at 96 dpi and grow with the screen's resolution.
  SetClientSize(DesignedClientSize());
  SetMinSize(ScaleFrom96(wxSize(500, 300)));

  auto* root = new wxPanel(this);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  FPageControl = new wxNotebook(root, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "pc");
  FByName["pc"] = FPageControl;
  sizer->Add(FPageControl, 1, wxEXPAND | wxALL, ScaleFrom96(5));
  root->SetSizer(sizer);

  TControlArranger A;
  PrepareArranger(A);
  BuildCustomTabs(A);
  BuildContainerTabs();
  BuildStandardTabs(A);
  Layout();
  CentreOnScreen();

  Bind(wxEVT_CLOSE_WINDOW, &TSOWindow::FormClose, this);
  CloseOnEscape(this);
  KeepKeyboardForOpener(this);
  FPageControl->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &TSOWindow::PageControlChange, this);
  // Before a page shows for the first time its controls get room enough,
  // or GTK allocates them less than they need and complains.
  FPageControl->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& AEvent) {
    AEvent.Skip();
    if (AEvent.GetSelection() >= 0) FitCaptionedControls(FPageControl->GetPage(static_cast<size_t>(AEvent.GetSelection())));
  });
  FUpdating = false;
}

wxSize TSOWindow::DesignedClientSize() { return ScaleFrom96(wxSize(720, 480)); }

// The containers belong to the program, not to this window: they go back to
// their own parents before the window's children are destroyed.
TSOWindow::~TSOWindow() {
  for (auto& [page, parent] : FContainerPages) {
    // A window opened before this one went has taken the page already.
    if (wxGetTopLevelParent(page) != this) continue;
    // Out of the sizer this window put it in, whatever its own sizer: the
    // next window adds it again.
    if (wxSizer* holder = page->GetContainingSizer()) holder->Detach(page);
    page->Hide();
    if (wxWindow* own = parent.get()) page->Reparent(own);
  }
}

// The settings give the arranger's spaces at 96 dpi, as the arranger's own
// defaults are.
void TSOWindow::PrepareArranger(TControlArranger& A) const {
  A.SpaceVertical = ScaleFrom96(FSettings.ControlArrangementSpaceVertical());
  A.SpaceVerticalBetweenControls = ScaleFrom96(FSettings.ControlArrangementSpaceVerticalBetweenControls());
  A.SpaceHorizontalBetweenControls = ScaleFrom96(A.SpaceHorizontalBetweenControls);
  A.MinButtonWidth = ScaleFrom96(A.MinButtonWidth);
  A.ButtonPadding = ScaleFrom96(A.ButtonPadding);
  A.SetStartPosition(ScaleFrom96(FSettings.ControlArrangementStartPositionLeft()),
                     ScaleFrom96(FSettings.ControlArrangementStartPositionTop()));
}

void TSOWindow::BuildCustomTabs(TControlArranger& A) {
  const auto& options = FSettings.CustomControls();
  for (int32_t n = 0; n < FSettings.CustomTabCount(); ++n) {
    wxWindow* page = AddPage("tab" + std::to_string(n), n);
    A.ResetToStart();
    for (const TSOCustomControl& o : options) {
      if (o.TabID != n) continue;
      const int32_t id = static_cast<int32_t>(&o - options.data());
      const std::string sid = std::to_string(id);
      wxWindow* c = nullptr;
      switch (o.Kind) {
        case ctHeading:
          c = Add<wxStaticText>(page, "la" + sid, id);
          MakeBold(c);
          break;
        case ctLabel: c = Add<wxStaticText>(page, "la" + sid, id); break;
        case ctCheckBox: {
          auto* cb = Add<wxCheckBox>(page, "cb" + sid, id);
          cb->SetValue(o.ValueInt == 1);
          cb->Bind(wxEVT_CHECKBOX, [this, cb](wxCommandEvent&) { CustomControlChange(cb); });
          c = cb;
          break;
        }
        case ctRadioButton:
        case ctRadioGroupItem: {
          auto* rb = Add<wxRadioButton>(page, "rb" + sid, id);
          bool checked = o.ValueInt == 1;
          if (o.Kind == ctRadioGroupItem) {
            const TSOCustomControl* g = FSettings.CustomControl(o.GroupIndex);
            checked = g && g->ValueInt == o.ID;
          }
          rb->SetValue(checked);
          rb->Bind(wxEVT_RADIOBUTTON, [this, rb](wxCommandEvent&) { CustomControlChange(rb); });
          c = rb;
          break;
        }
        case ctEdit: {
          auto* ed = Add<wxTextCtrl>(page, "ed" + sid, id);
          ed->ChangeValue(WX(o.Value));
          ed->Bind(wxEVT_TEXT, [this, ed](wxCommandEvent&) { CustomControlChange(ed); });
          c = ed;
          break;
        }
        case ctComboBoxTextTop:
        case ctComboBoxTextRight: {
          wxWindow* la = Add<wxStaticText>(page, "la" + sid, -1);
          A.PlaceBelow(la);
          auto* co = Add<wxComboBox>(page, "co" + sid, id);
          for (const std::string& item : o.Items) co->Append(WX(item));
          co->ChangeValue(WX(o.Value));
          co->Bind(wxEVT_TEXT, [this, co](wxCommandEvent&) { CustomControlChange(co); });
          c = co;
          break;
        }
        case ctDefaultsButton: {
          auto* bt = Add<TPaddingButton>(page, "bt" + sid, id);
          bt->Bind(wxEVT_BUTTON, [this, bt](wxCommandEvent&) { DefaultsButtonClick(bt); });
          c = bt;
          break;
        }
        default: break;  // radio groups have no control of their own
      }
      if (c) A.PlaceBelow(c);
    }
  }
}

// Declared pages of the program: the container window itself becomes the page.
void TSOWindow::BuildContainerTabs() {
  for (TSettingsObjContainer* c : FSettings.SettingsContainers()) {
    auto* w = dynamic_cast<wxWindow*>(c);
    if (!w) continue;
    FContainerPages.emplace_back(w, w->GetParent());
    // A window moved into a parent that GTK already shows is itself shown
    // only at the next idle time, and until then its page stays blank: the
    // page is created hidden and shown once the container is inside it.
    auto* page = new wxPanel();
    page->Hide();
    // The page starts at about the size the book will give it: laid out at
    // the default 20 x 20, the container's controls would get widths GTK
    // refuses when the page is first shown.
    page->Create(FPageControl, wxID_ANY, wxDefaultPosition, GetClientSize() - ScaleFrom96(wxSize(20, 50)),
                 wxTAB_TRAVERSAL, "tab_container");
    // A closed window waiting to be deleted may still hold it in its sizer.
    if (wxSizer* holder = w->GetContainingSizer()) holder->Detach(w);
    w->Reparent(page);
    auto* box = new wxBoxSizer(wxVERTICAL);
    if (c->WantsPageMargins()) {
      box->AddSpacer(ScaleFrom96(FSettings.ControlArrangementStartPositionTop()));
      box->Add(w, 1, wxEXPAND | wxLEFT | wxRIGHT, ScaleFrom96(FSettings.ControlArrangementStartPositionLeft()));
    } else {
      box->Add(w, 1, wxEXPAND);
    }
    page->SetSizer(box);
    page->Layout();
    c->BuildControls();
    c->SetLanguage(FSettings.Language());
    w->Show();
    FPageControl->AddPage(page, WX(c->PageCaption()));
    page->Show();
  }
}

void TSOWindow::BuildStandardTabs(TControlArranger& A) {
  if (FSettings.TabCodePage()) BuildCodePageTab(A);
  if (FSettings.TabContextMenu() || FSettings.TabFileAssociations() || FSettings.TabProgramShortCut() ||
      FSettings.TabAutoStart())
    BuildSystemIntegrationTab(A);
  if (FSettings.TabLanguage()) BuildLanguageTab(A);
  if (FSettings.TabSaveSettings()) BuildSaveTab(A);
}

void TSOWindow::BuildCodePageTab(TControlArranger& A) {
  wxWindow* page = AddPage("tab_codepage", SOTabCodePage);
  A.ResetToStart();
  auto* la = Add<wxStaticText>(page, "la_storageformat", -1);
  MakeBold(la);
  A.PlaceBelow(la);
  TIntArray ids;
  GetEncodingList(ids);
  for (int32_t id : ids) {
    if (id == 65002 || id == 64999) continue;
    auto* rb = Add<wxRadioButton>(page, "rb_codepage_" + std::to_string(id), id);
    SetCaption(rb, EncodingDisplayName(id, true));
    rb->SetValue(id == FSettings.CodePage());
    rb->Bind(wxEVT_RADIOBUTTON, [this, rb](wxCommandEvent&) { CodePageControlChange(rb); });
    A.PlaceBelow(rb);
  }
  auto* bom = Add<wxCheckBox>(page, "cb_writebom", -1);
  bom->SetValue(FSettings.CodePageWriteBOM());
  bom->Bind(wxEVT_CHECKBOX, [this, bom](wxCommandEvent&) { CodePageControlChange(bom); });
  A.PlaceBelow(bom);
  A.AddSpace();
  AddMarkup(page, "hp_codepage", A);
}

void TSOWindow::BuildSystemIntegrationTab(TControlArranger& A) {
  wxWindow* page = AddPage("tab_systemintegration", SOTabSystemIntegration);
  A.ResetToStart();
  const bool on[] = {FSettings.TabContextMenu(), FSettings.TabFileAssociations(), FSettings.TabProgramShortCut(),
                     FSettings.TabAutoStart()};
  for (int i = 0; i < 4; ++i) {
    if (!on[i]) continue;
    const std::string x = kSystemIntegrationItems[i];
    auto* head = Add<wxStaticText>(page, "la_" + x, -1);
    MakeBold(head);
    A.PlaceBelow(head);
    A.PlaceBelow(Add<wxStaticText>(page, "la_" + x + "_desc", -1));
    auto* bt = Add<TPaddingButton>(page, "bt_" + x, -1);
    bt->Bind(wxEVT_BUTTON, [this, x](wxCommandEvent&) { SystemIntegrationButtonClick("bt_" + x); });
    A.PlaceBelow(bt);
  }
  AddMarkup(page, "hp_systemintegration", A);
}

void TSOWindow::BuildLanguageTab(TControlArranger& A) {
  wxWindow* page = AddPage("tab_lang", SOTabLanguage);
  A.ResetToStart();
  auto* head = Add<wxStaticText>(page, "la_languagesettings", -1);
  MakeBold(head);
  A.PlaceBelow(head);
  for (int32_t e = 0; e < LanguageCount; ++e) {
    const auto lang = static_cast<TLanguages>(e);
    if (!FSettings.Languages().Contains(lang)) continue;
    const int32_t n = LanguageEnumToID(lang);
    auto* rb = Add<wxRadioButton>(page, "rb_language_" + std::to_string(n), n);
    SetCaption(rb, LanguageNativeName(lang));
    rb->SetValue(n == FSettings.Language());
    rb->Bind(wxEVT_RADIOBUTTON, [this, rb](wxCommandEvent&) { LanguageRadioChange(rb); });
    A.PlaceBelow(rb);
  }
  auto* save = Add<TPaddingButton>(page, "bt_savelanguage", -1);
  save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { FSettings.SaveTabButtonClick("bt_savelanguage"); });
  A.PlaceBelow(save);
  A.AddSpace();
  auto* missing = Add<wxStaticText>(page, "la_languagemissing_head", -1);
  MakeBold(missing);
  A.PlaceBelow(missing);
  A.PlaceBelow(Add<wxStaticText>(page, "la_languagemissing_text", -1));
  AddMarkup(page, "hp_languagemissing", A);
}

void TSOWindow::BuildSaveTab(TControlArranger& A) {
  wxWindow* page = AddPage("tab_save", SOTabSave);
  A.ResetToStart();
  auto bold = [&](const std::string& name) {
    auto* la = Add<wxStaticText>(page, name, -1);
    MakeBold(la);
    A.PlaceBelow(la);
  };
  auto label = [&](const std::string& name) { A.PlaceBelow(Add<wxStaticText>(page, name, -1)); };
  auto button = [&](const std::string& name) {
    auto* bt = Add<TPaddingButton>(page, name, -1);
    bt->Bind(wxEVT_BUTTON, [this, name](wxCommandEvent&) { FSettings.SaveTabButtonClick(name); });
    return bt;
  };
  auto check = [&](const std::string& name, bool checked) {
    auto* cb = Add<wxCheckBox>(page, name, -1);
    cb->SetValue(checked);
    cb->Bind(wxEVT_CHECKBOX, [this, cb, name](wxCommandEvent&) {
      if (!FUpdating) FSettings.SaveTabControlChange(name, cb->GetValue());
    });
    return cb;
  };
  auto radio = [&](const std::string& name, bool checked) {
    auto* rb = Add<wxRadioButton>(page, name, -1);
    rb->SetValue(checked);
    rb->Bind(wxEVT_RADIOBUTTON, [this, rb, name](wxCommandEvent&) {
      if (!FUpdating) FSettings.SaveTabControlChange(name, rb->GetValue());
    });
    A.PlaceBelow(rb);
  };

  bold("la_save_10");
  label("la_save_11");
  label("la_save_12");
  A.PlaceRowBelow(button("bt_save_save_start"), button("bt_save_load_start"),
                  check("cb_save_auto", FSettings.AutoSaveOnExit()));
  A.AddSpace();
  bold("la_save_20");
  label("la_save_21");
  label("la_save_22");
  A.PlaceRowBelow(button("bt_save_save_profile"), button("bt_save_load_profile"), button("bt_save_save_file"),
                  button("bt_save_load_file"));
  A.AddSpace();
  bold("la_save_30");
  radio("rb_save_appdir", FSettings.SaveToAppDir());
  radio("rb_save_system", !FSettings.SaveToAppDir());
  A.PlaceBelow(check("cb_save_windowsize", FSettings.SaveWindowSize()));
  const auto& options = FSettings.CustomControls();
  for (std::size_t id = 0; id < options.size(); ++id) {
    const TSOCustomControl& o = options[id];
    if (o.TabID != SOTabSave || o.Kind != ctCheckBox) continue;
    auto* cb = Add<wxCheckBox>(page, "cb" + std::to_string(id), static_cast<int32_t>(id));
    cb->SetValue(o.ValueInt == 1);
    cb->Bind(wxEVT_CHECKBOX, [this, cb](wxCommandEvent&) { CustomControlChange(cb); });
    A.PlaceBelow(cb);
  }
  A.AddSpace();
  bold("la_save_40");
  label("la_save_41");
  A.PlaceBelow(button("bt_save_delete"));
  A.AddSpace();
  AddMarkup(page, "hp_save", A);
}

// ---------------------------------------------------------------------------
// Lookup

wxWindow* TSOWindow::FindControl(const std::string& AName) const {
  auto it = FByName.find(AName);
  return it == FByName.end() ? nullptr : it->second;
}

int32_t TSOWindow::TagOf(const wxWindow* AControl) const {
  auto it = FTags.find(AControl);
  return it == FTags.end() ? -1 : it->second;
}

int32_t TSOWindow::ActivePageTag() const {
  if (!FPageControl || FPageControl->GetSelection() == wxNOT_FOUND) return -1;
  return TagOf(FPageControl->GetCurrentPage());
}

bool TSOWindow::SelectPageByTag(int32_t ATag) {
  for (std::size_t i = 0; i < FPageControl->GetPageCount(); ++i) {
    if (TagOf(FPageControl->GetPage(i)) == ATag) {
      FPageControl->ChangeSelection(i);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Language pass and layout

void TSOWindow::CaptionAndPlace(TControlArranger& A, const std::string& AName, const std::string& ACaption) {
  wxWindow* c = FindControl(AName);
  if (!c) return;
  CaptionControl(c, ACaption);
  A.PlaceBelow(c);
}

// A button given the caption it has keeps the access key chosen for it.
void TSOWindow::CaptionControl(wxWindow* AControl, const std::string& ACaption) {
  auto* button = dynamic_cast<wxButton*>(AControl);
  if (!button) return SetCaption(AControl, ACaption);
  auto known = FButtonCaptions.find(button);
  if (known != FButtonCaptions.end() && known->second == ACaption) return SetCaption(button, button->GetLabel().utf8_string());
  FButtonCaptions[button] = ACaption;
  SetCaption(button, ACaption);
}

// The buttons of a page carry access keys chosen as one set, from their
// captions; whether a caption changed.
bool TSOWindow::KeyPageButtons(wxWindow* APage) {
  std::vector<wxButton*> buttons;
  TStrArray captions;
  std::function<void(wxWindow*)> collect = [&](wxWindow* AParent) {
    for (wxWindow* c : AParent->GetChildren()) {
      if (auto known = FButtonCaptions.find(c); known != FButtonCaptions.end()) {
        buttons.push_back(static_cast<wxButton*>(c));
        captions.push_back(known->second);
      }
      collect(c);
    }
  };
  if (APage) collect(APage);
  const TStrArray marked = WithAccessKeys(captions);
  bool changed = false;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->GetLabel() != WX(marked[i])) {
      buttons[i]->SetLabel(WX(marked[i]));
      changed = true;
    }
  return changed;
}

void TSOWindow::SetMarkup(TControlArranger& A, const std::string& AName, int32_t ALanguage) {
  auto* hp = dynamic_cast<TSOMarkupPanel*>(FindControl(AName));
  if (!hp) return;
  hp->SetHTML(SOHelpMarkup(AName, ALanguage), FSettings.ProgURLRef(), SOMakerSites().SiteWord,
              FSettings.ColorLinks());
  A.PlaceBelow(hp);
}

void TSOWindow::CaptionContainerPages() {
  for (std::size_t i = 0; i < FPageControl->GetPageCount(); ++i)
    for (wxWindow* child : FPageControl->GetPage(i)->GetChildren())
      if (auto* c = dynamic_cast<TSettingsObjContainer*>(child)) {
        const wxString caption = WX(c->PageCaption());
        if (FPageControl->GetPageText(i) != caption) FPageControl->SetPageText(i, caption);
      }
}

void TSOWindow::LanguagePass(int32_t ANewLanguage) {
  FLanguage = ANewLanguage;
  const bool wasUpdating = FUpdating;
  FUpdating = true;
  Freeze();
  const wxLayoutDirection dir = IsRightToLeftLanguage(ANewLanguage) ? wxLayout_RightToLeft : wxLayout_LeftToRight;
  SetLayoutDirection(dir);
  FPageControl->SetLayoutDirection(dir);
  // Every page's markup text, not only the page laid out now: the others
  // show with the direction they have.
  for (const auto& [name, control] : FByName)
    if (auto* hp = dynamic_cast<TSOMarkupPanel*>(control)) hp->SetRightToLeft(dir == wxLayout_RightToLeft);
  const int32_t active = ActivePageTag();
  SetTitle(WX(T(txtSettings)));

  TControlArranger A;
  PrepareArranger(A);
  A.SetReadingDirection(dir == wxLayout_RightToLeft);
  A.ResetToStart();

  const std::pair<const char*, int32_t> standardCaptions[] = {{"tab_codepage", txtTextFiles},
                                                              {"tab_systemintegration", txtSystemIntegration},
                                                              {"tab_lang", txtLanguage},
                                                              {"tab_save", txtSave}};
  for (std::size_t i = 0; i < FPageControl->GetPageCount(); ++i) {
    const std::string name = FPageControl->GetPage(i)->GetName().utf8_string();
    for (const auto& [n, text] : standardCaptions)
      if (name == n) FPageControl->SetPageText(i, WX(T(text)));
  }
  const bool switchOn = (active == SOTabCodePage && FSettings.TabCodePage()) ||
                        (active == SOTabLanguage && FSettings.TabLanguage()) ||
                        (active == SOTabSave && FSettings.TabSaveSettings()) ||
                        (active == SOTabSystemIntegration &&
                         (FSettings.TabContextMenu() || FSettings.TabFileAssociations() ||
                          FSettings.TabProgramShortCut() || FSettings.TabAutoStart()));
  // Places are given from the page's top: it is laid out unscrolled.
  auto* scrolled = dynamic_cast<wxScrolledWindow*>(FPageControl->GetCurrentPage());
  if (scrolled) scrolled->Scroll(0, 0);
  if (switchOn) LayoutStandardPage(A, active);

  CaptionContainerPages();
  for (std::size_t i = 0; i < FPageControl->GetPageCount(); ++i) {
    const int32_t n = TagOf(FPageControl->GetPage(i));
    if (n < 0 || n >= FSettings.CustomTabCount()) continue;
    FPageControl->SetPageText(i, WX(FSettings.GetCustomTabCaption(n)));
    if (n == active) LayoutCustomPage(A, n);
  }

  const int32_t h = GetClientSize().y;
  // Below and above the page the window holds the tab strip and the page
  // control's frame: at least the 45 pixels of a 96-dpi screen, more where
  // the tabs' text is higher, or the grown window leaves the page short.
  // The page's space below its last control counts as well: short of it,
  // the page would scroll by that space alone.
  int32_t around = ScaleFrom96(45);
  int32_t needed = A.NextTop() + A.SpaceVertical;
  // A declared page lays itself out: its sizer tells its height now, not
  // when GTK next allocates the window (which would grow it to the page at
  // a time of its own).
  wxWindow* shown = FPageControl->GetCurrentPage();
  wxSizer* declared = !scrolled && shown ? shown->GetSizer() : nullptr;
  if (declared) needed = declared->CalcMin().y;
  if (scrolled || declared)
    around = std::max(around, BookLeastFor(FPageControl, shown, wxSize(-1, needed)).y - needed +
                                  BookBorders(FPageControl));
  const int32_t grown = declared ? std::max(h, needed + around) : SOGrownHeight(needed, 0, h, around);
  if (scrolled) scrolled->SetVirtualSize(1, needed);
  FPageHeight = grown;
  // Widths grow with the language as heights do, to the page's least width
  // (KeepTabsWhole), never by more.
  KeepTabsWhole();
  Layout();
  Thaw();
  FUpdating = wasUpdating;
}

int TSOWindow::PageLeastWidth(wxWindow* APage) const {
  // A declared page lays itself out: its sizer knows what it needs.
  if (wxSizer* sizer = APage->GetSizer()) return sizer->CalcMin().x;
  // Controls placed on the page keep their width and the start margin on
  // their right; those that follow the page's width need only their margins.
  int least = 0;
  for (wxWindow* c : APage->GetChildren()) {
    if (!c->IsShown()) continue;
    if (auto m = FRightMargins.find(c); m != FRightMargins.end())
      least = std::max(least, c->GetPosition().x + m->second);
    else
      least = std::max(least, c->GetRect().GetRight() + 1 + ScaleFrom96(FSettings.ControlArrangementStartPositionLeft()));
  }
  return least;
}

void TSOWindow::KeepTabsWhole() {
  // GTK does not shrink the tab strip below its tabs' captions: a narrower
  // window would leave the notebook less than its minimum. GTK measures the
  // tab strip and the page's frame with the page shown asking for its least
  // width.
  int bookLeast = 0;
  if (wxWindow* shown = FPageControl->GetCurrentPage())
    // A page scrolls once the window is made low enough: its least width
    // keeps room for the scroll bar, whether one shows now or not.
    bookLeast = BookLeastFor(FPageControl, shown,
                             wxSize(PageLeastWidth(shown) + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, shown), -1))
                    .x;
  const wxSize frame = GetSize() - GetClientSize();
  const int leastClient = std::max(ScaleFrom96(500) - frame.x, bookLeast + BookBorders(FPageControl));
  const wxSize least(leastClient + frame.x, ScaleFrom96(300));
  // The page's height and the least width, as far as the work area holds
  // them; the window's own width stays where it is more.
  const wxSize client(std::max(GetClientSize().x, leastClient), FPageHeight > 0 ? FPageHeight : GetClientSize().y);
  if (client != GetClientSize()) SetClientSize(client);
  SetLeastSize(*this, least);
  FitToWorkArea(*this, wxSize(leastClient, client.y));
}

void TSOWindow::LayoutStandardPage(TControlArranger& A, int32_t ATag) {
  // Keys are chosen from all the page's captions, and a button is as wide
  // as its caption with its key: a page whose captions changed is laid out
  // again once they carry their keys.
  PlaceStandardPage(A, ATag);
  if (KeyPageButtons(FPageControl->GetCurrentPage())) PlaceStandardPage(A, ATag);
}

void TSOWindow::PlaceStandardPage(TControlArranger& A, int32_t ATag) {
  A.ResetToStart();
  switch (ATag) {
    case SOTabCodePage: {
      CaptionAndPlace(A, "la_storageformat", T(txtStorageFormat));
      TIntArray ids;
      GetEncodingList(ids);
      for (int32_t id : ids)
        if (id != 65002 && id != 64999)
          CaptionAndPlace(A, "rb_codepage_" + std::to_string(id), CodePageCaption(id, true));
      CaptionAndPlace(A, "cb_writebom", T(txtWriteBOM));
      A.AddSpace();
      SetMarkup(A, "hp_codepage", FLanguage);
      break;
    }
    case SOTabSystemIntegration: {
      for (int i = 0; i < 4; ++i) {
        const std::string x = kSystemIntegrationItems[i];
        if (!FindControl("bt_" + x)) continue;
        CaptionAndPlace(A, "la_" + x, T(kSystemIntegrationTexts[i][0]));
        CaptionAndPlace(A, "la_" + x + "_desc", T(kSystemIntegrationTexts[i][1]));
        CaptionAndPlace(A, "bt_" + x, T(txtConfigure) + "...");
        A.AddSpace();
      }
      SetMarkup(A, "hp_systemintegration", FLanguage);
      break;
    }
    case SOTabLanguage: {
      CaptionAndPlace(A, "la_languagesettings", T(txtLanguageSettings));
      LayoutLanguageButtons(A);
      CaptionAndPlace(A, "bt_savelanguage", T(txtSaveLanguage));
      A.AddSpace();
      CaptionAndPlace(A, "la_languagemissing_head", T(txtMissingTranslation));
      CaptionAndPlace(A, "la_languagemissing_text", T(txtHelpTranslating));
      SetMarkup(A, "hp_languagemissing", FLanguage);
      break;
    }
    case SOTabSave: {
      CaptionAndPlace(A, "la_save_10", T(791));
      CaptionAndPlace(A, "la_save_11", T(792));
      CaptionAndPlace(A, "la_save_12", T(793));
      wxWindow* r1[] = {FindControl("bt_save_save_start"), FindControl("bt_save_load_start"),
                        FindControl("cb_save_auto")};
      CaptionControl(r1[0], T(txtSave));
      CaptionControl(r1[1], T(txtLoad));
      CaptionControl(r1[2], T(txtSaveAutomatically));
      A.FitAndPlaceRowBelow(r1[0], r1[1], r1[2]);
      A.FitRowToCaptions(r1[0], r1[1], r1[2]);
      A.AddSpace();
      CaptionAndPlace(A, "la_save_20", T(796));
      CaptionAndPlace(A, "la_save_21", T(797));
      CaptionAndPlace(A, "la_save_22", T(798));
      wxWindow* r2[] = {FindControl("bt_save_save_profile"), FindControl("bt_save_load_profile"),
                        FindControl("bt_save_save_file"), FindControl("bt_save_load_file")};
      CaptionControl(r2[0], T(txtSaveProfile) + "...");
      CaptionControl(r2[1], T(txtLoadProfile) + "...");
      CaptionControl(r2[2], T(txtSaveFile) + "...");
      CaptionControl(r2[3], T(txtLoadFile) + "...");
      A.FitAndPlaceRowBelow(r2[0], r2[1], r2[2], r2[3]);
      A.AddSpace();
      CaptionAndPlace(A, "la_save_30", T(txtStorageOptions));
      CaptionAndPlace(A, "rb_save_appdir", T(802));
      CaptionAndPlace(A, "rb_save_system", T(801));
      CaptionAndPlace(A, "cb_save_windowsize", T(794));
      const auto& options = FSettings.CustomControls();
      for (std::size_t id = 0; id < options.size(); ++id)
        if (options[id].TabID == SOTabSave && options[id].Kind == ctCheckBox)
          CaptionAndPlace(A, "cb" + std::to_string(id), T(options[id].CaptionID));
      A.AddSpace();
      CaptionAndPlace(A, "la_save_40", T(799));
      CaptionAndPlace(A, "la_save_41", T(800));
      CaptionAndPlace(A, "bt_save_delete", T(txtDelete));
      A.AddSpace();
      SetMarkup(A, "hp_save", FLanguage);
      break;
    }
    default: break;
  }
}

void TSOWindow::LayoutLanguageButtons(TControlArranger& A) {
  std::vector<std::pair<wxWindow*, TLanguages>> buttons;
  for (int32_t e = 0; e < LanguageCount; ++e) {
    const auto lang = static_cast<TLanguages>(e);
    if (wxWindow* rb = FindControl("rb_language_" + std::to_string(LanguageEnumToID(lang))))
      buttons.emplace_back(rb, lang);
  }
  const int32_t count = static_cast<int32_t>(buttons.size());
  const int32_t firstColumn = SOLanguageFirstColumnCount(count);
  int32_t firstTop = 0, lastTopOfFirstColumn = 0, lastHeightOfFirstColumn = 0, firstColumnRight = 0;
  for (int32_t k = 0; k < count; ++k) {
    wxWindow* rb = buttons[k].first;
    SetCaption(rb, LanguageNativeName(buttons[k].second));
    A.PlaceBelow(rb);
    if (count < 5) continue;
    if (k == 0) firstTop = A.CurrentTop;
    if (k < firstColumn) firstColumnRight = std::max(firstColumnRight, rb->GetRect().GetRight() + 1);
    if (k + 1 == firstColumn) {
      lastTopOfFirstColumn = A.CurrentTop;
      lastHeightOfFirstColumn = A.LastHeight;
      // A name wider than the first column pushes the second one right
      // instead of running under it.
      const int32_t left = std::max(SOLanguageColumnLeft(ScreenPixelsPerInch()), firstColumnRight + A.SpaceVertical);
      A.SetPosition(left, firstTop);
    }
  }
  if (count >= 5) {
    A.SetPosition(A.StartLeft, lastTopOfFirstColumn);
    A.LastHeight = lastHeightOfFirstColumn;
  }
}

void TSOWindow::LayoutCustomPage(TControlArranger& A, int32_t ATab) {
  // As on a standard page: laid out again once its buttons carry their keys.
  PlaceCustomPage(A, ATab);
  if (KeyPageButtons(FPageControl->GetCurrentPage())) PlaceCustomPage(A, ATab);
}

void TSOWindow::PlaceCustomPage(TControlArranger& A, int32_t ATab) {
  A.ResetToStart();
  const auto& options = FSettings.CustomControls();
  std::vector<wxWindow*> row;
  // Every placed control by row, for lining up the declared columns: the
  // control and what moves with it (the caption label above a combo box).
  std::vector<std::vector<std::pair<wxWindow*, wxWindow*>>> placedRows;
  std::vector<std::vector<TSOCell>> cells;
  auto addCell = [&](wxWindow* AControl, wxWindow* AFollower, int32_t AColumn) {
    if (placedRows.empty()) {
      placedRows.emplace_back();
      cells.emplace_back();
    }
    placedRows.back().emplace_back(AControl, AFollower);
    cells.back().push_back({AControl->GetPosition().x, AControl->GetSize().x, AColumn});
  };
  bool first = true;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const TSOCustomControl& o = options[i];
    if (o.TabID != ATab) continue;
    const bool isFirst = first;
    first = false;
    const std::string sid = std::to_string(i);
    wxWindow* main = nullptr;
    wxWindow* label = nullptr;  // caption label of a combo box
    bool ok = false;
    switch (o.Kind) {
      case ctHeading:
      case ctLabel: main = FindControl("la" + sid); ok = dynamic_cast<wxStaticText*>(main); break;
      case ctCheckBox: main = FindControl("cb" + sid); ok = dynamic_cast<wxCheckBox*>(main); break;
      case ctRadioButton:
      case ctRadioGroupItem: main = FindControl("rb" + sid); ok = dynamic_cast<wxRadioButton*>(main); break;
      case ctEdit: main = FindControl("ed" + sid); ok = dynamic_cast<wxTextCtrl*>(main); break;
      case ctComboBoxTextTop:
      case ctComboBoxTextRight:
        main = FindControl("co" + sid);
        label = FindControl("la" + sid);
        ok = dynamic_cast<wxComboBox*>(main) && dynamic_cast<wxStaticText*>(label);
        break;
      case ctDefaultsButton: main = FindControl("bt" + sid); ok = dynamic_cast<wxButton*>(main); break;
      default: break;
    }
    if (!ok) continue;

    // Caption.
    if (o.Kind == ctComboBoxTextTop || o.Kind == ctComboBoxTextRight)
      SetCaption(label, T(o.CaptionID));
    else if (o.Kind == ctDefaultsButton)
      CaptionControl(main, T(o.CaptionID));
    else if (o.Kind != ctEdit)
      SetCaption(main, T(o.CaptionID));

    if (o.Kind == ctHeading && !isFirst && o.Left == 0) A.AddSpace();

    // Placement.
    bool placed = true;
    switch (o.Kind) {
      case ctComboBoxTextTop:
        if (o.Beside) {
          ShowStringMessage("ctComboBoxTextTop AddBeside Not Implemented");
          placed = false;
        } else {
          A.NewLine();
          A.PlaceBelowEach(label, main);
        }
        break;
      case ctComboBoxTextRight:
        if (o.Beside) {
          A.PlaceRowRight(main, label);
        } else {
          A.NewLine();
          A.PlaceRowBelow(main, label);
        }
        break;
      default:
        if (o.Kind == ctDefaultsButton) A.FitToCaption(main);
        if (o.Beside) {
          A.PlaceRight(main);
        } else {
          A.NewLine();
          A.PlaceBelow(main);
        }
    }
    if (!placed) continue;

    auto moveLabelRight = [&] {
      label->Move(main->GetPosition().x + main->GetSize().x + A.SpaceHorizontalBetweenControls,
                  label->GetPosition().y);
    };
    // Left offset.
    // Declared offsets and widths are at 96 dpi.
    const int32_t left = ScaleFrom96(o.Left), width = o.Width > 0 ? ScaleFrom96(o.Width) : o.Width;
    if (o.Left != 0) {
      int x = A.StartLeft + left;
      // A caption that needs more room than the declared column gets it:
      // the next control in its row moves right rather than covering it.
      if (o.Beside && !row.empty()) x = std::max(x, row.back()->GetRect().GetRight() + 2);
      main->Move(x, main->GetPosition().y);
      if (o.Kind == ctComboBoxTextTop) label->Move(x, label->GetPosition().y);
      if (o.Kind == ctComboBoxTextRight) moveLabelRight();
    }
    // Width.
    const bool textual = o.Kind == ctEdit || o.Kind == ctComboBoxTextTop || o.Kind == ctComboBoxTextRight;
    if (!textual) {
      // A caption keeps the room it needs, whatever width was declared.
      if (width != 0) main->SetSize(std::max(width, NeededSize(main).x), main->GetSize().y);
    } else if (width > 0) {
      // A drop-down is never narrower than its longest item.
      const bool dropDown = o.Kind == ctComboBoxTextTop || o.Kind == ctComboBoxTextRight;
      main->SetSize(dropDown ? std::max(width, NeededSize(main).x) : width, main->GetSize().y);
      if (o.Kind == ctComboBoxTextRight) moveLabelRight();
    } else if (o.Width == -1 && o.Kind != ctComboBoxTextRight) {
      FRightMargins.erase(main);
      A.StretchToParentWidth(main, true);
      if (o.Left != 0) {
        main->SetSize(A.StartLeft + left, main->GetPosition().y, main->GetSize().x - left, main->GetSize().y);
      }
      AnchorRight(main);
    }

    // Rows: only labels, check boxes, radio buttons and edits join them.
    const bool joins = o.Kind != ctComboBoxTextTop && o.Kind != ctComboBoxTextRight && o.Kind != ctDefaultsButton;
    if (!o.Beside) {
      if (row.size() > 1) CenterControlsVertically(row);
      row.clear();
    }
    if (joins) row.push_back(main);

    if (!o.Beside) {
      placedRows.emplace_back();
      cells.emplace_back();
    }
    const int32_t column = o.Beside ? o.Left : 0;
    if (o.Kind == ctComboBoxTextTop) {
      addCell(main, label, column);
    } else {
      addCell(main, nullptr, column);
      if (o.Kind == ctComboBoxTextRight) addCell(label, nullptr, 0);
    }
  }

  // A caption wider than its declared column (another language, another
  // font) pushes that column right in every row, not in its own row alone.
  SOAlignColumns(cells, A.SpaceHorizontalBetweenControls);
  for (std::size_t r = 0; r < cells.size(); ++r)
    for (std::size_t k = 0; k < cells[r].size(); ++k) {
      auto [control, follower] = placedRows[r][k];
      const int dx = cells[r][k].X - control->GetPosition().x;
      if (dx == 0) continue;
      control->Move(control->GetPosition().x + dx, control->GetPosition().y);
      if (follower) follower->Move(follower->GetPosition().x + dx, follower->GetPosition().y);
      // A stretched control keeps its right margin.
      if (auto m = FRightMargins.find(control); m != FRightMargins.end()) {
        control->SetSize(AtLeastCheckWidth(control, control->GetSize().x - dx), control->GetSize().y);
        AnchorRight(control);
      }
    }
}

void TSOWindow::AnchorRight(wxWindow* AControl) {
  wxWindow* parent = AControl->GetParent();
  const int margin = parent->GetClientSize().x - (AControl->GetPosition().x + AControl->GetSize().x);
  FRightMargins[AControl] = margin;
}

void TSOWindow::PageResized(wxSizeEvent& AEvent) {
  AEvent.Skip();
  auto* page = dynamic_cast<wxWindow*>(AEvent.GetEventObject());
  if (!page) return;
  // A scroll bar takes its width from the room the controls follow.
  const int width = std::min(AEvent.GetSize().x, page->GetClientSize().x);
  for (auto& [c, margin] : FRightMargins) {
    if (c->GetParent() != page) continue;
    const int w = width - margin - c->GetPosition().x;
    if (w > 0) c->SetSize(AtLeastCheckWidth(c, w), c->GetSize().y);
  }
}

// ---------------------------------------------------------------------------
// Values

void TSOWindow::UpdateOptionControl(const TSOCustomControl& AOption) {
  const std::string sid = std::to_string(&AOption - FSettings.CustomControls().data());
  if (auto* cb = dynamic_cast<wxCheckBox*>(FindControl("cb" + sid))) cb->SetValue(AOption.ValueInt == 1);
  if (auto* rb = dynamic_cast<wxRadioButton*>(FindControl("rb" + sid)); rb && AOption.Kind != ctRadioGroupItem)
    rb->SetValue(AOption.ValueInt == 1);
  if (auto* ed = dynamic_cast<wxTextCtrl*>(FindControl("ed" + sid))) ed->ChangeValue(WX(AOption.Value));
  if (auto* co = dynamic_cast<wxComboBox*>(FindControl("co" + sid))) co->ChangeValue(WX(AOption.Value));
  if (AOption.Kind == ctRadioGroup) {
    for (int32_t m : AOption.Members) {
      const TSOCustomControl* item = FSettings.CustomControl(m);
      if (!item || item->ID != AOption.ValueInt) continue;
      if (auto* rb = dynamic_cast<wxRadioButton*>(FindControl("rb" + std::to_string(m)))) rb->SetValue(true);
      break;
    }
  }
}

void TSOWindow::UpdateWindowControls() {
  const bool wasUpdating = FUpdating;
  FUpdating = true;
  for (const TSOCustomControl& o : FSettings.CustomControls()) UpdateOptionControl(o);
  if (FSettings.TabCodePage()) {
    if (auto* rb = dynamic_cast<wxRadioButton*>(FindControl("rb_codepage_" + std::to_string(FSettings.CodePage()))))
      rb->SetValue(true);
    if (auto* cb = dynamic_cast<wxCheckBox*>(FindControl("cb_writebom"))) cb->SetValue(FSettings.CodePageWriteBOM());
  }
  if (FSettings.TabSaveSettings()) {
    if (auto* cb = dynamic_cast<wxCheckBox*>(FindControl("cb_save_auto"))) cb->SetValue(FSettings.AutoSaveOnExit());
    if (auto* cb = dynamic_cast<wxCheckBox*>(FindControl("cb_save_windowsize")))
      cb->SetValue(FSettings.SaveWindowSize());
    if (auto* rb = dynamic_cast<wxRadioButton*>(
            FindControl(FSettings.SaveToAppDir() ? "rb_save_appdir" : "rb_save_system")))
      rb->SetValue(true);
  }
  FUpdating = wasUpdating;
}

void TSOWindow::ResetWindowControl(int32_t AID) {
  const TSOCustomControl* o = FSettings.CustomControl(AID);
  if (!o) return;
  const bool wasUpdating = FUpdating;
  FUpdating = true;
  UpdateOptionControl(*o);
  FUpdating = wasUpdating;
}

// ---------------------------------------------------------------------------
// Handlers

void TSOWindow::FormClose(wxCloseEvent&) {
  if (OnClosed) OnClosed();
  OnClosed = nullptr;
  Destroy();
}

void TSOWindow::PageControlChange(wxCommandEvent& AEvent) {
  AEvent.Skip();
  FSettings.SetLanguage(FSettings.Language());
  CallAfter(&TSOWindow::FitShownPage);
}

void TSOWindow::FitShownPage() {
  wxWindow* page = FPageControl->GetCurrentPage();
  if (!page) return;
  FitCaptionedControls(page);
  // The fitted captions are what the page needs: the least width follows
  // them, as it did when the window first opened at this page.
  KeepTabsWhole();
}

void TSOWindow::CustomControlChange(wxWindow* ASender) {
  if (FUpdating) return;
  TSOSenderClass kind = TSOSenderClass::Other;
  bool checked = false;
  std::string text;
  if (auto* cb = dynamic_cast<wxCheckBox*>(ASender)) {
    kind = TSOSenderClass::CheckBox;
    checked = cb->GetValue();
  } else if (auto* rb = dynamic_cast<wxRadioButton*>(ASender)) {
    kind = TSOSenderClass::RadioButton;
    checked = rb->GetValue();
  } else if (auto* co = dynamic_cast<wxComboBox*>(ASender)) {
    kind = TSOSenderClass::ComboBox;
    text = co->GetValue().utf8_string();
  } else if (auto* ed = dynamic_cast<wxTextCtrl*>(ASender)) {
    kind = TSOSenderClass::Edit;
    text = ed->GetValue().utf8_string();
  }
  SOCustomControlChange(FSettings, TagOf(ASender), kind, checked, text);
}

void TSOWindow::DefaultsButtonClick(wxWindow* ASender) { SODefaultsButtonClick(FSettings, TagOf(ASender)); }

void TSOWindow::LanguageRadioChange(wxWindow* ASender) {
  auto* rb = dynamic_cast<wxRadioButton*>(ASender);
  if (FUpdating || !rb || !rb->GetValue()) return;
  const int32_t lang = TagOf(rb);
  FSettings.SetLanguage(lang);
  if (FSettings.OnLanguageChange) FSettings.OnLanguageChange(lang);
  // The program's handler may have re-captioned its pages for the new
  // language only now, after the pass above.
  CaptionContainerPages();
}

void TSOWindow::CodePageControlChange(wxWindow* ASender) {
  if (FUpdating) return;
  if (auto* rb = dynamic_cast<wxRadioButton*>(ASender)) {
    if (!rb->GetValue()) return;
    FSettings.SetCodePage(TagOf(rb));
  } else if (auto* cb = dynamic_cast<wxCheckBox*>(ASender)) {
    FSettings.SetCodePageWriteBOM(cb->GetValue());
  } else {
    return;
  }
  if (FSettings.OnCodePageChange) FSettings.OnCodePageChange(FSettings.CodePage(), FSettings.CodePageWriteBOM());
}

void TSOWindow::SystemIntegrationButtonClick(const std::string& AName) {
  const std::string exe = ExecutablePath();
  if (AName == "bt_contextmenu") {
    ShowContextMenuDialog(FSettings.GetProgName(), FSettings.ProgName(), FSettings.ProgNameDE(), exe);
  } else if (AName == "bt_fileassociations") {
    TKeyValueArrayObj list;
    SOFileAssociationList(FSettings, list);
    ShowFileAssociationsDialog(FSettings.ProgName(), exe, list);
  } else if (AName == "bt_programshortcut") {
    ShowStringMessage("ShowSettingsDialogProgramShortCut  NOT IMPLEMENTED");
  } else if (AName == "bt_autostart") {
    ShowAutostartDialog(FSettings.ProgName(), exe, SOAutostartOptions(FSettings), SOAutostartUseLinks(FSettings));
  }
}

// ---------------------------------------------------------------------------
// The settings object's window layer

TSettingsWindowUI::~TSettingsWindowUI() {
  if (FWindow) {
    FWindow->OnClosed = nullptr;
    FWindow->Destroy();
    FWindow = nullptr;
  }
}

void TSettingsWindowUI::ShowSettingsWindow(int32_t ATabToShow) {
  if (!FWindow) {
    FWindow = new TSOWindow(FSettings, FParent);
    FWindow->OnClosed = [this] { FWindow = nullptr; };
  }
  if (!FWindow->PageControl()) return;
  FWindow->Show();
  FWindow->Raise();
  FWindow->SelectPageByTag(ATabToShow);
  FWindow->LanguagePass(FSettings.Language());
  FWindow->CallAfter(&TSOWindow::FitShownPage);
}

void TSettingsWindowUI::LanguagePass(int32_t ANewLanguage) {
  if (FWindow) FWindow->LanguagePass(ANewLanguage);
}

void TSettingsWindowUI::UpdateWindowControls() {
  if (FWindow) FWindow->UpdateWindowControls();
}

void TSettingsWindowUI::ResetWindowControl(int32_t AID) {
  if (FWindow) FWindow->ResetWindowControl(AID);
}

void TSettingsWindowUI::ShowMessage(const TSettingsMessage& AMessage) {
  wxWindow* parent = FWindow ? static_cast<wxWindow*>(FWindow) : FParent;
  ShowMessageBox(parent, T(AMessage.TitleID), AMessage.Text, AMessage.IsError ? mbError : mbInformation);
}

bool TSettingsWindowUI::AskYesNo(int32_t ATitleID, const std::string& AText) {
  wxWindow* parent = FWindow ? static_cast<wxWindow*>(FWindow) : FParent;
  return ::AskYesNo(parent, T(ATitleID), AText, true);
}

std::string TSettingsWindowUI::InputText(int32_t ACaptionID, int32_t APromptID, int32_t AOkID, int32_t ACancelID) {
  return ::InputText(T(ACaptionID), T(APromptID), T(AOkID), T(ACancelID), "");
}

std::string TSettingsWindowUI::InputList(int32_t ACaptionID, int32_t APromptID, int32_t AOkID, int32_t ACancelID,
                                         const TStrArray& AItems) {
  return ::InputSelect(T(ACaptionID), T(APromptID), T(AOkID), T(ACancelID), AItems.empty() ? "" : AItems[0],
                       AItems);
}

std::string TSettingsWindowUI::SaveFileDialog(int32_t ATitleID, const std::string& AFileName,
                                              const std::string& ADefaultExt, const std::string& AFilter) {
  wxWindow* parent = FWindow ? static_cast<wxWindow*>(FWindow) : FParent;
  wxFileDialog dlg(parent, WX(T(ATitleID)), "", WX(AFileName + "." + ADefaultExt), WX(AFilter),
                   wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dlg.ShowModal() != wxID_OK) return {};
  std::string path = dlg.GetPath().utf8_string();
  const std::string tail = "." + ADefaultExt;
  const std::size_t slash = path.rfind('/');
  if (path.find('.', slash == std::string::npos ? 0 : slash) == std::string::npos) path += tail;
  return path;
}

std::string TSettingsWindowUI::OpenFileDialog(int32_t ATitleID, const std::string& /*ADefaultExt*/,
                                              const std::string& AFilter) {
  wxWindow* parent = FWindow ? static_cast<wxWindow*>(FWindow) : FParent;
  wxFileDialog dlg(parent, WX(T(ATitleID)), "", "", WX(AFilter), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dlg.ShowModal() != wxID_OK) return {};
  return dlg.GetPath().utf8_string();
}

TSettingsWindowUI& InstallSettingsWindow(TSettingsObj& ASettings, wxWindow* AParent) {
  auto ui = std::make_unique<TSettingsWindowUI>(ASettings);
  ui->SetParentWindow(AParent);
  TSettingsWindowUI& ref = *ui;
  ASettings.SetUI(std::move(ui));
  return ref;
}

TSOWindow* SettingsWindowOf(TSettingsObj& ASettings) {
  auto* ui = dynamic_cast<TSettingsWindowUI*>(&ASettings.UI());
  return ui ? ui->Window() : nullptr;
}
