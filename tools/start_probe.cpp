// start_probe: starts a program and tells how long it takes until a window of
// a given size is mapped on the X display, and how much memory the program
// holds a while later.
//
//   start_probe WIDTH HEIGHT SETTLE_MS PROGRAM [ARGUMENT...]
//
// Prints "<milliseconds to the window> <resident kilobytes>" and ends the
// program. Runs in the current folder, on the display named by DISPLAY.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Reads the number from a line such as "VmRSS:   5120 kB": the 6 skips the label, and strtol skips
// the blanks and stops at the unit. Gives -1 when the process is gone or has no such line.
long ResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

bool HasSize(xcb_connection_t* connection, xcb_window_t window, int width, int height)
{
    // The reply is null when the window has already been destroyed, which counts as a wrong size.
    // xcb allocates replies with malloc, hence free.
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr),
        &std::free);
    return geometry && geometry->width == width && geometry->height == height;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT SETTLE_MS PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const int settleMs = std::atoi(argv[3]);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Asks for map events of the root's direct children. The request is flushed before the fork,
    // so that the program's window cannot appear unnoticed.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[4], argv + 4);
        // Leaves without running the exit handlers or flushing the stdio buffers copied from the
        // parent.
        _exit(127);
    }

    double shownMs = -1;
    const Clock::time_point giveUp = start + std::chrono::seconds(30);
    pollfd watch{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (shownMs < 0 && Clock::now() < giveUp) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // The top bit only marks events sent by another client, so it is masked off.
            const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            std::free(event);
            if (mapped && HasSize(connection, window, width, height)) {
                shownMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
        }
        // Ends the wait early if the program has exited, for example with 127 after a failed
        // execvp, instead of lasting the full 30 seconds.
        if (shownMs >= 0 || waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        // xcb may have read events off the socket while HasSize waited for its reply, and poll
        // would not report those; the loop above therefore empties the queue first. The 100 ms
        // limit lets the exit and the deadline be checked regularly.
        poll(&watch, 1, 100);
    }

    long resident = -1;
    if (shownMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        resident = ResidentKilobytes(pid);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(connection);
    if (shownMs < 0) {
        std::fprintf(stderr, "no %dx%d window was shown\n", width, height);
        return 1;
    }
    std::printf("%.1f %ld\n", shownMs, resident);
    return 0;
}
