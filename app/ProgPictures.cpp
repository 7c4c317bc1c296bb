#include "app/ProgPictures.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <functional>

namespace {

// A spectrum of swatches, the program's emblem.
const wxColour kSwatches[] = {{214, 39, 40}, {255, 127, 14}, {240, 200, 30}, {44, 160, 44},
                              {23, 190, 207}, {31, 119, 180}, {120, 80, 190}, {227, 119, 194}};

void DrawSwatches(wxDC& ADC, int AX, int AY, int ASize, int AGap) {
    ADC.SetPen(wxPen(wxColour(200, 208, 213)));
    int x = AX;
    for (const wxColour& c : kSwatches) {
        ADC.SetBrush(wxBrush(c));
        ADC.DrawRectangle(x, AY, ASize, ASize);
        x += ASize + AGap;
    }
}

wxImage Draw(int AWidth, int AHeight, const std::function<void(wxDC&)>& APaint) {
    wxBitmap bmp(AWidth, AHeight, 24);
    {
        wxMemoryDC dc(bmp);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        APaint(dc);
    }
    return bmp.ConvertToImage();
}

}  // namespace

wxImage SplashPicture() {
    return Draw(360, 200, [](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(181, 114, 84)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, 360, 200);
        DrawSwatches(dc, 28, 28, 32, 6);
        dc.SetTextForeground(wxColour(40, 40, 40));
        dc.SetFont(wxFontInfo(30).Family(wxFONTFAMILY_SWISS).Bold());
        dc.DrawText("Tintlet", 28, 82);
        dc.SetFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS));
        dc.SetTextForeground(wxColour(90, 90, 90));
        dc.DrawText("Colour picker for the whole screen", 30, 138);
        dc.DrawText("Quorlen", 30, 162);
    });
}

wxImage HeaderPicture() {
    return Draw(480, 64, [](wxDC& dc) {
        DrawSwatches(dc, 14, 20, 24, 4);
        dc.SetTextForeground(wxColour(40, 40, 40));
        dc.SetFont(wxFontInfo(20).Family(wxFONTFAMILY_SWISS).Bold());
        dc.DrawText("Tintlet", 14 + 8 * 28 + 14, 14);
        dc.SetPen(wxPen(wxColour(181, 114, 84)));
        dc.DrawLine(0, 63, 480, 63);
    });
}
