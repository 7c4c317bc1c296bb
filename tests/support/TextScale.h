// Sizes designed at 96 dpi checked against what text measures, not against
// the program's own reading of the screen's resolution: a window test
// measures how large the toolkit lays text out and expects the designed
// sizes grown by as much. It may also change the text resolution for a
// while, as a desktop changes its font setting with programs running, so a
// size that does not grow shows at any resolution the tests run at.
#pragma once
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/window.h>

#include <cmath>
#include <string>

namespace testutil {

// How much larger than at 96 dpi the toolkit lays text out in AWindow:
// "Wg" in the window's font at 72 points against the same face at 96
// pixels (what 72 points are at 96 dpi), measured by Pango.
inline double TextScale(wxWindow* AWindow) {
    PangoLayout* layout = gtk_widget_create_pango_layout(static_cast<GtkWidget*>(AWindow->GetHandle()), "Wg");
    PangoFontDescription* font =
        pango_font_description_copy(pango_context_get_font_description(pango_layout_get_context(layout)));
    auto height = [&] {
        pango_layout_set_font_description(layout, font);
        int w = 0, h = 0;
        pango_layout_get_size(layout, &w, &h);
        return h;
    };
    pango_font_description_set_size(font, 72 * PANGO_SCALE);
    const int points = height();
    pango_font_description_set_absolute_size(font, 96.0 * PANGO_SCALE);
    const int pixels = height();
    pango_font_description_free(font);
    g_object_unref(layout);
    return pixels > 0 ? static_cast<double>(points) / pixels : 0.0;
}

// APixels is ADesign, a size at 96 dpi, grown by AScale: to the pixel, and
// to the hundredth by which measuring text may miss the scale.
[[nodiscard]] inline testing::AssertionResult GrownFrom96(int APixels, int ADesign, double AScale) {
    const double want = ADesign * AScale;
    if (std::abs(APixels - want) <= 1 + want / 100) return testing::AssertionSuccess();
    return testing::AssertionFailure() << APixels << " px where " << ADesign << " px at 96 dpi grown by the text's "
                                       << AScale << " make " << want;
}

// The toolkit's text resolution set to ADpi while the object lives, as a
// desktop sets it for the programs running; windows made meanwhile lay
// their text out at it.
class TTextResolution {
 public:
    explicit TTextResolution(double ADpi)
        : FScreen(gdk_screen_get_default()), FOwn(gdk_screen_get_resolution(FScreen)) {
        gdk_screen_set_resolution(FScreen, ADpi);
    }
    ~TTextResolution() { gdk_screen_set_resolution(FScreen, FOwn); }
    TTextResolution(const TTextResolution&) = delete;
    TTextResolution& operator=(const TTextResolution&) = delete;

    // The resolution the tests run at (96 where none is set).
    static double Own() {
        const double r = gdk_screen_get_resolution(gdk_screen_get_default());
        return r > 0 ? r : 96.0;
    }

 private:
    GdkScreen* FScreen;
    double FOwn;
};

}  // namespace testutil
