// Where the program keeps its data: in place when its folder is writable, in
// the user's data folder when it is not (installed for all users). As root
// the test runs itself again as nobody, so that file modes apply.
#include "data_location.h"
#include "hid_thread.h"
#include "myqquickview.h"
#include "unprivileged.h"
#include "virtual_keyboard.h"
#include "work_dir.h"

#include <QtCore/QDirIterator>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// Creates the parent folders first, so nested shipped paths such as img/skin1/background.png can
// be written; a failed open records a test failure and returns from this helper only, so the
// calling test keeps running.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Every file and folder under `root` with its size and modification time.
QStringList listing(const QString &root)
{
    // Serves as a before-and-after snapshot that proves nothing was written into a folder: size
    // and modification time change on any rewrite, and hidden entries count too.
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        out << QStringLiteral("%1 %2 %3").arg(info.filePath()).arg(info.size())
                   .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // QDirIterator's order is not fixed, so sorting is what makes two listings of the same tree
    // compare equal.
    out.sort();
    return out;
}

// Makes a folder tree read-only for everyone (folders r-x, files r--).
void makeReadOnly(const QString &root)
{
    // Files are made read-only during the walk, while folder modes change only after it. The root
    // is added by hand because the iterator never yields the folder it starts from.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList dirs{root};
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isDir())
            dirs << it.filePath();
        else
            QFile::setPermissions(it.filePath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // Folders keep read and execute, so their contents can still be listed and opened through
    // links; only creating, renaming and deleting inside them is stopped.
    for (const QString &d : dirs)
        QFile::setPermissions(d, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                     | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

// Gives the owner write access on every folder again so that QTemporaryDir can delete the tree
// afterwards; removing a file needs write access only on its folder, so the files themselves stay
// read-only.
void makeWritable(const QString &root)
{
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The root is handled apart from the walk because the iterator yields only the folders below
    // it.
    QFile::setPermissions(root, QFile::permissions(root) | QFile::WriteOwner);
    while (it.hasNext()) {
        const QString d = it.next();
        QFile::setPermissions(d, QFile::permissions(d) | QFile::WriteOwner);
    }
}

// A small shipped folder: shipped data, user files and folders the program
// only reads.
void makeShipped(const QString &modules)
{
    // The set mixes both kinds sorted by isUserFile: p1.bin, apConfig.bin and MACRO 1.bin are user
    // files, which the tests below expect as writable copies, and HWDef.bin, pD.bin, i18n and img
    // are shipped data, which they expect as links.
    writeFile(modules + "/setting/HWDef.bin", "[common]\nmaxProfile=2\n");
    writeFile(modules + "/setting/pD.bin", "[color]\nledType=1, 2, 3, 4, 5, 6, 7\n");
    writeFile(modules + "/setting/p1.bin", "[color]\nledType=1, 2, 3, 4, 5, 6, 7\n");
    writeFile(modules + "/setting/apConfig.bin", "[common]\nversion=1\n");
    writeFile(modules + "/macro/MACRO 1.bin", "[config]\nindex=0\n");
    writeFile(modules + "/i18n/lang_031000.ini", "[font]\nfamily=Arial\n");
    writeFile(modules + "/img/skin1/background.png", "png");
}

} // namespace

class tst_DataLocation : public QObject
{
    Q_OBJECT

private slots:
    // Paths are relative to the modules folder. Profiles pN.bin with any number of digits, the
    // configuration and macros belong to the user; the D-named defaults, the hardware definition,
    // languages and pictures do not, and the same profile name one folder deeper does not either.
    void isUserFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("user");
        QTest::newRow("profile") << "setting/p1.bin" << true;
        QTest::newRow("profile 10") << "setting/p10.bin" << true;
        QTest::newRow("configuration") << "setting/apConfig.bin" << true;
        QTest::newRow("macro") << "macro/MACRO 1.bin" << true;
        QTest::newRow("default profile") << "setting/pD.bin" << false;
        QTest::newRow("default configuration") << "setting/apConfigD.bin" << false;
        QTest::newRow("hardware definition") << "setting/HWDef.bin" << false;
        QTest::newRow("language") << "i18n/lang_031000.ini" << false;
        QTest::newRow("picture") << "img/skin1/background.png" << false;
        QTest::newRow("profile-like in a subfolder") << "setting/x/p1.bin" << false;
    }

    void isUserFile()
    {
        QFETCH(QString, path);
        QFETCH(bool, user);
        QCOMPARE(data_location::isUserFile(path), user);
    }

    // The first check runs before bin/modules exists, so the installed share/.../modules path
    // beside bin is returned; once the folder beside the program exists, it wins.
    void shippedFolderIsBesideOrInstalled()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/bin");
        QCOMPARE(data_location::shippedModules(dir.path() + "/bin"),
                 dir.path() + "/share/r5studio/modules");
        QDir().mkpath(dir.path() + "/bin/modules");
        QCOMPARE(data_location::shippedModules(dir.path() + "/bin"), dir.path() + "/bin/modules");
    }

    // An absolute XDG_DATA_HOME is used as the base, while a relative one is treated as unset and
    // the XDG default ~/.local/share is used instead.
    void userFolderFollowsXdgDataHome()
    {
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", "/somewhere/data");
        QCOMPARE(data_location::userFolder(), QStringLiteral("/somewhere/data/r5studio"));
        qputenv("XDG_DATA_HOME", "relative/is/ignored");
        QCOMPARE(data_location::userFolder(), QDir::homePath() + "/.local/share/r5studio");
        // Puts back the value read at the start so later tests see the environment they started
        // with.
        qputenv("XDG_DATA_HOME", saved);
    }

    void writableFolderIsUsedInPlace()
    {
        QTemporaryDir dir;
        makeShipped(dir.path() + "/modules");
        // The user path is handed over but must stay untouched: a writable program folder is used
        // as the working directory, and no user folder is created.
        const DataLocation location = data_location::choose(dir.path(), dir.path() + "/user");
        QVERIFY(!location.perUser);
        QCOMPARE(location.workingDir, dir.path());
        QVERIFY(!QFileInfo::exists(dir.path() + "/user"));
    }

    void readOnlyFolderGivesAPreparedUserFolder()
    {
        QTemporaryDir dir;
        const QString app = dir.path() + "/app";
        makeShipped(app + "/modules");
        // Read-only modes matter here only because the test never runs as root, which would write
        // regardless.
        makeReadOnly(app);
        // Taken before choose() so that the comparison at the end shows the program folder was
        // neither written nor touched in its modification times.
        const QStringList before = listing(app);

        const QString user = dir.path() + "/user";
        const DataLocation location = data_location::choose(app, user);
        QVERIFY(location.perUser);
        QCOMPARE(location.workingDir, user);
        QVERIFY2(location.error.isEmpty(), qPrintable(location.error));

        // User files are copies the user may change; the rest are links.
        const QString modules = user + "/modules";
        for (const char *file : {"setting/p1.bin", "setting/apConfig.bin", "macro/MACRO 1.bin"}) {
            const QFileInfo copy(modules + "/" + file);
            // Each user file must be a real file that can be written, not a link into the
            // read-only installation, and must start with the shipped content.
            QVERIFY2(copy.isFile() && !copy.isSymLink() && copy.isWritable(), file);
            QCOMPARE(WorkDir::readFile(copy.filePath()), WorkDir::readFile(app + "/modules/" + file));
        }
        // Whole shipped folders such as i18n and img are linked as one entry, so files below them
        // are reached through the link, as the readable picture below shows.
        for (const char *link : {"setting/HWDef.bin", "setting/pD.bin", "i18n", "img"}) {
            const QFileInfo info(modules + "/" + link);
            QVERIFY2(info.isSymLink(), link);
            QCOMPARE(info.symLinkTarget(), app + "/modules/" + link);
        }
        QVERIFY(QFileInfo(modules + "/img/skin1/background.png").isReadable());
        QCOMPARE(listing(app), before);
        // Restores write access so QTemporaryDir can remove the tree.
        makeWritable(app);
    }

    void userFilesSurviveTheNextStartAndLinksFollowTheInstallation()
    {
        QTemporaryDir dir;
        const QString shipped = dir.path() + "/app/modules";
        makeShipped(shipped);
        const QString user = dir.path() + "/user";
        QString error;
        QVERIFY(data_location::prepareUserFolder(shipped, user, &error));
        // This writes through the user's copy only, since p1.bin is a real file there; the shipped
        // p1.bin is unchanged.
        writeFile(user + "/modules/setting/p1.bin", "[color]\nledType=9, 9, 9, 9, 9, 9, 9\n");
        QFile::remove(user + "/modules/macro/MACRO 1.bin");
        // An upgrade moves the installation's data: links are refreshed.
        const QString upgraded = dir.path() + "/app2/modules";
        makeShipped(upgraded);
        // Only HWDef.bin differs from the first installation, so reading it through the user
        // folder shows which installation the link now points to.
        writeFile(upgraded + "/setting/HWDef.bin", "[common]\nmaxProfile=3\n");

        // Preparing the same user folder again from the moved installation keeps the changed
        // p1.bin, points the shipped links at the new place and restores the removed macro.
        QVERIFY2(data_location::prepareUserFolder(upgraded, user, &error), qPrintable(error));
        QCOMPARE(WorkDir::readFile(user + "/modules/setting/p1.bin"),
                 QByteArray("[color]\nledType=9, 9, 9, 9, 9, 9, 9\n"));
        QCOMPARE(WorkDir::readFile(user + "/modules/setting/HWDef.bin"),
                 QByteArray("[common]\nmaxProfile=3\n"));
        // With no macro left, the shipped empty one comes back.
        QVERIFY(QFileInfo::exists(user + "/modules/macro/MACRO 1.bin"));
    }

    // Unlike the case above where no macro was left, one renamed macro counts as the user's
    // macros, so neither shipped macro is put back: only Jump.bin remains, with the content MACRO
    // 1.bin had.
    void aRenamedMacroKeepsTheShippedOneAway()
    {
        QTemporaryDir dir;
        const QString shipped = dir.path() + "/app/modules";
        makeShipped(shipped);
        writeFile(shipped + "/macro/MACRO 2.bin", "[config]\nindex=1\n");
        const QString user = dir.path() + "/user";
        QString error;
        QVERIFY(data_location::prepareUserFolder(shipped, user, &error));
        QVERIFY(QFile::rename(user + "/modules/macro/MACRO 1.bin", user + "/modules/macro/Jump.bin"));
        QFile::remove(user + "/modules/macro/MACRO 2.bin");

        QVERIFY2(data_location::prepareUserFolder(shipped, user, &error), qPrintable(error));
        QCOMPARE(QDir(user + "/modules/macro").entryList(QDir::Files), QStringList{"Jump.bin"});
        QCOMPARE(WorkDir::readFile(user + "/modules/macro/Jump.bin"), QByteArray("[config]\nindex=0\n"));
    }

    void unwritableUserFolderIsReported()
    {
        QTemporaryDir dir;
        const QString shipped = dir.path() + "/app/modules";
        makeShipped(shipped);
        const QString blocked = dir.path() + "/blocked";
        QDir().mkpath(blocked);
        // Owner read and execute only, so nothing can be created inside; the user folder below it
        // cannot be made.
        QFile::setPermissions(blocked, QFile::ReadOwner | QFile::ExeOwner);
        QString error;
        QVERIFY(!data_location::prepareUserFolder(shipped, blocked + "/user", &error));
        // The error text must name the folder that could not be written.
        QVERIFY(error.contains(blocked));
        // Restores write access for the temporary folder's cleanup.
        makeWritable(blocked);
    }

    // The real bridge in a per-user folder prepared from the built data made
    // read-only: a lighting change survives a restart of the objects, and
    // nothing is written into the program's folder.
    void lightingChangeSurvivesARestartInTheUserFolder()
    {
        QTemporaryDir dir;
        const QString app = dir.path() + "/app";
        // R5_APP_DIR is a path fixed when the test is built; only files are listed, so every
        // target folder is made with mkpath before the copy.
        QDirIterator it(R5_APP_DIR "/modules", QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            // Cuts the build prefix and keeps the part from /modules on; for example, with
            // R5_APP_DIR "/b/app", "/b/app/modules/setting/p1.bin" becomes app +
            // "/modules/setting/p1.bin".
            const QString target = app + source.mid(int(qstrlen(R5_APP_DIR)));
            QDir().mkpath(QFileInfo(target).absolutePath());
            QVERIFY(QFile::copy(source, target));
        }
        makeReadOnly(app);
        const QStringList before = listing(app);
        const DataLocation location = data_location::choose(app, dir.path() + "/user");
        QVERIFY(location.perUser);
        const QString startDir = QDir::currentPath();
        // The view opens ./modules relative to the current directory, so the user folder must be
        // current while the objects live; the old directory is restored before the final listing.
        QVERIFY(QDir::setCurrent(location.workingDir));

        // Starts the virtual keyboard from its defaults so state left by earlier tests cannot
        // stand in for what this one writes.
        r5sim::reset();
        {
            Hid_Thread hid;
            myQQuickView view;
            view.hid = &hid;
            // A positive profile count shows the hardware definition was read through its link
            // into the read-only copy.
            QVERIFY(view.maxProfile > 0);
            view.ui_08H_SetLEDType(6, 45, 6, 1, 3, 0, 0);
        }
        {
            // The first view and its thread are destroyed at the closing brace before this view is
            // made, and this one has no thread set, so the values it reads have to come from what
            // outlived the first pair.
            myQQuickView view;
            const QVariantList led = view.ui_88H_GetLEDType();
            QCOMPARE(led.size(), 7);
            QCOMPARE(led.at(0).toInt(), 6);
            QCOMPARE(led.at(1).toInt(), 45);
            QCOMPARE(led.at(4).toInt(), 3);
        }
        QDir::setCurrent(startDir);
        // The program folder must be exactly as it was: every write went into the user folder.
        QCOMPARE(listing(app), before);
        makeWritable(app);
    }
};

int main(int argc, char **argv)
{
    // As root, file modes do not stop writes, so the read-only cases would pass without testing
    // anything.
    rerunUnprivilegedWhenRoot(argc, argv);
    QApplication app(argc, argv);
    tst_DataLocation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_data_location.moc"
