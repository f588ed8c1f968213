// Measures how Vellary starts: the time from exec to the first mapped window
// whose title contains a given text, the resident memory after a settle time,
// and how often the idle process wakes (context switches of all its threads).
//
// usage: vellary-map-time TITLE SETTLE_SECONDS COMMAND [ARGS...]
// Prints one line: map_ms=<ms> rss_kib=<kib> wakeups_per_s=<n>; with a
// negative SETTLE_SECONDS only map_ms=<ms>, and the program is ended at once.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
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

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s TITLE SETTLE_SECONDS COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    const char *title = argv[1];
    const int settle = std::atoi(argv[2]);
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    double mapMs = -1;
    const auto deadline = start + std::chrono::seconds(60);
    while (mapMs < 0 && std::chrono::steady_clock::now() < deadline) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapNotify && titled(dpy, ev.xmap.window, title)) {
                mapMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                break;
            }
        }
        if (mapMs < 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (settle < 0) {
        std::printf("map_ms=%.1f\n", mapMs);
    } else {
        std::this_thread::sleep_for(std::chrono::seconds(settle));
        const long before = switches(pid);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const long after = switches(pid);
        const long rss = statusField(pid, nullptr, "VmRSS:");
        std::printf("map_ms=%.1f rss_kib=%ld wakeups_per_s=%.1f\n", mapMs, rss, double(after - before) / 5.0);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(dpy);
    return mapMs < 0 ? 1 : 0;
}
