#pragma once

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QSet>

#include <functional>

// Keys and mouse buttons of the program's own windows, read by an
// application-wide event filter. Only what the window system delivers to a
// window counts: Qt hands the same event on to widgets and parents, and to
// the scene's offscreen window, which would repeat it.
class WindowSource : public QObject
{
    Q_OBJECT
public:
    explicit WindowSource(QObject *parent = nullptr);
    ~WindowSource() override;

    void setKeysEnabled(bool on);
    void setMouseEnabled(bool on);
    bool keysEnabled() const { return keysOn; }
    bool mouseEnabled() const { return mouseOn; }

    // Removes the filter at once.
    void close();

    // (evdev key code, isDown, Alt held)
    std::function<void(uint, bool, bool)> keyHandler;
    // (mouse button code, isDown, global position)
    std::function<void(uint, bool, QPoint)> mouseHandler;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateFilter();
    void releaseHeldKeys();

    bool keysOn = false;
    bool mouseOn = false;
    bool filterInstalled = false;
    bool closed = false;
    QSet<uint> heldKeys;
};
