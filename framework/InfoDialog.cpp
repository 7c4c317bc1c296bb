/*
 * Builds and runs the info window: a notebook with one tab per info page, each holding a scrolled
 * window with a THTMLPanel inside. ShowInfoDialog creates the window or raises the one already
 * open, and ApplyLanguage fills in captions, page texts and header, both at creation and on a
 * later language change. Child windows are not stored but found again by name, so the names given
 * at creation and those looked up must agree. A non-null FWindow means the window is open; closing
 * it clears the pointer. The helpers at the top draw the icons and donation pictures, which are
 * registered as bitmap resources.
 */
#include "framework/InfoDialog.h"

#include <gtk/gtk.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cmath>

#include "controls/StretchImage.h"
#include "framework/HTMLPanel.h"
#include "framework/ModalFocus.h"
#include "framework/QelControlHelpers.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "framework/ScreenScale.h"

namespace {

// Width the page control needs to show every tab caption at once. GTK
// scrolls tabs that do not fit and hides the last ones, so a language with
// longer captions widens the window instead.
int TabsWidth(wxNotebook* APages) {
  auto* notebook = GTK_NOTEBOOK(APages->GetHandle());
  const gboolean scrollable = gtk_notebook_get_scrollable(notebook);
  // While scrolling is on, the minimum width does not cover all tabs. It is switched off for the
  // query and then put back as it was.
  gtk_notebook_set_scrollable(notebook, FALSE);
  int minimum = 0, natural = 0;
  gtk_widget_get_preferred_width(GTK_WIDGET(notebook), &minimum, &natural);
  gtk_notebook_set_scrollable(notebook, scrollable);
  return minimum;
}

// Widens the window when its tabs need more room, within the work area.
void WidenForTabs(wxFrame* AWindow) {
  auto* pages = dynamic_cast<wxNotebook*>(AWindow->FindWindow("pc"));
  if (!pages) return;
  const int need = TabsWidth(pages) + 10;  // the page control's margins
  const wxSize client = AWindow->GetClientSize();
  // The window only grows: a need of 820 widens a client area of 700, while one of 600 leaves it
  // alone.
  if (need > client.x) AWindow->SetClientSize(need, client.y);
  FitToWorkArea(*AWindow, wxSize(need, -1));
}

wxString WX(const std::string& AText) { return wxString::FromUTF8(AText); }

// Builds names such as "hp3" from "hp" and 3, used both to create the windows of a page and to
// find them.
wxString PageName(const char* APrefix, int32_t APage) { return wxString(APrefix) << APage; }

// Pixels outside a rounded square become the transparent magenta.
void CutRoundedCorners(wxImage& AImage, int ARadius) {
  const int w = AImage.GetWidth(), h = AImage.GetHeight();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // cx and cy are the distances into a corner zone, 0 along the straight part. With width 40
      // and radius 8, x = 0 and x = 39 both give 8. The corner pixel has 64 + 64 > 64 and is cut,
      // while the middle of an edge has 64 + 0 and stays.
      const int cx = x < ARadius ? ARadius - x : (x >= w - ARadius ? x - (w - ARadius - 1) : 0);
      const int cy = y < ARadius ? ARadius - y : (y >= h - ARadius ? y - (h - ARadius - 1) : 0);
      if (cx * cx + cy * cy > ARadius * ARadius) AImage.SetRGB(x, y, 255, 0, 255);
    }
}

// Text centred on a picture, drawn through a memory DC.
wxImage DrawCentredText(const wxImage& AImage, const wxString& AText, int APointSize, int AOffsetX = 0) {
  wxBitmap bmp(AImage);
  {
    // The inner block ends the DC, and with it the bitmap's selection, before the bitmap is
    // converted back to an image.
    wxMemoryDC dc(bmp);
    dc.SetFont(wxFontInfo(APointSize).Bold());
    dc.SetTextForeground(*wxWHITE);
    const wxSize ext = dc.GetTextExtent(AText);
    dc.DrawText(AText, (AImage.GetWidth() - ext.x) / 2 + AOffsetX, (AImage.GetHeight() - ext.y) / 2);
  }
  return bmp.ConvertToImage();
}

