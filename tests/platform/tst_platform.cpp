// The udev device watch: the HID id of an event read as vendor and product,
// and the injection seam through which tests play udev.
#include "device_watch.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a HID id with whether usbId() should return a value and, if so, which vendor
    // and product. The valid rows have three colon-separated hex fields, with the vendor in the
    // middle field and the product in the last.
    void usbIdFromHidId_data()
    {
        QTest::addColumn<QString>("hidId");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("vendor");
        QTest::addColumn<int>("product");
        QTest::newRow("USB keyboard") << "0003:000004D9:0000A1CD" << true << 0x04D9 << 0xA1CD;
        QTest::newRow("Bluetooth mouse") << "0005:0000046D:0000B019" << true << 0x046D << 0xB019;
        QTest::newRow("lower case") << "0003:000004d9:0000a1cd" << true << 0x04D9 << 0xA1CD;
        // The fields need not be zero-padded: "4D9" is expected to read as 0x04D9, the same as the
        // padded form.
        QTest::newRow("short fields") << "3:4D9:A1CD" << true << 0x04D9 << 0xA1CD;
        QTest::newRow("largest ids") << "0003:0000FFFF:0000FFFF" << true << 0xFFFF << 0xFFFF;
        QTest::newRow("empty") << "" << false << 0 << 0;
        QTest::newRow("vendor and product only") << "04D9:A1CD" << false << 0 << 0;
        QTest::newRow("four fields") << "0003:000004D9:0000A1CD:0001" << false << 0 << 0;
        // 0x000104D9 exceeds 0xFFFF, so the row expects no id at all rather than a vendor
        // truncated to 0x04D9.
        QTest::newRow("vendor wider than 16 bits") << "0003:000104D9:0000A1CD" << false << 0 << 0;
        QTest::newRow("product wider than 16 bits") << "0003:000004D9:0001A1CD" << false << 0 << 0;
        QTest::newRow("not hex") << "0003:0000XYZ0:0000A1CD" << false << 0 << 0;
        QTest::newRow("empty field") << "0003::0000A1CD" << false << 0 << 0;
        // The bus field must also parse as hex, even though its value is never compared.
        QTest::newRow("bus not hex") << "USB:000004D9:0000A1CD" << false << 0 << 0;
    }
    void usbIdFromHidId()
    {
        QFETCH(QString, hidId);
        QFETCH(bool, valid);
        QFETCH(int, vendor);
        QFETCH(int, product);
        DeviceWatch::Event event;
        event.hidId = hidId;
        const auto id = event.usbId();
        QCOMPARE(id.has_value(), valid);
        // Vendor and product are compared only when an id is present; the vendor and product
        // columns of invalid rows are never read.
        if (id) {
            QCOMPARE(int(id->vendor), vendor);
            QCOMPARE(int(id->product), product);
        }
    }

    // The rows check that inject() emits deviceChanged only when the event's subsystem equals the
    // watched one; an empty subsystem matches neither watch.
    void injectedEventsOfTheSubsystemArePassedOn_data()
    {
        QTest::addColumn<QString>("watched");
        QTest::addColumn<QString>("subsystem");
        QTest::addColumn<bool>("passed");
        QTest::newRow("hidraw watch, hidraw event") << "hidraw" << "hidraw" << true;
        QTest::newRow("input watch, input event") << "input" << "input" << true;
        QTest::newRow("hidraw watch, input event") << "hidraw" << "input" << false;
        QTest::newRow("input watch, hidraw event") << "input" << "hidraw" << false;
        QTest::newRow("hidraw watch, no subsystem") << "hidraw" << "" << false;
    }
    void injectedEventsOfTheSubsystemArePassedOn()
    {
        QFETCH(QString, watched);
        QFETCH(QString, subsystem);
        QFETCH(bool, passed);
        DeviceWatch watch(watched);
        QCOMPARE(watch.subsystem(), watched);
        QSignalSpy spy(&watch, &DeviceWatch::deviceChanged);
        // Every field is set to a distinct value, so the comparisons below catch any field that
        // inject() drops or alters.
        const DeviceWatch::Event event{"remove", subsystem, "/devices/x/hidraw/hidraw3",
                                       "/dev/hidraw3", "0003:000004D9:0000A1CD"};
        watch.inject(event);
        QCOMPARE(spy.size(), passed ? 1 : 0);
        if (passed) {
            // This takes the first argument of the first emission and converts it back to Event,
            // which relies on Event being known to QVariant.
            const auto got = spy.at(0).at(0).value<DeviceWatch::Event>();
            QCOMPARE(got.action, event.action);
            QCOMPARE(got.subsystem, event.subsystem);
            QCOMPARE(got.devPath, event.devPath);
            QCOMPARE(got.devNode, event.devNode);
            QCOMPARE(got.hidId, event.hidId);
        }
    }

    // Two watches read two monitors; deleting one leaves the other working.
    void watchesAreIndependent()
    {
        auto *hidraw = new DeviceWatch(QStringLiteral("hidraw"));
        DeviceWatch input(QStringLiteral("input"));
        // The test is skipped rather than failed where udev is unavailable, because only this test
        // asserts that a watch is active.
        if (!input.isActive())
            QSKIP("udev cannot be opened here");
        QVERIFY(hidraw->isActive());
        // Deleting the first watch checks that its teardown leaves the second watch's monitor
        // active.
        delete hidraw;
        QVERIFY(input.isActive());
        QSignalSpy spy(&input, &DeviceWatch::deviceChanged);
        // An injected event still reaching the spy shows that the remaining watch keeps emitting
        // after the other watch is gone.
        input.inject({"add", "input", "/devices/virtual/input/input9", "/dev/input/event9", {}});
        QCOMPARE(spy.size(), 1);
    }
};

// This builds a main that runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
