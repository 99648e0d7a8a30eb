// Times a program's start on an X display: from starting it to its first top-level window being
// mapped, and to the first drawing in that window (XDamage), then ends it.
// Usage: window_startup PROGRAM [ARGUMENTS...]
// Prints: map_ms paint_ms window_width window_height peak_rss_kib

#include <chrono>
#include <cstdio>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Covers the whole wait, for the mapping and the drawing together, not each of them.
constexpr int kTimeoutMs = 20'000;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Waits for the next X event until the deadline; false when none came in time.
bool NextEvent(Display* display, XEvent& event, Clock::time_point deadline) {
    // XPending comes before the poll because Xlib may already have read events into its own queue,
    // and those no longer make the connection readable.
    while (!XPending(display)) {
        // Worked out afresh each round, so wake-ups that bring no complete event cannot stretch
        // the deadline. Less than one millisecond left counts as none.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        ::poll(&connection, 1, static_cast<int>(left));
    }
    XNextEvent(display, &event);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 2;
    }
    // Asked for on the root window and synced before the fork, so the server is already reporting
    // when the program maps its window.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    // Taken before the fork, so process creation and loading count towards both times.
    const Clock::time_point start = Clock::now();
    const pid_t program = ::fork();
    // execvp returns only on failure; _exit then ends the child without running the exit handlers
    // or flushing the buffers it shares in copy with the parent.
    if (program == 0) {
        ::execvp(argv[1], argv + 1);
        ::_exit(127);
    }
    const Clock::time_point deadline = start + std::chrono::milliseconds(kTimeoutMs);

    Window window = 0;
    double mappedMs = -1;
    double paintedMs = -1;
    XEvent event;
    while (paintedMs < 0 && NextEvent(display, event, deadline)) {
        // Only the first ordinary window counts. Override-redirect windows, such as menus and
        // tooltips, bypass the window manager and are passed over.
        if (event.type == MapNotify && !window && !event.xmap.override_redirect) {
            mappedMs = MillisecondsSince(start);
            window = event.xmap.window;
            // This level reports when the damage goes from empty to non-empty. The damage is never
            // subtracted here, so one report comes, which is enough for the first drawing.
            XDamageCreate(display, window, XDamageReportNonEmpty);
            XSync(display, False);
        } else if (event.type == damageEvent + XDamageNotify && window &&
                   reinterpret_cast<XDamageNotifyEvent&>(event).drawable == window) {
            paintedMs = MillisecondsSince(start);
        }
    }

    // Read while the program still runs, since its window goes away with it.
    XWindowAttributes attributes{};
    if (window) XGetWindowAttributes(display, window, &attributes);
    ::kill(program, SIGTERM);
    int status = 0;
    // wait4 fills this in for the child it reaps; Linux gives ru_maxrss in KiB.
    rusage usage{};
    ::wait4(program, &status, 0, &usage);
    XCloseDisplay(display);
    // Painting is recorded only after a mapping, so this one test covers both times.
    if (paintedMs < 0) {
        std::fprintf(stderr, "no window drawn within %d ms\n", kTimeoutMs);
        return 1;
    }
    std::printf("%.1f %.1f %d %d %ld\n", mappedMs, paintedMs, attributes.width, attributes.height, usage.ru_maxrss);
    return 0;
}
