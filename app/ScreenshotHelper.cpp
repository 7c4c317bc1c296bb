#include "app/ScreenshotHelper.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

// Bit position and width of a channel mask, for 8 bits out of any depth.
struct TChannel {
    int Shift = 0;
    int Bits = 0;
    explicit TChannel(unsigned long AMask) {
        if (AMask == 0) return;
        while (!(AMask & 1)) {
            AMask >>= 1;
            ++Shift;
        }
        while (AMask & 1) {
            AMask >>= 1;
            ++Bits;
        }
    }
    unsigned char Get(unsigned long APixel) const {
        if (Bits == 0) return 0;
        const unsigned long v = (APixel >> Shift) & ((1UL << Bits) - 1);
        return static_cast<unsigned char>(Bits >= 8 ? v >> (Bits - 8) : v * 255 / ((1UL << Bits) - 1));
    }
};

bool CopyXImage(XImage* AImage, wxImage& AOut) {
    const int w = AImage->width, h = AImage->height;
    AOut.Create(w, h, false);
    if (!AOut.IsOk()) return false;
    unsigned char* dst = AOut.GetData();
    const TChannel r(AImage->red_mask), g(AImage->green_mask), b(AImage->blue_mask);
    // The common case, 32-bit pixels with 8-bit channels, read in place.
    const bool fast = AImage->bits_per_pixel == 32 && AImage->red_mask == 0xFF0000 && AImage->green_mask == 0xFF00 &&
                      AImage->blue_mask == 0xFF && AImage->byte_order == LSBFirst;
    for (int y = 0; y < h; ++y) {
        if (fast) {
            const auto* row = reinterpret_cast<const unsigned char*>(AImage->data) + static_cast<size_t>(y) * AImage->bytes_per_line;
            for (int x = 0; x < w; ++x, dst += 3, row += 4) {
                dst[0] = row[2];
                dst[1] = row[1];
                dst[2] = row[0];
            }
            continue;
        }
        for (int x = 0; x < w; ++x, dst += 3) {
            const unsigned long p = XGetPixel(AImage, x, y);
            dst[0] = r.Get(p);
            dst[1] = g.Get(p);
            dst[2] = b.Get(p);
        }
    }
    return true;
}

// Without an X display (another GDK back end) GDK reads the root window.
bool ReadThroughGdk(int AX, int AY, int AWidth, int AHeight, wxImage& AOut) {
    GdkWindow* root = gdk_get_default_root_window();
    if (!root) return false;
    GdkPixbuf* pix = gdk_pixbuf_get_from_window(root, AX, AY, AWidth, AHeight);
    if (!pix) return false;
    const int w = gdk_pixbuf_get_width(pix), h = gdk_pixbuf_get_height(pix);
    const int stride = gdk_pixbuf_get_rowstride(pix), channels = gdk_pixbuf_get_n_channels(pix);
    const guchar* src = gdk_pixbuf_get_pixels(pix);
    AOut.Create(w, h, false);
    unsigned char* dst = AOut.GetData();
    for (int y = 0; y < h; ++y) {
        const guchar* row = src + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x, dst += 3) {
            dst[0] = row[x * channels];
            dst[1] = row[x * channels + 1];
            dst[2] = row[x * channels + 2];
        }
    }
    g_object_unref(pix);
    return true;
}

}  // namespace

bool ReadScreenRect(int AX, int AY, int AWidth, int AHeight, wxImage& AImage) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return false;
    if (!GDK_IS_X11_DISPLAY(display)) {
        GdkWindow* root = gdk_get_default_root_window();
        if (!root) return false;
        const int x0 = std::max(AX, 0), y0 = std::max(AY, 0);
        const int x1 = std::min(AX + AWidth, gdk_window_get_width(root));
        const int y1 = std::min(AY + AHeight, gdk_window_get_height(root));
        return x1 > x0 && y1 > y0 && ReadThroughGdk(x0, y0, x1 - x0, y1 - y0, AImage);
    }
    Display* dpy = GDK_DISPLAY_XDISPLAY(display);
    const Window root = DefaultRootWindow(dpy);
    const int screen = DefaultScreen(dpy);
    const int x0 = std::max(AX, 0), y0 = std::max(AY, 0);
    const int x1 = std::min(AX + AWidth, DisplayWidth(dpy, screen));
    const int y1 = std::min(AY + AHeight, DisplayHeight(dpy, screen));
    if (x1 <= x0 || y1 <= y0) return false;
    // A request the server refuses must not end the program.
    gdk_x11_display_error_trap_push(display);
    XImage* image = XGetImage(dpy, root, x0, y0, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0),
                              AllPlanes, ZPixmap);
    gdk_x11_display_error_trap_pop_ignored(display);
    if (!image) return false;
    const bool ok = CopyXImage(image, AImage);
    XDestroyImage(image);
    return ok;
}

wxImage TakeScreenImage() {
    wxImage image;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return image;
    int width = 0, height = 0;
    if (GDK_IS_X11_DISPLAY(display)) {
        Display* dpy = GDK_DISPLAY_XDISPLAY(display);
        width = DisplayWidth(dpy, DefaultScreen(dpy));
        height = DisplayHeight(dpy, DefaultScreen(dpy));
    } else if (GdkWindow* root = gdk_get_default_root_window()) {
        width = gdk_window_get_width(root);
        height = gdk_window_get_height(root);
    }
    if (!ReadScreenRect(0, 0, width, height, image)) return wxImage();
    return image;
}

std::unique_ptr<wxBitmap> TakeScreenshot() {
    const wxImage image = TakeScreenImage();
    if (!image.IsOk()) return nullptr;
    return std::make_unique<wxBitmap>(image);
}

std::unique_ptr<wxBitmap> GetScreenshot() { return TakeScreenshot(); }

TColor ReadScreenPixel(wxDC*, const wxPoint& AScreenPos) {
    wxImage pixel;
    if (!ReadScreenRect(AScreenPos.x, AScreenPos.y, 1, 1, pixel)) return 0;
    return RGBToColor({pixel.GetRed(0, 0), pixel.GetGreen(0, 0), pixel.GetBlue(0, 0)});
}
