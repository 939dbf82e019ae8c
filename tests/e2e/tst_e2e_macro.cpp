// End to end: the macro page with the real scene, bridge and macro files,
// talking to the virtual keyboard. Keys reach the page as the input capture
// delivers them, through the view.
#include "e2e_fixture.h"
#include "fake_user_dialogs.h"

#include <QtCore/QSettings>

using namespace e2e;

namespace {

QList<uchar> bytes(const r5sim::Block128 &block)
{
    // Copying into a QList lets QCOMPARE print both blocks when they differ.
    return QList<uchar>(block.begin(), block.end());
}

} // namespace

class MacroPageTest : public SharedFolderTest
{
    Q_OBJECT

    static QQuickItem *row(QQuickItem *list, int index)
    {
        return findIn(list, QStringLiteral("row%1").arg(index));
    }

    static int lineCount(myQQuickView *view)
    {
        QObject *lines = findItem(view, "actionList")->property("lvItems").value<QObject *>();
        // The result is −1 when the list has no lvItems model yet, so a QTRY comparison keeps
        // waiting rather than matching 0.
        return lines ? lines->property("count").toInt() : -1;
    }

    // The names the list shows, as far as its rows exist.
    static QStringList shownNames(myQQuickView *view)
    {
        QStringList names;
        QQuickItem *list = findItem(view, "macroList");
        // The rows are named row0, row1 and so on; the loop stops at the first missing one, so a
        // gap cuts the list short.
        for (int i = 0;; ++i) {
            QQuickItem *r = row(list, i);
            if (!r)
                break;
            names << findIn(r, "nameInput")->property("text").toString();
        }
        return names;
    }

    // Opens the macro page and waits until it has slid in.
    static void openMacroPage(myQQuickView *view)
    {
        QQuickItem *button = findItem(view, "fnButton1");
        QVERIFY(button);
        click(view, button);
        QQuickItem *page = findItem(view, "Page_Macro");
        QTRY_VERIFY(page->isVisible());
        // An x of 0 on the page host means the slide-in has finished; clicks made during it could
        // miss.
        QTRY_COMPARE(findItem(view, "pageHost")->x(), 0.0);
    }

    static QQuickItem *macroRow(myQQuickView *view, int index)
    {
        return row(findItem(view, "macroList"), index);
    }

    static void openMenuEntry(myQQuickView *view, int macro, int entry)
    {
        QQuickItem *r = macroRow(view, macro);
        QVERIFY(r);
        click(view, r, Qt::RightButton);
        QQuickItem *menu = findItem(view, "macroMenu");
        // The menu counts as fully shown at opacity 1; clicking an entry earlier could miss it.
        QTRY_COMPARE(menu->opacity(), 1.0);
        click(view, findItem(view, QStringLiteral("macroMenuEntry%1").arg(entry)));
    }

private slots:
    void aRecordedMacroReachesItsSlot()
    {
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        openMacroPage(view);
        // The shipped library: Macro. 003 is bound to slot 2.
        QCOMPARE(shownNames(view).value(2), QStringLiteral("Macro. 003"));
        QVERIFY(macroRow(view, 2));
        click(view, macroRow(view, 2));
        click(view, findItem(view, "recordButton"));
        // Recording has to be running before the keys arrive, or they are not captured.
        QTRY_VERIFY(findItem(view, "Page_Macro")->property("isRecordStart").toBool());

        // Keys 0x04 and 0x05 come in as separate press and release events, giving four lines: A
        // down, A up, B down, B up.
        view->sendKeyboardEvent(true, 0x04);
        view->sendKeyboardEvent(false, 0x04);
        view->sendKeyboardEvent(true, 0x05);
        view->sendKeyboardEvent(false, 0x05);
        QTRY_COMPARE(lineCount(view), 4);
        click(view, findItem(view, "stopButton"));

        // The layout is a start word, then one word per event, with 0x01 for down and 0x81 for up
        // after the key, and finally an end word.
        QList<uchar> expected = {0x01, 0x00, 0x04, 0x01, 0x04, 0x81, 0x05, 0x01, 0x05, 0x81, 0x00, 0x00};
        // The slot is a full 128-byte block padded with zeros.
        expected.resize(128, 0);
        QTRY_COMPARE(bytes(r5sim::state().macros[2]), expected);
        // The fixture's reset leaves every other slot all zeros, and recording must not touch
        // them.
        for (int slot = 0; slot < r5sim::kMacroSlots; ++slot) {
            if (slot != 2)
                QCOMPARE(bytes(r5sim::state().macros[size_t(slot)]), QList<uchar>(128, 0));
        }
        // The recording is also saved to the macro's own file in the program's line format.
        QCOMPARE(view->loadMacroIni(QStringLiteral("Macro. 003")),
                 (QStringList{"A    [Down]", "A      [Up]", "B    [Down]", "B      [Up]"}));
    }

