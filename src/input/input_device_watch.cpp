#include "input_device_watch.h"

#include "input_log.h"

#include <QFileInfo>
#include <QSocketNotifier>

#include <libudev.h>

#include <cstring>

InputDeviceWatch::InputDeviceWatch(QObject *parent) : QObject(parent)
{
    m_udev = udev_new();
    if (!m_udev) {
        qCInfo(lcInput) << "not following input devices: udev unavailable -" << qt_error_string(errno);
        return;
    }
    // "udev" rather than "kernel": the node exists with its permissions by then.
    udev_monitor *monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!monitor) {
        qCInfo(lcInput) << "not following input devices: no udev monitor -" << qt_error_string(errno);
        udev_unref(std::exchange(m_udev, nullptr));
        return;
    }
    int rc = udev_monitor_filter_add_match_subsystem_devtype(monitor, "input", nullptr);
    if (rc >= 0)
        rc = udev_monitor_enable_receiving(monitor);
    if (rc < 0) {
        qCInfo(lcInput) << "not following input devices: udev monitor failed -" << qt_error_string(-rc);
        udev_monitor_unref(monitor);
        udev_unref(std::exchange(m_udev, nullptr));
        return;
    }
    m_monitor = monitor;
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InputDeviceWatch::readMonitor);
}

InputDeviceWatch::~InputDeviceWatch()
{
    if (m_notifier)
        m_notifier->setEnabled(false);
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

std::optional<InputDeviceWatch::Change> InputDeviceWatch::changeFor(const char *action, const char *devNode)
{
    if (!action || !devNode)
        return std::nullopt;
    if (!QFileInfo(QString::fromLocal8Bit(devNode)).fileName().startsWith(QLatin1String("event")))
        return std::nullopt; // mouseN, jsN and the like duplicate an event node
    if (std::strcmp(action, "add") == 0)
        return Change::Added;
    if (std::strcmp(action, "remove") == 0)
        return Change::Removed;
    return std::nullopt;
}

void InputDeviceWatch::readMonitor()
{
    // The monitor's socket is non-blocking: take everything that waits.
    while (m_monitor) {
        udev_device *dev = udev_monitor_receive_device(m_monitor);
        if (!dev)
            return;
        const char *node = udev_device_get_devnode(dev);
        const auto change = changeFor(udev_device_get_action(dev), node);
        const QString path = node ? QString::fromLocal8Bit(node) : QString();
        udev_device_unref(dev);
        if (change == Change::Added)
            emit inputDeviceAdded(path);
        else if (change == Change::Removed)
            emit inputDeviceRemoved(path);
    }
}
