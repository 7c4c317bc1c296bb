// A window manager of the test's own on a connection and thread of its
// own, as slow as one on a busy machine: it handles what windows ask (to
// be mapped, placed, resized; a new least size) one at a time, in the
// order asked, each ADelay after the one before. Like a real one it holds
// a window to the least size the window tells it.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testutil {

class TSlowWindowManager {
public:
    explicit TSlowWindowManager(std::chrono::milliseconds ADelay) : Delay(ADelay) {
        Display = XOpenDisplay(nullptr);
        if (!Display) return;
        // Only one client may redirect the root's requests: none while
        // another window manager runs.
        const Atom check = XInternAtom(Display, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(Display, DefaultRootWindow(Display), check, 0, 1, False, AnyPropertyType, &type, &format,
                           &count, &after, &data);
        if (data) XFree(data);
        if (type != 0) return;
        XSelectInput(Display, DefaultRootWindow(Display), SubstructureRedirectMask);
        XSync(Display, False);
        Running = true;
        Thread = std::thread([this] { Serve(); });
    }
    ~TSlowWindowManager() {
        Stop = true;
        if (Thread.joinable()) Thread.join();
        if (Display) XCloseDisplay(Display);
    }
    TSlowWindowManager(const TSlowWindowManager&) = delete;
    TSlowWindowManager& operator=(const TSlowWindowManager&) = delete;
    bool Runs() const { return Running; }
    static constexpr int X = 200, Y = 150;

private:
    void Serve() {
        struct TDue {
            std::chrono::steady_clock::time_point At;
            XEvent Request;
        };
        std::vector<TDue> due;
        std::chrono::steady_clock::time_point last{};
        while (!Stop) {
            while (XPending(Display)) {
                TDue d{};
                XNextEvent(Display, &d.Request);
                last = d.At = std::max(last, std::chrono::steady_clock::now()) + Delay;
                due.push_back(d);
            }
            const auto now = std::chrono::steady_clock::now();
            while (!due.empty() && due.front().At <= now) {
                Handle(due.front().Request);
                due.erase(due.begin());
                XFlush(Display);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void Handle(const XEvent& ARequest) {
        if (ARequest.type == MapRequest) {
            const ::Window w = ARequest.xmaprequest.window;
            XSelectInput(Display, w, PropertyChangeMask);
            XMoveWindow(Display, w, X, Y);
            HoldToLeastSize(w);
            XMapWindow(Display, w);
        } else if (ARequest.type == ConfigureRequest) {
            const XConfigureRequestEvent& r = ARequest.xconfigurerequest;
            XWindowChanges changes{};
            changes.width = r.width;
            changes.height = r.height;
            XConfigureWindow(Display, r.window, r.value_mask & (CWWidth | CWHeight), &changes);
        } else if (ARequest.type == PropertyNotify && ARequest.xproperty.atom == XA_WM_NORMAL_HINTS) {
            HoldToLeastSize(ARequest.xproperty.window);
        }
    }
    void HoldToLeastSize(::Window AWindow) {
        XSizeHints hints{};
        long supplied = 0;
        if (!XGetWMNormalHints(Display, AWindow, &hints, &supplied) || !(hints.flags & PMinSize)) return;
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        if (!XGetGeometry(Display, AWindow, &root, &x, &y, &width, &height, &border, &depth)) return;
        const unsigned w = std::max(width, static_cast<unsigned>(std::max(hints.min_width, 1)));
        const unsigned h = std::max(height, static_cast<unsigned>(std::max(hints.min_height, 1)));
        if (w != width || h != height) XResizeWindow(Display, AWindow, w, h);
    }

    ::Display* Display = nullptr;
    std::chrono::milliseconds Delay;
    std::thread Thread;
    std::atomic<bool> Stop{false};
    bool Running = false;
};

}  // namespace testutil
