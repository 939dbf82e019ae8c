#pragma once

// Global key and mouse capture.
//
// Key presses and mouse buttons of the whole desktop are read from the event
// devices (/dev/input/event*, never grabbed: other programs keep seeing
// everything). When no event device can be read for keys or for the mouse,
// the program's own windows are the source for that kind instead, so capture
// still works while a window of the program has the focus. Every key goes
// through one translation table to a USB key code (HID keyboard usage).
//
// All functions run on the application's main thread; callbacks are called
// on it, synchronously, from the event loop.

#include <QtCore/QLoggingCategory>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <functional>
#include <memory>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcInput)

// Stores the layout flag (true: the backslash key gives USB 0x32, else 0x31),
// rebuilds the translation table, forgets every recorded key state and (re)starts
// the sources; a running capture is stopped first. Returns true when both keys
// and mouse buttons have a source (event devices or the window). On failure
// (no event device for one of the kinds and no QGuiApplication for the window
// fallback, or no application object) nothing of the capture is left running
// and false is returned; the callbacks are kept. Called away from the main
// thread it changes nothing and returns false.
bool startInputHooks(bool layoutFlag);

// Receiver of key events: (USB key code, isDown, ctx). Each key reports one
// press however long it is held, then one release. Null drops key events (the
// key state is still followed).
void setKeyboardCallback(void (*callback)(uint usbCode, bool isDown, void *ctx), void *ctx);

// Receiver of mouse buttons: (0xF0 left, 0xF1 right, 0xF2 middle; isDown; the
// pointer's screen position). Null drops mouse events.
void setMouseCallback(void (*callback)(uint code, bool isDown, int x, int y, void *ctx), void *ctx);

// Stops every source that is running, closing its devices at once. Does
// nothing when none runs; safe to call twice, after a failed start and from
// inside a callback. Call it before the application object is destroyed.
void stopInputHooks();

class EvdevDevice;
class DeviceWatch;

// Seams for tests and diagnostics; the application needs none of them.
namespace r5input {

// Scan code and extended (E0) flag, as the translation table expects them.
struct ScanKey {
    uint scan = 0;
    bool extended = false;
    friend bool operator==(const ScanKey &, const ScanKey &) = default;
};

// The adapter from an evdev key code (KEY_*) to the scan key Windows would
// report for it; nullopt for keys Windows has no scan code for. altHeld
// matters only for Print Screen, which reports scan 0x54 while Alt is held.
std::optional<ScanKey> scanKeyForEvdev(uint evdevCode, bool altHeld);

// Mouse button code for an evdev button (BTN_*) or a Qt button; 0 when the
// button is not reported.
uint mouseCodeForEvdev(uint evdevButton);
uint mouseCodeForQtButton(Qt::MouseButton button);

// The keyboard procedure: one raw key event through the table, the special
// rules and the key state, to the keyboard callback. Gives nothing before the
// first startInputHooks.
void keyboardProc(uint scan, bool extended, bool altFlag, bool isDown);

// True when the translation table has a row that this evdev key reaches.
bool capturesEvdevKey(uint evdevCode);

struct ActiveSources {
    bool running = false;
    int evdevKeyboards = 0; // event devices read for keys
    int evdevMice = 0;      // event devices read for mouse buttons
    bool windowKeys = false;
    bool windowMouse = false;
    bool deviceWatch = false; // udev monitor following input devices
};
ActiveSources activeInputSources();

// True when an Alt key is held on any event device being read.
bool evdevAltHeld();

// Opens one event device node; returns null with *error set to an errno.
using EvdevOpener = std::function<std::unique_ptr<EvdevDevice>(const QString &path, int *error)>;

struct SourceOptions {
    QString deviceDirectory = QStringLiteral("/dev/input");
    EvdevOpener openDevice;    // empty: libevdev on the device node
    bool windowFallback = true;
    bool watchDevices = true;  // follow devices through udev
};
// Takes effect at the next startInputHooks.
void setSourceOptions(const SourceOptions &options);

// The device watch ("input" subsystem) of the running capture; null when not
// running or not watching. Events injected into it reach the capture like
// udev's would. It never starts a keyboard device check.
DeviceWatch *inputDeviceWatch();

enum class DeviceChange { Added, Removed };
// What a udev event of the input subsystem means to the capture: nothing for
// anything but an event node (/dev/input/eventN) coming or going.
std::optional<DeviceChange> inputDeviceChange(const QString &action, const QString &devNode);

} // namespace r5input
