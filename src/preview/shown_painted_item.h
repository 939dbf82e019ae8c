// A painted item that keeps no picture while it is hidden. Qt Quick paints a
// painted item's picture whenever it is asked to, shown or not, so a page
// built but not yet shown would hold a full-size picture of each of its
// painted items. This one paints when it is shown, and then only if it was
// asked to while hidden.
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
