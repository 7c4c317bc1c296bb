// GTK's own measure of a widget. wxGTK has each control ask GTK for the size
// it was last given, and GTK reports that request instead of its measure
// when it is larger: what a control needs by itself is measured with the
// request set aside.
#pragma once
#include <gtk/gtk.h>

template <class F>
auto WithoutSizeRequest(GtkWidget* AWidget, F AMeasure) {
  int width = -1, height = -1;
  gtk_widget_get_size_request(AWidget, &width, &height);
  const bool requested = width != -1 || height != -1;
  if (requested) gtk_widget_set_size_request(AWidget, -1, -1);
  const auto result = AMeasure();
  if (requested) gtk_widget_set_size_request(AWidget, width, height);
  return result;
}
