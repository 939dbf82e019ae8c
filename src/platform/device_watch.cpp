#include "device_watch.h"

#include <QtCore/QPointer>
#include <QtCore/QSocketNotifier>
#include <QtCore/QStringList>

#include <libudev.h>

#include <utility>

Q_LOGGING_CATEGORY(lcPlatform, "r5.platform")

namespace {

QString text(const char *value)
{
    return value ? QString::fromLocal8Bit(value) : QString();
}

// HID_ID sits on the HID device above a hidraw or input node.
QString hidIdOf(udev_device *device)
{
    udev_device *hid = udev_device_get_parent_with_subsystem_devtype(device, "hid", nullptr);
    return hid ? text(udev_device_get_property_value(hid, "HID_ID")) : QString();
}

std::optional<quint16> hexWord(const QString &field)
{
    bool ok = false;
    const uint value = field.toUInt(&ok, 16);
    if (!ok || value > 0xFFFF)
        return std::nullopt;
    return quint16(value);
}

} // namespace

std::optional<DeviceWatch::Event::UsbId> DeviceWatch::Event::usbId() const
{
    // bus:vendor:product, each in hex.
    const QStringList fields = hidId.split(QLatin1Char(':'));
    if (fields.size() != 3 || !hexWord(fields.at(0)))
        return std::nullopt;
    const auto vendor = hexWord(fields.at(1));
    const auto product = hexWord(fields.at(2));
    if (!vendor || !product)
        return std::nullopt;
    return UsbId{*vendor, *product};
}

DeviceWatch::DeviceWatch(const QString &subsystem, QObject *parent)
    : QObject(parent), watched(subsystem)
{
    context = udev_new();
    // "udev" rather than "kernel": the node exists with its permissions by then.
    monitor = context ? udev_monitor_new_from_netlink(context, "udev") : nullptr;
    if (!monitor
        || udev_monitor_filter_add_match_subsystem_devtype(monitor, watched.toLatin1().constData(),
                                                           nullptr) < 0
        || udev_monitor_enable_receiving(monitor) < 0) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("cannot watch %1 devices through udev: devices plugged in later "
                              "are not noticed").arg(watched);
        if (monitor)
            udev_monitor_unref(std::exchange(monitor, nullptr));
        return;
    }
    notifier = new QSocketNotifier(udev_monitor_get_fd(monitor), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &DeviceWatch::readEvents);
}

DeviceWatch::~DeviceWatch()
{
    delete notifier;
    if (monitor)
        udev_monitor_unref(monitor);
    if (context)
        udev_unref(context);
}

void DeviceWatch::inject(const Event &event)
{
    if (event.subsystem == watched)
        emit deviceChanged(event);
}

void DeviceWatch::readEvents()
{
    // The monitor's socket is non-blocking: take everything that waits, unless
    // a receiver deleted this watch.
    const QPointer<DeviceWatch> alive(this);
    while (alive) {
        udev_device *device = udev_monitor_receive_device(monitor);
        if (!device)
            return;
        const Event event{text(udev_device_get_action(device)),
                          text(udev_device_get_subsystem(device)),
                          text(udev_device_get_devpath(device)),
                          text(udev_device_get_devnode(device)), hidIdOf(device)};
        udev_device_unref(device);
        emit deviceChanged(event);
    }
}
