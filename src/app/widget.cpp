#include "widget.h"

#include "myqquickview.h"
#include "ui_controler.h"
#include "user_event.h"

#include <QtCore/QSettings>

Widget::Widget(QWidget *parent)
    : QWidget(parent)
{
    hid.owner = this;
    controller = new Ui_Controler;
    controller->setupUi(this, &hid);
    controller->view->hid = &hid;

    checkTimer.setInterval(kCheckDelayMs);
    checkTimer.setSingleShot(true);
    connect(&checkTimer, &QTimer::timeout, this, &Widget::checkDevice);

    // Each change of a keyboard (re)starts the timer: the check runs once,
    // after the last change of a burst.
    deviceWatch = new DeviceWatch(QStringLiteral("hidraw"), this);
    connect(deviceWatch, &DeviceWatch::deviceChanged, this,
            [this](const DeviceWatch::Event &event) {
                if (concernsKeyboard(event))
                    checkTimer.start();
            });

    // Emitted on whichever thread found out; queued to this one.
    connect(&hid, &Hid_Thread::keyboardAccessChanged, this, &Widget::publishKeyboardState);

    // The listener runs on a pool thread; settings and scene belong to this one.
    hid.onLightingReport = [this](const QList<int> &ledType) {
        QMetaObject::invokeMethod(this, [this, ledType] { storeLightingReport(ledType); },
                                  Qt::QueuedConnection);
    };
}

Widget::~Widget()
{
    hid.stopListener();
    hid.onLightingReport = nullptr;
    // Deleted here: a deferred delete would wait for an event loop that has
    // already ended.
    delete controller;
    controller = nullptr;
}

myQQuickView *Widget::view() const
{
    return controller ? controller->view : nullptr;
}

void Widget::customEvent(QEvent *event)
{
    if (event->type() != UserEvent::eventType())
        return;
    if (static_cast<UserEvent *>(event)->code != UserEvent::kStartUp)
        return;
    controller->setBusy(0);
    view()->runUI();
}

void Widget::storeLightingReport(const QList<int> &ledType)
{
    myQQuickView *v = view();
    if (!v)
        return;
    QVariantList values;
    for (int value : ledType)
        values.append(value);
    const auto saved = v->writeCurrentProfile(__func__, {{QStringLiteral("color/ledType"), values}});
    v->zzzTavrin();
    v->reportWrite(saved);
}

void Widget::onHookKeyboard(uint code, bool isDown, void *context)
{
    auto *widget = static_cast<Widget *>(context);
    if (widget && widget->view())
        widget->view()->sendKeyboardEvent(uchar(isDown), uchar(code));
}

void Widget::onHookMouse(uint code, bool isDown, int x, int y, void *context)
{
    auto *widget = static_cast<Widget *>(context);
    if (widget && widget->view())
        widget->view()->sendMouseEvent(uchar(isDown), uchar(code), uint(x), uint(y));
}
