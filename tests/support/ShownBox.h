// What a shown message box or toolkit dialog offers the user, read from the
// widgets GTK shows.
#pragma once
#include <gtk/gtk.h>
#include <wx/wx.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/wx_test_util.h"

namespace testutil {

// The text GTK shows in a button: its label widget's, without the mnemonic
// mark; a stock button shows GTK's own caption there.
inline std::string ShownCaption(GtkWidget* AWidget) {
    if (!AWidget) return {};
    if (GTK_IS_LABEL(AWidget)) return gtk_label_get_text(GTK_LABEL(AWidget));
    std::string found;
    if (GTK_IS_CONTAINER(AWidget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(AWidget));
        for (GList* l = children; l && found.empty(); l = l->next) found = ShownCaption(GTK_WIDGET(l->data));
        g_list_free(children);
    }
    return found;
}

// Every text GTK shows in a window, wherever the box put it, a line each.
inline std::string ShownText(GtkWidget* AWidget) {
    if (GTK_IS_LABEL(AWidget)) return std::string(gtk_label_get_text(GTK_LABEL(AWidget))) + "\n";
    std::string all;
    if (GTK_IS_CONTAINER(AWidget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(AWidget));
        for (GList* l = children; l; l = l->next) all += ShownText(GTK_WIDGET(l->data));
        g_list_free(children);
    }
    return all;
}

// The caption of the shown file chooser's button for AResponse.
inline std::string ChooserButton(int AResponse) {
    std::string caption;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l; l = l->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data)))
            caption = ShownCaption(gtk_dialog_get_widget_for_response(GTK_DIALOG(l->data), AResponse));
    g_list_free(all);
    return caption;
}

// A shown box as the user sees it.
struct TShownBox {
    std::string Title;
    std::vector<std::string> Buttons;  // left to right on the screen
    int IconX = -1, TextX = -1;        // screen places of the icon and the text
};

inline TShownBox ReadShownBox(wxDialog* ABox) {
    TShownBox r;
    if (const char* title = gtk_window_get_title(GTK_WINDOW(ABox->GetHandle()))) r.Title = title;
    std::vector<std::pair<int, std::string>> buttons;
    for (wxWindow* c : ABox->GetChildren()) {
        if (!c->IsShownOnScreen()) continue;
        const int x = ScreenOrigin(c).x;
        if (dynamic_cast<wxButton*>(c))
            buttons.emplace_back(x, ShownCaption(static_cast<GtkWidget*>(c->GetHandle())));
        else if (dynamic_cast<wxStaticBitmap*>(c))
            r.IconX = x;
        else if (dynamic_cast<wxStaticText*>(c) || dynamic_cast<wxScrolledWindow*>(c))
            r.TextX = x;
    }
    std::sort(buttons.begin(), buttons.end());
    // The caption without the "(Y)" a Chinese, Japanese or Korean caption
    // carries its access key in.
    for (auto& b : buttons) {
        std::string& text = b.second;
        const size_t n = text.size();
        if (n > 3 && text[n - 3] == '(' && text[n - 1] == ')' && g_ascii_isalnum(text[n - 2])) text.resize(n - 3);
        r.Buttons.push_back(text);
    }
    return r;
}

}  // namespace testutil
