// The dialog seam: a save dialog adds the suffix of its filter to a name
// typed without one, before it asks about replacing a file, so that an
// export typed as "mine" becomes mine.pf and the import filter finds it.
#include "user_dialogs.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>
#include <QtWidgets/QFileDialog>

class UserDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a filter with the suffix the test expects: a suffix comes out only for one
    // "*.ext" pattern inside parentheses, and every other shape expects an empty suffix.
    void defaultSuffixComesFromTheFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("profile") << "Profile(*.pf)" << "pf";
        QTest::newRow("macro") << "Macro(*.mc)" << "mc";
        QTest::newRow("space before the patterns") << "Image Files (*.png)" << "png";
        QTest::newRow("several patterns") << "Images (*.png *.jpg)" << "";
        QTest::newRow("any file") << "All files (*)" << "";
        QTest::newRow("any suffix") << "Backups (backup.*)" << "";
        QTest::newRow("no parentheses") << "*.pf" << "";
        QTest::newRow("empty") << "" << "";
    }

    void defaultSuffixComesFromTheFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QString, suffix);
        QCOMPARE(UserDialogs::defaultSuffix(filter), suffix);
    }

    void saveDialogAddsTheSuffixToATypedName_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("profile without suffix") << "Profile(*.pf)" << "mine" << "mine.pf";
        QTest::newRow("macro without suffix") << "Macro(*.mc)" << "mine" << "mine.mc";
        QTest::newRow("with the suffix") << "Profile(*.pf)" << "mine.pf" << "mine.pf";
        QTest::newRow("with another suffix") << "Profile(*.pf)" << "mine.ini" << "mine.ini";
    }

    void saveDialogAddsTheSuffixToATypedName()
    {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        // A fresh temporary directory holds no files, so the typed name clashes with nothing and
        // the selected path can be predicted exactly.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFileDialog dialog(nullptr, QStringLiteral("Save File"), dir.path());
        // The Qt-drawn dialog is used so the test does not depend on a platform dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        UserDialogs::setUpSaveDialog(dialog, filter);

        QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
        // The dialog's suffix is checked against defaultSuffix itself, so the first table also
        // covers these filters.
        QCOMPARE(dialog.defaultSuffix(), UserDialogs::defaultSuffix(filter));
        QCOMPARE(dialog.nameFilters(), QStringList{filter});
        // QFileDialog appends its default suffix only to a name that has none: "mine" with
        // "Profile(*.pf)" becomes dir/mine.pf, while "mine.ini" stays dir/mine.ini.
        dialog.selectFile(typed);
        QCOMPARE(dialog.selectedFiles(), QStringList{QDir(dir.path()).filePath(chosen)});
    }
};

// With QtWidgets included, QTEST_MAIN creates a QApplication, which the QFileDialog widget needs.
QTEST_MAIN(UserDialogsTest)
#include "tst_user_dialogs.moc"
