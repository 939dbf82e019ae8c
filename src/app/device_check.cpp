// The device check: read the device table, find the keyboard, restart the
// event listener and read the keyboard's firmware information.
#include "widget.h"

#include "myqquickview.h"

#include <QtCore/QSettings>

#include <algorithm>

// The device table is compiled into this library; a static library's
// resources must be registered by hand.
static void registerDeviceTable()
{
    Q_INIT_RESOURCE(devinfo);
}

namespace {
quint16 hexField(const QSettings &table, const QString &key)
{
    bool ok = false;
    const uint value = table.value(key).toString().toUInt(&ok, 16);
    return ok ? quint16(value) : 0;
}
} // namespace

QList<DevInfoEntry> Widget::readDeviceTable(const QStringList &productNames)
{
    registerDeviceTable();
    QSettings table(QStringLiteral(":/DevInfo.ini"), QSettings::IniFormat);
    QList<DevInfoEntry> entries;
    const int total = table.value(QStringLiteral("common/total"), 0).toInt();
    for (int n = 0; n < total; ++n) {
        const QString row = QString::number(n) + QLatin1Char('/');
        DevInfoEntry entry;
        entry.vid = hexField(table, row + QLatin1String("vid"));
        entry.pid = hexField(table, row + QLatin1String("pid"));
        entry.usagePage = hexField(table, row + QLatin1String("usagePage"));
        entry.usage = hexField(table, row + QLatin1String("usage"));
        entry.usagePage2 = hexField(table, row + QLatin1String("usagePage2"));
        entry.usage2 = hexField(table, row + QLatin1String("usage2"));
        entry.productName = productNames.value(n);
        entry.reportLength = table.value(row + QLatin1String("reportLength"), 0).toUInt();
        entries.append(entry);
    }
    return entries;
}

bool Widget::concernsKeyboard(const DeviceWatch::Event &event) const
{
    const bool added = event.action == QLatin1String("add");
    const bool removed = event.action == QLatin1String("remove");
    if (!added && !removed)
        return false;
    // A node that is gone has no HID id left to read.
    if (removed && !event.devNode.isEmpty()) {
        for (const DeviceRecord &record : hid.devices)
            if (event.devNode == record.path1 || event.devNode == record.path2)
                return true;
    }
    const auto id = event.usbId();
    if (!id)
        return false;
    const QList<DevInfoEntry> table = readDeviceTable({});
    return std::any_of(table.cbegin(), table.cend(), [&](const DevInfoEntry &row) {
        return row.vid == id->vendor && row.pid == id->product;
    });
}

void Widget::checkDevice()
{
    myQQuickView *v = view();
    const QStringList names = v && v->appSettings
        ? v->appSettings->value(QStringLiteral("common/product_name")).toStringList()
        : QStringList();
    const QList<DevInfoEntry> table = readDeviceTable(names);

    // Nothing may read the device list while it is replaced: stop the
    // listener and hold the token, so no set exchange is running either.
    hid.stopListener();
    if (!hid.waitDeviceFree()) {
        qCWarning(lcHid) << "keyboard busy; device check postponed";
        checkTimer.start();
        return;
    }
    hid.enumerate(table);
    hid.deviceFree.store(true);

    hid.swichCurDevice(uint(hid.currentDevice));
    if (v)
        v->syncFW();
    publishKeyboardState();
}

void Widget::publishKeyboardState()
{
    myQQuickView *v = view();
    if (!v)
        return;
    QString state = QStringLiteral("absent");
    switch (hid.keyboardAccess()) {
    case KeyboardAccess::Connected:
        state = QStringLiteral("connected");
        break;
    case KeyboardAccess::NotPermitted:
        state = QStringLiteral("notPermitted");
        break;
    case KeyboardAccess::Absent:
        break;
    }
    const QString name = state == QLatin1String("absent") ? QString() : hid.devices.value(0).productName;
    v->setKeyboardState(state, name);
}
