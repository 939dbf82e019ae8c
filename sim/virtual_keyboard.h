// The virtual R5 keyboard: a model of the keyboard's firmware behind the hidapi
// C functions (hid_init … hid_error), for machines without the real keyboard.
//
// Link r5sim instead of hidapi-hidraw and every hid_* call of the program
// reaches this model. Tests and the demo program reach the model's state, its
// transcript, its protocol checks and its fault injection through this header.
// Everything here is thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace r5sim {

inline constexpr uint16_t kVendorId = 0x04d9;
inline constexpr uint16_t kProductId = 0xa1cd;

// Paths the enumeration presents. Only the first two belong to the
// vendor-defined interfaces; the others must never be opened for commands.
inline constexpr const char *kCommandPath = "sim/r5/if1-ff01";   // ff01/0001
inline constexpr const char *kEventPath = "sim/r5/if2-ff02";     // ff02/0001
inline constexpr const char *kKeyboardPath = "sim/r5/if0-kbd";   // 0001/0006 (boot keyboard)
inline constexpr const char *kDecoyPath = "sim/r5/if3-ff01-2";   // ff01/0002 (page matches, usage not)

inline constexpr int kProfileCount = 10;
inline constexpr int kMacroSlots = 17;   // macro slots 0 … 16
inline constexpr int kPictureCount = 5;
inline constexpr int kReportLength = 64;   // payload bytes per data packet

using Block128 = std::array<uint8_t, 128>;

struct ProfileState {
    std::array<uint8_t, 7> ledType{};        // type, brightness, speed, direction, color, bl0, bl1
    std::array<uint8_t, 21> colors{};        // seven colours, r g b each, 0..63
    std::array<uint8_t, 256> keyMatrix{};    // 128 positions x 2 bytes, low byte first
    std::array<std::array<Block128, 4>, kPictureCount> pictures{};  // picture, plane
};

struct KeyboardState {
    uint8_t currentProfile = 0;
    std::array<ProfileState, kProfileCount> profiles{};
    std::array<Block128, kMacroSlots> macros{};
    std::array<uint8_t, 3> keyboardOption{};  // bytes 2..4 of 0x02 / 0x82
    uint8_t buttonSensitivity = 0;
    uint16_t firmwareVersion = 0x021F;
    uint8_t layoutMode = 0;                   // two bits, reported by 0x80
    uint8_t reportRate = 0;
    bool inBootLoader = false;                // set by 0x0F
    int stopMacroCount = 0;                   // number of 0x09 commands received
    int recoveryCount = 0;                    // number of 0x13 commands received
};

// The hidapi functions the model implements; used in the transcript and for
// fault injection.
enum class Call {
    Init, Exit, Enumerate, FreeEnumeration, OpenPath, Close, SetNonblocking,
    SendFeatureReport, GetFeatureReport, Write, Read, ReadTimeout, Error
};
const char *callName(Call call);

struct TranscriptEntry {
    Call call;
    std::string path;             // interface the call went to (empty for init/enumerate)
    std::vector<uint8_t> bytes;   // bytes sent (feature out, write) or delivered (feature in, read)
    int result;                   // what the function returned (handles: 1 for a handle, 0 for none)
};

// The state the keyboard starts with after reset(): profile 0 current,
// default key matrix (each key its own code), firmware 0x021F, no faults.
KeyboardState defaultState();

// Back to a freshly plugged default keyboard: state, transcript, violations,
// faults, queued event reports and open handles all cleared.
void reset();

KeyboardState state();
void setState(const KeyboardState &state);

// Unplug: enumeration no longer lists the keyboard, opens fail and every call
// on an already open handle returns -1. Replug brings it back with its state.
void unplug();
void replug();
bool isPlugged();

// Order of the interfaces in the enumeration; by default the command
// interface comes before the event interface.
void setEventInterfaceFirst(bool eventFirst);

std::vector<TranscriptEntry> transcript();
void clearTranscript();
// Only the calls that went to the given interface path.
std::vector<TranscriptEntry> transcriptFor(const std::string &path);

// Protocol violations seen since the last reset (a data packet without its
// feature report, a wrong packet length or count, an exchange overlapping
// another, a call on a closed handle …), one readable line each.
std::vector<std::string> violations();

// The exchange the command interface is in the middle of ("command 0C still
// awaits data packet 2 of 2" …), empty when none is: an exchange cut short at
// the end of a test shows here, since only the next command reveals it in
// violations().
std::string pendingExchange();

// Handles opened on an interface path since the last reset() and not closed
// yet, dead ones (opened before an unplug) included: a leak shows here.
int openHandleCount(const std::string &path);

// While set, every open of the keyboard's interfaces fails as hidraw does for
// a user the udev rule does not cover: no handle, errno EACCES, hid_error(NULL)
// "Failed to open a device with path '…': Permission denied". Enumeration
// still lists the keyboard (hidapi reads it from sysfs). reset() clears it.
void setOpenPermissionDenied(bool denied);

// Faults. failNthCall(call, n): counting from now, the n-th call (1-based) of
// that function fails (open returns no handle, the others -1). Several may be
// armed at once.
void failNthCall(Call call, int n);
// While stalled, reads on the command interface deliver nothing: hid_read
// blocks until the stall ends, hid_read_timeout waits out its time-out and
// returns 0.
void setReadsStalled(bool stalled);
// Each feature report and each data packet is answered after this delay.
void setReportLatencyMs(int ms);

// Input reports follow hidraw: each open handle has its own queue; a report
// goes into the queue of every handle open on its interface when the keyboard
// sends it, and one sent while none is open waits in the keyboard for the
// next open. Closing a handle drops its queue. A get's input reports are sent
// when its feature report arrives.
//
// Lighting reports the keyboard sends on its own (12 bytes, the seven
// lighting values at bytes 4..10) go to the event interface and are delivered
// by its reads. pushEventReport sends any raw report.
void pushEventReport(const std::vector<uint8_t> &report);
// The user changed the lighting on the keyboard itself: the current profile's
// lighting becomes these seven values and the keyboard reports them.
void changeLightingOnKeyboard(const std::array<uint8_t, 7> &ledType);
// Event reports not read yet: held by the keyboard or queued on open handles.
int pendingEventReports();

// Grows with every change of the keyboard's memory (a set applied, setState,
// lighting changed on the keyboard), so a program can save it when it moves.
uint64_t stateVersion();

} // namespace r5sim
