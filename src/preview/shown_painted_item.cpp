#include "shown_painted_item.h"

QSGNode *ShownPaintedItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data)
{
    // isVisible() is the effective visibility: false under a hidden page too.
    if (!isVisible()) {
        m_paintWhenShown = true;
        return oldNode;
    }
    m_paintWhenShown = false;
    return QQuickPaintedItem::updatePaintNode(oldNode, data);
}

void ShownPaintedItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue && m_paintWhenShown)
        update();
}
