/*
 * Keeps a one-line edit at least as tall as GTK's own measure of the entry; width and multi-line
 * controls stay with wx's measure.
 */
#include "controls/LineEdit.h"
#include "controls/GtkSizeRequest.h"

#include <gtk/gtk.h>

#include <algorithm>

TLineEdit::TLineEdit(wxWindow* AParent, wxWindowID AId, const wxString& AValue, const wxPoint& APos,
                     const wxSize& ASize, long AStyle, const wxValidator& AValidator, const wxString& AName) {
  // Created here rather than by the base's constructor, so that the first
  // size is measured by this class.
  Create(AParent, AId, AValue, APos, ASize, AStyle, AValidator, AName);
}

wxSize TLineEdit::DoGetBestSize() const {
  wxSize best = wxTextCtrl::DoGetBestSize();
  // The helper gives 0 for a window without a GTK entry, so the larger of the two is then wx's
  // height.
  if (IsSingleLine()) best.y = std::max(best.y, EntryTextLineHeight(const_cast<TLineEdit*>(this)));
  return best;
}

int EntryTextLineHeight(wxWindow* AEdit) {
  auto* widget = AEdit ? static_cast<GtkWidget*>(AEdit->GetHandle()) : nullptr;
  if (!widget || !GTK_IS_ENTRY(widget)) return 0;
  return WithoutSizeRequest(widget, [widget] {
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_height(widget, &minimum, &natural);
    return std::max(minimum, natural);
  });
}
