#include "controls/ComboBoxHost.h"

#include "controls/ValueComboBoxModels.h"

#include <gtk/gtk.h>
#include <wx/sizer.h>

namespace {
// Marks programmatic changes, during which the box's own events are ignored.
struct TQuiet {
    explicit TQuiet(bool& AFlag) : flag(AFlag), old(AFlag) { flag = true; }
    ~TQuiet() { flag = old; }
    bool& flag;
    bool old;
};

void MarkLineOfText(GtkEntry* AEntry, gpointer ABox) {
    auto* box = static_cast<wxComboBox*>(ABox);
    auto* combo = GTK_COMBO_BOX(box->GetHandle());
    const int line = box->FindString(wxString::FromUTF8(gtk_entry_get_text(AEntry)), true);
    if (line == wxNOT_FOUND || gtk_combo_box_get_active(combo) == line) return;
    // The toolkit's handlers (and this one) hear nothing: the text is the
    // line's already.
    g_signal_handlers_block_matched(combo, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, ABox);
    g_signal_handlers_block_matched(AEntry, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, ABox);
    gtk_combo_box_set_active(combo, line);
    g_signal_handlers_unblock_matched(AEntry, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, ABox);
    g_signal_handlers_unblock_matched(combo, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, ABox);
}
}  // namespace

void OpenAtCurrentLine(wxComboBox* ABox) {
    auto* combo = ABox ? GTK_COMBO_BOX(ABox->GetHandle()) : nullptr;
    if (!combo || !gtk_combo_box_get_has_entry(combo)) return;
    // After GTK's own handler, which forgets the line.
    g_signal_connect(gtk_bin_get_child(GTK_BIN(combo)), "changed", G_CALLBACK(MarkLineOfText), ABox);
    MarkLineOfText(GTK_ENTRY(gtk_bin_get_child(GTK_BIN(combo))), ABox);
}

TComboBoxHost::TComboBoxHost(wxWindow* AParent, wxWindowID AId, bool AReadOnly)
    : wxPanel(AParent, AId), FReadOnly(AReadOnly) {
    SetSizer(new wxBoxSizer(wxVERTICAL));
    Create(AReadOnly, {}, -1, {});
}

void TComboBoxHost::Create(bool AReadOnly, const std::vector<std::string>& ALines, int32_t AIndex,
                           const std::string& AText) {
    const TQuiet quiet(FQuiet);
    wxArrayString lines;
    for (const auto& l : ALines) lines.Add(wxString::FromUTF8(l));
    auto* combo = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, lines,
                                 AReadOnly ? wxCB_READONLY : 0);
    if (FCombo) {
        GetSizer()->Replace(FCombo, combo);
        FCombo->Destroy();
    } else {
        GetSizer()->Add(combo, 1, wxEXPAND);
    }
    FCombo = combo;
    FReadOnly = AReadOnly;
    OpenAtCurrentLine(FCombo);
    if (AIndex >= 0 && AIndex < static_cast<int32_t>(ALines.size()))
        FCombo->SetSelection(AIndex);
    else if (!AReadOnly)
        FCombo->ChangeValue(wxString::FromUTF8(AText));
    FLastKey = Key();
    // Picking a line in an editable box reports both a text and a pick; the
    // key (line, or text while no line is chosen) lets only the first count.
    FCombo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { InnerEvent(); });
    FCombo->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { InnerEvent(); });
    // The toolkit reports no focus change of an editable box's own entry:
    // it is watched directly.
    if (GtkWidget* entry = AReadOnly ? nullptr : gtk_bin_get_child(GTK_BIN(FCombo->GetHandle())))
        g_signal_connect(entry, "focus-out-event", G_CALLBACK(EntryFocusOut), this);
    Layout();
    InvalidateBestSize();
    if (GetParent()) GetParent()->Layout();
}

TComboBoxHost::~TComboBoxHost() {
    if (GtkWidget* entry = FReadOnly ? nullptr : gtk_bin_get_child(GTK_BIN(FCombo->GetHandle())))
        g_signal_handlers_disconnect_by_data(entry, this);
}

