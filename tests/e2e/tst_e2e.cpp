// End to end: the window and its shell (profiles, lighting reports) with the
// real scene and bridge, talking to the virtual keyboard.
#include "e2e_fixture.h"

using namespace e2e;

class EndToEndTest : public SharedFolderTest
{
    Q_OBJECT

private slots:
    void openingShowsTheKeyboardsProfiles()
    {
        // The state is set before the window exists, so the start-up read finds profile 2 already
        // current; the shared fixture resets the virtual keyboard before every test, so this
        // setting does not carry into the next test.
        r5sim::KeyboardState state = r5sim::defaultState();
        state.currentProfile = 2;
        r5sim::setState(state);
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        QCOMPARE(int(view->currentProfile), 2);
        // One button per profile is expected, named profileButton0 up to maxProfile − 1; the
        // failure message is the missing index.
        for (int p = 0; p < view->maxProfile; ++p)
            QVERIFY2(findItem(view, QString("profileButton%1").arg(p)), qPrintable(QString::number(p)));
        QCOMPARE(findItem(view, "pfItem")->property("currentIndex").toInt(), 2);
    }

    void clickingAProfileSwitchesTheKeyboard()
    {
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        // The fixture's per-test reset has put the keyboard back on profile 0, even though the
        // previous test chose profile 2.
        QCOMPARE(int(r5sim::state().currentProfile), 0);

        QQuickItem *second = findItem(view, "profileButton1");
        QVERIFY(second);
        click(view, second);
        // The click reaches the keyboard asynchronously, so the virtual keyboard's state is polled
        // until it reports profile 1; the view and the profile menu are then expected to agree
        // with it.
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
        // The change starts on the keyboard, not in the view, so it can only reach the profile
        // through the program's handling of the keyboard's report.
        r5sim::changeLightingOnKeyboard({3, 40, 2, 1, 5, 0, 0});
        // The report is awaited for up to 3000 ms until all seven lighting values are present;
        // only then is the second value, 40, compared.
        QTRY_COMPARE_WITH_TIMEOUT(window.view()->ui_88H_GetLEDType().size(), 7, 3000);
        QTRY_COMPARE(window.view()->ui_88H_GetLEDType().at(1).toInt(), 40);
    }
};

QTEST_MAIN(EndToEndTest)
#include "tst_e2e.moc"
