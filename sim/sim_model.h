// Internal to r5sim: the model behind virtual_keyboard.h and the hid_* functions.
// Everything here is touched only with Model::mu held.
#pragma once

#include "virtual_keyboard.h"

#include <hidapi.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace r5sim::detail {

enum class Iface { Keyboard, Command, Event, Decoy };

struct InterfaceInfo {
    const char *path;
    uint16_t usagePage;
    uint16_t usage;
    int number;
    Iface iface;
};

inline constexpr std::array<InterfaceInfo, 4> kInterfaces = {{
    {kKeyboardPath, 0x0001, 0x0006, 0, Iface::Keyboard},
    {kCommandPath, 0xff01, 0x0001, 1, Iface::Command},
    {kEventPath, 0xff02, 0x0001, 2, Iface::Event},
    {kDecoyPath, 0xff01, 0x0002, 3, Iface::Decoy},
}};

const InterfaceInfo *findInterface(const char *path);

using Clock = std::chrono::steady_clock;
using Deadline = std::optional<Clock::time_point>;

// Where the command interface stands in the exchange of one command. The
// exchange belongs to the device, not to a handle; the input reports of a get
// go to the handles open when its feature report arrives (see Model::produce).
enum class Phase {
    Idle,
    SetData,    // a set's feature report came; its data packets are awaited
    GetAnswer,  // a get's feature report came; hid_get_feature_report is awaited
    GetData,    // the answer was fetched; input reports are waiting to be read
};

struct Exchange {
    Phase phase = Phase::Idle;
    uint8_t code = 0;
    std::array<uint8_t, 9> request{};
    std::array<uint8_t, 9> answer{};
    std::vector<uint8_t> data;  // payload received (set) or to deliver (get)
    size_t expected = 0;        // payload bytes of the command
    size_t done = 0;            // payload bytes moved so far
    bool interrupted = false;   // a fault ended a step; abandoning it is no violation
    bool lost = false;          // its input reports were dropped with a closed handle
};

struct Armed {
    Call call;
    int remaining;
};

} // namespace r5sim::detail

// The handle the hid_* functions hand out. Never freed while a call on it is
// in progress; closed handles are kept for a while (quarantine) so that a call
// on one is recognised instead of reading freed memory.
struct hid_device_ {
    uint64_t serial = 0;
    std::string path;
    r5sim::detail::Iface iface = r5sim::detail::Iface::Keyboard;
    uint64_t generation = 0;   // plug generation at open; a newer one makes it dead
    uint64_t epoch = 0;        // reset count at open; handles of an older one are not counted
    bool nonblocking = false;
    bool closed = false;
    int busy = 0;              // calls in progress on this handle
    std::wstring error;
    // Input reports queued for this open file, as hidraw keeps them: only
    // reports that arrive while it is open, dropped when it is closed.
    std::deque<std::vector<uint8_t>> queue;
};

namespace r5sim::detail {

class Model {
public:
    std::mutex mu;
    std::condition_variable cv;

    KeyboardState state;
    bool plugged = true;
    bool eventFirst = false;
    uint64_t generation = 1;   // bumped by unplug and reset: older handles are dead
    uint64_t epoch = 1;        // bumped by reset
    bool permissionDenied = false;
    uint64_t nextSerial = 1;
    uint64_t stateVersion = 1;  // bumped by every change of the keyboard's memory

    std::unordered_map<hid_device *, std::unique_ptr<hid_device_>> live;
    std::deque<std::unique_ptr<hid_device_>> quarantine;
    std::unordered_set<const hid_device *> quarantined;
    std::unordered_set<const hid_device_info *> enumerations;

    std::deque<TranscriptEntry> transcriptLog;
    std::vector<std::string> violationLog;
    size_t violationsDropped = 0;

    std::vector<Armed> armed;
    bool stalled = false;
    int latencyMs = 0;

    // Reports produced while no handle was open on their interface: the
    // keyboard holds them until the next open, as an endpoint not yet polled.
    std::deque<std::vector<uint8_t>> heldCommandReports;
    std::deque<std::vector<uint8_t>> heldEventReports;
    Exchange ex;
    std::vector<std::pair<std::thread::id, Call>> cmdInFlight;

    Model();

    // Bookkeeping.
    void record(Call call, const std::string &path, std::vector<uint8_t> bytes, int result);
    void violation(Call call, const std::string &path, const std::string &what)
    {
        violation(callName(call), path, what);
    }
    void violation(const char *function, const std::string &path, const std::string &what);
    bool consumeFault(Call call);
    // The live handle behind dev, or nullptr after recording the violation
    // (null, closed or unknown handle); path gets the closed handle's path.
    hid_device_ *lookup(hid_device *dev, Call call, std::string &path)
    {
        return lookup(dev, callName(call), path);
    }
    hid_device_ *lookup(hid_device *dev, const char *function, std::string &path);
    bool dead(const hid_device_ *h) const { return h->closed || h->generation != generation; }
    int fail(hid_device_ *h, Call call, std::vector<uint8_t> bytes, const char *why);
    void retire(hid_device *dev);
    // Marks the exchange in progress as ended by a fault.
    void interrupt() { if (ex.phase != Phase::Idle) ex.interrupted = true; }
    // Waits (lock released) until pred() or the deadline; false on time-out.
    template <class Pred>
    bool waitUntil(std::unique_lock<std::mutex> &lock, Deadline deadline, Pred pred)
    {
        if (!deadline) {
            cv.wait(lock, pred);
            return true;
        }
        return cv.wait_until(lock, *deadline, pred);
    }

    // Firmware.
    ProfileState &currentProfile();
    void featureReport(const std::array<uint8_t, 9> &report, size_t length, const std::string &path);
    int featureAnswer(unsigned char *data, size_t length, const std::string &path, std::vector<uint8_t> &delivered);
    void dataPacket(const unsigned char *data, size_t length, const std::string &path);
    void applySet(const std::array<uint8_t, 9> &request, const std::vector<uint8_t> &payload);
    std::array<uint8_t, 9> answerFor(const std::array<uint8_t, 9> &request) const;
    std::vector<uint8_t> payloadFor(const std::array<uint8_t, 9> &request) const;

    // The keyboard sends an input report on an interface: it goes into the
    // queue of every handle open there now, or waits for the next open.
    void produce(Iface iface, std::vector<uint8_t> report);
    std::deque<std::vector<uint8_t>> &held(Iface iface);
    void queueEvent(std::vector<uint8_t> report);
    // Handles open on an interface, not yet closed (dead ones included).
    int openCount(const std::string &path) const;
};

Model &model();

// Registers a call on the command interface for the overlap check.
class CommandCall {
public:
    CommandCall(Model &m, Call call, const hid_device_ *h);
    ~CommandCall();
    CommandCall(const CommandCall &) = delete;
    CommandCall &operator=(const CommandCall &) = delete;

private:
    Model &m;
    Call call;
    bool active;
};

// Keeps a handle's memory while a call on it is in progress.
class HandleUse {
public:
    explicit HandleUse(hid_device_ *h) : h(h) { ++h->busy; }
    ~HandleUse() { --h->busy; }
    HandleUse(const HandleUse &) = delete;
    HandleUse &operator=(const HandleUse &) = delete;

private:
    hid_device_ *h;
};

std::string hexBytes(const uint8_t *data, size_t n);

} // namespace r5sim::detail