wxImage ProductIcon(int AIndex, const char* AName) {
  static const unsigned char kColors[][3] = {
      {0xB5, 0x42, 0x54}, {0x2E, 0x7D, 0x5B}, {0x54, 0x72, 0xB5}, {0xC0, 0x7A, 0x1E}, {0x6A, 0x4C, 0x9C}};
  // The colours repeat after five products: index 5 gets the first one again.
  const auto& c = kColors[AIndex % 5];
  wxImage image(40, 40, false);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // Runs from 30 in the top row to 0 in row 39; the sums are capped at 255 so that a channel
      // cannot wrap round.
      const int shade = 30 - y * 30 / 39;  // lighter at the top
      image.SetRGB(x, y, std::min(255, c[0] + shade), std::min(255, c[1] + shade), std::min(255, c[2] + shade));
    }
  // The letter is the first byte of the name, so the name has to begin with an ASCII character.
  image = DrawCentredText(image, wxString::FromUTF8(std::string(AName, 1)), 16);
  // The corners are cut last, so that nothing drawn later covers the transparent colour.
  CutRoundedCorners(image, 8);
  return image;
}

wxImage DonationPicture(const wxString& ACaption) {
  const int w = 220, h = 48;
  wxImage image(w, h, false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Falls from 40 to 0, which takes the colour from (228, 178, 48) at the top to (208, 138,
      // 28) at the bottom.
      const int shade = 40 - y * 40 / (h - 1);
      image.SetRGB(x, y, std::min(255, 0xD0 + shade / 2), std::min(255, 0x8A + shade), 0x1C + shade / 2);
    }
  // A heart on the left: (x² + y² − 1)³ − x²y³ ≤ 0.
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < 44; ++px) {
      // 13 pixels make one unit of the formula, with the origin near (24, 24). y is turned over
      // because rows count downwards, and the 0.2 moves the heart down by 2.6 pixels.
      const double x = (px - 24) / 13.0, y = (24 - py) / 13.0 + 0.2;
      const double a = x * x + y * y - 1;
      if (a * a * a - x * x * y * y * y <= 0) image.SetRGB(px, py, 0xC8, 0x1E, 0x3C);
    }
  // The offset of 18 pixels moves the caption to the right, away from the heart.
  image = DrawCentredText(image, ACaption, 13, 18);
  CutRoundedCorners(image, 10);
  return image;
}

}  // namespace

void RegisterInfoDialogImages() {
  static bool done = false;
  if (done) return;
  done = true;
  int32_t count = 0;
  const TInfoProduct* products = InfoProducts(count);
  // The position in the product list also picks the icon's colour, so reordering the list
  // recolours the icons.
  for (int32_t i = 0; i < count; ++i) RegisterBitmapResource(products[i].Icon, ProductIcon(i, products[i].Name));
  RegisterBitmapResource("donen", DonationPicture("Donate"));
  RegisterBitmapResource("donde", DonationPicture("Spenden"));
  RegisterBitmapResource("dones", DonationPicture("Donar"));
  RegisterBitmapResource("donfr", DonationPicture("Faire un don"));
}

TInfoDialogObj::TInfoDialogObj() = default;

TInfoDialogObj::~TInfoDialogObj() {
  if (!FWindow) return;
  // The window may outlive this object until wx deletes it: no handler of
  // ours may run any more.
  FWindow->Unbind(wxEVT_CLOSE_WINDOW, &TInfoDialogObj::OnWindowClose, this);
  // The size handler from ShowInfoDialog needs no unbinding, as it captures the frame and not this
  // object.
  for (int32_t id = InfoPageFirst; id <= InfoPageLast; ++id)
    if (wxWindow* hp = FWindow->FindWindow(PageName("hp", id)))
      hp->Unbind(wxEVT_MOUSEWHEEL, &TInfoDialogObj::OnPanelWheel, this);
  FWindow->Destroy();
  FWindow = nullptr;
}

void TInfoDialogObj::FillInfoPages(std::string& AHTML, int32_t APage) const { AHTML = InfoPageHTML(FData, APage); }

// Without a window the language is just stored; ShowInfoDialog applies it when it creates one.
void TInfoDialogObj::SetLanguage(int32_t ALanguage) {
  FData.Language = ALanguage;
  if (FWindow) ApplyLanguage();
}

