// A one-line edit whose height follows its text.
//
// wx measures a GTK entry short of its text line where the desktop raises
// the text resolution (Xft.dpi, GTK's text scale): the box then clips its
// text and GTK is asked for less than it needs. This edit takes GTK's own
// measure of the height, which follows the font and the resolution.
#pragma once
#include <wx/textctrl.h>

class TLineEdit : public wxTextCtrl {
 public:
  TLineEdit(wxWindow* AParent, wxWindowID AId, const wxString& AValue = wxEmptyString,
            const wxPoint& APos = wxDefaultPosition, const wxSize& ASize = wxDefaultSize, long AStyle = 0,
            const wxValidator& AValidator = wxDefaultValidator, const wxString& AName = wxTextCtrlNameStr);

 protected:
  wxSize DoGetBestSize() const override;
};

// GTK's height for a one-line entry, with any size request set aside; 0
// for a window that is no entry.
int EntryTextLineHeight(wxWindow* AEdit);