    void importOntoTheSelectedMacroRefreshesIt()
    {
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        openMacroPage(view);
        // Emptying Macro. 003 first gives a known starting point of zero lines, because the shared
        // folder still holds the recording from the previous test.
        QVERIFY(view->saveMacroIni(QStringLiteral("Macro. 003"), {}).toBool());
        const QString imported = data->path("imported.mc");
        {
            QSettings file(imported, QSettings::IniFormat);
            file.setValue("config/index", 2);
            file.setValue("config/total", 3);
            file.setValue("config/repeat", 1);
            file.setValue("config/did", -1);
            file.setValue("macro/0", "C    [Down]");
            file.setValue("macro/1", "250   [Delay]");
            file.setValue("macro/2", "C      [Up]");
        }
        // While dialogs is alive, the file dialog answers with the imported file's path.
        FakeUserDialogs dialogs;
        dialogs.answer = imported;
        QVERIFY(macroRow(view, 2));
        click(view, macroRow(view, 2));
        QCOMPARE(lineCount(view), 0);
        // Entry 0 of the row's context menu imports onto the selected macro.
        openMenuEntry(view, 2, 0);
        QTRY_COMPARE(lineCount(view), 3);
        // The import replaces the macro's lines in its file with the imported file's three lines.
        QCOMPARE(view->loadMacroIni(QStringLiteral("Macro. 003")),
                 (QStringList{"C    [Down]", "250   [Delay]", "C      [Up]"}));
    }

    void aRenameThatFailsKeepsTheOldNameAndBothFiles_data()
    {
        QTest::addColumn<QString>("typed");
        // Each row is a name the rename must refuse: one already taken and one containing a slash.
        QTest::newRow("onto an existing name") << "Macro. 002";
        QTest::newRow("onto a name with a slash") << "a/b";
    }

    void aRenameThatFailsKeepsTheOldNameAndBothFiles()
    {
        QFETCH(QString, typed);
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        openMacroPage(view);
        const QString first = data->path("modules/macro/Macro. 001.bin");
        const QString second = data->path("modules/macro/Macro. 002.bin");
        // Giving Macro. 001 one known line makes any change to its file visible.
        QVERIFY(view->saveMacroIni(QStringLiteral("Macro. 001"), {"A    [Down]"}).toBool());
        const QByteArray firstBefore = WorkDir::readFile(first);
        const QByteArray secondBefore = WorkDir::readFile(second);
        const QStringList namesBefore = view->getMacroIniNames();

        QVERIFY(macroRow(view, 0));
        click(view, macroRow(view, 0));
        // Entry 2 of the context menu starts renaming, which moves focus into the row's name
        // field.
        openMenuEntry(view, 0, 2);
        QQuickItem *input = findIn(macroRow(view, 0), "nameInput");
        // Typing before the field has focus would send the keys elsewhere.
        QTRY_VERIFY(input->hasActiveFocus());
        QTest::keyClicks(view, typed);
        QTest::keyClick(view, Qt::Key_Return);

        // The row falls back to the old name, and neither file nor the list of names may change.
        QTRY_COMPARE(shownNames(view).value(0), QStringLiteral("Macro. 001"));
        QCOMPARE(view->getMacroIniNames(), namesBefore);
        QCOMPARE(WorkDir::readFile(first), firstBefore);
        QCOMPARE(WorkDir::readFile(second), secondBefore);
        // The selection stays on the macro, and its next save goes to its own file.
        click(view, findItem(view, "addDelayButton"));
        // The added delay appends "1000   [Delay]" to Macro. 001's file, which shows the selection
        // still points at it after the failed rename.
        QTRY_COMPARE(view->loadMacroIni(QStringLiteral("Macro. 001")),
                     (QStringList{"A    [Down]", "1000   [Delay]"}));
        // Macro. 002's file stays byte for byte the same, even after the rename onto its name was
        // refused.
        QCOMPARE(WorkDir::readFile(second), secondBefore);
    }
};

QTEST_MAIN(MacroPageTest)
#include "tst_e2e_macro.moc"
