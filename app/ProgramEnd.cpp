#include "app/ProgramEnd.h"

#include <X11/Xlib.h>
#include <glib-unix.h>
#include <signal.h>

#include <utility>

namespace {

std::function<void()>& CloseAction() {
    static std::function<void()> action;
    return action;
}

gboolean CloseOnSignal(gpointer) {
    if (CloseAction()) CloseAction()();
    // The last source of the signal gone, GLib gives it its default again.
    return G_SOURCE_REMOVE;
}

std::function<void()>& SaveAction() {
    static std::function<void()> action;
    return action;
}

XIOErrorHandler toolkitIOError = nullptr;

// Xlib calls it once the connection is broken; the toolkit's own handler
// says so and ends the process without returning.
int SaveThenEnd(Display* ADisplay) {
    static bool saved = false;
    if (!saved && SaveAction()) {
        saved = true;
        SaveAction()();
    }
    return toolkitIOError ? toolkitIOError(ADisplay) : 0;
}

}  // namespace

void CloseOnEndingSignals(std::function<void()> AClose) {
    CloseAction() = std::move(AClose);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction now {};
        if (::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
        g_unix_signal_add(signal, CloseOnSignal, nullptr);
    }
}

void SaveWhenDisplayGoes(std::function<void()> ASave) {
    SaveAction() = std::move(ASave);
    const XIOErrorHandler before = XSetIOErrorHandler(SaveThenEnd);
    if (before != SaveThenEnd) toolkitIOError = before;
}
