#pragma once

#include <QObject>
#include <QPoint>
#include <QSet>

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
    bool keysEnabled() const { return m_keys; }
    bool mouseEnabled() const { return m_mouse; }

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

    bool m_keys = false;
    bool m_mouse = false;
    bool m_installed = false;
    bool m_closed = false;
    QSet<uint> m_held;
};
