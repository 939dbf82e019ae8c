// What to tell a user whose keyboard is there but may not be opened: where
// this installation keeps its udev rule and the commands that put it to work.
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace udev_rule {

inline constexpr const char *kFileName = "70-r5-keyboard.rules";

// Folders udev reads rules from.
QStringList udevRuleFolders();
// Where a copy of the rule that comes with the program may be: beside an
// installed program (<prefix>/lib/udev/rules.d), then the source tree it was
// built from.
QStringList shippedRuleFiles();

// The warning for an open of `node` refused for lack of permission. A rule
// already in one of `udevFolders` only needs udev to reload it; otherwise the
// first existing file of `shippedFiles` is the one to install.
QString permissionWarning(const QString &node, const QStringList &udevFolders,
                          const QStringList &shippedFiles);
QString permissionWarning(const QString &node);

} // namespace udev_rule
