// Custom background picture and skins: the picture dialog, the warning for a
// picture that cannot be read, and whether a choice of skins is offered.
#include "fake_user_dialogs.h"
#include "myqquickview.h"
#include "work_dir.h"

#include <QtCore/QDirIterator>
#include <QtCore/QStandardPaths>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Gathers every file path below root, hidden files and subdirectories included, and sorts the list
// so two calls on an unchanged tree compare equal; readablePictureIsReturnedUnchanged compares a
// call before and a call after to show the view wrote nothing.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

class TestSkins : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void skinChoiceNeedsTwoDirectories_data();
    void skinChoiceNeedsTwoDirectories();
    void cancelledDialogReturnsEmptyWithoutWarning();
    void readablePictureIsReturnedUnchanged();
    void unreadablePictureWarnsOnce_data();
    void unreadablePictureWarnsOnce();

private:
    // A new fake is made for each test function in init; it records every open dialog, warning and
    // save the view asks for, and its answer field is what the open dialog hands back.
    std::unique_ptr<FakeUserDialogs> dialogs;
};

void TestSkins::init()
{
    dialogs = std::make_unique<FakeUserDialogs>();
}

void TestSkins::cleanup()
{
    // The picture is only ever opened.
    const bool saved = !dialogs->saves().isEmpty();
    // The save record is read before the fake is destroyed, and the fake is destroyed before the
    // check, because a failing QVERIFY returns at once and would otherwise leave the fake alive.
    dialogs.reset();
    QVERIFY(!saved);
}

void TestSkins::skinChoiceNeedsTwoDirectories_data()
{
    // Both lists hold paths relative to modules/img in the working directory; an empty name
    // creates only modules/img itself.
    QTest::addColumn<QStringList>("dirs");  // below ./modules/img
    QTest::addColumn<QStringList>("files"); // below ./modules/img
    QTest::addColumn<bool>("shown");
    QTest::newRow("two skins") << QStringList{"skin1", "skin2"} << QStringList() << true;
    QTest::newRow("one skin") << QStringList{"skin1"} << QStringList() << false;
    QTest::newRow("one skin and files")
        << QStringList{"skin1"} << QStringList{"skin2", "background.png"} << false;
    QTest::newRow("three skins") << QStringList{"skin1", "skin2", "skin3"} << QStringList() << true;
    QTest::newRow("nested directories do not count")
        << QStringList{"skin1/model_kb", "skin1/common"} << QStringList() << false;
    // mkdir("modules/img/") makes the img folder but no skin folder inside it, so zero skins are
    // counted.
    QTest::newRow("empty img") << QStringList{""} << QStringList() << false;
    QTest::newRow("no img") << QStringList() << QStringList() << false;
}

void TestSkins::skinChoiceNeedsTwoDirectories()
{
    QFETCH(QStringList, dirs);
    QFETCH(QStringList, files);
    QFETCH(bool, shown);
    WorkDir dir;
    QVERIFY(dir.isValid());
    for (const QString &d : dirs)
        QVERIFY(dir.mkdir("modules/img/" + d));
    for (const QString &f : files)
        QVERIFY(dir.write("modules/img/" + f, "x"));

    // The tree is built before the view exists so the view sees it; the rows expect the choice
    // only when img holds at least two directories directly below it, and files or deeper folders
    // do not count.
    myQQuickView view;
    QCOMPARE(view.getIsSkinShow(), shown);
}

