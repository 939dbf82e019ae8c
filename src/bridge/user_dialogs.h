// Everything the bridge asks or tells the user in a window of its own (file
// dialogs and warnings), behind replaceable functions, so that tests can
// answer a dialog, or see a warning, without a user. By default they show
// QFileDialog and a modal QMessageBox.
#pragma once

#include <QtCore/QString>

#include <functional>

class QWidget;

namespace UserDialogs {

using Function = std::function<QString(QWidget *parent, const QString &caption,
                                       const QString &dir, const QString &filter)>;

// Return the chosen path, or an empty text when the user cancels.
extern Function getSaveFileName;
extern Function getOpenFileName;

// A modal warning with one OK button and no default button.
extern std::function<void(const QString &title, const QString &text)> warning;

} // namespace UserDialogs
