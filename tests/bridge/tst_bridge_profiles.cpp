// The profile store: profile count, default profile, export, import and reset
// of profile files, through the file-dialog seam and in a temporary directory.
#include "fake_user_dialogs.h"
#include "myqquickview.h"
#include "value_lists.h"
#include "view_fixture.h"

#include <QtCore/QStandardPaths>
#include <QtTest/QtTest>

#include <climits>
#include <memory>

namespace {

// Profile files as the store writes them. A and B have the same size.
const QByteArray kProfile1 = "[color]\nledType=1, 1, 1, 1, 1, 1, 1\n";
// The three profile files differ only in their ledType digit, so ledTypeOf shows which file a
// profile was read from.
const QByteArray kProfile2 = "[color]\nledType=2, 2, 2, 2, 2, 2, 2\n";
const QByteArray kProfile3 = "[color]\nledType=3, 3, 3, 3, 3, 3, 3\n";
// The default file holds 21 colour values and a ledType unlike any profile's, so a reset is easy
// to recognise.
const QByteArray kDefault =
    "[color]\ncolor=255, 0, 0, 0, 255, 0, 255, 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 255, "
    "255, 255, 255\nledType=9, 8, 7, 6, 5, 4, 3\n";
const QByteArray kImportA = "[color]\nledType=5, 6, 7, 8, 9, 1, 2\n";
const QByteArray kImportB = "[color]\nledType=6, 7, 8, 9, 1, 2, 3\n";
// kImportA, kImportB and kDefaultSameSize have the same byte count.
// sameSizeReplacementsInARowAreRead checks this before relying on it.
const QByteArray kDefaultSameSize = "[color]\nledType=9, 8, 7, 6, 5, 4, 3\n";

} // namespace

// init builds a fresh settings directory, dialog fake and view for each test, and cleanup tears
// them down. No state is carried from one test to the next.
class BridgeProfiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsDir> dir;
    std::unique_ptr<myQQuickView> view;
    std::unique_ptr<FakeUserDialogs> dialogs;

    void makeView()
    {
        // The view picks up HWDef.bin and the profile files when it is constructed. A test that
        // changes those files first must therefore build a new view.
        view = std::make_unique<myQQuickView>();
    }

    QList<int> ledTypeOf(int profile)
    {
        // The profile is chosen by setting currentProfile, which stays changed after the call.
        // integers turns the returned variant list into ints for comparison.
        view->currentProfile = uchar(profile);
        return integers(view->ui_88H_GetLEDType());
    }

