// Writes that fail: every settings write of the bridge in a folder it may not
// write keeps the file and the values read back as they were, still lets a
// change reach the keyboard, and warns once per file until a write of that
// file succeeds. Replacements (reset, import, export) that fail at any step
// leave the old file whole. As root the test runs itself again as nobody, so
// that file modes apply.
#include "fake_user_dialogs.h"
#include "hid_thread.h"
#include "myqquickview.h"
#include "unprivileged.h"
#include "value_lists.h"
#include "view_fixture.h"
#include "virtual_keyboard.h"

#include <QtTest/QtTest>

#include <functional>
#include <memory>

using ViewAction = std::function<void(myQQuickView *)>;
using ViewRead = std::function<QVariant(myQQuickView *)>;
// These declarations let the two std::function types be QTest data columns and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(ViewAction)
Q_DECLARE_METATYPE(ViewRead)

namespace {

// maxProfile=2 matches the two profile files p1.bin and p2.bin written in init.
const QByteArray kHardware = "[common]\nkbLayoutType=1\nmaxMacro=4\nmaxProfile=2\n";
// Every LED value is 1, so a read that is unchanged after a failed write returns seven 1s.
const QByteArray kProfile = "[color]\nledType=1, 1, 1, 1, 1, 1, 1\n";
// pD.bin holds values that differ from the profiles, so a reset or an import from it is visible as
// 9, 8, 7, 6, 5, 4, 3.
const QByteArray kDefault = "[color]\nledType=9, 8, 7, 6, 5, 4, 3\n";
const QByteArray kConfig = "[common]\ntotal=2\n0=1\n1=4\nname=R5 Studio\n";
// The defaults differ from apConfig.bin only in entry 1 (7 against 4), so a configuration reset
// that went through would change what is read.
const QByteArray kConfigDefaults = "[common]\ntotal=2\n0=1\n1=7\nname=R5 Studio\n";
const QByteArray kMacro = "[config]\nindex=0\ntotal=1\nrepeat=1\ndid=-1\n\n[macro]\n0=100   [Delay]\n";
// Index, repeat and the delay all differ from kMacro, so an import that went through would change
// both the lines and the binding.
const QByteArray kOtherMacro =
    "[config]\nindex=1\ntotal=1\nrepeat=2\ndid=-1\n\n[macro]\n0=200   [Delay]\n";
const QByteArray kStudio = "[page]\nlast=1\n";
// Message 4 is the warning title and message 5 its prefix; the escaped \n reaches the file as
// backslash-n, which QSettings reads back as a newline, giving the "Cannot write:\n" that
// verifyOneWarningFor expects.
const QByteArray kLanguage = "[font]\nfamily=Arial\ntotal=0\n[msg]\n4=Not saved\n5=Cannot write:\\n\n";

// Without the write bit on a folder no file can be created, renamed or removed in it, though files
// already there keep their own modes.
constexpr QFile::Permissions kReadOnlyFolder = QFile::ReadOwner | QFile::ExeOwner;
constexpr QFile::Permissions kWritableFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kReadOnlyFile = QFile::ReadOwner;

// Gives count copies of value, e.g. numbers(21, 40) is 21 entries of 40, the shape of a colour
// list.
QVariantList numbers(int count, int value)
{
    return QVariantList(count, QVariant(value));
}

} // namespace

