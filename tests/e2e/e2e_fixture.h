// Shared by the end-to-end tests: the real window, scene and bridge on a copy
// of the program's data folder, talking to the virtual keyboard, driven the
// way a person drives them (clicks and keys on the view).
#pragma once

#include "myqquickview.h"
#include "ui_controler.h"
#include "user_event.h"
#include "virtual_keyboard.h"
#include "widget.h"
#include "work_dir.h"

#include <QtCore/QDirIterator>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <memory>

namespace e2e {

// The program writes its profiles beside itself: tests work on a copy.
inline bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(source, target))
            return false;
        QFile(target).setPermissions(QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    return true;
}

// Items made by a Repeater or a ListView have no QObject parent: walk the
// visual tree.
inline QQuickItem *findIn(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findIn(child, name))
            return found;
    }
    return nullptr;
}

inline QQuickItem *findItem(myQQuickView *view, const QString &name)
{
    return findIn(view->rootObject(), name);
}

inline void click(myQQuickView *view, QQuickItem *item, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view, button, Qt::NoModifier, centre.toPoint());
}

// An item under `parent` by object name; says which one is missing.
inline QQuickItem *within(QQuickItem *parent, const QString &name)
{
    QQuickItem *found = parent ? findIn(parent, name) : nullptr;
    if (!found)
        qWarning() << "no" << name << "under" << (parent ? parent->objectName() : QString());
    return found;
}

// Opens a drop-down list (DropdownList, FileListButton) by its box, clicks
// a row and waits until the list has closed again.
inline bool pick(myQQuickView *view, QQuickItem *list, int row)
{
    click(view, within(list, QStringLiteral("box")));
    if (!QTest::qWaitFor([&] { return list->property("isSelect").toBool(); }, 5000))
        return false;
    click(view, within(list, QStringLiteral("row%1").arg(row)));
    return QTest::qWaitFor([&] { return !list->property("isSelect").toBool(); }, 5000);
}

// Waits until the busy lock has let go of the view.
inline bool viewTakesInput(myQQuickView *view)
{
    return QTest::qWaitFor([&] { return view->isEnabled(); }, 5000);
}

// A fresh copy of the built data folder as the working directory, for the
// life of the object.
class DataFolder
{
public:
    DataFolder() : startDir(QDir::currentPath())
    {
        valid = dir.isValid() && QFileInfo::exists(R5_APP_DIR "/modules/setting/HWDef.bin")
                && copyTree(R5_APP_DIR "/modules", dir.path() + "/modules")
                && QDir::setCurrent(dir.path());
    }
    ~DataFolder() { QDir::setCurrent(startDir); }
    bool isValid() const { return valid; }
    QString path(const QString &relative = {}) const
    {
        return relative.isEmpty() ? dir.path() : dir.path() + QLatin1Char('/') + relative;
    }

private:
    QTemporaryDir dir;
    QString startDir;
    bool valid = false;
};

// Starts the program objects as main does and waits until the opening has
// ended and the view takes input.
inline void startProgram(Widget &window)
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

// Shows a page through its button of the function menu (0 keys, 1 macros,
// 2 colour, 3 back-lighting) and waits until it has slid in.
inline bool showPage(myQQuickView *view, int button, const QString &pageName)
{
    click(view, findItem(view, QStringLiteral("fnButton%1").arg(button)));
    QQuickItem *host = findItem(view, "pageHost");
    QQuickItem *page = findItem(view, pageName);
    return QTest::qWaitFor([&] { return page->isVisible() && qAbs(host->x()) < 0.5; }, 10000);
}

// Fails the current test when the virtual keyboard saw a protocol violation.
inline void verifyNoViolations()
{
    const auto v = r5sim::violations();
    QVERIFY2(v.empty(), v.empty() ? "" : v.front().c_str());
}

// The test object of an end-to-end test whose tests share one data folder:
// the folder for the whole run, a factory-fresh virtual keyboard for each
// test, and no protocol violation by the end of each.
class SharedFolderTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<DataFolder> data;

protected slots:
    void initTestCase()
    {
        data = std::make_unique<DataFolder>();
        QVERIFY2(data->isValid(), "modules/ not built");
    }
    void cleanupTestCase() { data.reset(); }
    void init() { r5sim::reset(); }
    void cleanup() { verifyNoViolations(); }
};

// The test object of an end-to-end test whose tests change the data folder:
// a fresh folder and a factory-fresh virtual keyboard for each test, and no
// protocol violation by the end of each.
class FreshFolderTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<DataFolder> data;

protected slots:
    void init()
    {
        r5sim::reset();
        data = std::make_unique<DataFolder>();
        QVERIFY2(data->isValid(), "modules/ not built");
    }
    void cleanup()
    {
        verifyNoViolations();
        data.reset();
    }
};

} // namespace e2e
