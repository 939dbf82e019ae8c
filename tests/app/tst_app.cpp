// The application shell: the window and its controller, the scene host's
// construction and drivers, the device check with the virtual keyboard, the
// lighting reports and the start-up event.
#include "device_watch.h"
#include "myqquickview.h"
#include "ui_controler.h"
#include "user_event.h"
#include "virtual_keyboard.h"
#include "widget.h"
#include "work_dir.h"

#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>

#include <memory>

#include <memory>

namespace {

// QVERIFY returns from this helper, not from the test that called it, so a failed write marks the
// test failed while the caller's own lines still run.
void writeFile(const QString &path, const QByteArray &content)
{
    QVERIFY(WorkDir::writeFile(path, content));
}

// The HID id udev gives the keyboard: bus USB, vendor 04D9, product A1CD.
const QString kKeyboardHidId = QStringLiteral("0003:000004D9:0000A1CD");

// The brace list fills DeviceWatch::Event's members in their declared order, so these five values
// must keep that order; the subsystem is always hidraw here, and a test wanting another one
// overwrites event.subsystem afterwards.
DeviceWatch::Event hidrawEvent(const QString &action, const QString &node, const QString &hidId)
{
    return {action, QStringLiteral("hidraw"), QStringLiteral("/devices/virtual/hidraw/x"), node,
            hidId};
}

// The scene's root object keeps a "calls" list of the scene functions that have run; tests compare
// it with an expected list to check both which functions ran and their order.
QStringList sceneCalls(myQQuickView *view)
{
    return view->rootObject()->property("calls").toStringList();
}

} // namespace

// Each test builds its own window or view on top of a fresh work directory from init(); dir is
// held by a unique_ptr so cleanup() can drop it before checking r5sim's violations.
class AppShellTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WorkDir> dir;

    // These are the two INI files that the window and view read when they are constructed:
    // HWDef.bin gives the hardware limits and apConfig.bin gives the window title. Its
    // comma-separated product_name is read by QSettings as a string list.
    void writeModules(const QByteArray &hardware)
    {
        writeFile("modules/setting/HWDef.bin", hardware);
        writeFile("modules/setting/apConfig.bin",
                  "[common]\nname=R5 Studio Test\nproduct_name=R5 Gaming Keyboard, Other\n");
    }

