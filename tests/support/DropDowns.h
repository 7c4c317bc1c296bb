// Drop-downs as the keyboard meets them: each one on the screen whose text is
// one of its lines opens at that line, so Alt+Down and then Return leave it
// as it was. Real keys through the X server, the pointer on the box (where
// the keys go without a window manager).
#pragma once
#include <gtk/gtk.h>
#include <wx/combobox.h>
#include <wx/window.h>

#include <string>
#include <vector>

#include "support/XInput.h"
#include "support/wx_test_util.h"

namespace testutil {

inline bool PopupShown(wxComboBox* ABox) {
    gboolean shown = FALSE;
    g_object_get(ABox->GetHandle(), "popup-shown", &shown, nullptr);
    return shown;
}

// Opens every drop-down shown below AWindow by the keyboard, at the entry
// it shows and at its last one as a program sets it, and confirms the
// highlighted line; returns one line per opening that changed the text
// ("name at X: now Y"), and counts the openings in AChecked.
inline std::vector<std::string> DropDownsOpeningElsewhere(wxWindow* AWindow, int& AChecked) {
    std::vector<std::string> wrong;
    std::vector<wxComboBox*> boxes;
    std::vector<wxWindow*> todo{AWindow};
    while (!todo.empty()) {
        wxWindow* w = todo.back();
        todo.pop_back();
        if (auto* box = dynamic_cast<wxComboBox*>(w)) boxes.push_back(box);
        for (wxWindow* c : w->GetChildren()) todo.push_back(c);
    }
    for (wxComboBox* box : boxes) {
        if (!box->IsShownOnScreen() || !box->IsEnabled() || box->GetCount() < 2) continue;
        const wxString original = box->GetValue();
        // The entry it shows, and the last one as a program sets it.
        std::vector<wxString> entries;
        if (box->FindString(original, true) != wxNOT_FOUND) entries.push_back(original);
        const wxString last = box->GetString(box->GetCount() - 1);
        if (last != original) entries.push_back(last);
        for (const wxString& text : entries) {
            ++AChecked;
            const std::string name = box->GetName().utf8_string() + " at " + text.utf8_string();
            if (box->GetValue() != text) {
                if (box->HasFlag(wxCB_READONLY)) box->SetSelection(box->FindString(text, true));
                else box->ChangeValue(text);
            }
            const wxPoint p = ScreenOrigin(box) + wxPoint(box->GetSize().x / 2, box->GetSize().y / 2);
            Xdo("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y));
            box->SetFocus();
            if (!WaitFor("the drop-down holding the keyboard", [&] {
                    wxWindow* f = wxWindow::FindFocus();
                    return f == box || (f && box->IsDescendant(f));
                })) {
                wrong.push_back(name + ": never had the keyboard");
                continue;
            }
            Xdo("key alt+Down");
            if (!WaitFor("the list open", [&] { return PopupShown(box); })) {
                wrong.push_back(name + ": never opened");
                continue;
            }
            Settle();
            Xdo("key Return");
            if (PopupShown(box)) Xdo("key Escape");
            (void)WaitFor("the list closed", [&] { return !PopupShown(box); });
            if (box->GetValue() != text) wrong.push_back(name + ": now " + box->GetValue().utf8_string());
        }
        if (box->GetValue() != original) {
            if (box->HasFlag(wxCB_READONLY)) box->SetSelection(box->FindString(original, true));
            else box->ChangeValue(original);
        }
    }
    return wrong;
}

}  // namespace testutil
