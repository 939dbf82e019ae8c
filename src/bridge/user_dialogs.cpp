#include "user_dialogs.h"

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>

namespace UserDialogs {

Function getSaveFileName = [](QWidget *parent, const QString &caption, const QString &dir,
                              const QString &filter) {
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
};

Function getOpenFileName = [](QWidget *parent, const QString &caption, const QString &dir,
                              const QString &filter) {
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
};

std::function<void(const QString &, const QString &)> warning = [](const QString &title,
                                                                  const QString &text) {
    QMessageBox::warning(nullptr, title, text, QMessageBox::Ok, QMessageBox::NoButton);
};

} // namespace UserDialogs
