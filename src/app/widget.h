// Widget: the program's one top-level window. It owns the protocol engine
// and the timer that delays the device check after a device change.
#pragma once

#include "device_watch.h"
#include "hid_thread.h"

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

class Ui_Controler;
class myQQuickView;

class Widget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCheckDelayMs = 2048;

    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    QTimer checkTimer;
    Ui_Controler *controller = nullptr;
    Hid_Thread hid;

    DeviceWatch *deviceWatch = nullptr;

    myQQuickView *view() const;

    // Receivers of the input capture; the context is the Widget.
    static void onHookKeyboard(uint code, bool isDown, void *context);
    static void onHookMouse(uint code, bool isDown, int x, int y, void *context);

    // Reads the embedded device table, with product names from the
    // application settings.
    static QList<DevInfoEntry> readDeviceTable(const QStringList &productNames);

    // True for a hidraw event that warrants a device check: a device whose
    // vendor and product are a row of the device table, or the removal of a
    // node the engine holds. Other devices (a Bluetooth mouse reconnecting, a
    // security key) would only stop the listener for nothing.
    bool concernsKeyboard(const DeviceWatch::Event &event) const;

public slots:
    void checkDevice();

protected:
    void customEvent(QEvent *event) override;

private:
    void storeLightingReport(const QList<int> &ledType);
    // Hands the engine's view of the keyboard to the scene.
    void publishKeyboardState();
};
