/*
 * Sets the top-level window up as frameless and translucent, places a myQQuickView loaded with
 * main.qml inside it and sizes the window to that view. It then exposes the view, the protocol
 * engine and this controller to the scene. Afterwards the scene drives the window through the
 * slots: dragging it by offsets, closing it, and switching its own busy protection through the
 * root object's setProtectUI function.
 */
#include "ui_controler.h"

#include "hid_thread.h"
#include "lighting_preview.h"
#include "myqquickview.h"

#include <QtCore/QSettings>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtWidgets/QWidget>

void Ui_Controler::setupUi(QWidget *window, Hid_Thread *hid)
{
    // The style sheet below selects the window by its object name, so an unnamed window is given
    // one first; otherwise the selector would be a bare "#".
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("Widget"));
    widget = window;
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    window->setWindowOpacity(1.0);
    window->setAttribute(Qt::WA_TranslucentBackground, true);
    // Scoped to the window itself: dialogs parented to the view would inherit
    // a bare rule and draw their labels on no background at all.
    window->setStyleSheet(
        QStringLiteral("#%1 { background: transparent; }").arg(window->objectName()));

    view = new myQQuickView(window);
    view->setObjectName(QStringLiteral("ui_View"));
    view->setAttribute(Qt::WA_AlwaysStackOnTop);
    view->setClearColor(Qt::transparent);
    view->setResizeMode(QQuickWidget::SizeViewToRootObject);
    registerPreviewTypes();
    view->setSource(QUrl(QStringLiteral("qrc:/modules/qml/main.qml")));
    // Only now: nothing in the scene may call the program while it is built.
    view->rootContext()->setContextProperty(QStringLiteral("ui_View"), view);
    view->rootContext()->setContextProperty(QStringLiteral("hid"), hid);
    view->rootContext()->setContextProperty(QStringLiteral("ui_Ctl"), this);

    // With SizeViewToRootObject the view has already taken the root item's size, so the window is
    // fitted to the scene.
    window->resize(view->size());

    // A relative path, resolved against the process's working directory; a missing file or key
    // gives an empty title.
    QSettings config(QStringLiteral("./modules/setting/apConfig.bin"), QSettings::IniFormat);
    window->setWindowTitle(config.value(QStringLiteral("common/name")).toString());
}

void Ui_Controler::onMinimize()
{
    if (widget)
        widget->close();
}

// The argument is an offset, not a position: x = 5 moves a window at x 100 to 105.
void Ui_Controler::onXChanged(int x)
{
    if (widget)
        widget->move(widget->x() + x, widget->y());
}

void Ui_Controler::onYChanged(int y)
{
    if (widget)
        widget->move(widget->x(), widget->y() + y);
}

void Ui_Controler::setBusy(int busyTime)
{
    // Before the scene has loaded, or when it failed to load, there is no root object and the call
    // is dropped.
    if (!view || !view->rootObject())
        return;
    QMetaObject::invokeMethod(view->rootObject(), "setProtectUI", Qt::DirectConnection,
                              Q_ARG(QVariant, QVariant(busyTime)));
}

// Zero is the value the start-up event passes to end the busy state.
void Ui_Controler::setBusy()
{
    setBusy(0);
}
