// Custom background picture and skins: the picture the user picks for the
// window's background, and whether there is a choice of skins.
#include "myqquickview.h"
#include "user_dialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>

QString myQQuickView::getCustomFilePath()
{
    const QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString path =
        UserDialogs::getOpenFileName(this, tr("Open File"), start, tr("Image Files(*.png)"));
    if (path.isEmpty())
        return path;

    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        file.close();
        return path;
    }
    // The texts are empty until a language has been loaded: then the warning
    // shows an empty title and the bare path.
    qCDebug(lcBridge) << __func__ << "cannot read" << path << file.errorString();
    UserDialogs::warning(tr("%1").arg(messageStrings.value(2)),
                         QStringLiteral("%1%2").arg(messageStrings.value(3), path));
    return QString();
}

bool myQQuickView::getIsSkinShow()
{
    const QStringList skins = QDir(QStringLiteral("./modules/img"))
                                  .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    return skins.size() > 1;
}
