// End to end: the global settings panel with the real scene and bridge. What
// the apply button stores comes back at the next start, what was only tried
// does not, and none of it reaches the keyboard.
#include "e2e_fixture.h"

#include <QtCore/QSettings>

using namespace e2e;

namespace {

// Returns the named property of the scene's root object; for a name the root does not have, Qt
// gives an invalid QVariant, so toInt() reads 0 and toString() reads empty.
QVariant sceneValue(myQQuickView *view, const char *name)
{
    return view->rootObject()->property(name);
}

// Every picture the scene shows, by its source.
void collectImages(QQuickItem *item, QList<QQuickItem *> &out)
{
    // Only Image items with a non-empty source are kept, because the skin check below requires
    // every collected source to lie under /skin2/; the recursion walks the whole item tree depth
    // first.
    if (item->inherits("QQuickImage") && !item->property("source").toUrl().isEmpty())
        out << item;
    for (QQuickItem *child : item->childItems())
        collectImages(child, out);
}

// Calls that would change or ask the keyboard something.
int keyboardCommands()
{
    // Counts feature reports sent or read and plain writes in the whole simulator transcript;
    // reads are not counted. The tests clear the transcript after start-up, so the count covers
    // only what the panel caused.
    int count = 0;
    for (const r5sim::TranscriptEntry &e : r5sim::transcript()) {
        if (e.call == r5sim::Call::SendFeatureReport || e.call == r5sim::Call::GetFeatureReport
            || e.call == r5sim::Call::Write)
            ++count;
    }
    return count;
}

} // namespace

// Each slot builds one or two Widget windows on the data folder and reads or seeds the panel's
// file through QSettings in INI format; keys under the common group are addressed by position, as
// common/<n>.
class SettingsEndToEndTest : public FreshFolderTest
{
    Q_OBJECT

    QString appConfigPath() const { return data->path("modules/setting/apConfig.bin"); }

    // The page slides in when the settings button is pressed; x reaching 0 is taken as the panel
    // being fully open. QTRY_COMPARE polls up to its default five seconds.
    void openPanel(myQQuickView *view)
    {
        QQuickItem *page = findItem(view, "Page_Globalsetting");
        QVERIFY(page);
        click(view, findItem(view, "settingsButton"));
        QTRY_COMPARE(page->x(), 0.0);
    }

    // Opens the drop-down by its box, waits for isSelect to turn true, clicks row<row>, then waits
    // for it to close. Rows are counted from 0 and must equal defaultIndex afterwards, e.g. row 1
    // leaves defaultIndex 1.
    void choose(myQQuickView *view, const char *selectorName, int row)
    {
        QQuickItem *selector = findItem(view, selectorName);
        QVERIFY(selector);
        click(view, within(selector, "box"));
        QTRY_VERIFY(selector->property("isSelect").toBool());
        click(view, within(selector, QStringLiteral("row%1").arg(row)));
        QTRY_VERIFY(!selector->property("isSelect").toBool());
        QCOMPARE(selector->property("defaultIndex").toInt(), row);
    }

    // QSettings writes the value back to the file at the latest when `file` is destroyed at the
    // end of this method, so the entry is on disk before the next window starts.
    void setStoredEntry(int position, const QVariant &value)
    {
        QSettings file(appConfigPath(), QSettings::IniFormat);
        file.setValue(QStringLiteral("common/%1").arg(position), value);
    }

private slots:
    // Seeds common/2 = 0 so sound starts on. Choosing row 1 in both selectors gives skin_No 2 (row
    // + 1) and sound off; after apply, common/1 reads 2 and common/2 reads 1. A second start on
    // the same folder must show both without any click.
    void appliedSkinAndSoundComeBackAtTheNextStart()
    {
        setStoredEntry(2, 0); // sound on at the first start
        {
            // The inner scope destroys this window before the file is read back and before the
            // second window is built on the same folder.
            Widget window;
            startProgram(window);
            myQQuickView *view = window.view();
            QCOMPARE(view->audioEnabled, true);
            QCOMPARE(sceneValue(view, "skin_No").toInt(), 1);
            // Cleared after start-up, so the zero at the end counts only calls caused by the
            // panel.
            r5sim::clearTranscript();

            openPanel(view);
            choose(view, "skinSelector", 1);
            choose(view, "soundSelector", 1);
            QCOMPARE(sceneValue(view, "skin_No").toInt(), 2);
            QCOMPARE(view->audioEnabled, false);
            click(view, findItem(view, "settingsApplyButton"));
            // Apply closes the panel; it counts as closed once fkGlobalsetting is hidden.
            QTRY_VERIFY(!findItem(view, "fkGlobalsetting")->isVisible());
            QCOMPARE(keyboardCommands(), 0);
        }
        {
            // A fresh QSettings reads the file as the first window left it.
            const QSettings stored(appConfigPath(), QSettings::IniFormat);
            QCOMPARE(stored.value("common/total").toInt(), 32);
            QCOMPARE(stored.value("common/0").toInt(), 1);
            QCOMPARE(stored.value("common/1").toInt(), 2);
            QCOMPARE(stored.value("common/2").toInt(), 1);
            QCOMPARE(stored.value("common/5").toString(), QStringLiteral("false"));
            // The other keys of the file are kept.
            QCOMPARE(stored.value("common/name").toString(), QStringLiteral("R5 Studio"));
        }

        // The window built again on the same folder.
        Widget window;
        // Built again from the same file; no selector is touched in this part.
        startProgram(window);
        myQQuickView *view = window.view();
        QCOMPARE(sceneValue(view, "skin_No").toInt(), 2);
        QCOMPARE(view->audioEnabled, false);
        QList<QQuickItem *> images;
        collectImages(view->rootObject(), images);
        // More than 20 pictures must be found. Each one must come from the skin2 folder and reach
        // status 1 within five seconds, so a skin2 file that fails to load shows here.
        QVERIFY(images.size() > 20);
        for (QQuickItem *image : images) {
            const QString source = image->property("source").toUrl().toString();
            QVERIFY2(source.contains("/skin2/"), qPrintable(source));
            QTRY_COMPARE_WITH_TIMEOUT(image->property("status").toInt(), 1 /* Ready */, 5000);
        }
        // The selectors start on the stored choice, not on row 0.
        QCOMPARE(findItem(view, "skinSelector")->property("defaultIndex").toInt(), 1);
        QCOMPARE(findItem(view, "soundSelector")->property("defaultIndex").toInt(), 1);
    }

