// DeviceWatch: tells when a device of one udev subsystem ("hidraw" for the
// keyboard, "input" for the input capture) appears or goes away. Reads a udev
// monitor on the thread that made it, through a socket notifier.
#pragma once

#include <QtCore/QLoggingCategory>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

struct udev;
struct udev_monitor;
class QSocketNotifier;

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

class DeviceWatch : public QObject
{
    Q_OBJECT
public:
    // One udev event, as much of it as the receivers need.
    struct Event {
        QString action;    // "add", "remove", "change", "bind" ...
        QString subsystem;
        QString devPath;   // the device's path below /sys
        QString devNode;   // its node under /dev; empty when it has none
        QString hidId;     // HID_ID of the HID device it belongs to, as udev
                           // writes it ("0003:000004D9:0000A1CD"); empty when none

        struct UsbId {
            quint16 vendor = 0;
            quint16 product = 0;
        };
        // Vendor and product from hidId; nothing when it is empty or malformed.
        std::optional<UsbId> usbId() const;
    };

    explicit DeviceWatch(const QString &subsystem, QObject *parent = nullptr);
    ~DeviceWatch() override;

    QString subsystem() const { return watched; }

    // False when udev could not be opened (in a container, for example): the
    // program then only sees the devices present at start-up.
    bool isActive() const { return monitor != nullptr; }

    // Passes an event on as if udev had delivered it, so that tests can play
    // udev. An event of another subsystem is dropped, as the monitor's filter
    // would drop it.
    void inject(const Event &event);

signals:
    void deviceChanged(const DeviceWatch::Event &event);

private:
    void readEvents();

    QString watched;
    struct udev *context = nullptr;
    struct udev_monitor *monitor = nullptr;
    QSocketNotifier *notifier = nullptr;
};

Q_DECLARE_METATYPE(DeviceWatch::Event)
