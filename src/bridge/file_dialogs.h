// File dialogs of the bridge behind replaceable functions, so that tests can
// answer a dialog without a user. By default they show QFileDialog.
#pragma once

#include <QtCore/QString>

#include <functional>

class QWidget;

namespace FileDialogs {

using Function = std::function<QString(QWidget *parent, const QString &caption,
                                       const QString &dir, const QString &filter)>;

// Return the chosen path, or an empty text when the user cancels.
extern Function getSaveFileName;
extern Function getOpenFileName;

} // namespace FileDialogs