class BridgeWrites : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsDir> dir;
    // The view holds a raw pointer to this worker, so cleanup destroys the view first.
    std::unique_ptr<Hid_Thread> hid;
    std::unique_ptr<myQQuickView> view;
    std::unique_ptr<FakeUserDialogs> dialogs;

    void makeView()
    {
        // The view gets the worker before the language is loaded, and loading kLanguage gives each
        // warning the known title and prefix checked below.
        view = std::make_unique<myQQuickView>();
        view->hid = hid.get();
        view->getGlobalStrings(QStringLiteral("031000"));
    }

    bool waitIdle()
    {
        // Waits up to five seconds for the worker to report the device free, so no write to the
        // keyboard is still running when the test reloads or tears down.
        return QTest::qWaitFor([this] { return hid->deviceFree.load(); }, 5000);
    }

    bool setMode(const QString &relative, QFile::Permissions mode)
    {
        // relative is resolved inside the settings tree; false means the mode could not be set.
        return QFile::setPermissions(dir->path(relative), mode);
    }

    // The one warning a failed write of `relative` gives.
    void verifyOneWarningFor(const QString &relative)
    {
        QCOMPARE(dialogs->warnings.size(), 1);
        const FakeUserDialogs::Warning &warning = dialogs->warnings.first();
        QCOMPARE(warning.title, QStringLiteral("Not saved"));
        // The expected text starts with the prefix, the absolute path and a newline, and must
        // carry some reason after that.
        const QString head = QStringLiteral("Cannot write:\n") + dir->path(relative) + u'\n';
        QVERIFY2(warning.text.startsWith(head), qPrintable(warning.text));
        QVERIFY2(warning.text.size() > head.size(), "no reason given");
    }