    // Tries every control at once, checks each takes effect in the scene, then closes with the
    // settings button instead of apply. The file must stay byte for byte the same and the next
    // start must show the values it shows now.
    void changesNotAppliedAreGoneAtTheNextStart()
    {
        // Raw bytes, so at 156 even a rewrite with the same values in another order counts as a
        // change.
        const QByteArray before = WorkDir::readFile(appConfigPath());
        QVERIFY(!before.isEmpty());
        {
            Widget window;
            startProgram(window);
            myQQuickView *view = window.view();
            QCOMPARE(view->audioEnabled, false);
            r5sim::clearTranscript();

            openPanel(view);
            choose(view, "skinSelector", 1);
            choose(view, "soundSelector", 0);
            choose(view, "animationSelector", 1);
            choose(view, "languageSelector", 0);
            click(view, findItem(view, "largerCheck"));
            click(view, findItem(view, "swatch2"));
            // All of it in effect at once.
            QCOMPARE(sceneValue(view, "skin_No").toInt(), 2);
            QCOMPARE(view->audioEnabled, true);
            QCOMPARE(sceneValue(view, "animation_speed").toInt(), 10);
            QCOMPARE(sceneValue(view, "globalSetting_size").toInt(), 12);
            QCOMPARE(sceneValue(view, "globalSetting_fontFamily").toString(),
                     QStringLiteral("Noto Sans CJK SC"));
            QCOMPARE(findItem(view, "fnItem")->property("labels").toStringList().value(0),
                     QString::fromUtf8("按键"));
            QCOMPARE(sceneValue(view, "globalSetting_color").value<QColor>(), QColor(255, 180, 0));

            // Closed without applying.
            click(view, findItem(view, "settingsButton"));
            // Pressing the settings button again hides the panel the same way apply does, but
            // without storing.
            QTRY_VERIFY(!findItem(view, "fkGlobalsetting")->isVisible());
            QCOMPARE(keyboardCommands(), 0);
        }
        // Compared after the window is gone, so anything written on destruction is included.
        QCOMPARE(WorkDir::readFile(appConfigPath()), before);

        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        QCOMPARE(sceneValue(view, "skin_No").toInt(), 1);
        QCOMPARE(view->audioEnabled, false);
        // Row 1 of the animation selector gave 10 above; 800 here is the value the file held
        // before the test.
        QCOMPARE(sceneValue(view, "animation_speed").toInt(), 800);
        QCOMPARE(sceneValue(view, "globalSetting_size").toInt(), 11);
        QCOMPARE(sceneValue(view, "globalSetting_fontFamily").toString(), QStringLiteral("Arial"));
        QCOMPARE(findItem(view, "fnItem")->property("labels").toStringList().value(0),
                 QStringLiteral("KEY"));
        QCOMPARE(sceneValue(view, "globalSetting_color").value<QColor>(), QColor(0, 255, 255));
    }

    // Seeds common/1 = 2 and common/7 = 1 so the start shows skin 2 and size 12. Reset brings back
    // skin 1 and size 11 in the scene and writes common/1 = 1 to the file at once, without apply
    // and without a keyboard command.
    void resetRestoresTheShippedSettingsWithoutTheKeyboard()
    {
        setStoredEntry(1, 2);
        setStoredEntry(7, 1);
        Widget window;
        startProgram(window);
        myQQuickView *view = window.view();
        QCOMPARE(sceneValue(view, "skin_No").toInt(), 2);
        QCOMPARE(sceneValue(view, "globalSetting_size").toInt(), 12);
        r5sim::clearTranscript();

        openPanel(view);
        click(view, findItem(view, "settingsResetButton"));
        // Waits for the reset to reach the scene; the other values are then checked without
        // polling.
        QTRY_COMPARE(sceneValue(view, "skin_No").toInt(), 1);
        QCOMPARE(sceneValue(view, "globalSetting_size").toInt(), 11);
        QCOMPARE(view->audioEnabled, false);
        QCOMPARE(QSettings(appConfigPath(), QSettings::IniFormat).value("common/1").toInt(), 1);
        QCOMPARE(keyboardCommands(), 0);
    }
};

QTEST_MAIN(SettingsEndToEndTest)
#include "tst_e2e_settings.moc"
