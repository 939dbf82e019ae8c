// Lists the bridge returns, in a form QCOMPARE shows well.
#pragma once

#include <QtCore/QList>
#include <QtCore/QVariant>

// The values as integers; a value that is not a number shows as -1000.
inline QList<int> integers(const QVariantList &list)
{
    QList<int> result;
    for (const QVariant &value : list) {
        bool ok = false;
        const int number = value.toInt(&ok);
        result.append(ok ? number : -1000);
    }
    return result;
}