void TInfoDialogObj::ShowInfoDialog(int32_t ATab) {
  // An open window is brought to the front with its contents as they are. When ATab matches no
  // page, the selected tab stays.
  if (FWindow) {
    FWindow->Show();
    FWindow->Raise();
    auto* pc = dynamic_cast<wxNotebook*>(FWindow->FindWindow("pc"));
    wxWindow* tab = FWindow->FindWindow(PageName("tab", ATab));
    if (pc && tab) {
      const int index = pc->FindPage(tab);
      if (index != wxNOT_FOUND) pc->SetSelection(index);
    }
    return;
  }
  // Has to come before the pages are laid out, because the layout asks the resource table for
  // image sizes.
  RegisterInfoDialogImages();
  FWindow = new wxFrame(FOwnerWindow, wxID_ANY, WX(SprText(InfoWindowCaptionID)), wxDefaultPosition, wxDefaultSize,
                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                            (FOwnerWindow ? wxFRAME_FLOAT_ON_PARENT : 0),
                        "infodialog");
  FWindow->Bind(wxEVT_CLOSE_WINDOW, &TInfoDialogObj::OnWindowClose, this);
  CloseOnEscape(FWindow);
  KeepKeyboardForOpener(FWindow);
  // Every resize repaints the whole window (the header stretches).
  FWindow->Bind(wxEVT_SIZE, [frame = FWindow](wxSizeEvent& AEvent) {
    AEvent.Skip();
    frame->Refresh();
  });

  auto* root = new wxPanel(FWindow, wxID_ANY);
  auto* rootSizer = new wxBoxSizer(wxVERTICAL);
  auto* header = new TStretchImage(root, wxID_ANY, "headerimg");
  header->DrawBorderBottom = true;
  // Hidden, the header takes no room in the sizer; ApplyLanguage shows it once there is a picture.
  header->Hide();
  rootSizer->Add(header, 0, wxEXPAND);
  rootSizer->AddSpacer(ScaleFrom96(10));
  auto* pc = new wxNotebook(root, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "pc");
  rootSizer->Add(pc, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, ScaleFrom96(5));
  root->SetSizer(rootSizer);

  for (int32_t id = InfoPageFirst; id <= InfoPageLast; ++id) {
    auto* tab = new wxPanel(pc, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, PageName("tab", id));
    auto* tabSizer = new wxBoxSizer(wxVERTICAL);
    auto* sb = new wxScrolledWindow(tab, wxID_ANY, wxDefaultPosition, ScaleFrom96(wxSize(700, 500)), wxVSCROLL | wxBORDER_NONE,
                                    PageName("sb", id));
    // A horizontal rate of 0 rules out sideways scrolling, so the text wraps to the page's width.
    sb->SetScrollRate(0, ScaleFrom96(10));
    tabSizer->Add(sb, 1, wxEXPAND);
    tab->SetSizer(tabSizer);
    auto* sbSizer = new wxBoxSizer(wxVERTICAL);
    auto* hp = new THTMLPanel(sb, wxID_ANY, PageName("hp", id));
    hp->SetSize(ScaleFrom96(wxSize(750, 100)));
    hp->SetLinkColor(FColorLinks);
    // The same magenta that CutRoundedCorners paints; the two have to change together.
    hp->SetTransparentColorBitmapRes(0xFF00FF);
    hp->SetParagraphHeight(12);
    hp->SetParagraphHeight2(6);
    // OnPanelWheel uses the tag to find the scrolled window that belongs to this panel.
    hp->SetTag(id);
    hp->Bind(wxEVT_MOUSEWHEEL, &TInfoDialogObj::OnPanelWheel, this);
    // Proportion 0 leaves the height to the minimum that the panel's FitHeight sets, while
    // wxEXPAND hands it the page's width.
    sbSizer->Add(hp, 0, wxEXPAND | wxALL, ScaleFrom96(15));
    sb->SetSizer(sbSizer);
    pc->AddPage(tab, "", id == ATab);
  }

  // Runs before the sizing below, because the tabs need their captions before WidenForTabs can
  // measure them. The window is still hidden, so ApplyLanguage does not widen it itself.
  ApplyLanguage();
  const wxRect screen = FOwnerWindow ? ScreenWorkArea(FOwnerWindow) : ScreenWorkArea(wxPoint(0, 0));
  const TInfoWindowSize size =
      InfoWindowClientSize(static_cast<int32_t>(FData.HelpTexts.size()), ScreenPixelsPerInch(), screen.width,
                           screen.height);
  // The minimum never exceeds the computed size. If the work area allows a width of 600 only, the
  // minimum is 600 and not the scaled 660.
  FWindow->SetMinSize(wxSize(std::min(ScaleFrom96(660), size.Width), std::min(ScaleFrom96(500), size.Height)));
  FWindow->SetClientSize(size.Width, size.Height);
  WidenForTabs(FWindow);
  FWindow->Layout();
  root->Layout();
  // The pages measure themselves once the window has its size.
  for (int32_t id = InfoPageFirst; id <= InfoPageLast; ++id)
    if (auto* hp = dynamic_cast<THTMLPanel*>(FWindow->FindWindow(PageName("hp", id)))) hp->SetAutoSize(true);
  FWindow->CentreOnScreen();
  FWindow->Show();
}

