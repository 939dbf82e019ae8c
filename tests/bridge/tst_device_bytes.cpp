// The conversions between the scene's values and the keyboard's bytes, each
// against values worked out by hand.
#include "device_bytes.h"

#include <QtTest/QtTest>

using namespace DeviceBytes;

class TestDeviceBytes : public QObject
{
    Q_OBJECT

private slots:
    void lowByteKeepsTheLowByteOfTheNumber_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("byte");
        QTest::newRow("0") << QVariant(0) << 0;
        // lowByte keeps value & 0xFF: 300 is 256 + 44, so 44, and -1 in two's complement is 0xFF.
        QTest::newRow("255") << QVariant(255) << 0xFF;
        QTest::newRow("256 wraps to 0") << QVariant(256) << 0;
        QTest::newRow("300 wraps to 44") << QVariant(300) << 44;
        QTest::newRow("-1 is 0xFF") << QVariant(-1) << 0xFF;
        QTest::newRow("a JavaScript number") << QVariant(200.0) << 200;
        // Text of decimal digits converts as a number; hex text, words, empty text and an invalid
        // QVariant all give 0.
        QTest::newRow("digits from a profile file") << QVariant(QStringLiteral("130")) << 130;
        QTest::newRow("hex text is not a number") << QVariant(QStringLiteral("0x10")) << 0;
        QTest::newRow("a word") << QVariant(QStringLiteral("red")) << 0;
        QTest::newRow("empty text") << QVariant(QString()) << 0;
        QTest::newRow("missing value") << QVariant() << 0;
    }
    void lowByteKeepsTheLowByteOfTheNumber()
    {
        QFETCH(QVariant, value);
        QFETCH(int, byte);
        QCOMPARE(int(lowByte(value)), byte);
    }

    void deviceLevelQuartersTheSceneScale_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("level");
        // deviceLevel divides by 4 with integer division: 3 / 4 is 0, 128 / 4 is 32, 255 / 4 is
        // 63, so the scene's 0 to 255 becomes 0 to 63.
        QTest::newRow("0") << QVariant(0) << 0;
        QTest::newRow("3 rounds down to 0") << QVariant(3) << 0;
        QTest::newRow("4") << QVariant(4) << 1;
        QTest::newRow("128 is half") << QVariant(128) << 32;
        QTest::newRow("252") << QVariant(252) << 63;
        QTest::newRow("255 is the top") << QVariant(255) << 63;
        QTest::newRow("text 200") << QVariant(QStringLiteral("200")) << 50;
        QTest::newRow("a word") << QVariant(QStringLiteral("blue")) << 0;
    }
    void deviceLevelQuartersTheSceneScale()
    {
        QFETCH(QVariant, value);
        QFETCH(int, level);
        QCOMPARE(int(deviceLevel(value)), level);
    }

    void valueListScalesBytes()
    {
        const uchar bytes[] = {0, 1, 63, 255};
        QCOMPARE(valueList(bytes, 4), (QVariantList{0, 1, 63, 255}));
        // The third argument multiplies each byte, so 63 becomes 252; only the first three bytes
        // are used.
        QCOMPARE(valueList(bytes, 3, 4), (QVariantList{0, 4, 252}));
        QCOMPARE(valueList(bytes, 0), QVariantList());
    }

    // Each position takes four list entries; plane 0 keeps the mode and planes 1 to 3 hold the
    // colours at a quarter of their value.
    void picturePlanesSplitModesAndColours()
    {
        // Position m: mode m % 3, red 4m (mod 256), green 255, blue "8".
        QVariantList picture;
        for (int m = 0; m < 128; ++m)
            picture << m % 3 << (4 * m) % 256 << 255 << QStringLiteral("8");
        const PicturePlanes planes = picturePlanes(picture);
        for (int m = 0; m < 128; ++m) {
            QCOMPARE(int(planes[0][m]), m % 3);
            // Red is 4m mod 256, and a quarter of it is m mod 64: for m = 70, 280 mod 256 is 24
            // and 24 / 4 is 6, which is 70 mod 64; green 255 gives 63 and the text "8" gives 2.
            QCOMPARE(int(planes[1][m]), m % 64);
            QCOMPARE(int(planes[2][m]), 63);
            QCOMPARE(int(planes[3][m]), 2);
        }
    }

    void versionTextIsTwoHexBytes_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("text");
        // 0 means the keyboard did not answer; any other value prints the high byte, a dot and the
        // low byte, each as two upper-case hex digits.
        QTest::newRow("no answer") << 0x0000 << "unknown";
        QTest::newRow("1.2") << 0x0102 << "01.02";
        QTest::newRow("upper-case hex") << 0x1AFF << "1A.FF";
        QTest::newRow("low byte only") << 0x0009 << "00.09";
        QTest::newRow("high byte only") << 0x2000 << "20.00";
        QTest::newRow("all ones") << 0xFFFF << "FF.FF";
    }
    void versionTextIsTwoHexBytes()
    {
        QFETCH(int, version);
        QFETCH(QString, text);
        QCOMPARE(versionText(ushort(version)), text);
    }
};

QTEST_GUILESS_MAIN(TestDeviceBytes)
#include "tst_device_bytes.moc"
