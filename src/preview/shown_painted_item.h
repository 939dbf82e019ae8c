// A painted item that paints only while it shows. Qt Quick paints a painted
// item's picture whenever it is asked to, shown or not, so a page built but
// not yet opened would hold a full-size picture of each of its painted items.
// This one puts a painting asked for while hidden off until it shows.
#pragma once

#include <QtQuick/QQuickPaintedItem>

class ShownPaintedItem : public QQuickPaintedItem
{
public:
    explicit ShownPaintedItem(QQuickItem *parent = nullptr) : QQuickPaintedItem(parent) {}

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    bool m_paintWhenShown = false;
};
