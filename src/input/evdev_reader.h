#pragma once

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>
#include <memory>

#include <linux/input.h>

class QSocketNotifier;

// One opened event device. The libevdev implementation is the real one; tests
// put scripted devices behind the same interface.
class EvdevDevice
{
public:
    virtual ~EvdevDevice() = default;
    // Non-blocking descriptor that becomes readable when events wait.
    virtual int fd() const = 0;
    virtual QString name() const = 0;
    // Whether the device can send EV_KEY with this code.
    virtual bool hasKey(uint code) const = 0;
    // libevdev_next_event's contract: LIBEVDEV_READ_STATUS_SUCCESS or _SYNC
    // with *ev filled, -EAGAIN when drained, another negative errno on error.
    virtual int nextEvent(uint flags, input_event *ev) = 0;
};

// Opens path read-only and non-blocking with libevdev, never grabbing it.
// Returns null with *error set (an errno) when the node cannot be opened or is
// not an event device; nothing stays open then.
std::unique_ptr<EvdevDevice> openLibevdevDevice(const QString &path, int *error);

// Reads one device from the event loop. Events go to eventHandler; when the
// device fails (unplugged) goneHandler is called once and reading stops.
class EvdevReader : public QObject
{
    Q_OBJECT
public:
    EvdevReader(const QString &path, std::unique_ptr<EvdevDevice> device,
                bool keys, bool mouse, QObject *parent = nullptr);
    ~EvdevReader() override;

    QString path() const { return devicePath; }
    bool readsKeys() const { return withKeys; }
    bool readsMouse() const { return withMouse; }
    bool isOpen() const { return evdev != nullptr; }

    // Releases the device at once; the object itself may go later.
    void close();

    // Drains the device until it has nothing more; returns false when the
    // device failed (the reader is then closed).
    bool readAvailable();

    std::function<void(const input_event &)> eventHandler;
    std::function<void()> goneHandler;
    QSet<uint> heldKeys; // evdev codes this device holds down

private:
    QString devicePath;
    std::unique_ptr<EvdevDevice> evdev;
    QSocketNotifier *notifier = nullptr;
    bool withKeys = false;
    bool withMouse = false;
    bool syncing = false;
};
