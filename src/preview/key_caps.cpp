#include "key_caps.h"

#include <QtGui/QPainter>

KeyCaps::KeyCaps(QQuickItem *parent) : ShownPaintedItem(parent)
{
}

void KeyCaps::setKeys(const QVariantList &keys)
{
    m_keys = keys;
    update();
    emit keysChanged();
}

void KeyCaps::setFolder(const QUrl &folder)
{
    if (folder == m_folder)
        return;
    m_folder = folder;
    m_pictures.clear();
    update();
    emit folderChanged();
}

const QImage &KeyCaps::capOf(int keyType)
{
    auto found = m_pictures.find(keyType);
    if (found == m_pictures.end()) {
        const QUrl file = m_folder.resolved(QUrl(QStringLiteral("k%1-0.png").arg(keyType)));
        found = m_pictures.emplace(keyType, QImage(file.isLocalFile() ? file.toLocalFile() : file.path())).first;
    }
    return found->second;
}

void KeyCaps::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    for (const QVariant &entry : std::as_const(m_keys)) {
        const QVariantMap key = entry.toMap();
        const int type = key.value(QStringLiteral("keyType")).toInt();
        const QRect place(key.value(QStringLiteral("keyX")).toInt(), key.value(QStringLiteral("keyY")).toInt(),
                          key.value(QStringLiteral("keyWidth")).toInt(),
                          key.value(QStringLiteral("keyHeight")).toInt());
        if (type <= 0 || place.isEmpty())
            continue;
        const QImage &cap = capOf(type);
        if (!cap.isNull())
            painter->drawImage(place, cap);
    }
}
