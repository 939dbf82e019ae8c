// The application configuration list in apConfig.bin and its reset from
// apConfigD.bin, in a temporary directory.
#include "myqquickview.h"
#include "view_fixture.h"

#include <QtTest/QtTest>

#include <memory>

namespace {

// The defaults, in the layout the settings store writes.
const QByteArray kDefaults = "[common]\n0=1\n1=2\n2=0\n3=1\n4=0\n5=false\n6=\nname=R5 Studio\n"
                             "product_name=R5, R5 Pro\ntotal=7\n";

// The list as the settings page hands it over: numbers (JavaScript numbers
// arrive as doubles), a truth value and texts.
QVariantList sceneList()
{
    // Thirty-two entries: eight at the start, 21 byte values and three at the end. The texts hold
    // commas, semicolons, quotes, '&' and '=' so that a store that splits or escapes them badly
    // shows up.
    QVariantList list{1.0, 2.0, 0.0, 1.0, 3.0, true,
                      QStringLiteral("file:/home/user/Pictures/sea, sky; \"wide\".png"), 1.0};
    // The values run through (i * 13) mod 256; for example, i = 20 gives 260 mod 256 = 4.
    for (int i = 0; i < 21; ++i)
        list.append(double((i * 13) % 256));
    list << 6.0 << 7.0 << QStringLiteral("https://example.com/r5?lang=en&x=1,2");
    return list;
}

QStringList texts(const QVariantList &list)
{
    // Compares through toString so that the double 1.0 handed over and the text "1" read back from
    // the file both become "1".
    QStringList result;
    for (const QVariant &value : list)
        result.append(value.toString());
    return result;
}

} // namespace

class BridgeAppConfig : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsDir> dir;
    // Destroyed before the folder in cleanup(), so the view's settings are written out while the
    // directory is still there.
    std::unique_ptr<myQQuickView> view;

    void makeView() { view = std::make_unique<myQQuickView>(); }

