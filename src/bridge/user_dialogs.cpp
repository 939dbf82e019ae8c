/*
 * Default implementations of the UserDialogs hooks. The save hook builds its own QFileDialog so
 * that setUpSaveDialog can add the filter's suffix, while the open hook and the warning pass
 * straight to Qt's static helpers. Tests may replace these three functions.
 */
#include "user_dialogs.h"

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>

#include <QtCore/QRegularExpression>

namespace UserDialogs {

QString defaultSuffix(const QString &filter)
{
    // Patterns sit in the last parentheses: "Profile(*.pf)".
    static const QRegularExpression patterns(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    // Only a plain "*.ext" pattern yields a suffix: "*.pf" gives "pf", while "*" or "*.p?" fail to
    // match and give an empty capture, so no suffix.
    static const QRegularExpression fixedSuffix(QStringLiteral("^\\*\\.([A-Za-z0-9]+)$"));
    const QRegularExpressionMatch list = patterns.match(filter);
    if (!list.hasMatch())
        return QString();
    // A filter like "(*.pf *.bin)" splits into two entries, so it gets no suffix.
    const QStringList entries = list.captured(1).split(u' ', Qt::SkipEmptyParts);
    if (entries.size() != 1)
        return QString();
    return fixedSuffix.match(entries.first()).captured(1);
}

void setUpSaveDialog(QFileDialog &dialog, const QString &filter)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(defaultSuffix(filter));
}

Function getSaveFileName = [](QWidget *parent, const QString &caption, const QString &dir,
                              const QString &filter) {
    QFileDialog dialog(parent, caption, dir);
    setUpSaveDialog(dialog, filter);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) yields an empty text rather than failing if the list is empty.
    return dialog.selectedFiles().value(0);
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
