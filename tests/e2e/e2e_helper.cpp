// Helper of the end-to-end pick tests.
//   e2e_helper window RRGGBB X Y W H   shows a borderless window of one colour;
//                                     prints "shown" once the screen shows it
//   e2e_helper clipboard              prints the clipboard's text
//   e2e_helper clipboard-watch        prints "ready" once it watches the clipboard,
//                                     then the text of every new owner, a line each
//   e2e_helper shot FILE [X Y W H]    saves the screen (or a part) as PNG
//   e2e_helper pixels X Y [X Y ...]   prints the screen's colour (RRGGBB) at each point
//   e2e_helper ink FILE X Y W H       bounds of the dark pixels (text) in a part
//                                     of a PNG: "minx maxx miny maxy count"
//   e2e_helper colour FILE RRGGBB X Y W H
//                                     bounds of the pixels of one colour (each
//                                     channel within 24), printed the same way
//   e2e_helper close WINDOW...        asks every window to close, in one go, as a
//                                     session's logout does (WM_DELETE_WINDOW)
//   e2e_helper writes FOLDER          prints "ready" once it watches the folder,
//                                     then the name of every file written in it
//                                     (closed after writing, or renamed into it),
//                                     a line each
//   e2e_helper at SIGNAL PID file FOLDER made|written|placed NAME
//   e2e_helper at SIGNAL PID window WINDOW
//                                     prints "ready" once it watches, then sends
//                                     SIGNAL (a number) to process PID at once
//                                     when the temporary file of NAME's atomic
//                                     write in FOLDER is made, or is written and
//                                     closed, or when NAME is renamed into
//                                     place; or when the X window WINDOW is
//                                     destroyed; then prints "sent"
#include <wx/clipbrd.h>
#include <wx/wx.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Bounds of the pixels of a part of a PNG that pass ATest; "-1 -1 -1 -1 0"
// when none does.
template <class Test>
void PrintBounds(const wxString& AFile, int AX, int AY, int AW, int AH, Test ATest) {
    wxImage img;
    if (!img.LoadFile(AFile, wxBITMAP_TYPE_PNG)) {
        std::fprintf(stderr, "cannot read %s\n", AFile.utf8_str().data());
        std::printf("-1 -1 -1 -1 0\n");
        return;
    }
    int minX = -1, maxX = -1, minY = -1, maxY = -1, count = 0;
    for (int y = std::max(0, AY); y < std::min(img.GetHeight(), AY + AH); ++y)
        for (int x = std::max(0, AX); x < std::min(img.GetWidth(), AX + AW); ++x) {
            if (!ATest(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y))) continue;
            if (count++ == 0) {
                minX = maxX = x;
                minY = maxY = y;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    std::printf("%d %d %d %d %d\n", minX, maxX, minY, maxY, count);
}

int Arg(const wxString& AText) { return std::atoi(AText.utf8_str()); }

// A copy first gives the clipboard up (no owner), then takes it: the text is
// read once someone owns it again.
void ClipboardOwnerChanged(GtkClipboard* AClipboard, GdkEventOwnerChange* AEvent, gpointer) {
    if (!AEvent->owner) return;
    gchar* text = gtk_clipboard_wait_for_text(AClipboard);
    std::printf("%s\n", text ? text : "");
    std::fflush(stdout);
    g_free(text);
}

// The colour at the middle of a shown window as the screen has it.
unsigned long ScreenColourAt(const wxRect& ARect) {
    GdkPixbuf* pix = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), ARect.x + ARect.width / 2,
                                                ARect.y + ARect.height / 2, 1, 1);
    if (!pix) return 0xFFFFFFFF;
    const guchar* p = gdk_pixbuf_get_pixels(pix);
    const unsigned long rgb = (unsigned long)p[0] << 16 | p[1] << 8 | p[2];
    g_object_unref(pix);
    return rgb;
}

// The step reached: the signal goes at once, and the caller is told.
[[noreturn]] void SignalNow(int ASignal, pid_t APid) {
    const int r = ::kill(APid, ASignal);
    std::printf(r == 0 ? "sent\n" : "cannot send\n");
    std::fflush(stdout);
    // Nothing more of the toolkit: the display is about to go.
    ::_exit(r == 0 ? 0 : 1);
}