int TComboBoxHost::EntryFocusOut(void*, void*, void* AHost) {
    auto* host = static_cast<TComboBoxHost*>(AHost);
    // A box being rebuilt or destroyed is not left by the user.
    if (!host->FQuiet && !host->IsBeingDeleted()) host->Leave();
    return FALSE;
}

std::string TComboBoxHost::Key() const {
    const int sel = FCombo->GetSelection();
    // Appended rather than "#" + text: GCC 12 at -O3 warns falsely on the latter.
    std::string key(1, sel != wxNOT_FOUND ? '#' : '=');
    key += sel != wxNOT_FOUND ? std::to_string(sel) : FCombo->GetValue().utf8_string();
    return key;
}

void TComboBoxHost::InnerEvent() {
    if (FQuiet) return;
    const std::string key = Key();
    if (key == FLastKey) return;
    FLastKey = key;
    Change();
}

void TComboBoxHost::Change() { RaiseOnChange(); }

void TComboBoxHost::RaiseOnChange() {
    if (OnChange) OnChange(this);
}

void TComboBoxHost::SetLines(const std::vector<std::string>& ALines) {
    const TQuiet quiet(FQuiet);
    wxArrayString lines;
    for (const auto& l : ALines) lines.Add(wxString::FromUTF8(l));
    const wxString text = FCombo->GetValue();
    FCombo->Set(lines);
    if (!FReadOnly) FCombo->ChangeValue(text);
    FLastKey = Key();
}

std::vector<std::string> TComboBoxHost::Lines() const {
    std::vector<std::string> out;
    for (unsigned i = 0; i < FCombo->GetCount(); ++i) out.push_back(FCombo->GetString(i).utf8_string());
    return out;
}

void TComboBoxHost::SetLine(int32_t AIndex, const std::string& AText) {
    const TQuiet quiet(FQuiet);
    if (AIndex < 0 || AIndex >= static_cast<int32_t>(FCombo->GetCount())) return;
    const int sel = FCombo->GetSelection();
    FCombo->SetString(static_cast<unsigned>(AIndex), wxString::FromUTF8(AText));
    if (sel != wxNOT_FOUND) FCombo->SetSelection(sel);
    FLastKey = Key();
}

int32_t TComboBoxHost::ItemIndex() const { return FCombo->GetSelection(); }

void TComboBoxHost::SetItemIndex(int32_t AIndex) {
    const TQuiet quiet(FQuiet);
    if (AIndex >= 0 && AIndex < static_cast<int32_t>(FCombo->GetCount())) {
        FCombo->SetSelection(AIndex);
    } else {
        FCombo->SetSelection(wxNOT_FOUND);
        if (!FReadOnly) FCombo->ChangeValue(wxEmptyString);
    }
    FLastKey = Key();
}

std::string TComboBoxHost::Text() const { return FCombo->GetValue().utf8_string(); }

void TComboBoxHost::SetText(const std::string& AText) {
    const TQuiet quiet(FQuiet);
    const wxString text = wxString::FromUTF8(AText);
    const int found = FCombo->FindString(text, true);
    if (FReadOnly) {
        FCombo->SetSelection(found);
    } else {
        FCombo->ChangeValue(text);
    }
    FLastKey = Key();
}

void TComboBoxHost::SetReadOnly(bool AValue) {
    if (AValue == FReadOnly) return;
    Create(AValue, Lines(), ItemIndex(), Text());
}

void TComboBoxHost::ShowValueList(const TValueComboFill& AFill) {
    std::vector<std::string> lines;
    FValueIds.clear();
    for (const auto& e : AFill.Entries) {
        lines.push_back(e.Caption);
        FValueIds.push_back(e.Id);
    }
    SetLines(lines);
    SetItemIndex(AFill.Selected);
    SetDropDownCount(static_cast<int32_t>(lines.size()));
}

bool TComboBoxHost::SelectValue(int32_t AValue) {
    for (size_t i = 0; i < FValueIds.size(); ++i)
        if (FValueIds[i] == AValue) {
            SetItemIndex(static_cast<int32_t>(i));
            return true;
        }
    return false;
}

bool TComboBoxHost::SelectedValue(int32_t& AValue) const {
    const int32_t i = ItemIndex();
    if (i < 0 || i >= static_cast<int32_t>(FValueIds.size())) return false;
    AValue = FValueIds[static_cast<size_t>(i)];
    return true;
}
