// How close the engine's transfers come to their pacing floor: each output
// report is followed by an 8 ms pause, so n reports cannot take less than
// n x 8 ms. Runs against the virtual keyboard with zero latency and prints.
#include "hid_thread.h"
#include "virtual_keyboard.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

#include <cstdio>
#include <functional>

namespace {

// One measured transfer: its label, the number of output reports it sends (which sets its floor),
// and the engine calls that issue it.
struct Case {
    const char *name;
    int outputReports;
    std::function<void(Hid_Thread &)> run;
};

// Polls every 100 µs until the engine sets deviceFree again, so a round's time covers the engine
// finishing its transfer and not only queueing it.
void waitIdle(Hid_Thread &hid)
{
    while (!hid.deviceFree.load())
        QThread::usleep(100);
}

// Times all rounds as one span and returns the mean per round in milliseconds; each round waits
// for idle before the next starts, so rounds never overlap.
double measureMs(Hid_Thread &hid, const Case &c, int rounds)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i) {
        c.run(hid);
        waitIdle(hid);
    }
    return double(timer.nsecsElapsed()) / 1e6 / rounds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    r5sim::reset();
    Hid_Thread hid;
    // A single device record with the virtual keyboard's command and event paths, so the engine's
    // transfers go to the simulated keyboard.
    hid.devices = {DeviceRecord{0, "R5", r5sim::kCommandPath, r5sim::kEventPath, 64}};

    // An all-zero payload shared by every case: only the number of reports counts here, not their
    // content.
    uchar block[128] = {};
    const Case cases[] = {
        {"one 128-byte set (0x10)", 2,
         [&](Hid_Thread &h) { h.hid_10H_SetMacroKey(1, block); }},
        {"key matrix (0x0C, 0x0D)", 4,
         [&](Hid_Thread &h) {
             h.hid_0CH_SetKeyMatrix_1(block);
             h.hid_0DH_SetKeyMatrix_2(block);
         }},
        {"user picture, four planes (0x12 x4)", 8,
         [&](Hid_Thread &h) {
             for (uchar plane = 0; plane < 4; ++plane)
                 h.hid_12H_SetUserPicture(0, plane, block);
         }},
        {"colour page apply (0x30, 0x12 x4, 0x08)", 9,
         [&](Hid_Thread &h) {
             h.hid_30H_SetSevenColor(block);
             for (uchar plane = 0; plane < 4; ++plane)
                 h.hid_12H_SetUserPicture(0, plane, block);
             h.hid_08H_SetLEDType(1, 4, 2, 0, 0, 0, 0);
         }},
    };

    // The first argument gives the rounds, at least 1 (text that atoi reads as 0 also gives 1);
    // with no argument, 10.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    std::printf("%-42s %10s %10s %7s\n", "transfer", "measured", "floor", "ratio");
    for (const Case &c : cases) {
        const double measured = measureMs(hid, c, rounds);
        // For example, the colour page apply sends 9 reports: 9 x 8 ms = 72 ms, and a ratio of
        // 1.00 would mean no time beyond the pauses.
        const double floor = c.outputReports * double(Hid_Thread::kPacketPauseMs);
        std::printf("%-42s %8.1fms %8.1fms %7.2f\n", c.name, measured, floor, measured / floor);
    }
    std::printf("(%d rounds each; floor = output reports x %d ms)\n", rounds,
                Hid_Thread::kPacketPauseMs);
    // Reports what the virtual keyboard flagged over all the runs: only the count and the first
    // message.
    const auto violations = r5sim::violations();
    if (!violations.empty())
        std::printf("protocol violations: %zu, first: %s\n", violations.size(),
                    violations.front().c_str());
    return 0;
}