// Waits in FOLDER for a step of the atomic write of NAME (its temporary
// file ".~NAME.<pid>-<n>.tmp" made, or written and closed; NAME renamed into
// place), then signals APid.
void SignalAtFileStep(int ASignal, pid_t APid, const std::string& AFolder, const std::string& AStep, const std::string& AName) {
    const uint32_t mask = AStep == "made" ? IN_CREATE : AStep == "written" ? IN_CLOSE_WRITE : IN_MOVED_TO;
    const std::string tempHead = ".~" + AName + ".";
    const int fd = inotify_init1(IN_CLOEXEC);
    if (fd < 0 || inotify_add_watch(fd, AFolder.c_str(), mask) < 0) {
        std::perror("inotify");
        return;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            if (!e->len) continue;
            const std::string_view name(e->name);
            const bool temp = name.starts_with(tempHead) && name.ends_with(".tmp");
            if (AStep == "placed" ? name == AName : temp) SignalNow(ASignal, APid);
        }
    }
}

// Waits for the X window AWindow to be destroyed, then signals APid.
void SignalAtWindowGone(int ASignal, pid_t APid, Window AWindow) {
    GdkDisplay* gdk = gdk_display_get_default();
    Display* display = GDK_DISPLAY_XDISPLAY(gdk);
    // Known to the server before the caller acts; a window already gone
    // makes the requests fail, and the wait would never end.
    gdk_x11_display_error_trap_push(gdk);
    XSelectInput(display, AWindow, StructureNotifyMask);
    XWindowAttributes attributes;
    const bool there = XGetWindowAttributes(display, AWindow, &attributes) != 0;
    if (gdk_x11_display_error_trap_pop(gdk) != 0 || !there) {
        std::fprintf(stderr, "no window %lu\n", AWindow);
        return;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == DestroyNotify && e.xdestroywindow.window == AWindow) SignalNow(ASignal, APid);
    }
}

}  // namespace

