#include "hidapi_access.h"

#include <hidapi.h>

#include <QtCore/QMutex>

#include <cerrno>
#include <cstring>

namespace hidapi_access {

namespace {

QMutex &hidapiLock()
{
    static QMutex lock;
    return lock;
}

QString lastGlobalError()
{
    const wchar_t *text = hid_error(nullptr);
    return text ? QString::fromWCharArray(text) : QString();
}

// hidapi passes the kernel's refusal on only as text (strerror, which follows
// the locale), so errno right after the call decides, the text is the fallback.
bool isPermissionError(int error, const QString &text)
{
    if (error == EACCES || error == EPERM)
        return true;
    return text.contains(QLatin1String("Permission denied"))
           || text.contains(QString::fromLocal8Bit(std::strerror(EACCES)));
}

} // namespace

int init()
{
    QMutexLocker locker(&hidapiLock());
    return hid_init();
}

Opened openPath(const QString &path)
{
    Opened result;
    QMutexLocker locker(&hidapiLock());
    errno = 0;
    result.handle = hid_open_path(path.toLocal8Bit().constData());
    const int error = errno;
    if (!result.handle) {
        result.error = lastGlobalError();
        result.permissionDenied = isPermissionError(error, result.error);
        return result;
    }
    locker.unlock();
    hid_set_nonblocking(result.handle, 0);
    return result;
}

hid_device_info *enumerate(quint16 vid, quint16 pid)
{
    QMutexLocker locker(&hidapiLock());
    return hid_enumerate(vid, pid);
}

} // namespace hidapi_access
