// DeviceWatch: tells when a hidraw device appears or goes away, so the
// program can look for the keyboard again. Reads a udev monitor on the main
// thread through a socket notifier.
#pragma once

#include <QtCore/QLoggingCategory>
#include <QtCore/QObject>

struct udev;
struct udev_monitor;
class QSocketNotifier;

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

class DeviceWatch : public QObject
{
    Q_OBJECT
public:
    explicit DeviceWatch(QObject *parent = nullptr);
    ~DeviceWatch() override;

    // False when udev could not be opened (in a container, for example): the
    // program then only finds the keyboard at start-up.
    bool isActive() const { return monitor != nullptr; }

signals:
    void deviceChanged(const QString &action, const QString &node);

private:
    void readEvents();

    struct udev *context = nullptr;
    struct udev_monitor *monitor = nullptr;
    QSocketNotifier *notifier = nullptr;
};
