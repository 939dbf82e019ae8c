#include "window_source.h"

#include "input_hooks.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

namespace {
// X11 and Wayland keycodes are evdev codes shifted by 8.
constexpr quint32 xkbOffset = 8;
}

WindowSource::WindowSource(QObject *parent) : QObject(parent)
{
}

WindowSource::~WindowSource()
{
    close();
}

void WindowSource::setKeysEnabled(bool on)
{
    if (!on)
        heldKeys.clear(); // another source owns keys now and sees their releases
    keysOn = on;
    updateFilter();
}

void WindowSource::setMouseEnabled(bool on)
{
    mouseOn = on;
    updateFilter();
}

void WindowSource::close()
{
    closed = true;
    keysOn = mouseOn = false;
    heldKeys.clear();
    updateFilter();
}

void WindowSource::updateFilter()
{
    const bool want = !closed && (keysOn || mouseOn);
    auto *app = QCoreApplication::instance();
    if (want == filterInstalled || !app)
        return;
    if (want)
        app->installEventFilter(this);
    else
        app->removeEventFilter(this);
    filterInstalled = want;
}

void WindowSource::releaseHeldKeys()
{
    const QSet<uint> held = std::exchange(heldKeys, {});
    for (uint code : held) {
        if (closed || !keysOn)
            return;
        if (keyHandler)
            keyHandler(code, false, false);
    }
}

bool WindowSource::eventFilter(QObject *watched, QEvent *event)
{
    // Keys released while another program has the focus never reach us:
    // release them when we lose it, so that none stays down.
    if (event->type() == QEvent::ApplicationStateChange && watched == QCoreApplication::instance()) {
        if (static_cast<QApplicationStateChangeEvent *>(event)->applicationState() != Qt::ApplicationActive)
            releaseHeldKeys();
        return false;
    }
    if (!watched->isWindowType() || !event->spontaneous())
        return false;

    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (!keysOn)
            break;
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->nativeScanCode() <= xkbOffset)
            break; // no hardware key behind it (input methods, synthesized)
        const bool down = event->type() == QEvent::KeyPress;
        if (!down && ke->isAutoRepeat())
            break; // X11 pairs every repeat with a release: the key is still held
        const uint code = ke->nativeScanCode() - xkbOffset;
        if (down)
            heldKeys.insert(code);
        else
            heldKeys.remove(code);
        if (keyHandler)
            keyHandler(code, down, ke->modifiers().testFlag(Qt::AltModifier));
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        if (!mouseOn)
            break;
        auto *me = static_cast<QMouseEvent *>(event);
        const uint code = r5input::mouseCodeForQtButton(me->button());
        if (code && mouseHandler)
            mouseHandler(code, event->type() == QEvent::MouseButtonPress,
                         me->globalPosition().toPoint());
        break;
    }
    default:
        break;
    }
    return false; // observe only
}
