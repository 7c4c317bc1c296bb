#include "controls/MirrorPanels.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <map>
#include <memory>

#include "lang/SprResGlobal.h"

namespace {

void LayoutAll(wxWindow* AWindow) {
    if (AWindow->GetSizer()) AWindow->Layout();
    for (wxWindow* child : AWindow->GetChildren())
        if (!child->IsTopLevel()) LayoutAll(child);
}

// Moves every child of AWindow to the mirror image of its place; with
// AAllLevels the children's children too.
void MirrorChildren(wxWindow* AWindow, bool AAllLevels) {
    const int width = AWindow->GetClientSize().x;
    for (wxWindow* child : AWindow->GetChildren()) {
        if (child->IsTopLevel()) continue;
        const wxRect r = child->GetRect();
        child->Move(width - r.x - r.width, r.y);
        if (AAllLevels) MirrorChildren(child, true);
    }
}

class TPanelMirror : public TMirrorableControl {
public:
    explicit TPanelMirror(wxWindow* APanel) : FPanel(APanel) {
        APanel->SetLayoutDirection(wxLayout_LeftToRight);
        // A resize lays the panel out again (on every level), which undoes
        // the mirror image; it is laid over once the layout has settled.
        BindSizes(APanel);
    }
    bool IsFlipped() const override { return FFlipped; }
    bool MirrorsAllLevels() const { return FFlipped && FAllLevels; }
    void FlipChildren(bool AAllLevels) override {
        FFlipped = !FFlipped;
        FAllLevels = AAllLevels;
        Reapply();
    }
    void Reapply() {
        FPending = false;
        LayoutAll(FPanel);
        if (FFlipped) MirrorChildren(FPanel, FAllLevels);
        FPlaces.clear();
        RememberSizes(FPanel);
        FPanel->Refresh();
    }

private:
    void BindSizes(wxWindow* AWindow) {
        AWindow->Bind(wxEVT_SIZE, [this, AWindow](wxSizeEvent& AEvent) {
            AEvent.Skip();
            // A size event lays out a window with a sizer even when its size
            // is the one the last pass saw, which puts its children back to
            // their left-to-right places; once it has, the mirror is laid
            // over again. Nothing moved and no new size: nothing to do, so
            // the repeated events end.
            if (!FFlipped || FPending) return;
            FPending = true;
            FPanel->CallAfter([this] {
                if (FPending && (!SizesKept(FPanel) || !PlacesKept(FPanel))) Reapply();
                FPending = false;
            });
        });
        FSizes[AWindow] = AWindow->GetSize();
        for (wxWindow* child : AWindow->GetChildren())
            if (!child->IsTopLevel() && !child->GetChildren().empty()) BindSizes(child);
    }

    void RememberSizes(wxWindow* AWindow) {
        if (FSizes.count(AWindow)) FSizes[AWindow] = AWindow->GetSize();
        for (wxWindow* child : AWindow->GetChildren())
            if (!child->IsTopLevel()) {
                FPlaces[child] = child->GetRect();
                RememberSizes(child);
            }
    }
    bool SizesKept(wxWindow* AWindow) const {
        auto it = FSizes.find(AWindow);
        if (it != FSizes.end() && it->second != AWindow->GetSize()) return false;
        for (wxWindow* child : AWindow->GetChildren())
            if (!child->IsTopLevel() && !SizesKept(child)) return false;
        return true;
    }
    // Every child still where the last pass put it.
    bool PlacesKept(wxWindow* AWindow) const {
        for (wxWindow* child : AWindow->GetChildren()) {
            if (child->IsTopLevel()) continue;
            auto it = FPlaces.find(child);
            if (it == FPlaces.end() || it->second != child->GetRect() || !PlacesKept(child)) return false;
        }
        return true;
    }

