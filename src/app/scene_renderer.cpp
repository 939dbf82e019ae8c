/*
 * Picks the Qt Quick renderer: a set QT_QUICK_BACKEND is returned unchanged, otherwise the
 * software graphics API is set and reported.
 */
#include "scene_renderer.h"

#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRendererInterface>

namespace scene_renderer {

QString choose()
{
    const QString requested = qEnvironmentVariable("QT_QUICK_BACKEND");
    if (!requested.isEmpty())
        return requested;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return QStringLiteral("software");
}

} // namespace scene_renderer
