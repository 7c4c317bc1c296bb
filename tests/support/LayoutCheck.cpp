#include "support/LayoutCheck.h"

#include <cxxabi.h>
#include <gtk/gtk.h>
#include <wx/bmpcbox.h>
#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/combo.h>
#include <wx/generic/stattextg.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/textentry.h>
#include <wx/tokenzr.h>
#include <wx/wx.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "controls/ColumnLabel.h"
#include "controls/MultiLabel.h"

namespace testutil {

namespace {

GtkWidget* Widget(wxWindow* AWindow) { return static_cast<GtkWidget*>(AWindow->GetHandle()); }

// The widget wx places its children in (the whole widget for controls
// without children of their own).
GtkWidget* ClientWidget(wxWindow* AWindow) { return AWindow->m_wxwindow ? AWindow->m_wxwindow : AWindow->m_widget; }

// Where GTK put a widget, on the screen.
wxRect ScreenRectOf(GtkWidget* AWidget) {
  GtkWidget* top = gtk_widget_get_toplevel(AWidget);
  int x = 0, y = 0, ox = 0, oy = 0;
  gtk_widget_translate_coordinates(AWidget, top, 0, 0, &x, &y);
  if (GdkWindow* w = gtk_widget_get_window(top)) gdk_window_get_origin(w, &ox, &oy);
  return {ox + x, oy + y, gtk_widget_get_allocated_width(AWidget), gtk_widget_get_allocated_height(AWidget)};
}

std::string Utf8(const wxString& AText) { return AText.utf8_string(); }

std::string ClassOf(wxWindow* AWindow) {
  const char* mangled = typeid(*AWindow).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && plain ? plain.get() : mangled;
}

std::string Shortened(std::string AText) {
  for (char& c : AText)
    if (c == '\n' || c == '\t') c = ' ';
  if (AText.size() > 48) {
    size_t cut = 45;
    while (cut > 0 && (static_cast<unsigned char>(AText[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    AText = AText.substr(0, cut) + "...";
  }
  return AText;
}

// The text a control shows: an edit's value, otherwise its caption.
std::string TextOf(wxWindow* AWindow) {
  if (auto* entry = dynamic_cast<wxTextEntry*>(AWindow)) return Utf8(entry->GetValue());
  if (auto* choice = dynamic_cast<wxChoice*>(AWindow)) return Utf8(choice->GetStringSelection());
  if (dynamic_cast<wxControl*>(AWindow)) return Utf8(wxControl::RemoveMnemonics(AWindow->GetLabel()));
  return {};
}

class TChecker {
 public:
  explicit TChecker(wxWindow* ATop) : FTop(ATop) {
    FOrigin = ScreenRectOf(ClientWidget(ATop)).GetTopLeft();
  }

  std::vector<std::string> Run() {
    std::vector<wxWindow*> all;
    Collect(FTop, all);
    for (wxWindow* w : all) FOwn.insert(Widget(w));
    for (wxWindow* w : all) {
      if (w == FTop) continue;
      CheckTexts(w);
      CheckReach(w);
    }
    CheckSiblings(FTop);
    // An edit inside a drop-down box is reached twice.
    std::vector<std::string> once;
    for (const std::string& p : FProblems)
      if (std::find(once.begin(), once.end(), p) == once.end()) once.push_back(p);
    return once;
  }

 private:
  // The shown windows below AWindow, AWindow first; of a page control only
  // the shown page.
  void Collect(wxWindow* AWindow, std::vector<wxWindow*>& AOut) {
    AOut.push_back(AWindow);
    for (wxWindow* c : Shown(AWindow)) Collect(c, AOut);
  }
  static std::vector<wxWindow*> Shown(wxWindow* AParent) {
    std::vector<wxWindow*> out;
    wxWindow* page = nullptr;
    auto* book = dynamic_cast<wxBookCtrlBase*>(AParent);
    if (book) page = book->GetCurrentPage();
    for (wxWindow* c : AParent->GetChildren()) {
      if (c->IsTopLevel() || !c->IsShownOnScreen() || !Widget(c) || !gtk_widget_get_mapped(Widget(c))) continue;
      if (book && c != page && book->FindPage(c) != wxNOT_FOUND) continue;
      out.push_back(c);
    }
    return out;
  }

  std::string Describe(wxWindow* AWindow) const {
    const wxRect r = ScreenRectOf(Widget(AWindow));
    std::ostringstream s;
    s << ClassOf(AWindow) << " '" << Utf8(AWindow->GetName()) << "'";
    const std::string text = TextOf(AWindow);
    if (!text.empty()) s << " \"" << Shortened(text) << "\"";
    s << " at " << r.x - FOrigin.x << "," << r.y - FOrigin.y << " " << r.width << "x" << r.height;
    return s.str();
  }
  void Add(wxWindow* AWindow, const std::string& AFault) { FProblems.push_back(Describe(AWindow) + ": " + AFault); }

  // ---- Texts ----
  void CheckTexts(wxWindow* AWindow) {
    if (auto* g = dynamic_cast<wxGenericStaticText*>(AWindow)) return CheckDrawnLines(g);
    if (dynamic_cast<TColumnLabel*>(AWindow) || dynamic_cast<TMultiLabel*>(AWindow)) {
      const wxSize best = AWindow->GetBestSize(), size = AWindow->GetSize();
      if (best.x > size.x || best.y > size.y)
        Add(AWindow, "cut: its text needs " + std::to_string(best.x) + "x" + std::to_string(best.y));
      return;
    }
    if (auto* list = dynamic_cast<wxListCtrl*>(AWindow)) CheckColumns(list);
    if (auto* combo = dynamic_cast<wxComboCtrl*>(AWindow)) CheckDrawnCombo(combo);
    // What GTK draws for the control, down to the next window of wx's own.
    std::function<void(GtkWidget*)> visit = [&](GtkWidget* AWidget) {
      if (!gtk_widget_get_mapped(AWidget)) return;
      if (GTK_IS_LABEL(AWidget)) CheckLabel(AWindow, GTK_LABEL(AWidget));
      if (GTK_IS_ENTRY(AWidget)) CheckEntry(AWindow, GTK_ENTRY(AWidget));
      if (GTK_IS_COMBO_BOX(AWidget) && !gtk_combo_box_get_has_entry(GTK_COMBO_BOX(AWidget)))
        CheckChoice(AWindow, GTK_COMBO_BOX(AWidget));
      if (!GTK_IS_CONTAINER(AWidget)) return;
      // Internal children (a combo box's button, a spin button's parts) too.
      std::vector<GtkWidget*> children;
      gtk_container_forall(
          GTK_CONTAINER(AWidget), [](GtkWidget* c, gpointer d) { static_cast<std::vector<GtkWidget*>*>(d)->push_back(c); },
          &children);
      for (GtkWidget* c : children)
        if (!FOwn.contains(c)) visit(c);
    };
    visit(Widget(AWindow));
  }

  // A label: at least GTK's minimum for its width, and as wide as its text
  // when it would shorten it with an ellipsis; a push button's inside its
  // frame.
  void CheckLabel(wxWindow* AWindow, GtkLabel* ALabel) {
    const std::string text = gtk_label_get_text(ALabel);
    if (text.empty()) return;
    GtkWidget* w = GTK_WIDGET(ALabel);
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    int minW = 0, natW = 0, minH = 0, natH = 0;
    gtk_widget_get_preferred_width(w, &minW, &natW);
    gtk_widget_get_preferred_height_for_width(w, std::max(a.width, minW), &minH, &natH);
    const bool ellipsized = gtk_label_get_ellipsize(ALabel) != PANGO_ELLIPSIZE_NONE;
    const int needW = ellipsized ? natW : minW;
    // A push button's caption may take its padding: GTK centres it there.
    GtkWidget* holder = gtk_widget_get_parent(w);
    if (holder && GTK_IS_BUTTON(holder) && !GTK_IS_TOGGLE_BUTTON(holder) && gtk_bin_get_child(GTK_BIN(holder)) == w) {
      GtkStyleContext* style = gtk_widget_get_style_context(holder);
      GtkBorder border{};
      gtk_style_context_get_border(style, gtk_style_context_get_state(style), &border);
      GtkAllocation b;
      gtk_widget_get_allocation(holder, &b);
      a.width = std::max(a.width, b.width - border.left - border.right);
      a.height = std::max(a.height, b.height - border.top - border.bottom);
    }
    if (a.width < needW || a.height < minH) {
      std::string what = "caption";
      if (Widget(AWindow) != w && text != TextOf(AWindow)) what = "caption \"" + Shortened(text) + "\"";
      Add(AWindow, what + " cut: " + std::to_string(a.width) + "x" + std::to_string(a.height) + " for " +
                       std::to_string(needW) + "x" + std::to_string(minH) + (ellipsized ? " (ellipsized)" : ""));
    }
  }

  // Drawn by wx line by line in the window's own font.
  void CheckDrawnLines(wxWindow* AWindow) {
    const wxSize room = AWindow->GetClientSize();
    int width = 0, height = 0;
    wxStringTokenizer lines(wxControl::RemoveMnemonics(AWindow->GetLabel()), "\n", wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens()) {
      const wxSize e = AWindow->GetTextExtent(lines.GetNextToken());
      width = std::max(width, e.x);
      height += std::max(e.y, AWindow->GetCharHeight());
    }
    if (width > room.x || height > room.y)
      Add(AWindow, "caption cut: " + std::to_string(room.x) + "x" + std::to_string(room.y) + " for " +
                       std::to_string(width) + "x" + std::to_string(height));
  }

  // An edit's text area holds its value: the ink of its text (or of a
  // sample line when it is empty) where GTK places it, and the whole width.
  void CheckEntry(wxWindow* AWindow, GtkEntry* AEntry) {
    GdkRectangle area{};
    gtk_entry_get_text_area(AEntry, &area);
    const bool shown = gtk_entry_get_visibility(AEntry);
    const std::string value = gtk_entry_get_text(AEntry);
    int offsetX = 0, offsetY = 0;
    gtk_entry_get_layout_offsets(AEntry, &offsetX, &offsetY);
    PangoRectangle ink{}, logical{};
    pango_layout_get_pixel_extents(gtk_entry_get_layout(AEntry), &ink, &logical);
    // Blanks show no ink: a sample stands in.
    if (!shown || value.empty() || ink.height == 0) {
      // The sample stands where GTK centres a line of the entry's font.
      PangoLayout* sample = gtk_widget_create_pango_layout(GTK_WIDGET(AEntry), "Xg");
      pango_layout_get_pixel_extents(sample, &ink, &logical);
      g_object_unref(sample);
      offsetY = area.y + (area.height - logical.height) / 2;
    }
    const int top = offsetY + ink.y, bottom = top + ink.height;
    if (top < area.y || bottom > area.y + area.height)
      Add(AWindow, "edit lower than its text: text area " + std::to_string(area.height) + " px, the text's ink " +
                       std::to_string(ink.height) + " px at " + std::to_string(top - area.y) + " (line " +
                       std::to_string(logical.height) + " px)");
    if (shown && !value.empty() && area.width < logical.width)
      Add(AWindow, "edit narrower than its value \"" + Shortened(value) + "\": text area " +
                       std::to_string(area.width) + " px for " + std::to_string(logical.width));
  }

  // A drop-down list without an edit shows its chosen line in a cell view,
  // centred in its cells' padding.
  void CheckChoice(wxWindow* AWindow, GtkComboBox* ACombo) {
    GtkWidget* view = gtk_bin_get_child(GTK_BIN(ACombo));
    if (!view || !gtk_widget_get_mapped(view)) return;
    GtkAllocation a;
    gtk_widget_get_allocation(view, &a);
    const std::string value = TextOf(AWindow);
    PangoLayout* layout = gtk_widget_create_pango_layout(view, value.empty() ? "Xg" : value.c_str());
    PangoRectangle ink{}, logical{};
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    g_object_unref(layout);
    int needW = 0, ypad = 0;
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(ACombo));
    for (GList* c = cells; c; c = c->next) {
      auto* cell = GTK_CELL_RENDERER(c->data);
      if (!gtk_cell_renderer_get_visible(cell)) continue;
      int xpad = 0, cellYpad = 0;
      gtk_cell_renderer_get_padding(cell, &xpad, &cellYpad);
      if (GTK_IS_CELL_RENDERER_TEXT(cell)) {
        needW += (value.empty() ? 0 : logical.width) + 2 * xpad;
        ypad = cellYpad;
      } else {
        int minW = 0, natW = 0;
        gtk_cell_renderer_get_preferred_width(cell, view, &minW, &natW);
        needW += minW;
      }
    }
    g_list_free(cells);
    const int inner = a.height - 2 * ypad;
    const int top = ypad + (inner - logical.height) / 2 + ink.y, bottom = top + ink.height;
    if (top < 0 || bottom > a.height)
      Add(AWindow, "drop-down lower than its text: " + std::to_string(a.height) + " px, the text's ink " +
                       std::to_string(ink.height) + " px at " + std::to_string(top) + " (line " +
                       std::to_string(logical.height) + " px)");
    if (!value.empty() && a.width < needW)
      Add(AWindow, "drop-down narrower than its value: " + std::to_string(a.width) + " px for " +
                       std::to_string(needW));
  }

  // A combo control wx draws (owner-drawn lists): its text rectangle holds
  // a line and the value.
  void CheckDrawnCombo(wxComboCtrl* ACombo) {
    const wxRect area = ACombo->GetTextRect();
    const wxSize text = ACombo->GetTextExtent(ACombo->GetValue().empty() ? wxString("Xg") : ACombo->GetValue());
    if (area.height < text.y)
      Add(ACombo, "drop-down lower than its text: " + std::to_string(area.height) + " px for " +
                      std::to_string(text.y));
    if (!ACombo->GetValue().empty() && area.width < text.x)
      Add(ACombo, "drop-down narrower than its value: " + std::to_string(area.width) + " px for " +
                      std::to_string(text.x));
  }

  // The header of a report list: each column as wide as its caption with
  // the room GTK's header keeps around it. wx draws the header with the
  // style of a GTK tree view's column buttons, so their padding and frame
  // are the room; the caption is measured in the header's own font.
  void CheckColumns(wxListCtrl* AList) {
    if (!AList->InReportView() || AList->HasFlag(wxLC_NO_HEADER)) return;
    wxWindow* header = AList;
    for (wxWindow* c : AList->GetChildren())
      if (c->GetClassInfo() && wxString(c->GetClassInfo()->GetClassName()) == "wxListHeaderWindow") header = c;
    for (int i = 0; i < AList->GetColumnCount(); ++i) {
      wxListItem item;
      item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
      if (!AList->GetColumn(i, item) || item.GetText().empty()) continue;
      const int width = AList->GetColumnWidth(i);
      if (width <= 0) continue;
      const int text = header->GetTextExtent(item.GetText()).x;
      const int room = HeaderRoom(i == 0);
      if (width < text + room)
        Add(AList, "column " + std::to_string(i) + " \"" + Shortened(Utf8(item.GetText())) + "\" cut: " +
                       std::to_string(width) + " px for " + std::to_string(text) + " of text and " +
                       std::to_string(room) + " of the header's padding and frame");
    }
  }

  // The padding and frame of a column button in a GTK tree view's header:
  // the first column's (AFirst) or a later one's, which the theme may draw
  // differently.
  int HeaderRoom(bool AFirst) {
    int& room = FHeaderRoom[AFirst ? 0 : 1];
    if (room >= 0) return room;
    GtkWidget* view = gtk_tree_view_new();
    g_object_ref_sink(view);
    GtkTreeViewColumn* columns[3];
    for (GtkTreeViewColumn*& c : columns) {
      c = gtk_tree_view_column_new();
      gtk_tree_view_column_set_title(c, "X");
      gtk_tree_view_append_column(GTK_TREE_VIEW(view), c);
    }
    GtkStyleContext* style = gtk_widget_get_style_context(gtk_tree_view_column_get_button(columns[AFirst ? 0 : 1]));
    GtkBorder padding{}, border{};
    gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &padding);
    gtk_style_context_get_border(style, gtk_style_context_get_state(style), &border);
    room = padding.left + padding.right + border.left + border.right;
    gtk_widget_destroy(view);
    g_object_unref(view);
    return room;
  }

  // ---- Reach ----
  // Within every window above it up to the top, or within the virtual area
  // of a scrolled window between that scrolls in that direction.
  void CheckReach(wxWindow* AWindow) {
    wxRect r = ScreenRectOf(Widget(AWindow));
    if (r.width <= 0 || r.height <= 0) return;
    // A container whose controls are reported themselves.
    if (!dynamic_cast<wxControl*>(AWindow) && !Shown(AWindow).empty()) return;
    for (wxWindow* above = AWindow->GetParent(); above; above = above->GetParent()) {
      GtkWidget* client = ClientWidget(above);
      // Bars of a frame lie outside its client area by design.
      if (!gtk_widget_is_ancestor(Widget(AWindow), client)) {
        if (above == FTop) return;
        continue;
      }
      // wx lays a static box's controls out over its frame line; those
      // that leave the box cover what stands beside it.
      if (dynamic_cast<wxStaticBox*>(above)) continue;
      const wxRect area = ScreenRectOf(client);
      if (auto* scrolled = dynamic_cast<wxScrollHelperBase*>(above)) {
        int ppuX = 0, ppuY = 0, startX = 0, startY = 0;
        scrolled->GetScrollPixelsPerUnit(&ppuX, &ppuY);
        scrolled->GetViewStart(&startX, &startY);
        const wxSize virt = above->GetVirtualSize();
        wxRect reach(area.x - startX * ppuX, area.y - startY * ppuY, std::max(virt.x, area.width),
                     std::max(virt.y, area.height));
        if (ppuX <= 0) reach.x = area.x, reach.width = area.width;
        if (ppuY <= 0) reach.y = area.y, reach.height = area.height;
        if (!reach.Contains(r)) {
          Add(AWindow, "outside what " + Describe(above) + " scrolls to");
        }
        return;  // the scrolled window is checked itself
      }
      if (!area.Contains(r)) {
        std::ostringstream s;
        s << "outside";
        if (r.GetBottom() > area.GetBottom()) s << ", " << r.GetBottom() - area.GetBottom() << " px below";
        if (r.GetRight() > area.GetRight()) s << ", " << r.GetRight() - area.GetRight() << " px right of";
        if (r.x < area.x) s << ", " << area.x - r.x << " px left of";
        if (r.y < area.y) s << ", " << area.y - r.y << " px above";
        s << " the client area (" << area.width << "x" << area.height << ") of "
          << (above == FTop ? "the window" : Describe(above)) << ", which does not scroll";
        Add(AWindow, s.str());
        return;
      }
      if (above == FTop) return;
    }
  }

  // ---- Neighbours ----
  void CheckSiblings(wxWindow* AParent) {
    std::vector<wxWindow*> shown = Shown(AParent);
    for (size_t i = 0; i < shown.size(); ++i) {
      CheckSiblings(shown[i]);
      for (size_t j = i + 1; j < shown.size(); ++j) {
        wxWindow *a = shown[i], *b = shown[j];
        const wxRect ra = ScreenRectOf(Widget(a)), rb = ScreenRectOf(Widget(b));
        if (ra.IsEmpty() || rb.IsEmpty() || !ra.Intersects(rb)) continue;
        // Controls framed by a static box stand beside it in wx.
        if ((dynamic_cast<wxStaticBox*>(a) && ra.Contains(rb)) || (dynamic_cast<wxStaticBox*>(b) && rb.Contains(ra)))
          continue;
        Add(a, "covers " + Describe(b));
      }
    }
  }

  wxWindow* FTop;
  wxPoint FOrigin;
  std::set<GtkWidget*> FOwn;
  std::vector<std::string> FProblems;
  int FHeaderRoom[2] = {-1, -1};
};

}  // namespace

std::vector<std::string> LayoutProblems(wxWindow* ATop) {
  if (!ATop || !ATop->IsShownOnScreen()) return {"the window is not shown"};
  return TChecker(ATop).Run();
}

testing::AssertionResult LayoutIsWhole(wxWindow* ATop, const std::string& AWhere) {
  const std::vector<std::string> problems = LayoutProblems(ATop);
  if (problems.empty()) return testing::AssertionSuccess();
  testing::AssertionResult r = testing::AssertionFailure();
  r << AWhere << ": " << problems.size() << " layout fault" << (problems.size() == 1 ? "" : "s");
  for (const std::string& p : problems) r << "\n  " << p;
  return r;
}

}  // namespace testutil