void TInfoDialogObj::ApplyLanguage() {
  FWindow->SetTitle(WX(SprText(InfoWindowCaptionID)));
  // The tabs and the pages' text read in the language's direction.
  const bool rightToLeft = IsRightToLeftLanguage(FData.Language);
  if (auto* pc = dynamic_cast<wxNotebook*>(FWindow->FindWindow("pc"))) {
    pc->SetLayoutDirection(rightToLeft ? wxLayout_RightToLeft : wxLayout_LeftToRight);
    for (size_t i = 0; i < pc->GetPageCount(); ++i) {
      const wxString name = pc->GetPage(i)->GetName();
      long id = 0;
      // The page number comes from the window's name, "tab3" giving 3, so a caption follows its
      // page and not the tab's position.
      if (name.StartsWith("tab") && name.Mid(3).ToLong(&id))
        pc->SetPageText(i, WX(SprText(InfoPageCaptionID(static_cast<int32_t>(id)))));
    }
    if (FWindow->IsShown()) WidenForTabs(FWindow);
  }
  for (int32_t id = InfoPageFirst; id <= InfoPageLast; ++id) {
    auto* hp = dynamic_cast<THTMLPanel*>(FWindow->FindWindow(PageName("hp", id)));
    if (!hp) continue;
    std::string html;
    FillInfoPages(html, id);
    hp->SetRightToLeft(rightToLeft);
    hp->SetURLAppendix(FProgURLRef);
    hp->SetURLAppendixForURLPart(FData.Sites.SiteWord);
    hp->SetHTML(html);
  }
  if (auto* header = dynamic_cast<TStretchImage*>(FWindow->FindWindow("headerimg"))) {
    wxImage picture;
    // With no handler, or one that leaves the picture empty, the header stays hidden.
    if (OnFetchHeaderImage) OnFetchHeaderImage(FData.Language, picture);
    if (picture.IsOk()) {
      header->SetPicture(picture);
      header->SetMinSize(wxSize(-1, header->OriginalImageHeight() + 1));
      header->Show();
    } else {
      header->Hide();
    }
  }
  FWindow->Layout();
  // The frame has no sizer of its own. The root panel has to be laid out explicitly, as the header
  // may have appeared, gone or changed its height.
  for (wxWindow* child : FWindow->GetChildren()) child->Layout();
  FWindow->Refresh();
}

void TInfoDialogObj::OnWindowClose(wxCloseEvent& AEvent) {
  // Cleared first, so that the next ShowInfoDialog builds a new window and the destructor leaves
  // this one alone, even while wx has yet to delete it.
  wxWindow* window = FWindow;
  FWindow = nullptr;
  if (window) window->Destroy();
  else AEvent.Skip();
}

void TInfoDialogObj::OnPanelWheel(wxMouseEvent& AEvent) {
  auto* hp = dynamic_cast<THTMLPanel*>(AEvent.GetEventObject());
  auto* sb = hp && FWindow ? dynamic_cast<wxScrolledWindow*>(FWindow->FindWindow(PageName("sb", hp->Tag())))
                           : nullptr;
  // Sideways wheel movement, or a panel whose page is not found, is left to the toolkit.
  if (!sb || AEvent.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
    AEvent.Skip();
    return;
  }
  // Handled here, so the toolkit does not scroll the page a second time.
  int ppuX = 0, ppuY = 0, vx = 0, vy = 0;
  sb->GetScrollPixelsPerUnit(&ppuX, &ppuY);
  sb->GetViewStart(&vx, &vy);
  // The step is a divisor below, so it must not be 0.
  if (ppuY < 1) ppuY = 1;
  // A positive rotation means up and lowers the offset, with 0 as the limit. With steps of 10
  // pixels, a view starting at step 12 and a rotation of -120, the target is 120 + 120 = 240
  // pixels, which is step 24.
  const int target = std::max(0, vy * ppuY - AEvent.GetWheelRotation());
  // Adding half a step rounds to the nearest one, and -1 leaves the horizontal position alone.
  sb->Scroll(-1, (target + ppuY / 2) / ppuY);
}