    wxWindow* FPanel;
    std::map<wxWindow*, wxSize> FSizes;  // of the windows whose resizes are watched
    std::map<wxWindow*, wxRect> FPlaces;  // of every child after the last pass
    bool FFlipped = false;
    bool FAllLevels = true;
    bool FPending = false;
};

std::map<wxWindow*, std::unique_ptr<TPanelMirror>>& Mirrors() {
    static std::map<wxWindow*, std::unique_ptr<TPanelMirror>> mirrors;
    return mirrors;
}

}  // namespace

TMirrorableControl* PanelMirror(wxWindow* APanel) {
    if (!APanel) return nullptr;
    auto& mirrors = Mirrors();
    auto it = mirrors.find(APanel);
    if (it != mirrors.end()) return it->second.get();
    auto mirror = std::make_unique<TPanelMirror>(APanel);
    TPanelMirror* result = mirror.get();
    mirrors.emplace(APanel, std::move(mirror));
    APanel->Bind(wxEVT_DESTROY, [APanel](wxWindowDestroyEvent& AEvent) {
        AEvent.Skip();
        if (AEvent.GetEventObject() == APanel) Mirrors().erase(APanel);
    });
    return result;
}

void ReapplyPanelMirror(wxWindow* APanel) {
    auto& mirrors = Mirrors();
    auto it = mirrors.find(APanel);
    if (it == mirrors.end()) return;
    it->second->Reapply();
}

bool MirroredByAncestor(wxWindow* AWindow) {
    if (!AWindow) return false;
    auto& mirrors = Mirrors();
    for (wxWindow* w = AWindow->GetParent(); w; w = w->GetParent()) {
        auto it = mirrors.find(w);
        if (it != mirrors.end() && it->second->MirrorsAllLevels()) return true;
        if (w->IsTopLevel()) break;
    }
    return false;
}

void SetPanelRightToLeft(wxWindow* APanel, bool ARightToLeft) {
    if (!APanel) return;
    const bool wanted = ARightToLeft && !MirroredByAncestor(APanel);
    TMirrorableControl* mirror = PanelMirror(APanel);
    if (mirror->IsFlipped() != wanted) mirror->FlipChildren(true);
}

void ReapplyMirrorOver(wxWindow* AWindow) {
    auto& mirrors = Mirrors();
    for (wxWindow* w = AWindow; w; w = w->GetParent()) {
        auto it = mirrors.find(w);
        if (it != mirrors.end() && it->second->IsFlipped()) {
            it->second->Reapply();
            return;
        }
        if (w->IsTopLevel()) return;
    }
}

namespace {

GtkTextDirection Direction(bool ARightToLeft) { return ARightToLeft ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR; }

void SetTreeDirection(GtkWidget* AWidget, GtkTextDirection ADirection);

// An item the toolkit adds to a drop-down's list later (a new line of its
// model) reads as the list does.
void ItemInserted(GtkMenuShell* AMenu, GtkWidget* AItem, gint, gpointer) {
    SetTreeDirection(AItem, gtk_widget_get_direction(GTK_WIDGET(AMenu)));
}

// GTK gives a direction to one widget only; a menu's items and their
// labels each need it, and a drop-down's list, which hangs off the
// drop-down without being inside it. A widget without a direction of its
// own reads in the desktop's.
void SetTreeDirection(GtkWidget* AWidget, GtkTextDirection ADirection) {
    gtk_widget_set_direction(AWidget, ADirection);
    if (GTK_IS_MENU_ITEM(AWidget))
        if (GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(AWidget))) SetTreeDirection(sub, ADirection);
    if (GTK_IS_COMBO_BOX(AWidget))
        for (GList* l = gtk_menu_get_for_attach_widget(AWidget); l; l = l->next) {
            auto* list = static_cast<GtkWidget*>(l->data);
            if (!g_object_get_data(G_OBJECT(list), "tintlet-list-direction")) {
                g_object_set_data(G_OBJECT(list), "tintlet-list-direction", GINT_TO_POINTER(1));
                g_signal_connect(list, "insert", G_CALLBACK(ItemInserted), nullptr);
            }
            SetTreeDirection(list, ADirection);
        }
    if (GTK_IS_CONTAINER(AWidget))
        gtk_container_forall(
            GTK_CONTAINER(AWidget),
            [](GtkWidget* AChild, gpointer AData) {
                SetTreeDirection(AChild, static_cast<GtkTextDirection>(GPOINTER_TO_INT(AData)));
            },
            GINT_TO_POINTER(ADirection));
}

}  // namespace

