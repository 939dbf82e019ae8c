// The cost of one key event through the capture: adapter (evdev code to scan
// code), translation table, key-state filter and the callback, over a stream
// of presses, repeats and releases like a person typing. Prints nanoseconds
// per event; the peer figure is a bare std::map look-up, the least any
// table-driven translation costs.
#include "input_hooks.h"

#include <QtGui/QGuiApplication>

#include <linux/input-event-codes.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

namespace {

struct RawEvent {
    uint code;
    int value; // 1 press, 2 repeat, 0 release
};

uint delivered = 0;
void countKey(uint usbCode, bool, void *) { delivered += usbCode; }

std::vector<RawEvent> typingStream(size_t events)
{
    const uint keys[] = {KEY_A, KEY_S, KEY_D, KEY_F, KEY_J, KEY_K, KEY_L, KEY_SPACE,
                         KEY_LEFTSHIFT, KEY_ENTER, KEY_BACKSPACE, KEY_KP7, KEY_HOME,
                         KEY_RIGHTCTRL, KEY_F5, KEY_1, KEY_E, KEY_T, KEY_O, KEY_N};
    std::mt19937 random(42);
    std::vector<RawEvent> stream;
    stream.reserve(events);
    while (stream.size() < events) {
        const uint key = keys[random() % std::size(keys)];
        stream.push_back({key, 1});
        for (uint r = random() % 4; r > 0 && r < 3; --r) // held keys repeat
            stream.push_back({key, 2});
        stream.push_back({key, 0});
    }
    stream.resize(events);
    return stream;
}

template <typename F>
double nanosPerEvent(size_t events, F &&body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / double(events);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    r5input::SourceOptions options;
    options.deviceDirectory = QStringLiteral("/nonexistent"); // window source only
    options.watchDevices = false;
    r5input::setSourceOptions(options);
    startInputHooks(true);
    setKeyboardCallback(countKey, nullptr);

    const size_t events = 2'000'000;
    const auto stream = typingStream(events);

    const double capture = nanosPerEvent(events, [&] {
        for (const RawEvent &e : stream) {
            const auto scan = r5input::scanKeyForEvdev(e.code, false);
            if (scan)
                r5input::keyboardProc(scan->scan, scan->extended, false, e.value != 0);
        }
    });

    std::map<uint, uint> bare;
    for (uint code = 0; code < 256; ++code)
        bare[code] = code ^ 0x5A;
    uint sink = 0;
    const double lookup = nanosPerEvent(events, [&] {
        for (const RawEvent &e : stream)
            sink += bare.find(e.code)->second;
    });

    std::printf("%-44s %8.1f ns/event\n", "key event through the capture", capture);
    std::printf("%-44s %8.1f ns/event\n", "peer: one bare std::map look-up", lookup);
    std::printf("%-44s %8.1f\n", "ratio", capture / lookup);
    std::printf("(%zu events; %u checksum)\n", events, delivered + (sink & 1));
    stopInputHooks();
    return 0;
}
