// Loads the scene with the fakes of the scene tests, runs initUI and the
// opening animation, optionally shows a page, the settings panel, a profile's
// context menu or the busy indicator, and writes the window to a PNG.
// Pictures are read from modules/img under the current directory.
//
//   r5scene_viewer OUT.png [--skin N] [--page I] [--panel] [--menu P] [--busy]
//                          [--gallery]   (the common controls over the page area)
//                          [--keyboard connected|absent|notPermitted]
#include "fake_bridge.h"
#include "lighting_preview.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>

#include <cstdio>

// Drives the application's own QML scene offscreen to capture screenshots. Fake view and control
// objects are exposed to QML as ui_View and ui_Ctl, main.qml is loaded, and the root methods
// setSkin, initUI and run are called in that order before any optional state is applied. Each step
// is followed by settle, which runs a local event loop for a fixed number of milliseconds so
// animations and bindings can advance; it returns when that time is up, not when the scene goes
// idle. The final grab captures whatever the last step left on screen.
static void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int main(int argc, char **argv)
{
    // The application object has to exist before parser.process reads it and before any QQuickView
    // is made.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument("out", "PNG file to write");
    // Options with a value name carry a default, so value() gives "1", "-1" or "connected" when
    // the option is absent, and "-1" turns the page and menu steps off.
    parser.addOption({"skin", "skin number", "n", "1"});
    parser.addOption({"page", "function menu entry to select", "i", "-1"});
    parser.addOption({"panel", "open the global settings panel"});
    parser.addOption({"menu", "open the context menu of a profile", "p", "-1"});
    parser.addOption({"keyboard", "the keyboard's state the bridge reports", "state", "connected"});
    parser.addOption({"busy", "show the busy indicator"});
    parser.addOption({"gallery", "show the common controls over the page area"});
    parser.process(app);
    // showHelp ends the process with code 1, so the code below can take the first positional
    // argument as present.
    if (parser.positionalArguments().isEmpty())
        parser.showHelp(1);

    Journal journal;
    FakeUiView view(&journal);
    FakeUiCtl ctl(&journal);
    // The keyboard state and the firmware answer are put on the fake before the scene is loaded.
    view.keyboardState = parser.value("keyboard");
    view.answer(QStringLiteral("ui_80H_GetFWVersion"), QStringLiteral("1.02"));

    registerPreviewTypes();
    QQuickView window;
    // A transparent clear colour lets the saved PNG keep the window's see-through margin as alpha.
    window.setColor(Qt::transparent);
    // Context properties have to be set before setSource, or QML that names ui_View or ui_Ctl
    // while it is being created cannot resolve them.
    window.engine()->rootContext()->setContextProperty("ui_View", &view);
    window.engine()->rootContext()->setContextProperty("ui_Ctl", &ctl);
    window.setSource(QUrl("qrc:/modules/qml/main.qml"));
    // Any status other than Ready, whether an error or still loading, ends the run with code 2.
    if (window.status() != QQuickView::Ready)
        return 2;
    QQuickItem *root = window.rootObject();
    window.show();

    // The scene must contain an object named Page_Globalsetting, and skin_No is set on it before
    // setSkin is invoked.
    root->findChild<QObject *>("Page_Globalsetting")
        ->setProperty("skin_No", parser.value("skin").toInt());
    QMetaObject::invokeMethod(root, "setSkin");
    QMetaObject::invokeMethod(root, "initUI");
    QMetaObject::invokeMethod(root, "run");
    // Four and a half seconds let the opening animation run before any other state is shown.
    settle(4500);

    const int page = parser.value("page").toInt();
    // Negative values, including the default -1, skip this step.
    if (page >= 0) {
        QObject *fn = root->findChild<QObject *>("fnItem");
        // QML function parameters are seen as QVariant by invokeMethod, so every argument is
        // wrapped that way.
        QMetaObject::invokeMethod(fn, "select", Q_ARG(QVariant, page));
        settle(1500);
    }
    if (parser.isSet("panel")) {
        root->findChild<QObject *>("upItem")->setProperty("isGlobalSettingSelect", true);
        settle(1500);
    }
    const int menu = parser.value("menu").toInt();
    if (menu >= 0) {
        QObject *pf = root->findChild<QObject *>("pfItem");
        QMetaObject::invokeMethod(pf, "openContextMenu", Q_ARG(QVariant, menu),
                                  Q_ARG(QVariant, 30), Q_ARG(QVariant, 12));
        settle(2000);
    }
    if (parser.isSet("gallery")) {
        // The gallery is read from the tests directory fixed at build time through
        // R5_TESTS_QML_DIR, not from the resource file.
        QQmlComponent gallery(window.engine(),
                              QUrl::fromLocalFile(QStringLiteral(R5_TESTS_QML_DIR "/ControlGallery.qml")));
        // The gallery is created in the root's context so it sees the same context properties. A
        // null result covers both load and creation failures: the component errors are printed and
        // the run exits with 2.
        auto *item = qobject_cast<QQuickItem *>(gallery.create(qmlContext(root)));
        if (!item) {
            std::fprintf(stderr, "%s\n", qPrintable(gallery.errorString()));
            return 2;
        }
        // As the root's last child, the gallery is painted above earlier siblings that have the
        // same z.
        item->setParentItem(root);
        settle(500);
    }
    if (parser.isSet("busy")) {
        QMetaObject::invokeMethod(root, "setProtectUI", Q_ARG(QVariant, 60000));
        // Only 100 ms pass before the grab, so the indicator is captured shortly after it is
        // turned on.
        settle(100);
    }

    const QString out = parser.positionalArguments().first();
    // grabWindow renders the current frame, and save picks the format from the file suffix; a
    // failed write exits with 1.
    if (!window.grabWindow().save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