class HelperApp : public wxApp {
public:
    bool OnInit() override {
        const std::string command = argc >= 2 ? argv[1].utf8_string() : std::string();
        if (command == "ink" && argc >= 7) {
            wxInitAllImageHandlers();
            PrintBounds(argv[2], Arg(argv[3]), Arg(argv[4]), Arg(argv[5]), Arg(argv[6]),
                        [](int r, int g, int b) { return r + g + b < 3 * 110; });
            return false;
        }
        if (command == "colour" && argc >= 8) {
            wxInitAllImageHandlers();
            const unsigned long rgb = std::strtoul(argv[3].utf8_str().data(), nullptr, 16);
            const int want[3] = {int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)};
            PrintBounds(argv[2], Arg(argv[4]), Arg(argv[5]), Arg(argv[6]), Arg(argv[7]), [&](int r, int g, int b) {
                return std::abs(r - want[0]) <= 24 && std::abs(g - want[1]) <= 24 && std::abs(b - want[2]) <= 24;
            });
            return false;
        }
        if (command == "close" && argc >= 3) {
            Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
            const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
            const Atom del = XInternAtom(display, "WM_DELETE_WINDOW", False);
            for (int i = 2; i < argc; ++i) {
                XEvent e{};
                e.xclient.type = ClientMessage;
                e.xclient.window = std::strtoul(argv[i].utf8_str().data(), nullptr, 0);
                e.xclient.message_type = protocols;
                e.xclient.format = 32;
                e.xclient.data.l[0] = static_cast<long>(del);
                e.xclient.data.l[1] = CurrentTime;
                XSendEvent(display, e.xclient.window, False, NoEventMask, &e);
            }
            // One flush: the requests reach the server together.
            XFlush(display);
            return false;
        }
        if (command == "writes" && argc >= 3) {
            const int fd = inotify_init1(IN_CLOEXEC);
            if (fd < 0 || inotify_add_watch(fd, argv[2].utf8_str().data(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
                std::perror("inotify");
                return false;
            }
            std::printf("ready\n");
            std::fflush(stdout);
            alignas(inotify_event) char buffer[4096];
            for (;;) {
                const ssize_t n = read(fd, buffer, sizeof buffer);
                if (n <= 0) break;
                for (ssize_t at = 0; at < n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                    if (e->len) std::printf("%s\n", e->name);
                    at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                }
                std::fflush(stdout);
            }
            return false;
        }
        if (command == "at" && argc >= 6) {
            const int signal = std::atoi(argv[2].utf8_str());
            const pid_t pid = static_cast<pid_t>(std::atol(argv[3].utf8_str()));
            const std::string what = argv[4].utf8_string();
            if (what == "file" && argc >= 8)
                SignalAtFileStep(signal, pid, argv[5].utf8_string(), argv[6].utf8_string(), argv[7].utf8_string());
            else if (what == "window")
                SignalAtWindowGone(signal, pid, std::strtoul(argv[5].utf8_str().data(), nullptr, 0));
            return false;
        }
        if (argc >= 2 && std::string(argv[1].utf8_string()) == "clipboard") {
            wxString text;
            if (wxTheClipboard->Open()) {
                wxTextDataObject data;
                if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data))
                    text = data.GetText();
                wxTheClipboard->Close();
            }
            std::printf("%s\n", text.utf8_str().data());
            return false;
        }
        if (command == "clipboard-watch") {
            GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
            g_signal_connect(clipboard, "owner-change", G_CALLBACK(ClipboardOwnerChanged), nullptr);
            // The server knows whom to tell before the caller acts.
            gdk_display_sync(gdk_display_get_default());
            std::printf("ready\n");
            std::fflush(stdout);
            return true;
        }
        if (argc >= 3 && std::string(argv[1].utf8_string()) == "shot") {
            GdkWindow* root = gdk_get_default_root_window();
            int x = 0, y = 0, w = gdk_window_get_width(root), h = gdk_window_get_height(root);
            if (argc >= 7) {
                x = std::atoi(argv[3].utf8_str());
                y = std::atoi(argv[4].utf8_str());
                w = std::atoi(argv[5].utf8_str());
                h = std::atoi(argv[6].utf8_str());
            }
            GdkPixbuf* pix = gdk_pixbuf_get_from_window(root, x, y, w, h);
            if (!pix || !gdk_pixbuf_save(pix, argv[2].utf8_str().data(), "png", nullptr, nullptr))
                std::fprintf(stderr, "cannot save the screen\n");
            if (pix) g_object_unref(pix);
            return false;
        }
        if (argc >= 4 && std::string(argv[1].utf8_string()) == "pixels") {
            GdkWindow* root = gdk_get_default_root_window();
            for (int i = 2; i + 1 < argc; i += 2) {
                GdkPixbuf* pix =
                    gdk_pixbuf_get_from_window(root, std::atoi(argv[i].utf8_str()), std::atoi(argv[i + 1].utf8_str()), 1, 1);
                if (!pix) {
                    std::printf("none\n");
                    continue;
                }
                const guchar* p = gdk_pixbuf_get_pixels(pix);
                std::printf("%02X%02X%02X\n", p[0], p[1], p[2]);
                g_object_unref(pix);
            }
            return false;
        }
        if (argc >= 7 && std::string(argv[1].utf8_string()) == "window") {
            const unsigned long rgb = std::strtoul(argv[2].utf8_str().data(), nullptr, 16);
            auto* frame = new wxFrame(nullptr, wxID_ANY, "e2e-colour",
                                      wxPoint(std::atoi(argv[3].utf8_str()), std::atoi(argv[4].utf8_str())),
                                      wxSize(std::atoi(argv[5].utf8_str()), std::atoi(argv[6].utf8_str())),
                                      wxBORDER_NONE);
            frame->SetBackgroundColour(wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
            frame->Show();
            auto* timer = new wxTimer(frame);
            frame->Bind(wxEVT_TIMER, [frame, timer, rgb](wxTimerEvent&) {
                if (!frame->IsShownOnScreen() || ScreenColourAt(frame->GetScreenRect()) != rgb) return;
                timer->Stop();
                std::printf("shown\n");
                std::fflush(stdout);
            });
            timer->Start(50);
            return true;
        }
        std::fprintf(stderr,
                     "usage: e2e_helper window RRGGBB X Y W H | clipboard | clipboard-watch | shot FILE [X Y W H] | "
                     "pixels X Y ... | ink FILE X Y W H | colour FILE RRGGBB X Y W H | close WINDOW... | writes FOLDER | "
                     "at SIGNAL PID file FOLDER made|written|placed NAME | at SIGNAL PID window WINDOW\n");
        return false;
    }
};

wxIMPLEMENT_APP(HelperApp);
