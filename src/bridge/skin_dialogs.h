// The warning that a chosen background picture cannot be read, behind a
// replaceable function so that tests can see it without a user. Unset, the
// bridge shows a modal QMessageBox.
#pragma once

#include <QtCore/QString>

#include <functional>

namespace SkinDialogs {
extern std::function<void(const QString &title, const QString &text)> warning;
} // namespace SkinDialogs
