// A window program's start and memory, observed from outside on an X display (Xvfb -br).
//
//   window-start [--runs N] REFERENCE PROGRAM
//       The two programs take turns, N times each (default 10): the time from starting the
//       process to the first painted frame of its window, and its resident memory one second
//       later, when it is idle. Prints every run, the medians and the median of the paired ratios.
//   window-start --hashing PROGRAM FILE
//       PROGRAM started with FILE as its argument: its resident memory while it hashes the file
//       (the peak) and once it has finished.
//
// The display is polled every 2 ms for a viewable top-level window of the process (its
// _NET_WM_PID) whose contents show at least two colours: a mapped window that has not been painted
// yet shows the black root behind it (hence -br), or one background colour.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

constexpr auto kPollInterval = std::chrono::milliseconds(2);
constexpr auto kStartTimeout = std::chrono::seconds(20);
constexpr auto kIdleWait = std::chrono::seconds(1);
constexpr int kSampledRows = 16;

template <class T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
TReply<T> Own(T* reply) {
    return TReply<T>(reply, &std::free);
}

class TDisplay {
public:
    TDisplay() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) {
            std::fprintf(stderr, "window-start: cannot open the display %s\n", std::getenv("DISPLAY"));
            std::exit(2);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const char name[] = "_NET_WM_PID";
        pidAtom_ = Own(xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr))
                       ->atom;
    }
    ~TDisplay() { xcb_disconnect(connection_); }

    // Whether a window of process `pid` is viewable and painted.
    bool ShowsPaintedWindow(pid_t pid) {
        const auto tree = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
        if (!tree) return false;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
            if (BelongsTo(children[i], pid) && IsViewable(children[i]) && ShowsTwoColours(children[i])) return true;
        return false;
    }

private:
    bool BelongsTo(xcb_window_t window, pid_t pid) {
        const auto property = Own(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!property || xcb_get_property_value_length(property.get()) != 4) return false;
        return *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get())) == static_cast<std::uint32_t>(pid);
    }

    bool IsViewable(xcb_window_t window) {
        const auto attributes = Own(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // Samples a few rows across the window rather than the whole of it: fetching a large window's
    // every pixel at each poll would keep the X server from the very drawing being waited for.
    bool ShowsTwoColours(xcb_window_t window) {
        const auto geometry = Own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        if (!geometry || geometry->width == 0 || geometry->height == 0) return false;
        // All rows asked for at once, then their replies: one round trip.
        std::array<xcb_get_image_cookie_t, kSampledRows> requests;
        for (int row = 0; row < kSampledRows; ++row) {
            const auto y = static_cast<std::int16_t>((2 * row + 1) * geometry->height / (2 * kSampledRows));
            requests[row] = xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, y, geometry->width, 1, ~0u);
        }
        std::optional<std::uint32_t> first;
        bool twoColours = false;
        for (const xcb_get_image_cookie_t request : requests) {
            const auto image = Own(xcb_get_image_reply(connection_, request, nullptr));  // every reply is collected
            if (!image || image->depth < 24 || twoColours) continue;  // 32 bits per pixel at depth 24 and 32
            const std::uint8_t* bytes = xcb_get_image_data(image.get());
            const int length = xcb_get_image_data_length(image.get());
            for (int offset = 0; offset + 4 <= length && !twoColours; offset += 4) {
                std::uint32_t pixel;
                std::memcpy(&pixel, bytes + offset, 4);
                pixel &= 0xffffff;
                if (!first) first = pixel;
                twoColours = pixel != *first;
            }
        }
        return twoColours;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = XCB_NONE;
};

pid_t Start(const std::vector<std::string>& command) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> arguments;
        for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        execv(arguments[0], arguments.data());
        std::perror(arguments[0]);
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

bool HasEnded(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; }

// A "Name:   1234 kB" line of /proc/PID/status, in KiB.
long StatusKib(pid_t pid, const char* name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name, 0) == 0) return std::atol(line.c_str() + std::strlen(name));
    return -1;
}

// Processor time of the process so far, in clock ticks.
long ProcessorTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t afterName = text.rfind(')');
    if (afterName == std::string::npos) return -1;
    // Fields after the name: state is the 3rd field of the line, utime the 14th, stime the 15th.
    std::size_t position = afterName + 2;
    for (int field = 3; field < 14; ++field) position = text.find(' ', position) + 1;
    char* end = nullptr;
    const long user = std::strtol(text.c_str() + position, &end, 10);
    return user + std::strtol(end, nullptr, 10);
}

