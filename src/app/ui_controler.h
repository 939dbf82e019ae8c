// Ui_Controler: sets the window up, creates the scene host and lets the scene
// move and close the window and show the busy indicator (`ui_Ctl`).
#pragma once

#include <QtCore/QObject>

class QWidget;
class myQQuickView;
class Hid_Thread;

class Ui_Controler : public QObject
{
    Q_OBJECT
public:
    Ui_Controler() = default;

    // Window flags, translucency, the scene host and its context properties.
    void setupUi(QWidget *window, Hid_Thread *hid);

    QWidget *widget = nullptr;
    myQQuickView *view = nullptr;

public slots:
    void onMinimize();
    void onXChanged(int x);
    void onYChanged(int y);
    void setBusy(int busyTime);
    void setBusy();
};
