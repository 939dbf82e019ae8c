// Finding the keyboard among the HID devices, and the event listener that
// takes in the lighting reports the keyboard sends on its own.
#include "hid_thread.h"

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
        hid_device_info *list = hid_enumerate(entry.vid, entry.pid);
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
    devices = found;
}

void Hid_Thread::eventListener(uint did)
{
    const int index = int(did);
    // The list is only replaced while no listener runs, so reading it here is safe.
    if (index < 0 || index >= devices.size() || devices.at(index).path2.isEmpty()) {
        listening.store(false);
        return;
    }
    while (listening.load()) {
        if (!openEventInterface(index)) {
            qDebug().noquote() << "Device removed";
            devices[index].path2.clear();
            listening.store(false);
            return;
        }
        uchar report[kLightingReportLength] = {};
        const int got = hid_read_timeout(eventHandle, report, sizeof report, kEventReadTimeoutMs);
        if (got == kLightingReportLength && onLightingReport) {
            QList<int> ledType;
            for (int i = 0; i < 7; ++i)
                ledType.append(report[kLightingValuesOffset + i]);
            onLightingReport(ledType);
        }
        if (eventHandle) {
            hid_close(eventHandle);
            eventHandle = nullptr;
        }
    }
}
