// The scene tests' fake of ui_View must offer what the real bridge offers: a
// slot the fake lacks fails a page only at run time, and a fake slot the real
// bridge lacks would let a scene test pass against a call that cannot work.
#include "fake_bridge.h"
#include "myqquickview.h"

#include <QtCore/QMetaMethod>
#include <QtTest/QtTest>

namespace {
// Public slots and invokables a meta-object declares itself (not inherited),
// as name -> argument count.
QMultiMap<QByteArray, int> ownMethods(const QMetaObject &meta)
{
    QMultiMap<QByteArray, int> methods;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        if (m.access() == QMetaMethod::Public && m.methodType() == QMetaMethod::Slot)
            methods.insert(m.name(), m.parameterCount());
    }
    return methods;
}

// Whether the meta-object (or a base class) has a method of that name and
// argument count, and with which parameter types.
QList<QByteArray> typesOf(const QMetaObject &meta, const QByteArray &name, int count)
{
    for (int i = 0; i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        if (m.name() == name && m.parameterCount() == count)
            return m.parameterTypes();
    }
    return {QByteArray("<missing>")};
}
} // namespace

class tst_FakeBridge : public QObject
{
    Q_OBJECT
private slots:
    void everyFakeSlotExistsOnTheRealBridge()
    {
        const auto fake = ownMethods(FakeUiView::staticMetaObject);
        QVERIFY(!fake.isEmpty());
        for (auto it = fake.cbegin(); it != fake.cend(); ++it) {
            const auto real = typesOf(myQQuickView::staticMetaObject, it.key(), it.value());
            const auto mine = typesOf(FakeUiView::staticMetaObject, it.key(), it.value());
            QVERIFY2(real == mine, it.key() + " differs: real " + real.join(',') + ", fake "
                                       + mine.join(','));
        }
    }

    void everyRealSlotExistsOnTheFake()
    {
        const auto real = ownMethods(myQQuickView::staticMetaObject);
        QVERIFY(real.contains("ui_08H_SetLEDType"));
        for (auto it = real.cbegin(); it != real.cend(); ++it) {
            const auto mine = typesOf(FakeUiView::staticMetaObject, it.key(), it.value());
            QVERIFY2(mine.value(0) != "<missing>",
                     "the fake bridge lacks " + it.key() + " with "
                         + QByteArray::number(it.value()) + " arguments");
        }
    }
};

QTEST_GUILESS_MAIN(tst_FakeBridge)
#include "tst_fake_bridge.moc"
