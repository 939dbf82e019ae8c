// End to end: the key assignment page with the real scene and bridge, giving
// keys new functions on the virtual keyboard.
#include "e2e_fixture.h"

#include <QtCore/QSettings>

using namespace e2e;

class KeyPageTest : public SharedFolderTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The base sets up the shared data folder first; if that failed, data holds no usable
        // copy, so nothing is written.
        SharedFolderTest::initTestCase();
        if (QTest::currentTestFailed())
            return;
        // The only macro, bound to slot 5: press and release A.
        QDir macros(data->path("modules/macro"));
        // The shipped macros are removed so that the file written below is the only macro the page
        // can list, which the count check further down relies on.
        QVERIFY(macros.removeRecursively());
        QDir().mkpath(data->path("modules/macro"));
        QSettings boss(data->path("modules/macro/Boss.bin"), QSettings::IniFormat);
        // config/index 5 is the slot the macro is bound to; it shows up later as the low byte of
        // the key code, 0x4105.
        boss.setValue("config/index", 5);
        boss.setValue("config/total", 2);
        boss.setValue("config/repeat", 1);
        boss.setValue("config/did", -1);
        boss.setValue("macro/0", "A    [Down]");
        boss.setValue("macro/1", "A      [Up]");
        boss.sync();
        // sync() flushes the file to disk, and its status proves the write succeeded before any
        // test starts the program.
        QCOMPARE(boss.status(), QSettings::NoError);
    }

    void gamingModeKeepsTheOtherOptionBytes()
    {
        r5sim::KeyboardState state = r5sim::defaultState();
        // Non-zero second and third option bytes show whether switching gaming mode rewrites only
        // the first byte.
        state.keyboardOption = {0, 7, 9};
        r5sim::setState(state);
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        QVERIFY(showPage(view, 0, "Page_Keydefine"));
        QQuickItem *gaming = findItem(view, "gamingModeCheck");
        QCOMPARE(gaming->property("isSelect").toBool(), false);
        // With gaming mode off the function menu is disabled, so keys cannot be reassigned yet.
        QCOMPARE(findItem(view, "functionMenu")->isEnabled(), false);

        click(view, gaming);
        // Only byte 0 goes from 0 to 1; bytes 7 and 9 must come back unchanged from the keyboard.
        QTRY_COMPARE(r5sim::state().keyboardOption, (std::array<uint8_t, 3>{1, 7, 9}));
        QVERIFY(findItem(view, "functionMenu")->isEnabled());
    }

    void mediaFunctionReachesKeyboardAndProfile()
    {
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        QVERIFY(showPage(view, 0, "Page_Keydefine"));
        click(view, findItem(view, "gamingModeCheck"));
        // Waiting for the option byte ensures the function menu is usable before a key is
        // selected.
        QTRY_COMPARE(int(r5sim::state().keyboardOption[0]), 1);

        QQuickItem *esc = findItem(view, "key0");
        QVERIFY(esc);
        QCOMPARE(esc->property("name").toString(), QStringLiteral("Esc"));
        click(view, esc);
        QCOMPARE(esc->property("isSelect").toBool(), true);
        // Row 1 of the first menu, then row 9 of its sub-menu, gives Esc the code 0x3192.
        QVERIFY(pick(view, findItem(view, "menu1"), 1));
        QVERIFY(pick(view, findItem(view, "menu2_1"), 9));
        QCOMPARE(esc->property("keyCode").toInt(), 0x3192);

        click(view, findItem(view, "applyKeysButton"));
        // The code is stored low byte first: 0x3192 becomes keyMatrix[0] = 0x92 and keyMatrix[1] =
        // 0x31.
        QTRY_COMPARE(int(r5sim::state().profiles[0].keyMatrix[0]), 0x92);
        QCOMPARE(int(r5sim::state().profiles[0].keyMatrix[1]), 0x31);
        // The other keys keep their default codes; F1 is position 1.
        QCOMPARE(int(r5sim::state().profiles[0].keyMatrix[2]), 58);
        // Each key takes two bytes, so F1's code, 58, sits at index 2 and its high byte, 0, at
        // index 3.
        QCOMPARE(int(r5sim::state().profiles[0].keyMatrix[3]), 0);
        // The profile keeps the same two bytes in decimal: 0x92 = 146 and 0x31 = 49.
        QCOMPARE(view->getKeydefine(0), (QVariantList{146, 49}));
        QVERIFY(viewTakesInput(view));
    }

    void macroGoesToItsSlotAndTheKeyPointsToIt()
    {
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        QVERIFY(showPage(view, 0, "Page_Keydefine"));
        click(view, findItem(view, "gamingModeCheck"));
        QTRY_COMPARE(int(r5sim::state().keyboardOption[0]), 1);

        QQuickItem *esc = findItem(view, "key0");
        click(view, esc);
        QVERIFY(pick(view, findItem(view, "menu1"), 2));
        QQuickItem *macros = findItem(view, "menu2_2");
        // Row 0 of the macro list is Boss, the only macro left after initTestCase; the model count
        // of 1 confirms it.
        QVERIFY(pick(view, macros, 0));
        QCOMPARE(macros->property("mdItems").value<QObject *>()->property("count").toInt(), 1);

        // Start word, A down, A up, end word; each word low byte first.
        const std::array<uint8_t, 8> expected{0x01, 0x00, 0x04, 0x01, 0x04, 0x81, 0x00, 0x00};
        // The slot is written asynchronously, so the block is polled until its first eight bytes
        // match.
        QTRY_VERIFY(std::equal(expected.begin(), expected.end(), r5sim::state().macros[5].begin()));
        const auto block = r5sim::state().macros[5];
        // The whole 128-byte block, in hex, becomes the failure message when any byte after the
        // end word is not zero.
        QByteArray hex = QByteArray(reinterpret_cast<const char *>(block.data()), 128).toHex(' ');
        QVERIFY2(std::all_of(block.begin() + 8, block.end(), [](uint8_t b) { return b == 0; }), hex.constData());
        // Low byte 5 is Boss's slot from config/index, and high byte 0x41 marks a macro binding;
        // the key matrix receives 0x05 and then 0x41, which the profile lists as {5, 65}.
        QCOMPARE(esc->property("keyCode").toInt(), 0x4105);

        click(view, findItem(view, "applyKeysButton"));
        QTRY_COMPARE(int(r5sim::state().profiles[0].keyMatrix[1]), 0x41);
        QCOMPARE(int(r5sim::state().profiles[0].keyMatrix[0]), 0x05);
        QCOMPARE(view->getKeydefine(0), (QVariantList{5, 65}));
        QVERIFY(viewTakesInput(view));
    }
};

QTEST_MAIN(KeyPageTest)
#include "tst_e2e_keydefine.moc"