namespace {

// wx aligns a label by the direction the label reads in when it is made,
// which is the desktop's: on a right-to-left desktop its start is put on
// the right, and a label told to read right to left then mirrors that
// back to the left. The alignment its style asks for, counted from the
// start, is the one its own direction mirrors once.
void AlignFromStart(wxWindow* AControl) {
    auto* text = dynamic_cast<wxStaticText*>(AControl);
    auto* label = text ? static_cast<GtkWidget*>(text->GetHandle()) : nullptr;
    if (!label || !GTK_IS_LABEL(label)) return;
    const long style = text->GetWindowStyleFlag();
    const GtkJustification justify = (style & wxALIGN_CENTER_HORIZONTAL) ? GTK_JUSTIFY_CENTER
                                     : (style & wxALIGN_RIGHT)           ? GTK_JUSTIFY_RIGHT
                                                                         : GTK_JUSTIFY_LEFT;
    gtk_label_set_justify(GTK_LABEL(label), justify);
    gtk_label_set_xalign(GTK_LABEL(label), justify == GTK_JUSTIFY_CENTER  ? 0.5f
                                           : justify == GTK_JUSTIFY_RIGHT ? 1.0f
                                                                          : 0.0f);
}

}  // namespace

void SetTextReadingDirection(wxWindow* AControl, bool ARightToLeft) {
    if (auto* widget = AControl ? static_cast<GtkWidget*>(AControl->GetHandle()) : nullptr) {
        AlignFromStart(AControl);
        gtk_widget_set_direction(widget, Direction(ARightToLeft));
    }
}

void SetControlReadingDirection(wxWindow* AControl, bool ARightToLeft) {
    // A window of wx's own class (a pizza) would mirror what it draws.
    if (!AControl || !AControl->IsOfStandardClass()) return;
    if (auto* widget = static_cast<GtkWidget*>(AControl->GetHandle())) {
        AlignFromStart(AControl);
        SetTreeDirection(widget, Direction(ARightToLeft));
    }
}

namespace {

// With APlaced, the panels themselves are laid out in the direction too.
void SetPanelsDirection(wxWindow* APanel, bool ARightToLeft, bool APlaced) {
    if (APlaced) APanel->SetLayoutDirection(ARightToLeft ? wxLayout_RightToLeft : wxLayout_LeftToRight);
    for (wxWindow* child : APanel->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (child->GetChildren().empty())
            SetControlReadingDirection(child, ARightToLeft);
        else
            // A panel with a mirror of its own keeps its places to it; its
            // controls still read in the direction.
            SetPanelsDirection(child, ARightToLeft, APlaced && !Mirrors().count(child));
    }
}

}  // namespace

void SetPanelsLayoutDirection(wxWindow* APanel, bool ARightToLeft) {
    if (APanel) SetPanelsDirection(APanel, ARightToLeft && !MirroredByAncestor(APanel), true);
}

void ReadControlsRightToLeft(wxWindow* APanel, bool ARightToLeft) {
    if (!APanel) return;
    for (wxWindow* child : APanel->GetChildren()) {
        if (child->IsTopLevel()) continue;
        if (child->GetChildren().empty())
            SetTextReadingDirection(child, ARightToLeft);
        else
            ReadControlsRightToLeft(child, ARightToLeft);
    }
}

bool CatalogueReadsRightToLeft() { return IsRightToLeftLanguage(SprTextsLanguage()); }

namespace {

// Every control made in the window reads in the window's direction.
void ReadAsTheWindow(GtkWidget*, gpointer AWindow) {
    auto* window = static_cast<wxWindow*>(AWindow);
    SetPanelsDirection(window, window->GetLayoutDirection() == wxLayout_RightToLeft, true);
}

}  // namespace

