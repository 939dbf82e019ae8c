#include "udev_rule.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace udev_rule {

namespace {

QString firstExisting(const QStringList &files)
{
    for (const QString &file : files)
        if (QFileInfo(file).isFile())
            return QDir::cleanPath(file);
    return {};
}

const QString kReload = QStringLiteral(
    "sudo udevadm control --reload && sudo udevadm trigger --subsystem-match=hidraw");

} // namespace

QStringList udevRuleFolders()
{
    return {QStringLiteral("/etc/udev/rules.d"), QStringLiteral("/run/udev/rules.d"),
            QStringLiteral("/usr/lib/udev/rules.d"), QStringLiteral("/lib/udev/rules.d")};
}

QStringList shippedRuleFiles()
{
    QStringList files;
    if (QCoreApplication::instance())
        files << QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/udev/rules.d/")
                     + QLatin1String(kFileName);
#ifdef R5_SOURCE_DIR
    files << QStringLiteral(R5_SOURCE_DIR "/packaging/") + QLatin1String(kFileName);
#endif
    return files;
}

QString permissionWarning(const QString &node, const QStringList &udevFolders,
                          const QStringList &shippedFiles)
{
    QStringList installed;
    for (const QString &folder : udevFolders)
        installed << folder + QLatin1Char('/') + QLatin1String(kFileName);
    const QString head = QStringLiteral("The R5 keyboard is connected, but this user may not open it "
                                        "(%1: permission denied). ").arg(node);
    const QString tail = QStringLiteral(
        ", then unplug and replug the keyboard. The rule opens the keyboard to the user of the "
        "local desktop session.");

    const QString active = firstExisting(installed);
    if (!active.isEmpty())
        return head + QStringLiteral("The udev rule %1 is installed but not in effect yet: run ")
                          .arg(active)
               + kReload + tail;

    QString rule = firstExisting(shippedFiles);
    QString where = rule;
    if (rule.isEmpty()) {
        rule = QStringLiteral("packaging/") + QLatin1String(kFileName);
        where = rule + QStringLiteral(" of the R5 Studio sources");
    }
    return head + QStringLiteral("Install the udev rule %1: run sudo install -m 644 %2 /etc/udev/rules.d/ && ")
                      .arg(where, rule)
           + kReload + tail;
}

QString permissionWarning(const QString &node)
{
    return permissionWarning(node, udevRuleFolders(), shippedRuleFiles());
}

} // namespace udev_rule
