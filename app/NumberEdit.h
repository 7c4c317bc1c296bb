// A number field of the notation rows: a text field with a narrow up-down
// button beside it. GTK's own spin button puts two wide buttons into the
// field and filters what is typed; this one shows the whole value, takes
// "," and "." alike and steps by the increment on the button, the arrow
// keys and the mouse wheel anywhere over it.
#pragma once
#include <wx/panel.h>
#include <wx/timer.h>

#include <string>

#include "app/NumberEditModel.h"

class wxTextCtrl;

// GTK's entries keep a large minimum size and padding; the rows are narrow
// and many. Used for every field of the rows.
void MakeEntryCompact(wxTextCtrl* AText);
// The width of an entry's frame and padding around its text.
int EntryFrameWidth(wxTextCtrl* AText);

class TNumberEdit : public wxPanel {
public:
    // Whole-number fields (ADigits ignored) for RGB and TColor, decimal
    // fields for the rest.
    TNumberEdit(wxWindow* AParent, double AMin, double AMax, bool AWhole);

    // The exact value last set while the field shows it; else the typed
    // value when it reads, else the last value the field read.
    double GetValue() const;
    wxString GetTextValue() const;
    // Keeps AValue and shows it formatted, without raising a change event.
    void SetValue(double AValue);
    void SetDigits(int32_t ADigits);
    int32_t GetDigits() const { return FModel.Digits(); }
    void SetIncrement(double AValue);
    double GetIncrement() const { return FModel.Increment(); }
    const TNumberEditModel& Model() const { return FModel; }
    // Steps as the up-down button does; raises the change event.
    void Step(int ASteps);
    // Takes the typed text over as leaving the field or Enter does: a
    // number is clamped and shown in the field's format, anything else
    // gives way to the last value the field read. A change of the text
    // raises the change event, so the row follows what the field shows.
    void Commit();

    wxTextCtrl* Text() const { return FText; }
    // The width GTK leaves for the text inside the field's frame and padding.
    int TextRoom() const;
    // The narrowest width at which the field shows its widest value whole,
    // caret included, in its own font. The window keeps its fields at least
    // this wide instead of shrinking their font: GTK never gives an entry
    // its compact height back once its font was changed.
    int ReadableWidth() const;
    wxWindow* UpDown() const { return FUpDown; }

private:
    void Wheel(wxMouseEvent& AEvent);

    TNumberEditModel FModel;
    // The last value set, stepped or read from the typed text.
    double FValue = 0;
    // Wheel rotation not yet used up by a whole step (smooth scrolling).
    int FWheelRest = 0;
    wxTextCtrl* FText = nullptr;
    wxWindow* FUpDown = nullptr;
};
