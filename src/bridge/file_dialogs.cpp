/*
 * Gives each dialog a default lambda that passes its four arguments unchanged to the matching
 * QFileDialog static dialog; tests can assign another function to either variable.
 */
#include "file_dialogs.h"

#include <QtWidgets/QFileDialog>

namespace FileDialogs {

Function getSaveFileName = [](QWidget *parent, const QString &caption, const QString &dir,
                              const QString &filter) {
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
};

Function getOpenFileName = [](QWidget *parent, const QString &caption, const QString &dir,
                              const QString &filter) {
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
};

} // namespace FileDialogs
