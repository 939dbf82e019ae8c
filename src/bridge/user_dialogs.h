// Everything the bridge asks or tells the user in a window of its own (file
// dialogs and warnings), behind replaceable functions, so that tests can
// answer a dialog, or see a warning, without a user. By default they show
// QFileDialog and a modal QMessageBox.
#pragma once

#include <QtCore/QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace UserDialogs {

using Function = std::function<QString(QWidget *parent, const QString &caption,
                                       const QString &dir, const QString &filter)>;

// Return the chosen path, or an empty text when the user cancels.
extern Function getSaveFileName;
extern Function getOpenFileName;

// The suffix a save dialog adds to a name typed without one: that of the
// filter's single pattern, "pf" for "Profile(*.pf)"; none when the filter
// offers several or no fixed one.
QString defaultSuffix(const QString &filter);

// A save dialog that adds the filter's suffix before it asks whether to
// replace an existing file, so that the question names the final file.
void setUpSaveDialog(QFileDialog &dialog, const QString &filter);

// A modal warning with one OK button and no default button.
extern std::function<void(const QString &title, const QString &text)> warning;

} // namespace UserDialogs
