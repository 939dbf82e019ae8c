#include "evdev_source.h"

#include "input_log.h"

#include <QFile>
#include <QSocketNotifier>

#include <libevdev/libevdev.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

class LibevdevDevice final : public EvdevDevice
{
public:
    LibevdevDevice(int fd, libevdev *dev) : m_fd(fd), m_dev(dev) {}
    ~LibevdevDevice() override
    {
        libevdev_free(m_dev);
        ::close(m_fd);
    }
    int fd() const override { return m_fd; }
    QString name() const override { return QString::fromUtf8(libevdev_get_name(m_dev)); }
    bool hasKey(uint code) const override { return libevdev_has_event_code(m_dev, EV_KEY, code); }
    int nextEvent(uint flags, input_event *ev) override { return libevdev_next_event(m_dev, flags, ev); }

private:
    int m_fd;
    libevdev *m_dev;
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
    : QObject(parent), m_path(path), m_device(std::move(device)), m_keys(keys), m_mouse(mouse)
{
    m_notifier = new QSocketNotifier(m_device->fd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
}

EvdevReader::~EvdevReader()
{
    close();
}

void EvdevReader::close()
{
    if (m_notifier)
        m_notifier->setEnabled(false);
    m_device.reset();
}

bool EvdevReader::readAvailable()
{
    while (m_device) {
        input_event ev{};
        const int rc = m_device->nextEvent(m_syncing ? LIBEVDEV_READ_FLAG_SYNC
                                                     : LIBEVDEV_READ_FLAG_NORMAL, &ev);
        if (rc == LIBEVDEV_READ_STATUS_SYNC && !m_syncing) {
            // ev is the SYN_DROPPED itself; the state delta follows in sync mode.
            qCDebug(lcInput) << "events dropped on" << m_path << "- resynchronising";
            m_syncing = true;
        } else if (rc == LIBEVDEV_READ_STATUS_SYNC || rc == LIBEVDEV_READ_STATUS_SUCCESS) {
            if (eventHandler)
                eventHandler(ev);
        } else if (rc == -EAGAIN) {
            if (!m_syncing)
                return true;
            m_syncing = false; // delta done; normal events may wait behind it
        } else if (rc != -EINTR) {
            qCInfo(lcInput) << "stopped reading" << m_path << "-" << qt_error_string(-rc);
            close();
            if (goneHandler)
                goneHandler();
            return false;
        }
    }
    return true;
}
