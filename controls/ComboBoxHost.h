// The shared window of the framework's combo boxes: a panel holding a
// wxComboBox that is rebuilt when the box switches between pick-only and
// editable (GTK cannot change that on a living box). Programmatic changes
// raise nothing; a user's pick or keystroke reaches Change() exactly once.
#pragma once
#include <wx/combobox.h>
#include <wx/panel.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TValueComboFill;

// An editable drop-down whose text is one of its lines opens at that line,
// as one that is picked only does: GTK forgets the line as soon as the text
// is set or typed and would open at the first. The line is marked again
// after each change of the text, quietly (the text stays, no event).
void OpenAtCurrentLine(wxComboBox* ABox);

class TComboBoxHost : public wxPanel {
public:
    TComboBoxHost(wxWindow* AParent, wxWindowID AId, bool AReadOnly);
    ~TComboBoxHost() override;

    void SetLines(const std::vector<std::string>& ALines);
    std::vector<std::string> Lines() const;
    void SetLine(int32_t AIndex, const std::string& AText);
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t AIndex);
    std::string Text() const;
    void SetText(const std::string& AText);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue);
    // Stored only: GTK sizes its pop-up list itself.
    int32_t DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int32_t AValue) { FDropDownCount = AValue; }
    wxComboBox* Inner() const { return FCombo; }

    std::function<void(TComboBoxHost*)> OnChange;

protected:
    // Called after the user picked a line or edited the text.
    virtual void Change();
    // Called when the keyboard focus leaves the box.
    virtual void Leave() {}
    void RaiseOnChange();

    // Boxes of values (code pages, line breaks): one line per entry, the
    // entries' values kept by line.
    void ShowValueList(const TValueComboFill& AFill);
    // Selects the line of AValue; false when no line holds it.
    bool SelectValue(int32_t AValue);
    // The value of the selected line; false when none is selected.
    bool SelectedValue(int32_t& AValue) const;

private:
    static int EntryFocusOut(void* AWidget, void* AEvent, void* AHost);
    void Create(bool AReadOnly, const std::vector<std::string>& ALines, int32_t AIndex, const std::string& AText);
    void InnerEvent();
    std::string Key() const;
    wxComboBox* FCombo = nullptr;
    bool FReadOnly;
    int32_t FDropDownCount = 8;
    std::string FLastKey;
    bool FQuiet = false;
    std::vector<int32_t> FValueIds;
};