void TestSkins::cancelledDialogReturnsEmptyWithoutWarning()
{
    WorkDir dir;
    QVERIFY(dir.isValid());
    myQQuickView view;
    // An empty answer is what a cancelled dialog returns; the expected result is an empty path and
    // no warning.
    dialogs->answer.clear();
    QCOMPARE(view.getCustomFilePath(), QString());
    QCOMPARE(dialogs->warnings.size(), 0);
    QCOMPARE(dialogs->opens().size(), 1);
    // The dialog is expected to open over the view, with this caption and filter, starting in the
    // user's Pictures folder.
    QCOMPARE(dialogs->opens().at(0).parent, &view);
    QCOMPARE(dialogs->opens().at(0).caption, QStringLiteral("Open File"));
    QCOMPARE(dialogs->opens().at(0).filter, QStringLiteral("Image Files(*.png)"));
    QCOMPARE(dialogs->opens().at(0).dir,
             QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

void TestSkins::readablePictureIsReturnedUnchanged()
{
    WorkDir dir;
    QVERIFY(dir.isValid());
    // The length is given so exactly these 20 bytes are written; the content only needs to be
    // readable, not a valid picture.
    const QByteArray png("\x89PNG\r\n\x1a\n-not-really-", 20);
    // The space and comma in the name check that the path comes back unchanged rather than quoted
    // or split.
    QVERIFY(dir.write("pictures/my wall, paper.png", png));
    const QString path = dir.path("pictures/my wall, paper.png");
    // The timestamp and listing are taken before the view exists, so a write or copy made during
    // construction or the call would also show.
    const QDateTime modified = QFileInfo(path).lastModified();
    const QStringList before = filesBelow(dir.path("."));

    myQQuickView view;
    dialogs->answer = path;
    QCOMPARE(view.getCustomFilePath(), path);
    QCOMPARE(dialogs->warnings.size(), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), png);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    QCOMPARE(filesBelow(dir.path(".")), before); // not copied anywhere
}

void TestSkins::unreadablePictureWarnsOnce_data()
{
    // "gone.png" is never created, so it is missing, and "pictures" is the folder made below, so
    // it exists but is not a file.
    QTest::addColumn<QString>("picked");     // relative to the working directory
    QTest::addColumn<QByteArray>("language"); // lang_031000.ini loaded first, if any
    QTest::addColumn<QStringList>("messages"); // set directly when there is no file
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prefix");      // the text is prefix + the full path

    // Before any language is loaded: empty title, the bare path.
    QTest::newRow("missing file, no language")
        << "gone.png" << QByteArray() << QStringList() << QString() << QString();
    QTest::newRow("directory, no language")
        << "pictures" << QByteArray() << QStringList() << QString() << QString();
    // QSettings trims the unquoted trailing space, so "Cannot open: " is read as "Cannot open:"
    // and the text becomes "Cannot open:" followed directly by the path.
    QTest::newRow("after the language is loaded")
        << "gone.png"
        << QByteArray("[msg]\n0=Macro\n1=Too long\n2=Background picture\n3=Cannot open: \n")
        << QStringList() << "Background picture" << "Cannot open:";
    QTest::newRow("language without messages")
        << "gone.png" << QByteArray("[font]\nfamily=Arial\n") << QStringList() << QString()
        << QString();
    // The quotes keep the comma and the trailing space in the value; %1 and %2 are expected to
    // reach the warning as written, not filled in.
    QTest::newRow("placeholders in the texts stay")
        << "gone.png" << QByteArray("[msg]\n2=%2 %1\n3=\"50%2, %1 \"\n") << QStringList()
        << "%2 %1" << "50%2, %1 ";
    // Three strings put the title at index 2; with no index 3 the prefix is empty, so the text is
    // the bare path, e.g. title "Title" and text "/tmp/.../gone.png".
    QTest::newRow("three message strings: no fourth is read")
        << "gone.png" << QByteArray() << QStringList{"a", "b", "Title"} << "Title" << QString();
}

void TestSkins::unreadablePictureWarnsOnce()
{
    QFETCH(QString, picked);
    QFETCH(QByteArray, language);
    QFETCH(QStringList, messages);
    QFETCH(QString, title);
    QFETCH(QString, prefix);
    WorkDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(dir.mkdir("pictures"));
    if (!language.isEmpty())
        QVERIFY(dir.write("modules/i18n/lang_031000.ini", language));

    myQQuickView view;
    // With a language file the texts come from loading it; without one the list is set on the view
    // directly, which covers an empty list and a short one.
    if (!language.isEmpty())
        view.getGlobalStrings("031000");
    else
        view.messageStrings = messages;
    dialogs->answer = dir.path(picked);

    QCOMPARE(view.getCustomFilePath(), QString());
    QCOMPARE(dialogs->opens().size(), 1);
    QCOMPARE(dialogs->warnings.size(), 1);
    QCOMPARE(dialogs->warnings.at(0).title, title);
    // The text is expected to be the prefix with the full path appended and nothing in between.
    QCOMPARE(dialogs->warnings.at(0).text, prefix + dialogs->answer);
}

QTEST_MAIN(TestSkins)
#include "tst_bridge_skins.moc"
