#include "device_watch.h"

#include <QtCore/QSocketNotifier>

#include <libudev.h>

Q_LOGGING_CATEGORY(lcPlatform, "r5.platform")

DeviceWatch::DeviceWatch(QObject *parent)
    : QObject(parent)
{
    context = udev_new();
    if (!context) {
        qCWarning(lcPlatform) << "udev is not available; keyboards plugged in later are not noticed";
        return;
    }
    monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor
        || udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(monitor) < 0) {
        qCWarning(lcPlatform) << "cannot watch hidraw devices through udev; keyboards plugged in"
                                 " later are not noticed";
        if (monitor)
            udev_monitor_unref(monitor);
        monitor = nullptr;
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

void DeviceWatch::readEvents()
{
    while (udev_device *device = udev_monitor_receive_device(monitor)) {
        const QString action = QString::fromLatin1(udev_device_get_action(device));
        const char *node = udev_device_get_devnode(device);
        if (action == QLatin1String("add") || action == QLatin1String("remove"))
            emit deviceChanged(action, QString::fromLocal8Bit(node ? node : ""));
        udev_device_unref(device);
    }
}
