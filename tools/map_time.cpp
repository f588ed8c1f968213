// Measures how a desktop program starts and idles: the time from exec to the
// first window whose title contains a given text is on screen, then, after a
// settle time and over an idle window, how often the process wakes (context
// switches of all its threads), the CPU time it spends, and its resident and
// peak memory.
//
// usage: vellary-map-time [--idle SECONDS] TITLE SETTLE_SECONDS COMMAND [ARGS...]
// Prints one line:
//   map_ms=<ms> rss_kib=<kib> hwm_kib=<kib> wakeups_per_s=<n> idle_cpu_ms=<ms> idle_s=<s>
//
// With a negative SETTLE_SECONDS it prints only map_ms=<ms> and ends the
// program at once. The idle window lasts 5 s unless --idle says otherwise. The CPU time is the
// process's own CPU clock (every thread, in nanoseconds), which counts short
// wake-ups exactly where /proc/PID/stat only has 10 ms ticks.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

long statusField(pid_t pid, const char *task, const char *field)
{
    std::string path =
        "/proc/" + std::to_string(pid) + (task ? std::string("/task/") + task : std::string()) + "/status";
    std::ifstream in(path);
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0)
            return std::atol(line.c_str() + n);
    return -1;
}

long switches(pid_t pid)
{
    long total = 0;
    std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR *d = opendir(dir.c_str());
    if (!d)
        return -1;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        total += statusField(pid, e->d_name, "voluntary_ctxt_switches:");
        total += statusField(pid, e->d_name, "nonvoluntary_ctxt_switches:");
    }
    closedir(d);
    return total;
}

// The CPU time the whole process has used, in milliseconds; negative when it
// cannot be read.
double cpuMs(pid_t pid)
{
    clockid_t clock;
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0)
        return -1;
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

bool titled(Display *dpy, Window w, const char *title)
{
    char *name = nullptr;
    bool match = false;
    if (XFetchName(dpy, w, &name) && name) {
        match = std::strstr(name, title) != nullptr;
        XFree(name);
    }
    return match;
}

int ignoreErrors(Display *, XErrorEvent *) { return 0; }

} // namespace

int main(int argc, char **argv)
{
    int idleSeconds = 5;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--idle") == 0) {
        idleSeconds = std::max(1, std::atoi(argv[2]));
        first = 3;
    }
    if (argc - first < 3) {
        std::fprintf(stderr, "usage: %s [--idle SECONDS] TITLE SETTLE_SECONDS COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    const char *title = argv[first];
    const int settle = std::atoi(argv[first + 1]);
    char **command = argv + first + 2;
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    // A window may be gone by the time it is looked into.
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    // Without a window manager the program's window is mapped on the root.
    // A window manager reparents it into a frame of its own first and then
    // maps the frame, which has no title: the frame is remembered at the
    // reparenting and its mapping is the moment the window shows.
    std::set<Window> frames;
    double mapMs = -1;
    const auto deadline = start + std::chrono::seconds(60);
    while (mapMs < 0 && std::chrono::steady_clock::now() < deadline) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == ReparentNotify && ev.xreparent.event == root && ev.xreparent.parent != root &&
                titled(dpy, ev.xreparent.window, title))
                frames.insert(ev.xreparent.parent);
            if (ev.type == MapNotify && ev.xmap.event == root &&
                (frames.count(ev.xmap.window) || titled(dpy, ev.xmap.window, title))) {
                mapMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                break;
            }
        }
        if (mapMs < 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (settle < 0) {
        std::printf("map_ms=%.1f\n", mapMs);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        XCloseDisplay(dpy);
        return mapMs >= 0 ? 0 : 1;
    }
    if (mapMs >= 0)
        std::this_thread::sleep_for(std::chrono::seconds(settle));
    const long switchesBefore = switches(pid);
    const double cpuBefore = cpuMs(pid);
    if (mapMs >= 0)
        std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    const long switchesAfter = switches(pid);
    const double cpuAfter = cpuMs(pid);
    const long rss = statusField(pid, nullptr, "VmRSS:");
    const long hwm = statusField(pid, nullptr, "VmHWM:");
    std::printf("map_ms=%.1f rss_kib=%ld hwm_kib=%ld wakeups_per_s=%.1f idle_cpu_ms=%.2f idle_s=%d\n", mapMs, rss, hwm,
                double(switchesAfter - switchesBefore) / idleSeconds, cpuAfter - cpuBefore, idleSeconds);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(dpy);
    return mapMs < 0 ? 1 : 0;
}