private slots:
    // r5sim is reset before the directory and files exist, so nothing from an earlier test carries
    // over into this one.
    void init()
    {
        r5sim::reset();
        dir = std::make_unique<WorkDir>();
        QVERIFY(dir->isValid());
        // The default limits are layout 0, 32 macros and 3 profiles. Three profiles mean the view
        // builds p1.bin to p3.bin, so profile(1), which settingsReachTheirFilesWhenTheViewGoes
        // uses, exists.
        writeModules("[common]\nkbLayoutType=0\nmaxMacro=32\nmaxProfile=3\n");
    }

    void cleanup()
    {
        // The work directory goes first; the violations that r5sim recorded during the test are
        // read only after that.
        dir.reset();
        const auto v = r5sim::violations();
        // Only the first violation becomes the failure text; the ternary calls front() only when
        // the list has an entry.
        QVERIFY2(v.empty(), v.empty() ? "" : v.front().c_str());
        // When the check above fails, QVERIFY2 returns before this line runs; the reset in init()
        // covers that case.
        r5sim::reset();
    }

    // ---- window and controller ---------------------------------------------

    void windowIsFramelessTranslucentAndSizedToTheScene()
    {
        Widget window;
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(window.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(window.objectName(), QString("Widget"));
        // The window's fixed size of 1000 by 600 and its title come from construction alone; the
        // title is the name written by writeModules.
        QCOMPARE(window.size(), QSize(1000, 600));
        QCOMPARE(window.windowTitle(), QString("R5 Studio Test"));
        myQQuickView *view = window.view();
        QCOMPARE(view->objectName(), QString("ui_View"));
        // The view and the window share one hid object, and that object points back at the window
        // as its owner.
        QCOMPARE(view->hid, &window.hid);
        QCOMPARE(window.hid.owner, &window);
        QQmlContext *context = view->rootContext();
        // The scene reaches the view, hid and the controller through these three context
        // properties, so their names must match the ones the scene uses.
        QCOMPARE(context->contextProperty("ui_View").value<QObject *>(), view);
        QCOMPARE(context->contextProperty("hid").value<QObject *>(), &window.hid);
        QCOMPARE(context->contextProperty("ui_Ctl").value<QObject *>(), window.controller);
        // Because the timer is single-shot, a burst of device events merges into one check;
        // aBurstOfDeviceChangesGivesOneCheck depends on that.
        QVERIFY(window.checkTimer.isSingleShot());
        QCOMPARE(window.checkTimer.interval(), 2048);
    }

    void missingConfigurationGivesAnEmptyTitle()
    {
        // With no apConfig.bin, the title lookup finds no name and construction still succeeds.
        QFile::remove("modules/setting/apConfig.bin");
        Widget window;
        QVERIFY(window.windowTitle().isEmpty());
    }

    void controllerMovesTheWindowByOffsets_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("no move") << 0 << 0;
        QTest::newRow("right and down") << 15 << 40;
        QTest::newRow("left and up") << -30 << -7;
    }

    void controllerMovesTheWindowByOffsets()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        Widget window;
        window.move(200, 100);
        // The start is read after move() because the window system may place the window elsewhere.
        // The offsets are relative: from a start of (200, 100), a move of 15 and 40 ends at (215,
        // 140).
        const QPoint start = window.pos();
        window.controller->onXChanged(dx);
        window.controller->onYChanged(dy);
        QCOMPARE(window.pos(), start + QPoint(dx, dy));
    }

    // The window's transparent background is its own: a dialog parented to the
    // view (the file dialogs, the warnings) keeps opaque surfaces behind its
    // labels, fields and buttons.
    void dialogsParentedToTheViewKeepAnOpaqueBackground_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file dialog") << "file";
        QTest::newRow("message box") << "message";
    }
    void dialogsParentedToTheViewKeepAnOpaqueBackground()
    {
        QFETCH(QString, kind);
        Widget window;
        QDialog *dialog = nullptr;
        if (kind == u"file") {
            // The Qt dialog is used instead of a native one, so the dialog's child widgets exist
            // and can be inspected below.
            auto *files = new QFileDialog(window.view(), "Open File", dir->root(), "Profile(*.pf)");
            files->setOption(QFileDialog::DontUseNativeDialog);
            dialog = files;
        } else {
            dialog = new QMessageBox(QMessageBox::Warning, "Title", "Text", QMessageBox::Ok,
                                     window.view());
        }
        // The owning pointer deletes the dialog even when a check returns early.
        std::unique_ptr<QDialog> owner(dialog);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));

        QList<QWidget *> widgets = dialog->findChildren<QWidget *>();
        widgets.prepend(dialog);
        // Every widget, the dialog included, must have no style sheet of its own and fully opaque
        // Window, Base and Button palette colours.
        for (QWidget *w : widgets) {
            const QString name = QString::fromLatin1(w->metaObject()->className());
            QVERIFY2(w->styleSheet().isEmpty(), qPrintable(name));
            QCOMPARE(w->palette().color(QPalette::Window).alpha(), 255);
            QCOMPARE(w->palette().color(QPalette::Base).alpha(), 255);
            QCOMPARE(w->palette().color(QPalette::Button).alpha(), 255);
        }
        const QImage shot = dialog->grab().toImage();
        // The dialog is grabbed and one pixel near its corner is checked: it must be opaque and
        // equal to the palette's Window colour.
        QCOMPARE(shot.pixelColor(2, 2).alpha(), 255);
        QCOMPARE(shot.pixelColor(2, 2), dialog->palette().color(QPalette::Window));
    }

    void setBusyCallsTheSceneAtOnce()
    {
        Widget window;
        myQQuickView *view = window.view();
        // setBusy reaches the scene synchronously: each call adds one setProtectUI, which is read
        // with no wait. Calling it with no argument leaves protectMs at 0.
        window.controller->setBusy(800);
        QCOMPARE(view->rootObject()->property("protectMs").toInt(), 800);
        window.controller->setBusy();
        QCOMPARE(view->rootObject()->property("protectMs").toInt(), 0);
        QCOMPARE(sceneCalls(view), QStringList({"setProtectUI", "setProtectUI"}));
    }

    void onMinimizeClosesTheWindow()
    {
        Widget window;
        window.show();
        QVERIFY(window.isVisible());
        // onMinimize hides the window; it does not merely minimize it.
        window.controller->onMinimize();
        QVERIFY(!window.isVisible());
        // A controller with no window tolerates onMinimize and onXChanged and does nothing.
        Ui_Controler lone;
        lone.onMinimize(); // without a window nothing happens
        lone.onXChanged(5);
    }

    // ---- scene drivers ------------------------------------------------------

    void sceneDriversAreQueuedAndRunInOrder()
    {
        Widget window;
        myQQuickView *view = window.view();
        view->initUI();
        // A repeated initUI is queued again, not merged, so the expected list holds it twice.
        view->initUI();
        view->zzzTavrin();
        view->runUI();
        QVERIFY(sceneCalls(view).isEmpty()); // nothing runs inside the slot
        // The calls run only once the event loop turns, which is why QTRY_COMPARE is used here;
        // they run in the order they were queued.
        QTRY_COMPARE(sceneCalls(view), QStringList({"initUI", "initUI", "zzzTavrin", "run"}));
    }

    void startUpEventEndsBusyAndStartsTheScene_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("acts");
        // Only 2177 makes the window act; the other rows check that any other code, zero included,
        // leaves everything unchanged.
        QTest::newRow("start-up") << 2177 << true;
        QTest::newRow("other code") << 2178 << false;
        QTest::newRow("zero") << 0 << false;
    }

    void startUpEventEndsBusyAndStartsTheScene()
    {
        QFETCH(int, code);
        QFETCH(bool, acts);
        Widget window;
        myQQuickView *view = window.view();
        // The first setProtectUI, with 1, comes from this call, before any event is posted.
        window.controller->setBusy(1);
        QCoreApplication::postEvent(&window, new UserEvent(code));
        // The posted event is delivered here; the short wait and processEvents then let the scene
        // calls that it queues run.
        QCoreApplication::sendPostedEvents(&window, UserEvent::eventType());
        QTest::qWait(20);
        QCoreApplication::processEvents();
        if (acts) {
            QCOMPARE(view->rootObject()->property("protectMs").toInt(), 0);
            // The start-up event first clears the busy state, which adds a second setProtectUI
            // with protectMs 0, and then starts the scene.
            QCOMPARE(sceneCalls(view), QStringList({"setProtectUI", "setProtectUI", "run"}));
        } else {
            QCOMPARE(view->rootObject()->property("protectMs").toInt(), 1);
            QCOMPARE(sceneCalls(view), QStringList({"setProtectUI"}));
        }
    }

    // A plain QEvent::User from elsewhere is not the start-up event (it has
    // no code to read).
    void foreignUserEventsAreIgnored()
    {
        Widget window;
        myQQuickView *view = window.view();
        window.controller->setBusy(1);
        // UserEvent has its own registered type, so a plain QEvent::User can never be mistaken for
        // it.
        QVERIFY(UserEvent::eventType() != QEvent::User);
        QCoreApplication::postEvent(&window, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&window, new QEvent(QEvent::Type(QEvent::User + 1)));
        // An event type of 0 delivers every posted event for the window, whatever its type.
        QCoreApplication::sendPostedEvents(&window, 0);
        QCoreApplication::processEvents();
        QCOMPARE(view->rootObject()->property("protectMs").toInt(), 1);
        QCOMPARE(sceneCalls(view), QStringList({"setProtectUI"}));
    }

    // Destroyed with the window, without an event loop to run a deferred delete.
    void controllerGoesWithTheWindow()
    {
        // A QPointer becomes null when its object is destroyed, so at the end of the scope it
        // shows whether the controller went with the window.
        QPointer<Ui_Controler> controller;
        {
            Widget window;
            controller = window.controller;
            QVERIFY(controller);
        }
        // No event loop ran between the window's end and this line, so a deleteLater alone would
        // have left the pointer set.
        QVERIFY(controller.isNull());
    }

    void inputIsForwardedToTheSceneAsLowBytes()
    {
        Widget window;
        myQQuickView *view = window.view();
        // Only the low byte reaches the scene: 0x104 arrives as 0x04, and 0x1F0 below arrives as
        // 0xF0. The 700 passes through unchanged.
        Widget::onHookKeyboard(0x104, true, &window);
        Widget::onHookMouse(0x1F0, false, -5, 700, &window);
        // A call with no window context is dropped, so only two scene calls are expected.
        Widget::onHookKeyboard(0x04, true, nullptr); // no context: dropped
        QTRY_COMPARE(sceneCalls(view), QStringList({"detectKeyboard", "detectMouse"}));
        const QVariantList key = view->rootObject()->property("lastKey").toList();
        QCOMPARE(key, QVariantList({true, 0x04}));
        const QVariantList mouse = view->rootObject()->property("lastMouse").toList();
        QCOMPARE(mouse.at(0).toBool(), false);
        QCOMPARE(mouse.at(1).toInt(), 0xF0);
        QCOMPARE(mouse.at(3).toInt(), 700);
    }

    // ---- construction of the scene host -------------------------------------

    void hardwareLimitsAreClamped_data()
    {
        QTest::addColumn<QByteArray>("hardware");
        QTest::addColumn<int>("profiles");
        QTest::addColumn<int>("macros");
        QTest::addColumn<int>("layout");
        QTest::newRow("in range") << QByteArray("[common]\nkbLayoutType=2\nmaxMacro=254\nmaxProfile=5\n")
                                  << 5 << 254 << 2;
        // Values above the limits are clamped: 12 profiles become 10 and 300 macros become 255. A
        // missing kbLayoutType gives layout 0.
        QTest::newRow("too many") << QByteArray("[common]\nmaxMacro=300\nmaxProfile=12\n") << 10 << 255 << 0;
        QTest::newRow("missing keys") << QByteArray("[common]\n") << 0 << 0 << 0;
        // Values that are not numbers give 0, just as missing keys or a missing file do.
        QTest::newRow("not numbers") << QByteArray("[common]\nmaxMacro=lots\nmaxProfile=-\n") << 0 << 0 << 0;
        QTest::newRow("no file") << QByteArray() << 0 << 0 << 0;
    }

    void hardwareLimitsAreClamped()
    {
        QFETCH(QByteArray, hardware);
        QFETCH(int, profiles);
        QFETCH(int, macros);
        QFETCH(int, layout);
        // An empty byte array in the data stands for a missing HWDef.bin, not for an empty file.
        if (hardware.isEmpty())
            QFile::remove("modules/setting/HWDef.bin");
        else
            writeFile("modules/setting/HWDef.bin", hardware);
        // The view is built on its own, with no Widget around it; it reads the hardware limits
        // itself.
        myQQuickView view;
        QCOMPARE(int(view.maxProfile), profiles);
        QCOMPARE(int(view.maxMacro), macros);
        QCOMPARE(int(view.kbLayoutType), layout);
        // There is one settings file per profile, named p1.bin to pN.bin in order. Indices outside
        // 0 to N − 1, at either end, give nullptr.
        QCOMPARE(view.profileSettings.size(), profiles);
        for (int k = 0; k < profiles; ++k)
            QCOMPARE(QFileInfo(view.profileSettings[k]->fileName()).fileName(),
                     QString("p%1.bin").arg(k + 1));
        QVERIFY(view.profile(profiles) == nullptr);
        QVERIFY(view.profile(-1) == nullptr);
    }

    void settingsReachTheirFilesWhenTheViewGoes()
    {
        {
            // The view lives only inside this scope, so its settings objects are written out when
            // it is destroyed at the closing brace.
            myQQuickView view;
            view.profile(1)->setValue("color/ledType", QVariantList({1, 2, 3}));
            view.appSettings->setValue("common/extra", 7);
        }
        // Profile index 1 is stored in p2.bin.
        QSettings profile("modules/setting/p2.bin", QSettings::IniFormat);
        // The integer list written through QSettings is read back here as strings.
        QCOMPARE(profile.value("color/ledType").toStringList(), QStringList({"1", "2", "3"}));
        QSettings config("modules/setting/apConfig.bin", QSettings::IniFormat);
        QCOMPARE(config.value("common/extra").toInt(), 7);
    }

    // ---- device check -------------------------------------------------------

    void deviceTableIsTheEmbeddedOne()
    {
        // The table has one row, taken from the embedded resource; only the product name comes
        // from the argument.
        const auto table = Widget::readDeviceTable({"Name A"});
        QCOMPARE(table.size(), 1);
        const DevInfoEntry &row = table[0];
        QCOMPARE(int(row.vid), 0x04d9);
        QCOMPARE(int(row.pid), 0xa1cd);
        QCOMPARE(int(row.usagePage), 0xff01);
        QCOMPARE(int(row.usage), 0x0001);
        QCOMPARE(int(row.usagePage2), 0xff02);
        QCOMPARE(int(row.usage2), 0x0001);
        QCOMPARE(int(row.reportLength), 64);
        QCOMPARE(row.productName, QString("Name A"));
        // An empty name list leaves the row's product name empty.
        QVERIFY(Widget::readDeviceTable({}).at(0).productName.isEmpty());

        QFile raw(":/DevInfo.ini");
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray text = raw.readAll();
        // The resource keeps CRLF line endings and has no blank lines, and these checks pin that
        // down.
        QVERIFY(text.startsWith("; type 0: Keyboard, type 1: Mouse\r\n"));
        QVERIFY(text.contains("vid = 04d9\r\n"));
        QVERIFY(!text.contains("\n\n"));
    }

    void deviceCheckFindsTheKeyboardAndListens()
    {
        Widget window;
        // The check runs synchronously, so the device record and the listener flags can be read
        // straight after it.
        window.checkDevice();
        QCOMPARE(window.hid.devices.size(), 1);
        const DeviceRecord &record = window.hid.devices[0];
        QCOMPARE(record.index, 0);
        QCOMPARE(record.productName, QString("R5 Gaming Keyboard"));
        QCOMPARE(record.path1, QString(r5sim::kCommandPath));
        QCOMPARE(record.path2, QString(r5sim::kEventPath));
        QCOMPARE(int(record.reportLength), 64);
        QVERIFY(window.hid.listening.load());
        QVERIFY(window.hid.deviceFree.load());
    }

    void deviceCheckWithoutKeyboardFindsNothing()
    {
        r5sim::unplug();
        Widget window;
        window.checkDevice();
        // Without the keyboard, a record is still made, but its command path is empty.
        QCOMPARE(window.hid.devices.size(), 1);
        QVERIFY(window.hid.devices[0].path1.isEmpty());
        // The listener task is waited for, so that listening is read only after the task has
        // ended.
        window.hid.listenerTask.waitForFinished();
        QVERIFY(!window.hid.listening.load());
    }

    void aBurstOfDeviceChangesGivesOneCheck()
    {
        Widget window;
        // Counts the device enumerations in r5sim's transcript; each device check shows up as one.
        auto enumerations = [] {
            int n = 0;
            for (const auto &e : r5sim::transcript())
                n += e.call == r5sim::Call::Enumerate;
            return n;
        };
        const int before = enumerations();
        for (int i = 0; i < 3; ++i)
            window.deviceWatch->inject(hidrawEvent("add", "/dev/hidraw7", kKeyboardHidId));
        // The three events only start or restart the timer, so no enumeration has happened yet.
        QVERIFY(window.checkTimer.isActive());
        QCOMPARE(enumerations(), before);
        // After the timer fires, exactly one more enumeration has happened. The 10 s timeout
        // leaves room beyond the 2048 ms interval.
        QTRY_COMPARE_WITH_TIMEOUT(enumerations(), before + 1, 10000);
        QVERIFY(!window.checkTimer.isActive());
    }

    // Only the keyboard's own hot-plug events start a device check.
    void onlyKeyboardEventsStartACheck_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("subsystem");
        QTest::addColumn<QString>("node");   // "held" stands for the engine's command node
        QTest::addColumn<QString>("hidId");
        QTest::addColumn<bool>("check");
        const QString hidraw = QStringLiteral("hidraw");
        QTest::newRow("keyboard plugged in")
            << "add" << hidraw << "/dev/hidraw7" << kKeyboardHidId << true;
        QTest::newRow("keyboard removed, id still readable")
            << "remove" << hidraw << "/dev/hidraw7" << kKeyboardHidId << true;
        // A removed node that equals the held command path starts a check even with no id.
        QTest::newRow("held node removed")
            << "remove" << hidraw << "held" << QString() << true;
        // The ids are compared without regard to case.
        QTest::newRow("lower-case id") << "add" << hidraw << "/dev/hidraw7"
                                       << "0003:000004d9:0000a1cd" << true;
        QTest::newRow("Bluetooth mouse reconnecting")
            << "add" << hidraw << "/dev/hidraw8" << "0005:0000046D:0000B019" << false;
        QTest::newRow("Bluetooth mouse going away")
            << "remove" << hidraw << "/dev/hidraw8" << QString() << false;
        QTest::newRow("security key") << "add" << hidraw << "/dev/hidraw9"
                                      << "0003:00001050:00000407" << false;
        QTest::newRow("keyboard's vendor, other product")
            << "add" << hidraw << "/dev/hidraw7" << "0003:000004D9:0000A1CE" << false;
        QTest::newRow("keyboard's product, other vendor")
            << "add" << hidraw << "/dev/hidraw7" << "0003:000004DA:0000A1CD" << false;
        QTest::newRow("no id") << "add" << hidraw << "/dev/hidraw7" << QString() << false;
        QTest::newRow("malformed id") << "add" << hidraw << "/dev/hidraw7" << "04D9:A1CD" << false;
        // A vendor field wider than expected is rejected, even though it ends in the keyboard's
        // digits.
        QTest::newRow("id too wide") << "add" << hidraw << "/dev/hidraw7"
                                     << "0003:000104D9:0000A1CD" << false;
        // Only add and remove actions count; change and bind on matching nodes do not start a
        // check.
        QTest::newRow("keyboard changed") << "change" << hidraw << "/dev/hidraw7"
                                          << kKeyboardHidId << false;
        QTest::newRow("held node bound") << "bind" << hidraw << "held" << QString() << false;
        // The input capture follows input devices with a watch of its own.
        QTest::newRow("keyboard's input node")
            << "add" << "input" << "/dev/input/event3" << kKeyboardHidId << false;
    }
    void onlyKeyboardEventsStartACheck()
    {
        QFETCH(QString, action);
        QFETCH(QString, subsystem);
        QFETCH(QString, node);
        QFETCH(QString, hidId);
        QFETCH(bool, check);
        Widget window;
        window.checkDevice();
        QVERIFY(!window.hid.devices.isEmpty());
        QVERIFY(!window.hid.devices[0].path1.isEmpty());
        // "held" is replaced with the command path that the check found before the event is built.
        if (node == QLatin1String("held"))
            node = window.hid.devices[0].path1;
        // The timer must be idle before the event, so that an active timer afterwards can only
        // come from this event.
        QVERIFY(!window.checkTimer.isActive());
        DeviceWatch::Event event = hidrawEvent(action, node, hidId);
        // hidrawEvent always sets hidraw, so the row's subsystem is put in here.
        event.subsystem = subsystem;
        window.deviceWatch->inject(event);
        QCOMPARE(window.checkTimer.isActive(), check);
    }

    void lightingReportIsStoredAndRefreshesTheScene()
    {
        Widget window;
        window.checkDevice();
        myQQuickView *view = window.view();
        view->currentProfile = 1;
        // The seven values after the four leading bytes are expected to be stored as color/ledType
        // of the current profile, which is profile 1.
        r5sim::pushEventReport({0x01, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 0});
        QTRY_VERIFY_WITH_TIMEOUT(sceneCalls(view).contains("zzzTavrin"), 3000);
        QCOMPARE(view->profile(1)->value("color/ledType").toList(),
                 QVariantList({1, 2, 3, 4, 5, 6, 7}));
        QVERIFY(!view->profile(0)->contains("color/ledType"));
        QTest::qWait(100);
        // After a further wait there is still only one refresh, so a single report refreshes the
        // scene once.
        QCOMPARE(sceneCalls(view).count("zzzTavrin"), 1);
    }

    void unpluggingEndsTheListenerUntilTheNextCheck()
    {
        Widget window;
        window.checkDevice();
        // The listener logs this debug line when the keyboard goes away; a test with an ignored
        // message fails if that message is not logged.
        QTest::ignoreMessage(QtDebugMsg, "Device removed");
        r5sim::unplug();
        QTRY_VERIFY_WITH_TIMEOUT(!window.hid.listening.load(), 3000);
        // The event path is cleared once the listener ends, and the next check after a replug
        // fills it in again.
        QVERIFY(window.hid.devices[0].path2.isEmpty());
        r5sim::replug();
        window.checkDevice();
        QCOMPARE(window.hid.devices[0].path2, QString(r5sim::kEventPath));
        QVERIFY(window.hid.listening.load());
    }

    // The scene learns after each device check whether the keyboard is there
    // and usable; a keyboard this user may not open is said so once, under
    // r5.hid, and never reported as removed.
    void deviceCheckTellsTheSceneTheKeyboardsState_data()
    {
        QTest::addColumn<bool>("plugged");
        QTest::addColumn<bool>("permitted");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("name");
        QTest::newRow("connected") << true << true << "connected" << "R5 Gaming Keyboard";
        QTest::newRow("absent") << false << true << "absent" << "";
        QTest::newRow("present, not permitted") << true << false << "notPermitted" << "R5 Gaming Keyboard";
    }

    void deviceCheckTellsTheSceneTheKeyboardsState()
    {
        QFETCH(bool, plugged);
        QFETCH(bool, permitted);
        QFETCH(QString, state);
        QFETCH(QString, name);
        if (!plugged)
            r5sim::unplug();
        r5sim::setOpenPermissionDenied(!permitted);
        Widget window;
        myQQuickView *view = window.view();
        // Before any device check, the state reads as absent.
        QCOMPARE(view->keyboardState(), QString("absent"));
        QSignalSpy changes(view, &myQQuickView::keyboardStateChanged);
        if (!permitted)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("permission denied.*70-r5-keyboard\\.rules"));
        QTest::failOnWarning(QRegularExpression("."));
        window.checkDevice();
        if (!permitted)  // its refused open is said at most once with the others
            QTRY_VERIFY(!window.hid.listening.load());
        QCoreApplication::processEvents();
        QCOMPARE(view->keyboardState(), state);
        QCOMPARE(view->keyboardName(), name);
        // The change signal is emitted only when the state moves away from the starting absent.
        QCOMPARE(changes.isEmpty(), state == "absent");
        QCOMPARE(view->property("keyboardState").toString(), state);  // as the scene reads it
    }

    void permissionGrantedLaterIsSeenByTheNextCheck()
    {
        r5sim::setOpenPermissionDenied(true);
        Widget window;
        // Only the first check is denied; the second check in the same window must then see the
        // keyboard as connected and start listening.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("permission denied"));
        window.checkDevice();
        QCOMPARE(window.view()->keyboardState(), QString("notPermitted"));
        r5sim::setOpenPermissionDenied(false);
        window.checkDevice();
        QCOMPARE(window.view()->keyboardState(), QString("connected"));
        QVERIFY(window.hid.listening.load());
    }

    void closingTheWindowStopsTheListener()
    {
        // The future is copied out of the window, so the listener's task can still be checked
        // after the window is destroyed.
        QFuture<void> task;
        {
            Widget window;
            window.checkDevice();
            task = window.hid.listenerTask;
            QVERIFY(!task.isFinished());
        }
        // Destroying the window leaves the listener finished, and no handle on the event path
        // stays open.
        QVERIFY(task.isFinished());
        QCOMPARE(r5sim::openHandleCount(r5sim::kEventPath), 0);
    }
};

// QTEST_MAIN creates the application object and runs every private slot; the moc include is needed
// because the class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(AppShellTest)
#include "tst_app.moc"
