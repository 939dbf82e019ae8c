// The check for names that become part of a file name: macro names and
// language codes go through it before any file is touched.
#include "safe_name.h"

#include <QtTest/QtTest>

class TestSafeName : public QObject
{
    Q_OBJECT

private slots:
    // The rows accept any name with visible characters, dots and spaces, and reject empty or null
    // names, slashes and backslashes, two dots in a row anywhere, control characters (C0, DEL, C1)
    // and lone surrogates.
    void nameIsSafe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        // Names people give their macros, and the language codes shipped.
        QTest::newRow("default macro name") << "Macro. 001" << true;
        QTest::newRow("language code") << "031000" << true;
        QTest::newRow("one dot") << "." << true;
        QTest::newRow("dot at the end") << "combo." << true;
        QTest::newRow("leading and trailing spaces") << " x " << true;
        // The emoji is a valid surrogate pair and is accepted, while the lone halves in the last
        // two rows are rejected.
        QTest::newRow("other scripts") << QString::fromUtf8("Клавиша 中文 ✓ 😀") << true;
        QTest::newRow("punctuation") << "a:b*c?\"<>|" << true;
        // Names that could reach another file.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("null text") << QString() << false;
        QTest::newRow("slash") << "sub/inner" << false;
        QTest::newRow("absolute path") << "/tmp/victim" << false;
        QTest::newRow("backslash") << "sub\\inner" << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("parent directory") << "../victim" << false;
        // Two dots are rejected even inside a name that is not itself a path step.
        QTest::newRow("dot dot inside") << "a..b" << false;
        QTest::newRow("NUL") << QString("ok") + QChar(u'\0') + "x" << false;
        QTest::newRow("NUL alone") << QString(QChar(u'\0')) << false;
        QTest::newRow("line feed") << "a\nb" << false;
        QTest::newRow("carriage return") << "a\rb" << false;
        QTest::newRow("tab") << "a\tb" << false;
        QTest::newRow("escape") << "a\x1b[31mb" << false;
        QTest::newRow("delete") << "a\x7f" << false;
        QTest::newRow("C1 control") << QString("a") + QChar(0x85) << false;
        QTest::newRow("unpaired high surrogate") << QString("a") + QChar(0xD83D) << false;
        QTest::newRow("unpaired low surrogate") << QString(QChar(0xDE00)) + "b" << false;
    }
    void nameIsSafe()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(isSafeName(name), safe);
    }
};

QTEST_GUILESS_MAIN(TestSafeName)
#include "tst_safe_name.moc"