void ReadInCatalogueDirection(wxWindow* AWindow) {
    if (!AWindow) return;
    const bool rightToLeft = CatalogueReadsRightToLeft();
    AWindow->SetLayoutDirection(rightToLeft ? wxLayout_RightToLeft : wxLayout_LeftToRight);
    // wx leaves a window that reads as the desktop without a direction of
    // its own, and the box of a top-level window that holds its inside; the
    // desktop's direction is not the catalogue's.
    for (GtkWidget* widget = AWindow->m_wxwindow; widget && widget != AWindow->m_widget;
         widget = gtk_widget_get_parent(widget))
        gtk_widget_set_direction(widget, Direction(rightToLeft));
    if (AWindow->m_widget) gtk_widget_set_direction(AWindow->m_widget, Direction(rightToLeft));
    // The parts the toolkit builds a control from read in the desktop's
    // direction until told otherwise, and so does a label's alignment: the
    // controls are told as the window is realized, when they are made.
    auto* widget = static_cast<GtkWidget*>(AWindow->GetHandle());
    if (!widget) return;
    if (gtk_widget_get_realized(widget))
        ReadAsTheWindow(widget, AWindow);
    else if (!g_object_get_data(G_OBJECT(widget), "tintlet-reads-as-window")) {
        g_object_set_data(G_OBJECT(widget), "tintlet-reads-as-window", GINT_TO_POINTER(1));
        g_signal_connect(widget, "realize", G_CALLBACK(ReadAsTheWindow), AWindow);
    }
}

void SetMenuReadingDirection(wxMenu* AMenu, bool ARightToLeft) {
    if (!AMenu || !AMenu->m_menu) return;
    SetTreeDirection(AMenu->m_menu, Direction(ARightToLeft));
    // A menu of the menu bar passes the side it opens to on to its
    // submenus from the bar's item, which is not part of the menu's tree.
    GtkWidget* item = gtk_menu_get_attach_widget(GTK_MENU(AMenu->m_menu));
    if (item && GTK_IS_MENU_ITEM(item) && GTK_IS_MENU_BAR(gtk_widget_get_parent(item)))
        gtk_widget_set_direction(item, Direction(ARightToLeft));
}

namespace {

constexpr const char* kToolTipLabel = "tintlet-tooltip-label";

gboolean QueryToolTip(GtkWidget* AWidget, gint, gint, gboolean, GtkTooltip* ATooltip, gpointer) {
    auto* label = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(AWidget), kToolTipLabel));
    gchar* text = gtk_widget_get_tooltip_text(AWidget);
    if (!label || !text) {
        g_free(text);
        return FALSE;  // GTK's own tooltip
    }
    gtk_label_set_text(GTK_LABEL(label), text);
    g_free(text);
    gtk_tooltip_set_custom(ATooltip, label);
    return TRUE;
}

}  // namespace

void SetToolTipReadingDirection(wxWindow* AControl, bool ARightToLeft) {
    auto* widget = AControl ? static_cast<GtkWidget*>(AControl->GetHandle()) : nullptr;
    if (!widget) return;
    if (!g_object_get_data(G_OBJECT(widget), "tintlet-tooltip-query")) {
        g_object_set_data(G_OBJECT(widget), "tintlet-tooltip-query", GINT_TO_POINTER(1));
        g_signal_connect(widget, "query-tooltip", G_CALLBACK(QueryToolTip), nullptr);
    }
    if (!ARightToLeft) {
        g_object_set_data(G_OBJECT(widget), kToolTipLabel, nullptr);
        return;
    }
    if (g_object_get_data(G_OBJECT(widget), kToolTipLabel)) return;
    // As GTK's own tooltip label: wrapped at 70 characters, aligned to the
    // start of the line, which is the right end here.
    GtkWidget* label = gtk_label_new(nullptr);
    g_object_ref_sink(label);
    gtk_widget_set_direction(label, GTK_TEXT_DIR_RTL);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 70);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_widget_show(label);
    g_object_set_data_full(G_OBJECT(widget), kToolTipLabel, label, g_object_unref);
}