// Milliseconds from the start of `command` to its first painted frame, or nothing.
struct TStartResult {
    double firstFrameMs = 0;
    long idleKib = 0;
};

std::optional<TStartResult> MeasureStart(TDisplay& display, const std::vector<std::string>& command) {
    const TClock::time_point start = TClock::now();
    const pid_t pid = Start(command);
    while (!display.ShowsPaintedWindow(pid)) {
        if (HasEnded(pid) || TClock::now() - start > kStartTimeout) {
            Stop(pid);
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    TStartResult result;
    result.firstFrameMs = std::chrono::duration<double, std::milli>(TClock::now() - start).count();
    std::this_thread::sleep_for(kIdleWait);
    result.idleKib = StatusKib(pid, "VmRSS:");
    Stop(pid);
    return result;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int ComparedStarts(int runs, const std::string& reference, const std::string& program) {
    TDisplay display;
    std::vector<double> referenceMs, programMs, ratios, referenceKib, programKib;
    for (int run = 0; run < runs; ++run) {
        // Alternating which goes first: neither always finds the caches warmed by the other.
        const bool referenceFirst = run % 2 == 0;
        std::optional<TStartResult> first = MeasureStart(display, {referenceFirst ? reference : program});
        std::optional<TStartResult> second = MeasureStart(display, {referenceFirst ? program : reference});
        if (!first || !second) {
            std::fprintf(stderr, "window-start: no painted window within %lld s\n",
                         static_cast<long long>(kStartTimeout.count()));
            return 1;
        }
        const TStartResult& ofReference = referenceFirst ? *first : *second;
        const TStartResult& ofProgram = referenceFirst ? *second : *first;
        referenceMs.push_back(ofReference.firstFrameMs);
        programMs.push_back(ofProgram.firstFrameMs);
        ratios.push_back(ofProgram.firstFrameMs / ofReference.firstFrameMs);
        referenceKib.push_back(static_cast<double>(ofReference.idleKib));
        programKib.push_back(static_cast<double>(ofProgram.idleKib));
        std::printf("run %2d  first frame %7.1f ms against %7.1f ms (%.2f)   idle %6ld KiB against %6ld KiB\n", run + 1,
                    ofProgram.firstFrameMs, ofReference.firstFrameMs, ratios.back(), ofProgram.idleKib,
                    ofReference.idleKib);
    }
    std::printf("first frame median  %.1f ms against %.1f ms\n", Median(programMs), Median(referenceMs));
    std::printf("first frame ratio   %.3f (median of the paired ratios)\n", Median(ratios));
    std::printf("idle memory median  %.0f KiB against %.0f KiB (%+.1f MiB)\n", Median(programKib), Median(referenceKib),
                (Median(programKib) - Median(referenceKib)) / 1024);
    return 0;
}

int MemoryWhileHashing(const std::string& program, const std::string& file) {
    TDisplay display;
    const TClock::time_point start = TClock::now();
    const pid_t pid = Start({program, file});
    // Hashing has finished when the process has used no processor time for half a second.
    long lastTicks = -1;
    TClock::time_point lastBusy = TClock::now();
    while (TClock::now() - lastBusy < std::chrono::milliseconds(500)) {
        if (HasEnded(pid) || TClock::now() - start > std::chrono::minutes(5)) {
            std::fprintf(stderr, "window-start: the program ended or never became idle\n");
            Stop(pid);
            return 1;
        }
        const long ticks = ProcessorTicks(pid);
        if (ticks != lastTicks) lastBusy = TClock::now();
        lastTicks = ticks;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!display.ShowsPaintedWindow(pid)) std::fprintf(stderr, "window-start: warning: no painted window\n");
    std::printf("while hashing  %ld KiB (peak)\n", StatusKib(pid, "VmHWM:"));
    std::printf("afterwards     %ld KiB\n", StatusKib(pid, "VmRSS:"));
    Stop(pid);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 3 && arguments[0] == "--hashing") return MemoryWhileHashing(arguments[1], arguments[2]);
    int runs = 10;
    if (arguments.size() == 4 && arguments[0] == "--runs") {
        runs = std::max(1, std::atoi(arguments[1].c_str()));
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.size() != 2) {
        std::fprintf(stderr,
                     "usage: window-start [--runs N] REFERENCE PROGRAM\n"
                     "       window-start --hashing PROGRAM FILE\n");
        return 2;
    }
    return ComparedStarts(runs, arguments[0], arguments[1]);
}