private slots:
    void init()
    {
        dir = std::make_unique<SettingsDir>();
        QVERIFY(dir->isValid());
        // The defaults file and the configuration start identical, so a reset must leave exactly
        // these bytes.
        QVERIFY(dir->writeSetting("apConfigD.bin", kDefaults));
        QVERIFY(dir->writeSetting("apConfig.bin", kDefaults));
        makeView();
    }

    void cleanup()
    {
        view.reset();
        dir.reset();
    }

    void savedListLoadsBackInOrder()
    {
        const QVariantList list = sceneList();
        QCOMPARE(list.size(), 32);
        view->saveApConfig(list);

        QVariantList loaded = view->loadApConfig();
        QCOMPARE(loaded.size(), 32);
        QStringList expected{"1", "2", "0", "1", "3", "true",
                             "file:/home/user/Pictures/sea, sky; \"wide\".png", "1"};
        for (int i = 0; i < 21; ++i)
            expected.append(QString::number((i * 13) % 256));
        expected << "6" << "7" << "https://example.com/r5?lang=en&x=1,2";
        QCOMPARE(texts(loaded), expected);

        // And from the file, through a new view.
        view.reset();
        QVERIFY(dir->readSetting("apConfig.bin").contains("total=32"));
        makeView();
        loaded = view->loadApConfig();
        QCOMPARE(texts(loaded), expected);
        QCOMPARE(loaded.at(5).toBool(), true);
        QCOMPARE(loaded.at(30).toInt(), 7);
        // Index 8 + 3 * 6 + 2 = 28 is the 21st byte value, i = 20, which is 260 mod 256 = 4.
        QCOMPARE(loaded.at(8 + 3 * 6 + 2).toInt(), (20 * 13) % 256);   // blue of colour 6
        // Keys nobody writes survive.
        QCOMPARE(view->appSettings->value("common/name").toString(), QStringLiteral("R5 Studio"));
    }

    void shorterListHidesTheOldEntries()
    {
        view->saveApConfig(sceneList());
        view->saveApConfig({QStringLiteral("a"), 5, false});

        QCOMPARE(texts(view->loadApConfig()), (QStringList{"a", "5", "false"}));
        view->appSettings->sync();
        const QByteArray file = dir->readSetting("apConfig.bin");
        // The shorter list sets total=3, while the old keys up to 31 stay in the file and are only
        // hidden by the count.
        QVERIFY(file.contains("total=3"));
        QVERIFY(file.contains("\n31="));
    }

    void totalBeyondTheKeysGivesZero()
    {
        view.reset();
        QVERIFY(dir->writeSetting("apConfig.bin", "[common]\ntotal=2\n0=abc\n"));
        makeView();

        const QVariantList loaded = view->loadApConfig();
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded.at(0).toString(), QStringLiteral("abc"));
        // The count asks for two entries but only key 0 exists, so the second comes back as the
        // integer 0, not as an empty text.
        QCOMPARE(loaded.at(1), QVariant(0));
    }

    void missingFileLoadsEmptyAndTheFirstSaveCreatesIt()
    {
        view.reset();
        QVERIFY(QFile::remove(dir->setting("apConfig.bin")));
        makeView();

        // Without a file, nothing is loaded; the save then creates the file, which a new view
        // reads.
        QVERIFY(view->loadApConfig().isEmpty());
        view->saveApConfig({1, 2});
        view.reset();
        makeView();
        QCOMPARE(texts(view->loadApConfig()), (QStringList{"1", "2"}));
    }

    void resetCopiesTheDefaults()
    {
        view->saveApConfig(sceneList());
        view->appSettings->sync();
        QCOMPARE(view->loadApConfig().size(), 32);

        view->resetApconfig();

        // A reset copies the defaults byte for byte, so any key written before is gone, not just
        // hidden.
        QCOMPARE(dir->readSetting("apConfig.bin"), kDefaults);
        QCOMPARE(texts(view->loadApConfig()), (QStringList{"1", "2", "0", "1", "0", "false", ""}));
        // The comma-separated product name reads back as a list of two texts.
        QCOMPARE(view->appSettings->value("common/product_name").toStringList(),
                 (QStringList{"R5", "R5 Pro"}));
    }

    void resetDropsUnsavedChangesForGood()
    {
        view->saveApConfig({9, 9, 9});   // not yet written to the file
        view->resetApconfig();
        // Runs pending deleteLater() deletions and posted events, then destroys the view, so any
        // late flush has had its chance before the file is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        view.reset();

        QCOMPARE(dir->readSetting("apConfig.bin"), kDefaults);
    }

    // Qt keeps one parsed cache per file; the copy must be read afresh even
    // when it has the size of the file it replaces and follows it at once.
    void sameSizeResetsInARowAreRead()
    {
        // A saved {6} gives a file of the same size as these defaults, since only one digit
        // differs; the check in round 0 confirms this.
        const QByteArray defaults = "[common]\n0=5\ntotal=1\n";
        view.reset();
        QVERIFY(dir->writeSetting("apConfigD.bin", defaults));
        QVERIFY(dir->writeSetting("apConfig.bin", defaults));
        makeView();

        // Repeating the save and reset 200 times makes it likely that a round falls in the same
        // timestamp as the file it replaces.
        for (int round = 0; round < 200; ++round) {
            view->saveApConfig({6});
            if (round == 0) {
                view->appSettings->sync();
                QCOMPARE(dir->readSetting("apConfig.bin").size(), defaults.size());
            }
            view->resetApconfig();
            QCOMPARE(texts(view->loadApConfig()), QStringList{"5"});
        }
    }

    void resetWithoutDefaultsKeepsTheFile()
    {
        view->saveApConfig({3, 4});
        view->appSettings->sync();
        const QByteArray before = dir->readSetting("apConfig.bin");
        // With the defaults file gone, the reset must leave the configuration and every other key
        // unchanged.
        QVERIFY(QFile::remove(dir->setting("apConfigD.bin")));

        view->resetApconfig();

        QCOMPARE(dir->readSetting("apConfig.bin"), before);
        QCOMPARE(texts(view->loadApConfig()), (QStringList{"3", "4"}));
        QCOMPARE(view->appSettings->value("common/name").toString(), QStringLiteral("R5 Studio"));
    }

    void noSettingsObjectIsHarmless()
    {
        // Deleting the object and clearing the pointer leaves the view without any settings
        // object.
        delete view->appSettings;
        view->appSettings = nullptr;

        QVERIFY(view->loadApConfig().isEmpty());
        view->saveApConfig({1});
        view->resetApconfig();

        // The reset made a new settings object from the defaults, so the {1} saved without one is
        // gone.
        QVERIFY(view->appSettings);
        QCOMPARE(texts(view->loadApConfig()), (QStringList{"1", "2", "0", "1", "0", "false", ""}));
    }
};

QTEST_MAIN(BridgeAppConfig)
#include "tst_bridge_appconfig.moc"
