// End to end: the window, the real scene and the bridge, talking to the
// virtual keyboard, used the way a person uses them.
#include "myqquickview.h"
#include "ui_controler.h"
#include "user_event.h"
#include "virtual_keyboard.h"
#include "widget.h"

#include <QtCore/QDirIterator>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

namespace {

// The program writes its profiles beside itself: work on a copy.
bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

// Items made by a Repeater have no QObject parent: walk the visual tree.
QQuickItem *findIn(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findIn(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem *findItem(myQQuickView *view, const QString &name)
{
    return findIn(view->rootObject(), name);
}

} // namespace

class EndToEndTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString startDir;

    // Starts the program objects as main does and waits for the opening.
    void startProgram(Widget &window)
    {
        window.checkDevice();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.controller->setBusy(1);
        window.view()->initUI();
        QCoreApplication::postEvent(&window, new UserEvent(UserEvent::kStartUp));
        QQuickItem *profiles = findItem(window.view(), "pfItem");
        QVERIFY(profiles);
        // The profile menu has slid in when it rests at its place on the right.
        QTRY_VERIFY_WITH_TIMEOUT(profiles->isVisible()
                                     && qAbs(profiles->x() - (1000 - profiles->width() - 8)) < 0.5,
                                 15000);
        QTRY_VERIFY(window.view()->isEnabled());
    }

    void click(myQQuickView *view, QQuickItem *item, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(view, button, Qt::NoModifier, centre.toPoint());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY2(QFileInfo::exists(R5_APP_DIR "/modules/setting/HWDef.bin"), "modules/ not built");
        QVERIFY(copyTree(R5_APP_DIR "/modules", dir.path() + "/modules"));
        startDir = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }

    void cleanupTestCase() { QDir::setCurrent(startDir); }

    void init() { r5sim::reset(); }

    void cleanup()
    {
        const auto v = r5sim::violations();
        QVERIFY2(v.empty(), v.empty() ? "" : v.front().c_str());
    }

    void openingShowsTheKeyboardsProfiles()
    {
        r5sim::KeyboardState state = r5sim::defaultState();
        state.currentProfile = 2;
        r5sim::setState(state);
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        QCOMPARE(int(view->currentProfile), 2);
        for (int p = 0; p < view->maxProfile; ++p)
            QVERIFY2(findItem(view, QString("profileButton%1").arg(p)), qPrintable(QString::number(p)));
        QCOMPARE(findItem(view, "pfItem")->property("currentIndex").toInt(), 2);
    }

    void clickingAProfileSwitchesTheKeyboard()
    {
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        QCOMPARE(int(r5sim::state().currentProfile), 0);

        QQuickItem *second = findItem(view, "profileButton1");
        QVERIFY(second);
        click(view, second);
        QTRY_COMPARE(int(r5sim::state().currentProfile), 1);
        QCOMPARE(int(view->currentProfile), 1);
        QCOMPARE(findItem(view, "pfItem")->property("currentIndex").toInt(), 1);

        click(view, findItem(view, "profileButton0"));
        QTRY_COMPARE(int(r5sim::state().currentProfile), 0);
    }

    void lightingChangedOnTheKeyboardReachesTheProfile()
    {
        Widget window;
        startProgram(window);
        r5sim::changeLightingOnKeyboard({3, 40, 2, 1, 5, 0, 0});
        QTRY_COMPARE_WITH_TIMEOUT(window.view()->ui_88H_GetLEDType().size(), 7, 3000);
        QTRY_COMPARE(window.view()->ui_88H_GetLEDType().at(1).toInt(), 40);
    }
};

QTEST_MAIN(EndToEndTest)
#include "tst_e2e.moc"
