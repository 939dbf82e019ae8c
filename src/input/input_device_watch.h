#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QSocketNotifier;
struct udev;
struct udev_monitor;

// Follows event devices (/dev/input/event*) coming and going, through a udev
// monitor on the "input" subsystem. Separate from the keyboard's own device
// watch: input devices appearing must not start a keyboard device check.
class InputDeviceWatch : public QObject
{
    Q_OBJECT
public:
    explicit InputDeviceWatch(QObject *parent = nullptr);
    ~InputDeviceWatch() override;

    // False when udev could not be opened (containers); the object then stays
    // silent.
    bool isWatching() const { return m_monitor != nullptr; }

    enum class Change { Added, Removed };
    // What a udev event means to us; nullopt for anything but the arrival or
    // departure of an event device node.
    static std::optional<Change> changeFor(const char *action, const char *devNode);

signals:
    void inputDeviceAdded(const QString &devNode);
    void inputDeviceRemoved(const QString &devNode);

private:
    void readMonitor();

    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};
