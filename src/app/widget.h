// Widget: the program's one top-level window. It owns the protocol engine
// and the timer that delays the device check after a device change.
#pragma once

#include "hid_thread.h"

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

class Ui_Controler;
class myQQuickView;
class DeviceWatch;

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

public slots:
    void checkDevice();

protected:
    void customEvent(QEvent *event) override;

private:
    void storeLightingReport(const QList<int> &ledType);
};
