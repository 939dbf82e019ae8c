// Finding the keyboard among the HID devices, and the event listener that
// takes in the lighting reports the keyboard sends on its own.
#include "hid_thread.h"
#include "hidapi_access.h"

#include <hidapi.h>

#include <QtCore/QDebug>

namespace {
constexpr int kLightingReportLength = 12;
constexpr int kLightingValuesOffset = 4;
} // namespace

void Hid_Thread::enumerate(const QList<DevInfoEntry> &table)
{
    QList<DeviceRecord> found;
    for (int i = 0; i < table.size(); ++i) {
        const DevInfoEntry &entry = table.at(i);
        found.append(DeviceRecord{i, entry.productName, QString(), QString(), entry.reportLength});
        // Only one keyboard is served at a time: the first row's.
        if (i != 0)
            continue;
        hid_device_info *list = hidapi_access::enumerate(entry.vid, entry.pid);
        QString commandPath;
        QString eventPath;
        for (hid_device_info *info = list; info; info = info->next) {
            const QString path = QString::fromLocal8Bit(info->path);
            if (info->usage_page == entry.usagePage && info->usage == entry.usage)
                commandPath = path;
            if (info->usage_page == entry.usagePage2 && info->usage == entry.usage2)
                eventPath = path;
            if (!commandPath.isEmpty() && !eventPath.isEmpty())
                found.last() = DeviceRecord{0, entry.productName, commandPath, eventPath,
                                            entry.reportLength};
        }
        hid_free_enumeration(list);
    }
    {
        std::lock_guard lock(recordsMu);
        devices = found;
    }

    // A new device check: a refused open may be said again. A keyboard that
    // was refused stays so until an open works.
    permissionReported.store(false);
    const DeviceRecord &first = devices.value(0);
    if (first.path1.isEmpty() && first.path2.isEmpty())
        setAccess(KeyboardAccess::Absent);
    else if (keyboardAccess() != KeyboardAccess::NotPermitted)
        setAccess(KeyboardAccess::Connected);
}

void Hid_Thread::eventListener(uint did)
{
    runListener(did);
    // Its last touch of this object; stopListener reads it after the wait.
    listenerEnded.store(true, std::memory_order_release);
}

// The listener keeps one handle for as long as it runs: reports that arrive
// between a close and the next open would reach no queue. A read error is
// the keyboard going away.
void Hid_Thread::runListener(uint did)
{
    const int index = int(did);
    // The list is only replaced while no listener runs; its paths may be
    // written by a set's end on another thread.
    QString path;
    {
        std::lock_guard lock(recordsMu);
        if (index >= 0 && index < devices.size())
            path = devices.at(index).path2;
    }
    if (path.isEmpty()) {
        listening.store(false);
        return;
    }
    const hidapi_access::Opened opened = hidapi_access::openPath(path);
    if (!opened.handle) {
        forgetPath(index, true, path);
        if (opened.permissionDenied) {
            reportNotPermitted(path);
        } else {
            qDebug().noquote() << "Device removed";
            setAccess(KeyboardAccess::Absent);
        }
        listening.store(false);
        return;
    }
    setAccess(KeyboardAccess::Connected);
    eventHandle = opened.handle;
    readLightingReports(index, path);
    hid_close(eventHandle);
    eventHandle = nullptr;
}

void Hid_Thread::readLightingReports(int index, const QString &path)
{
    while (listening.load()) {
        uchar report[kLightingReportLength] = {};
        const int got = hid_read_timeout(eventHandle, report, sizeof report, kEventReadTimeoutMs);
        if (got < 0) {
            qDebug().noquote() << "Device removed";
            forgetPath(index, true, path);
            setAccess(KeyboardAccess::Absent);
            listening.store(false);
            return;
        }
        if (got == kLightingReportLength && onLightingReport) {
            QList<int> ledType;
            for (int i = 0; i < 7; ++i)
                ledType.append(report[kLightingValuesOffset + i]);
            onLightingReport(ledType);
        }
    }
}