private slots:
    void init()
    {
        // All settings files are written before the view is made. maxProfile=3 gives profiles 0 to
        // 2, backed by p1.bin to p3.bin, and pD.bin is the default profile.
        dir = std::make_unique<SettingsDir>();
        QVERIFY(dir->isValid());
        QVERIFY(dir->writeSetting("HWDef.bin", "[common]\nkbLayoutType=1\nmaxProfile=3\n"));
        QVERIFY(dir->writeSetting("p1.bin", kProfile1));
        QVERIFY(dir->writeSetting("p2.bin", kProfile2));
        QVERIFY(dir->writeSetting("p3.bin", kProfile3));
        QVERIFY(dir->writeSetting("pD.bin", kDefault));

        dialogs = std::make_unique<FakeUserDialogs>();
        makeView();
    }

    void cleanup()
    {
        // The view is destroyed before the directory, so any settings it still has to write reach
        // files that still exist.
        view.reset();
        dir.reset();
        dialogs.reset();
    }

    // ---- profile count and default profile ---------------------------------

    void maxProfileFollowsTheHardwareFile_data()
    {
        QTest::addColumn<QByteArray>("hardware");
        QTest::addColumn<int>("count");
        // The count follows maxProfile but is capped at 10. A missing key or a non-numeric value
        // gives zero profiles.
        QTest::newRow("5") << QByteArray("[common]\nmaxProfile=5\n") << 5;
        QTest::newRow("9") << QByteArray("[common]\nmaxProfile=9\n") << 9;
        QTest::newRow("12 is capped") << QByteArray("[common]\nmaxProfile=12\n") << 10;
        QTest::newRow("key missing") << QByteArray("[common]\nmaxMacro=3\n") << 0;
        QTest::newRow("not a number") << QByteArray("[common]\nmaxProfile=many\n") << 0;
    }

    void maxProfileFollowsTheHardwareFile()
    {
        QFETCH(QByteArray, hardware);
        QFETCH(int, count);
        // The old view goes before the hardware file is rewritten, and a new view then reads the
        // new count.
        view.reset();
        QVERIFY(dir->writeSetting("HWDef.bin", hardware));
        makeView();

        QCOMPARE(int(view->getMaxProfile()), count);
        // profileSettings holds one settings object per profile, in order, and profile n is backed
        // by p(n+1).bin: index 0 is p1.bin.
        QCOMPARE(view->profileSettings.size(), count);
        for (int n = 0; n < count; ++n)
            QCOMPARE(QFileInfo(view->profileSettings.at(n)->fileName()).fileName(),
                     QStringLiteral("p%1.bin").arg(n + 1));
    }

    void loadDefaultProfileReadsTheDefaultFile_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("expected");
        // A comma-separated value is returned as a QStringList of its items, not as integers.
        QTest::newRow("colours") << QStringLiteral("color/color")
                                 << QStringList{"255", "0",   "0",   "0",   "255", "0",   "255",
                                                "255", "0",   "0",   "0",   "255", "0",   "255",
                                                "255", "255", "0",   "255", "255", "255", "255"};
        QTest::newRow("lighting mode") << QStringLiteral("color/ledType")
                                       << QStringList{"9", "8", "7", "6", "5", "4", "3"};
    }

    void loadDefaultProfileReadsTheDefaultFile()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        const QVariant value = view->loadDefaultProfile(key);
        QCOMPARE(value.typeId(), int(QMetaType::QStringList));
        QCOMPARE(value.toStringList(), expected);
    }

    void loadDefaultProfileGivesAnInvalidValueForWhatIsMissing()
    {
        // A missing key, a group that is not in the file, and a missing default file each give an
        // invalid QVariant rather than an empty list.
        QVERIFY(!view->loadDefaultProfile(QStringLiteral("color/none")).isValid());
        QVERIFY(!view->loadDefaultProfile(QStringLiteral("userPicture/0")).isValid());
        QVERIFY(QFile::remove(dir->setting("pD.bin")));
        QVERIFY(!view->loadDefaultProfile(QStringLiteral("color/ledType")).isValid());
    }

    // ---- export -------------------------------------------------------------

    void exportCopiesTheProfileFile_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("targetExists");
        // Profile n exports p(n+1).bin. The third row exports onto an existing 500-byte file, so
        // the exact comparison shows the target is replaced whole and not only overwritten at its
        // start.
        QTest::newRow("profile 0") << 0 << kProfile1 << false;
        QTest::newRow("profile 2") << 2 << kProfile3 << false;
        QTest::newRow("onto an existing, longer file") << 0 << kProfile1 << true;
    }

    void exportCopiesTheProfileFile()
    {
        QFETCH(int, profile);
        QFETCH(QByteArray, source);
        QFETCH(bool, targetExists);
        dialogs->answer = dir->filePath("export.pf");
        if (targetExists)
            QVERIFY(WorkDir::writeFile(dialogs->answer, QByteArray(500, 'x')));

        view->saveProfile(profile);

        QCOMPARE(WorkDir::readFile(dialogs->answer), source);
        QCOMPARE(dialogs->saves().size(), 1);
        // The save dialog must be parented to the view, with the caption "Save File", the .pf
        // filter and the desktop as the start directory. It is the only dialog shown: none for
        // opening a file.
        QCOMPARE(dialogs->saves()[0].parent, static_cast<QWidget *>(view.get()));
        QCOMPARE(dialogs->saves()[0].caption, QStringLiteral("Save File"));
        QCOMPARE(dialogs->saves()[0].filter, QStringLiteral("Profile(*.pf)"));
        QCOMPARE(dialogs->saves()[0].dir, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
        QVERIFY(dialogs->opens().isEmpty());
    }

    void exportHoldsChangesNotYetWritten()
    {
        view->currentProfile = 1;
        // The setter changes profile 1 without writing its file at once. The export must contain
        // the new value, and the exported bytes must match p2.bin as it now stands.
        view->ui_08H_SetLEDType(4, 4, 4, 4, 4, 4, 4);
        dialogs->answer = dir->filePath("export.pf");

        view->saveProfile(1);

        const QByteArray exported = WorkDir::readFile(dialogs->answer);
        QVERIFY(exported.contains("ledType=4, 4, 4, 4, 4, 4, 4"));
        QCOMPARE(exported, dir->readSetting("p2.bin"));
    }

    void exportKeepsThePathAsChosen()
    {
        dialogs->answer = dir->filePath("no-extension");
        view->saveProfile(0);
        QCOMPARE(WorkDir::readFile(dialogs->answer), kProfile1);
        // No ".pf" is added to a path chosen without an extension.
        QVERIFY(!QFile::exists(dialogs->answer + ".pf"));
    }

    // Nothing to copy: the file the user already has stays, and they are told.
    void exportWithTheProfileFileMissingKeepsAnExistingFile()
    {
        const QByteArray existing = "an earlier export\n";
        dialogs->answer = dir->filePath("mine.pf");
        QVERIFY(WorkDir::writeFile(dialogs->answer, existing));
        // With p1.bin removed there is nothing to copy. The existing target must survive, and one
        // warning must name both the target and the missing profile file.
        QVERIFY(QFile::remove(dir->setting("p1.bin")));

        view->saveProfile(0);

        QCOMPARE(WorkDir::readFile(dialogs->answer), existing);
        QCOMPARE(dialogs->warnings.size(), 1);
        QVERIFY(dialogs->warnings.first().text.contains(dialogs->answer));
        QVERIFY(dialogs->warnings.first().text.contains(dir->setting("p1.bin")));
    }

    void exportOntoTheProfileFileItselfKeepsIt()
    {
        // Choosing the profile file itself as the target must leave its bytes and the profile's
        // values as they were.
        dialogs->answer = dir->setting("p1.bin");
        view->saveProfile(0);
        QCOMPARE(dir->readSetting("p1.bin"), kProfile1);
        QCOMPARE(ledTypeOf(0), QList<int>(7, 1));
    }

    // ---- import and reset ---------------------------------------------------

    void importReplacesTheProfileFile()
    {
        const QString file = dir->filePath("a.pf");
        QVERIFY(WorkDir::writeFile(file, kImportA));
        dialogs->answer = file;
        // The file name is remembered to show that the import changes the file's contents while
        // the profile still uses the same path.
        const QString fileName = view->profileSettings.at(2)->fileName();

        // Only profile 2 changes: p3.bin takes the imported bytes and its values are read afresh,
        // while profiles 0 and 1 and their files stay as they were.
        view->loadProfile(2);

        QCOMPARE(dialogs->opens().size(), 1);
        QCOMPARE(dialogs->opens()[0].parent, static_cast<QWidget *>(view.get()));
        // The open dialog has the same parent, filter and start directory as the save dialog, with
        // the caption "Open File", and no save dialog is shown.
        QCOMPARE(dialogs->opens()[0].caption, QStringLiteral("Open File"));
        QCOMPARE(dialogs->opens()[0].filter, QStringLiteral("Profile(*.pf)"));
        QCOMPARE(dialogs->opens()[0].dir, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
        QVERIFY(dialogs->saves().isEmpty());

        QCOMPARE(dir->readSetting("p3.bin"), kImportA);
        QCOMPARE(view->profileSettings.size(), 3);
        QCOMPARE(view->profileSettings.at(2)->fileName(), fileName);
        QCOMPARE(ledTypeOf(2), (QList<int>{5, 6, 7, 8, 9, 1, 2}));
        QCOMPARE(ledTypeOf(0), QList<int>(7, 1));
        QCOMPARE(ledTypeOf(1), QList<int>(7, 2));
        QCOMPARE(dir->readSetting("p1.bin"), kProfile1);
        QCOMPARE(dir->readSetting("p2.bin"), kProfile2);
    }

    void exportThenImportMakesTheFilesIdentical()
    {
        view->currentProfile = 0;
        // The 21 colours set here are still pending in profile 0. Saving writes them into p1.bin
        // and the export, and loading the export into profile 2 makes all three files identical.
        view->ui_30H_SetColor(QVariantList(21, QVariant(128)));
        dialogs->answer = dir->filePath("profile.pf");
        view->saveProfile(0);
        view->loadProfile(2);

        QCOMPARE(dir->readSetting("p3.bin"), dir->readSetting("p1.bin"));
        QCOMPARE(dir->readSetting("p3.bin"), WorkDir::readFile(dialogs->answer));
        view->currentProfile = 2;
        QCOMPARE(integers(view->ui_B0H_GetColor()), QList<int>(21, 128));
    }

    void importOfAFileThatIsNotIniLeavesDefaults()
    {
        // The length 22 is passed explicitly because the data contains zero bytes, and a C-string
        // length count would stop at the first one.
        const QByteArray garbage("\x00\x01\xff\xfe binary \x00 stuff", 22);
        dialogs->answer = dir->filePath("garbage.pf");
        QVERIFY(WorkDir::writeFile(dialogs->answer, garbage));

        view->loadProfile(1);

        // The bytes are copied unchanged even though they are not INI text. The profile then reads
        // as no LED type, no colours and a picture of 512 zeros.
        QCOMPARE(dir->readSetting("p2.bin"), garbage);
        view->currentProfile = 1;
        QVERIFY(view->ui_88H_GetLEDType().isEmpty());
        QVERIFY(view->ui_B0H_GetColor().isEmpty());
        QCOMPARE(integers(view->ui_92H_GetUserPicture(0)), QList<int>(512, 0));
    }

    void resetCopiesTheDefaultFile()
    {
        view->currentProfile = 1;
        QCOMPARE(integers(view->ui_88H_GetLEDType()), QList<int>(7, 2));

        // A reset copies pD.bin over p2.bin without showing any dialog and reloads the profile, so
        // it now has the default's ledType and all 21 colours.
        view->resetProfile(1);

        QVERIFY(dialogs->opens().isEmpty());
        QVERIFY(dialogs->saves().isEmpty());
        QCOMPARE(dir->readSetting("p2.bin"), kDefault);
        QCOMPARE(integers(view->ui_88H_GetLEDType()), (QList<int>{9, 8, 7, 6, 5, 4, 3}));
        QCOMPARE(integers(view->ui_B0H_GetColor()).size(), 21);
    }

    // Qt keeps one parsed cache per file; a copy of the same size must still
    // be read afresh, however quickly it follows the last one.
    void sameSizeReplacementsInARowAreRead_data()
    {
        QTest::addColumn<bool>("withReset");
        QTest::newRow("import, import") << false;
        QTest::newRow("import, reset") << true;
    }

    void sameSizeReplacementsInARowAreRead()
    {
        QFETCH(bool, withReset);
        // The default is replaced by a version the same size as the two imports. 200 rounds then
        // swap same-size files in quick succession, and every round must show the new values.
        QVERIFY(dir->writeSetting("pD.bin", kDefaultSameSize));
        const QString fileA = dir->filePath("a.pf");
        const QString fileB = dir->filePath("b.pf");
        QVERIFY(WorkDir::writeFile(fileA, kImportA));
        QVERIFY(WorkDir::writeFile(fileB, kImportB));
        QCOMPARE(kImportA.size(), kImportB.size());
        QCOMPARE(kImportA.size(), kDefaultSameSize.size());

        for (int round = 0; round < 200; ++round) {
            dialogs->answer = fileA;
            view->loadProfile(0);
            QCOMPARE(ledTypeOf(0), (QList<int>{5, 6, 7, 8, 9, 1, 2}));
            if (withReset) {
                view->resetProfile(0);
                QCOMPARE(ledTypeOf(0), (QList<int>{9, 8, 7, 6, 5, 4, 3}));
            } else {
                dialogs->answer = fileB;
                view->loadProfile(0);
                QCOMPARE(ledTypeOf(0), (QList<int>{6, 7, 8, 9, 1, 2, 3}));
            }
        }
    }

    void replacedSettingsNeverWriteBack_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("import") << true;
        QTest::newRow("reset") << false;
    }

    void replacedSettingsNeverWriteBack()
    {
        QFETCH(bool, import);
        dialogs->answer = dir->filePath("a.pf");
        QVERIFY(WorkDir::writeFile(dialogs->answer, kImportA));
        view->currentProfile = 0;
        view->ui_08H_SetLEDType(4, 4, 4, 4, 4, 4, 4);   // pending in the old object

        if (import)
            view->loadProfile(0);
        else
            view->resetProfile(0);
        // Objects queued for deferred deletion are destroyed at this point. The change left
        // pending in the replaced settings object must not reach p1.bin when that happens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // Destroying the view flushes whatever is still held. p1.bin must still be exactly the
        // imported or default bytes.
        view.reset();

        QCOMPARE(dir->readSetting("p1.bin"), import ? kImportA : kDefault);
    }

    void writesAfterAReplacementReachTheNewFile()
    {
        // After a reset, writes go to the new settings object. Destroying the view flushes them,
        // and a fresh view reads ledType 4 together with the default's 21 colours.
        view->resetProfile(0);
        view->currentProfile = 0;
        view->ui_08H_SetLEDType(4, 4, 4, 4, 4, 4, 4);
        view.reset();

        makeView();
        QCOMPARE(ledTypeOf(0), QList<int>(7, 4));
        QCOMPARE(integers(view->ui_B0H_GetColor()).size(), 21);
    }

    // ---- what touches no file ---------------------------------------------------

    void invalidProfileNumbersTouchNoFile_data()
    {
        // Six out-of-range numbers for each of the three operations give 18 rows. 3 is one past
        // the last profile, since maxProfile=3 in init.
        QTest::addColumn<int>("operation");   // 0 export, 1 import, 2 reset
        QTest::addColumn<int>("profile");
        const char *names[] = {"export", "import", "reset"};
        for (int operation = 0; operation < 3; ++operation)
            for (int profile : {-1, 3, 10, 255, INT_MAX, INT_MIN})
                QTest::addRow("%s %d", names[operation], profile) << operation << profile;
    }

    void invalidProfileNumbersTouchNoFile()
    {
        QFETCH(int, operation);
        QFETCH(int, profile);
        dialogs->answer = dir->filePath("a.pf");
        QVERIFY(WorkDir::writeFile(dialogs->answer, kImportA));
        // The directory's contents and the list of settings pointers are captured first.
        // Afterwards no dialog may have been shown, no file changed and no settings object
        // swapped.
        const QMap<QString, QByteArray> before = dir->snapshot();
        QList<QSettings *> objects = view->profileSettings;

        if (operation == 0)
            view->saveProfile(profile);
        else if (operation == 1)
            view->loadProfile(profile);
        else
            view->resetProfile(profile);

        QVERIFY(dialogs->saves().isEmpty());
        QVERIFY(dialogs->opens().isEmpty());
        QCOMPARE(dir->snapshot(), before);
        QCOMPARE(view->profileSettings, objects);
    }

    void cancelledDialogsChangeNothing()
    {
        const QMap<QString, QByteArray> before = dir->snapshot();
        QList<QSettings *> objects = view->profileSettings;
        // An empty answer stands for a cancelled dialog. Each dialog is still shown once, but
        // neither files nor settings objects change.
        dialogs->answer.clear();

        view->saveProfile(0);
        view->loadProfile(0);

        QCOMPARE(dialogs->saves().size(), 1);
        QCOMPARE(dialogs->opens().size(), 1);
        QCOMPARE(dir->snapshot(), before);
        QCOMPARE(view->profileSettings, objects);
    }

    void replacementFromAnUnreadableSourceKeepsTheProfile_data()
    {
        QTest::addColumn<bool>("import");
        QTest::newRow("import of a missing file") << true;
        QTest::newRow("reset without a default file") << false;
    }

    void replacementFromAnUnreadableSourceKeepsTheProfile()
    {
        QFETCH(bool, import);
        // missing.pf is never created. A missing import file and a missing default file must both
        // leave p1.bin and profile 0's values as they were.
        dialogs->answer = dir->filePath("missing.pf");
        if (!import)
            QVERIFY(QFile::remove(dir->setting("pD.bin")));

        if (import)
            view->loadProfile(0);
        else
            view->resetProfile(0);

        QCOMPARE(dir->readSetting("p1.bin"), kProfile1);
        QCOMPARE(ledTypeOf(0), QList<int>(7, 1));
    }

    void importOfTheProfileFileItselfKeepsIt()
    {
        // Importing a profile's own file onto itself must keep its bytes and values.
        dialogs->answer = dir->setting("p2.bin");
        view->loadProfile(1);
        QCOMPARE(dir->readSetting("p2.bin"), kProfile2);
        QCOMPARE(ledTypeOf(1), QList<int>(7, 2));
    }

    // ---- the file format ------------------------------------------------------

    void profileKeysReadBackAsTheSameIntegers()
    {
        QVariantList colours;
        QVariantList picture;
        QVariantList matrix;
        QList<int> colourInts, pictureInts, matrixInts;
        // All values stay within 0 to 255: colours run from 0 to 240, and the picture and matrix
        // values are taken modulo 256.
        for (int i = 0; i < 21; ++i) {
            colours.append(i * 12);
            colourInts.append(i * 12);
        }
        for (int i = 0; i < 512; ++i) {
            picture.append((i * 37) % 256);
            pictureInts.append((i * 37) % 256);
        }
        for (int i = 0; i < 256; ++i) {
            matrix.append((i * 11) % 256);
            matrixInts.append((i * 11) % 256);
        }

        view->currentProfile = 2;
        // The hex values 0x3F and 0xC1 must read back as the same integers as their decimal forms.
        view->ui_08H_SetLEDType(0, 63, 2, 1, 7, 0x3F, 0xC1);
        view->ui_30H_SetColor(colours);
        view->ui_12H_SetUserPicture(3, 255, picture);
        view->ui_0C0DH_SetKeyMatrix(matrix);
        // Destroying the view writes everything out. A new view then reads the same integers back
        // from the files alone.
        view.reset();

        makeView();
        view->currentProfile = 2;
        QCOMPARE(integers(view->ui_88H_GetLEDType()), (QList<int>{0, 63, 2, 1, 7, 0x3F, 0xC1}));
        QCOMPARE(integers(view->ui_B0H_GetColor()), colourInts);
        QCOMPARE(integers(view->ui_92H_GetUserPicture(3)), pictureInts);
        QList<int> readMatrix;
        // The matrix is read back from keys keydefine1/0 to keydefine1/127. Joined in order, their
        // lists must equal the 256 values written.
        for (int m = 0; m < 128; ++m)
            readMatrix << integers(view->profile(2)->value(QStringLiteral("keydefine1/%1").arg(m)).toList());
        QCOMPARE(readMatrix, matrixInts);
    }
};

QTEST_MAIN(BridgeProfiles)
#include "tst_bridge_profiles.moc"
