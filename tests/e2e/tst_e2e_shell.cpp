// End to end: the window's shell as a user meets it, with the real scene and
// bridge on the virtual keyboard: hover after the busy lock.
#include "e2e_fixture.h"

#include <QtGui/QCursor>

using namespace e2e;

namespace {

// The mouse area of a scene button (the child that knows about hovering).
QQuickItem *mouseAreaOf(QQuickItem *button)
{
    for (QQuickItem *child : button->childItems()) {
        if (child->metaObject()->indexOfProperty("containsMouse") >= 0)
            return child;
    }
    return nullptr;
}

bool hovered(QQuickItem *button)
{
    QQuickItem *area = mouseAreaOf(button);
    return area && area->property("containsMouse").toBool();
}

// Moves the system pointer, as a hand on the mouse does; a disabled view
// does not see it.
void pointTo(myQQuickView *view, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QCursor::setPos(view->mapToGlobal(centre.toPoint()));
}

} // namespace

class ShellEndToEndTest : public SharedFolderTest
{
    Q_OBJECT

private slots:
    // The pointer moves while the lock holds: when it ends, the button left
    // behind is no longer lit and the one now under the pointer is, without
    // waiting for the pointer to move again.
    void hoverFollowsThePointerWhenTheBusyLockEnds_data()
    {
        QTest::addColumn<QString>("endsOver");
        QTest::newRow("onto another button") << "fnButton2";
        QTest::newRow("out of the window") << QString();
    }
    void hoverFollowsThePointerWhenTheBusyLockEnds()
    {
        QFETCH(QString, endsOver);
        Widget window;
        window.move(100, 100);
        startProgram(window);
        myQQuickView *view = window.view();
        QQuickItem *first = findItem(view, "fnButton0");
        QVERIFY(first && mouseAreaOf(first));

        pointTo(view, first);
        QTRY_VERIFY(hovered(first));

        window.controller->setBusy(400);
        QVERIFY(!view->isEnabled());
        QQuickItem *next = endsOver.isEmpty() ? nullptr : findItem(view, endsOver);
        if (next)
            pointTo(view, next);
        else
            QCursor::setPos(window.mapToGlobal(QPoint(-50, -50)));
        QCoreApplication::processEvents();
        if (next)
            QVERIFY2(hovered(first) && !hovered(next), "the lock let a pointer move through");

        QTRY_VERIFY(view->isEnabled());
        QTRY_VERIFY(!hovered(first));
        if (next)
            QTRY_VERIFY(hovered(next));
    }

    // The lower bar tells what the program knows of the keyboard, from the
    // real device check against the virtual keyboard, and follows hot-plug.
    void keyboardStatusFollowsTheKeyboard()
    {
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        QQuickItem *text = findItem(view, QStringLiteral("keyboardStatusText"));
        QVERIFY(text);
        QCOMPARE(view->property("keyboardState").toString(), QStringLiteral("connected"));
        QTRY_VERIFY(text->property("text").toString().contains(view->property("keyboardName").toString()));
        QVERIFY(text->property("text").toString().contains(QStringLiteral("FIRMWARE")));

        r5sim::unplug();
        window.checkDevice();
        QTRY_COMPARE(view->property("keyboardState").toString(), QStringLiteral("absent"));
        QTRY_COMPARE(text->property("text").toString(), QStringLiteral("NO KEYBOARD CONNECTED"));

        r5sim::replug();
        r5sim::setOpenPermissionDenied(true);
        window.checkDevice();
        QTRY_COMPARE(view->property("keyboardState").toString(), QStringLiteral("notPermitted"));
        QTRY_COMPARE(text->property("text").toString(), QStringLiteral("KEYBOARD FOUND BUT NOT PERMITTED"));

        r5sim::setOpenPermissionDenied(false);
        window.checkDevice();
        QTRY_COMPARE(view->property("keyboardState").toString(), QStringLiteral("connected"));
        QTRY_VERIFY(text->property("text").toString().contains(QStringLiteral("FIRMWARE")));
    }
};

QTEST_MAIN(ShellEndToEndTest)
#include "tst_e2e_shell.moc"