private slots:
    void initTestCase()
    {
        // File modes mean nothing to root, so the whole case is skipped when it cannot drop to
        // another user.
        if (!fileModesApply())
            QSKIP("running as root without setpriv: file modes do not apply");
    }

    void init()
    {
        // Clears the simulated keyboard so no state carries over from the previous test function.
        r5sim::reset();
        dir = std::make_unique<SettingsDir>();
        QVERIFY(dir->isValid());
        QVERIFY(dir->writeSetting("HWDef.bin", kHardware));
        QVERIFY(dir->writeSetting("p1.bin", kProfile));
        QVERIFY(dir->writeSetting("p2.bin", kProfile));
        QVERIFY(dir->writeSetting("pD.bin", kDefault));
        QVERIFY(dir->writeSetting("apConfig.bin", kConfig));
        QVERIFY(dir->writeSetting("apConfigD.bin", kConfigDefaults));
        QVERIFY(dir->writeSetting("r5studio.ini", kStudio));
        QVERIFY(dir->write("modules/macro/m.bin", kMacro));
        QVERIFY(dir->write("modules/i18n/lang_031000.ini", kLanguage));
        QVERIFY(dir->write("elsewhere/import.mc", kOtherMacro));
        QVERIFY(dir->write("elsewhere/import.pf", kDefault));

        hid = std::make_unique<Hid_Thread>();
        // The single record's paths point at the simulator, and currentDevice selects it, so
        // commands reach r5sim.
        hid->devices = {DeviceRecord{0, QStringLiteral("R5"), QString::fromLatin1(r5sim::kCommandPath),
                                     QString::fromLatin1(r5sim::kEventPath), 64}};
        hid->currentDevice = 0;
        dialogs = std::make_unique<FakeUserDialogs>();
        makeView();
    }

    void cleanup()
    {
        // Waits for the worker before anything is destroyed, since it may still be sending a
        // change.
        if (hid)
            QVERIFY(waitIdle());
        if (dir) {
            // Write permission is restored so the files in these folders can be deleted when dir
            // is destroyed.
            setMode("modules/setting", kWritableFolder);
            setMode("modules/macro", kWritableFolder);
        }
        // Destroyed in this order: the view uses hid and dialogs, and dir owns the files they
        // read.
        view.reset();
        hid.reset();
        dialogs.reset();
        dir.reset();
    }

    // ---- set slots ---------------------------------------------------------

    void failedWriteKeepsFileAndValues_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<ViewAction>("write");
        QTest::addColumn<ViewRead>("read");

        // folder is the one made read-only; file is the one whose warning is expected.
        const QString settings = QStringLiteral("modules/setting");
        const QString macros = QStringLiteral("modules/macro");
        const QString profile = QStringLiteral("modules/setting/p1.bin");
        QTest::newRow("lighting mode")
            << settings << profile
            << ViewAction([](myQQuickView *v) { v->ui_08H_SetLEDType(6, 5, 4, 3, 2, 1, 0); })
            << ViewRead([](myQQuickView *v) { return QVariant(v->ui_88H_GetLEDType()); });
        QTest::newRow("colours")
            << settings << profile
            << ViewAction([](myQQuickView *v) { v->ui_30H_SetColor(numbers(21, 40)); })
            << ViewRead([](myQQuickView *v) { return QVariant(v->ui_B0H_GetColor()); });
        QTest::newRow("picture")
            << settings << profile
            << ViewAction([](myQQuickView *v) { v->ui_12H_SetUserPicture(2, 0, numbers(512, 9)); })
            << ViewRead([](myQQuickView *v) { return QVariant(v->ui_92H_GetUserPicture(2)); });
        QTest::newRow("key matrix")
            << settings << profile
            << ViewAction([](myQQuickView *v) { v->ui_0C0DH_SetKeyMatrix(numbers(256, 7)); })
            << ViewRead([](myQQuickView *v) { return QVariant(v->getKeydefine(QVariant(5))); });
        QTest::newRow("configuration")
            << settings << QStringLiteral("modules/setting/apConfig.bin")
            << ViewAction([](myQQuickView *v) { v->saveApConfig(numbers(32, 3)); })
            << ViewRead([](myQQuickView *v) { return QVariant(v->loadApConfig()); });
        QTest::newRow("studio setting")
            << settings << QStringLiteral("modules/setting/r5studio.ini")
            << ViewAction([](myQQuickView *v) { QVERIFY(!v->saveStudioSetting("page/last", 5)); })
            << ViewRead([](myQQuickView *v) { return v->loadStudioSetting("page/last", -1); });
        QTest::newRow("macro lines")
            << macros << QStringLiteral("modules/macro/m.bin")
            << ViewAction([](myQQuickView *v) {
                   QCOMPARE(v->saveMacroIni(QStringLiteral("m"), {"1   [Delay]", "2   [Delay]"}),
                            QVariant(false));
               })
            << ViewRead([](myQQuickView *v) { return QVariant(v->loadMacroIni(QStringLiteral("m"))); });
        QTest::newRow("macro binding")
            << macros << QStringLiteral("modules/macro/m.bin")
            << ViewAction([](myQQuickView *v) { v->setMacroIniConfig(QStringLiteral("m"), {3, 2}); })
            << ViewRead([](myQQuickView *v) {
                   return QVariant(v->loadMacroIniConfig(QStringLiteral("m")));
               });
        // createMacroIni is expected to return an empty name when the new file cannot be made, and
        // the warning to name the file it would have created.
        QTest::newRow("new macro")
            << macros << QStringLiteral("modules/macro/Macro. 001.bin")
            << ViewAction([](myQQuickView *v) { QCOMPARE(v->createMacroIni(), QVariant(QString())); })
            << ViewRead([](myQQuickView *v) { return QVariant(v->getMacroIniNames()); });
    }

    void failedWriteKeepsFileAndValues()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(ViewAction, write);
        QFETCH(ViewRead, read);
        // The value is read while the folder is still writable, then the snapshot is taken after
        // the mode change and before the write.
        const QVariant before = read(view.get());
        QVERIFY(setMode(folder, kReadOnlyFolder));
        const QMap<QString, QByteArray> files = dir->snapshot();

        write(view.get());
        verifyOneWarningFor(file);
        QCOMPARE(dir->snapshot(), files);
        QCOMPARE(read(view.get()), before);

        // Once per file, however often it fails.
        write(view.get());
        // The second failure of the same file must not warn again.
        QCOMPARE(dialogs->warnings.size(), 1);

        // New objects on the files (which share Qt's cache of them) read what
        // the files hold, as the next start would.
        QVERIFY(waitIdle());
        // A fresh view re-reads the files, so a value kept only in memory or in a shared cache
        // would show up here.
        view.reset();
        makeView();
        QCOMPARE(read(view.get()), before);
        QCOMPARE(dir->snapshot(), files);
    }

    // Traces the warning state for p1.bin: two failures give one warning, a successful write
    // clears it without warning, and the next failure warns again, the second warning in all.
    void warningReturnsOnlyAfterAWriteSucceeded()
    {
        QVERIFY(setMode("modules/setting", kReadOnlyFolder));
        view->ui_30H_SetColor(numbers(21, 40));
        view->ui_30H_SetColor(numbers(21, 41));
        QCOMPARE(dialogs->warnings.size(), 1);

        QVERIFY(setMode("modules/setting", kWritableFolder));
        view->ui_30H_SetColor(numbers(21, 42));
        QCOMPARE(dialogs->warnings.size(), 1);
        // The colour list is written in QSettings' comma-and-space list form, so 42 appears as
        // "42, 42, ...".
        QVERIFY(dir->readSetting("p1.bin").contains("color=42, 42"));
        // Writing colours must leave the LED values of the same file as they were, seven 1s.
        QCOMPARE(integers(view->ui_88H_GetLEDType()), QList<int>(7, 1));

        QVERIFY(setMode("modules/setting", kReadOnlyFolder));
        view->ui_30H_SetColor(numbers(21, 43));
        QCOMPARE(dialogs->warnings.size(), 2);
        QCOMPARE(integers(view->ui_B0H_GetColor()), QList<int>(21, 42));
    }

    void eachFileWarnsOnItsOwn()
    {
        QVERIFY(setMode("modules/setting", kReadOnlyFolder));
        view->ui_30H_SetColor(numbers(21, 40));
        view->saveApConfig(numbers(32, 3));
        // Profile index 1 is the second profile, so this write goes to p2.bin; three different
        // files give three warnings in the order of the writes.
        view->currentProfile = 1;
        view->ui_30H_SetColor(numbers(21, 40));
        QCOMPARE(dialogs->warnings.size(), 3);
        QVERIFY(dialogs->warnings.at(1).text.contains(dir->setting("apConfig.bin")));
        QVERIFY(dialogs->warnings.at(2).text.contains(dir->setting("p2.bin")));
    }

    // The keyboard change is what the user asked for; the warning says that
    // the profile did not keep it.
    void keyboardGetsTheChangeTheProfileCouldNotKeep()
    {
        QVERIFY(setMode("modules/setting", kReadOnlyFolder));
        view->ui_08H_SetLEDType(6, 5, 4, 3, 2, 1, 0);
        QVERIFY(waitIdle());
        // The simulated keyboard's first profile holds the new values even though the file, and
        // the view's reading of it, still say seven 1s.
        const std::array<uint8_t, 7> expected{6, 5, 4, 3, 2, 1, 0};
        QCOMPARE(r5sim::state().profiles[0].ledType, expected);
        QCOMPARE(integers(view->ui_88H_GetLEDType()), QList<int>(7, 1));
        verifyOneWarningFor(QStringLiteral("modules/setting/p1.bin"));
    }

    // ---- reset, import, export ------------------------------------------------

    void replacementThatCannotBeWrittenKeepsFileAndValues_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("readOnlyFolder");   // else: the file itself read-only
        QTest::addColumn<ViewAction>("replace");
        QTest::addColumn<ViewRead>("read");

        const ViewRead profile = [](myQQuickView *v) { return QVariant(v->ui_88H_GetLEDType()); };
        const ViewRead config = [](myQQuickView *v) { return QVariant(v->loadApConfig()); };
        const ViewRead macro = [](myQQuickView *v) {
            return QVariant(QVariantList{v->loadMacroIni(QStringLiteral("m")),
                                         v->loadMacroIniConfig(QStringLiteral("m"))});
        };
        const ViewAction reset = [](myQQuickView *v) { v->resetProfile(0); };
        const ViewAction import = [](myQQuickView *v) { v->loadProfile(0); };
        const ViewAction resetConfig = [](myQQuickView *v) { v->resetApconfig(); };
        const ViewAction importMacro = [](myQQuickView *v) { v->loadMacroIniFromFile("m"); };
        const QString p1 = QStringLiteral("modules/setting/p1.bin");
        const QString apConfig = QStringLiteral("modules/setting/apConfig.bin");
        const QString m = QStringLiteral("modules/macro/m.bin");
        // Each replacement is tried twice: with the folder read-only no new file can be created
        // beside the old one, and with only the file read-only it cannot be written in place.
        for (bool folder : {true, false}) {
            const char *where = folder ? "read-only folder" : "read-only file";
            QTest::addRow("profile reset, %s", where) << p1 << folder << reset << profile;
            QTest::addRow("profile import, %s", where) << p1 << folder << import << profile;
            QTest::addRow("configuration reset, %s", where) << apConfig << folder << resetConfig << config;
            QTest::addRow("macro import, %s", where) << m << folder << importMacro << macro;
        }
    }

    void replacementThatCannotBeWrittenKeepsFileAndValues()
    {
        QFETCH(QString, file);
        QFETCH(bool, readOnlyFolder);
        QFETCH(ViewAction, replace);
        QFETCH(ViewRead, read);
        // Only the import actions use the answer; a macro file gets kOtherMacro to import,
        // anything else gets the profile kDefault.
        dialogs->answer = file.endsWith(QLatin1String(".bin")) && file.contains("macro")
                              ? dir->path("elsewhere/import.mc")
                              : dir->path("elsewhere/import.pf");
        const QVariant before = read(view.get());
        // The pointers are copied so the test can check that a failed replacement keeps the same
        // QSettings objects rather than swapping in new ones.
        QList<QSettings *> objects = view->profileSettings;
        QSettings *config = view->appSettings;
        if (readOnlyFolder)
            QVERIFY(setMode(QFileInfo(file).path(), kReadOnlyFolder));
        else
            QVERIFY(setMode(file, kReadOnlyFile));
        const QMap<QString, QByteArray> files = dir->snapshot();

        replace(view.get());

        verifyOneWarningFor(file);
        QCOMPARE(dir->snapshot(), files);
        QCOMPARE(read(view.get()), before);
        QCOMPARE(view->profileSettings, objects);
        QCOMPARE(view->appSettings, config);
        view.reset();
        makeView();
        QCOMPARE(read(view.get()), before);
    }

    // A change that could not be written is not in memory either, so a reset
    // in a folder that has become writable starts from the file.
    void resetAfterAFailedWriteReplacesTheFile()
    {
        // This failure gives the one warning counted at the end; making the folder writable again
        // lets the reset below succeed.
        QVERIFY(setMode("modules/setting", kReadOnlyFolder));
        view->ui_08H_SetLEDType(6, 6, 6, 6, 6, 6, 6);
        QVERIFY(setMode("modules/setting", kWritableFolder));

        view->resetProfile(0);

        // The reset copies pD.bin byte for byte, and the view then reads its values, 9 down to 3.
        QCOMPARE(dir->readSetting("p1.bin"), kDefault);
        QCOMPARE(integers(view->ui_88H_GetLEDType()), (QList<int>{9, 8, 7, 6, 5, 4, 3}));
        view.reset();
        QCOMPARE(dir->readSetting("p1.bin"), kDefault);
        QCOMPARE(dialogs->warnings.size(), 1);
    }

    void exportIntoAReadOnlyFolderKeepsTheFileThere_data()
    {
        QTest::addColumn<ViewAction>("exportFile");
        QTest::newRow("profile") << ViewAction([](myQQuickView *v) { v->saveProfile(0); });
        QTest::newRow("macro") << ViewAction([](myQQuickView *v) { v->saveMacroIniToFile("m"); });
    }

    void exportIntoAReadOnlyFolderKeepsTheFileThere()
    {
        QFETCH(ViewAction, exportFile);
        // Only the folder is made read-only; the old export keeps its own mode, yet the expected
        // outcome is the old text, no other file in the folder, and one warning.
        const QByteArray existing = "an older export\n";
        QVERIFY(dir->write("exports/mine.pf", existing));
        QVERIFY(setMode("exports", kReadOnlyFolder));
        dialogs->answer = dir->path("exports/mine.pf");

        exportFile(view.get());

        QCOMPARE(dir->read("exports/mine.pf"), existing);
        QCOMPARE(QDir(dir->path("exports")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"mine.pf"});
        verifyOneWarningFor(QStringLiteral("exports/mine.pf"));
        // Write permission is restored so the exports folder can be removed with the rest of the
        // tree.
        QVERIFY(setMode("exports", kWritableFolder));
    }
};

int main(int argc, char **argv)
{
    // Runs before QApplication or any test object is created.
    rerunUnprivilegedWhenRoot(argc, argv);
    QApplication app(argc, argv);
    BridgeWrites test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bridge_writes.moc"
