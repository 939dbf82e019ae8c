// The caps of the colour page's keyboard drawing in one picture. The preview
// repaints rows of the keyboard several times a second, and the scene draws
// one picture there for much less than a hundred small ones.
#pragma once

#include "shown_painted_item.h"

#include <QtCore/QUrl>
#include <QtGui/QImage>

#include <map>

class KeyCaps : public ShownPaintedItem
{
    Q_OBJECT
    // The drawn keys, as the keyboard picture lists them: keyX, keyY,
    // keyWidth, keyHeight, keyType.
    Q_PROPERTY(QVariantList keys READ keys WRITE setKeys NOTIFY keysChanged)
    // The skin's folder of key pictures; a cap of type t is "k<t>-0.png" there.
    Q_PROPERTY(QUrl folder READ folder WRITE setFolder NOTIFY folderChanged)

public:
    explicit KeyCaps(QQuickItem *parent = nullptr);

    QVariantList keys() const { return m_keys; }
    void setKeys(const QVariantList &keys);
    QUrl folder() const { return m_folder; }
    void setFolder(const QUrl &folder);

    void paint(QPainter *painter) override;

signals:
    void keysChanged();
    void folderChanged();

private:
    // The cap picture of a key type; a null picture when the skin has none.
    const QImage &capOf(int keyType);

    QVariantList m_keys;
    QUrl m_folder;
    std::map<int, QImage> m_pictures;
};
