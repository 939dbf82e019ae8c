#include "evdev_reader.h"

#include "input_hooks.h"

#include <QtCore/QFile>
#include <QtCore/QSocketNotifier>

#include <libevdev/libevdev.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

class LibevdevDevice final : public EvdevDevice
{
public:
    LibevdevDevice(int fd, libevdev *dev) : descriptor(fd), handle(dev) {}
    ~LibevdevDevice() override
    {
        libevdev_free(handle);
        ::close(descriptor);
    }
    int fd() const override { return descriptor; }
    QString name() const override { return QString::fromUtf8(libevdev_get_name(handle)); }
    bool hasKey(uint code) const override { return libevdev_has_event_code(handle, EV_KEY, code); }
    int nextEvent(uint flags, input_event *ev) override { return libevdev_next_event(handle, flags, ev); }

private:
    int descriptor;
    libevdev *handle;
};

} // namespace

std::unique_ptr<EvdevDevice> openLibevdevDevice(const QString &path, int *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return nullptr;
    }
    libevdev *dev = nullptr;
    const int rc = libevdev_new_from_fd(fd, &dev);
    if (rc < 0) {
        ::close(fd);
        *error = -rc;
        return nullptr;
    }
    *error = 0;
    return std::make_unique<LibevdevDevice>(fd, dev);
}

EvdevReader::EvdevReader(const QString &path, std::unique_ptr<EvdevDevice> device,
                         bool keys, bool mouse, QObject *parent)
    : QObject(parent), devicePath(path), evdev(std::move(device)), withKeys(keys), withMouse(mouse)
{
    notifier = new QSocketNotifier(evdev->fd(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
}

EvdevReader::~EvdevReader()
{
    close();
}

void EvdevReader::close()
{
    if (notifier)
        notifier->setEnabled(false);
    evdev.reset();
}

bool EvdevReader::readAvailable()
{
    while (evdev) {
        input_event ev{};
        const int rc = evdev->nextEvent(syncing ? LIBEVDEV_READ_FLAG_SYNC
                                                     : LIBEVDEV_READ_FLAG_NORMAL, &ev);
        if (rc == LIBEVDEV_READ_STATUS_SYNC && !syncing) {
            // ev is the SYN_DROPPED itself; the state delta follows in sync mode.
            qCDebug(lcInput) << "events dropped on" << devicePath << "- resynchronising";
            syncing = true;
        } else if (rc == LIBEVDEV_READ_STATUS_SYNC || rc == LIBEVDEV_READ_STATUS_SUCCESS) {
            if (eventHandler)
                eventHandler(ev);
        } else if (rc == -EAGAIN) {
            if (!syncing)
                return true;
            syncing = false; // delta done; normal events may wait behind it
        } else if (rc != -EINTR) {
            qCInfo(lcInput) << "stopped reading" << devicePath << "-" << qt_error_string(-rc);
            close();
            if (goneHandler)
                goneHandler();
            return false;
        }
    }
    return true;
}
