#include "app/ProgPictures.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <algorithm>
#include <functional>

#include "framework/ScreenScale.h"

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

// What a text in a font measures at the screen's resolution.
wxSize TextSize(const wxFont& AFont, const wxString& AText) {
    wxBitmap probe(1, 1, 24);
    wxMemoryDC dc(probe);
    dc.SetFont(AFont);
    return dc.GetTextExtent(AText);
}

}  // namespace

// Both pictures are designed at 96 dpi; their fonts are given in points, so
// each takes its size and the places of its lines from its texts as
// measured at the screen's resolution, or a dense screen cuts them.
wxImage SplashPicture() {
    const wxFont title(wxFontInfo(30).Family(wxFONTFAMILY_SWISS).Bold());
    const wxFont small(wxFontInfo(11).Family(wxFONTFAMILY_SWISS));
    const wxString name = "Tintlet", line1 = "Colour picker for the whole screen", line2 = "Quorlen";
    const wxSize titleSize = TextSize(title, name), line1Size = TextSize(small, line1);
    const int pad = ScaleFrom96(28), swatch = ScaleFrom96(32);
    const int titleTop = pad + swatch + ScaleFrom96(22);
    // The title has a slot of 56 pixels, more if its text is taller.
    const int line1Top = titleTop + std::max(ScaleFrom96(56), titleSize.y);
    // Each small line has a slot of 24 pixels, more if its text is taller;
    // 14 stay below the last one.
    const int lineSlot = std::max(ScaleFrom96(24), line1Size.y + ScaleFrom96(2));
    const int line2Top = line1Top + lineSlot;
    const int width = std::max({ScaleFrom96(360), pad + titleSize.x + pad, ScaleFrom96(30) + line1Size.x + pad});
    const int height = std::max(ScaleFrom96(200), line2Top + lineSlot + ScaleFrom96(14));
    return Draw(width, height, [&](wxDC& dc) {
        dc.SetPen(wxPen(wxColour(181, 114, 84)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, width, height);
        DrawSwatches(dc, pad, pad, swatch, ScaleFrom96(6));
        dc.SetTextForeground(wxColour(40, 40, 40));
        dc.SetFont(title);
        dc.DrawText(name, pad, titleTop);
        dc.SetFont(small);
        dc.SetTextForeground(wxColour(90, 90, 90));
        dc.DrawText(line1, ScaleFrom96(30), line1Top);
        dc.DrawText(line2, ScaleFrom96(30), line2Top);
    });
}

wxImage HeaderPicture() {
    const wxFont font(wxFontInfo(20).Family(wxFONTFAMILY_SWISS).Bold());
    const wxSize heading = TextSize(font, "Tintlet");
    const int pad = ScaleFrom96(14), swatch = ScaleFrom96(24), gap = ScaleFrom96(4);
    // The heading keeps 8 pixels above and below where it outgrows the bar.
    const int height = std::max(ScaleFrom96(64), heading.y + 2 * ScaleFrom96(8));
    const int textLeft = pad + 8 * (swatch + gap) + pad;
    const int width = std::max(ScaleFrom96(480), textLeft + heading.x + pad);
    return Draw(width, height, [&](wxDC& dc) {
        DrawSwatches(dc, pad, (height - swatch) / 2, swatch, gap);
        dc.SetTextForeground(wxColour(40, 40, 40));
        dc.SetFont(font);
        dc.DrawText("Tintlet", textLeft, (height - heading.y) / 2);
        dc.SetPen(wxPen(wxColour(181, 114, 84)));
        dc.DrawLine(0, height - 1, width, height - 1);
    });
}
