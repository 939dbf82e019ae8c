// Construction of the scene host, the scene drivers and the forwarding of
// captured input into the scene.
#include "myqquickview.h"

#include <QtCore/QMetaObject>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtQuick/QQuickItem>

#include <malloc.h>

Q_LOGGING_CATEGORY(lcBridge, "r5.bridge")

namespace {
const char *const kHardwareDefinition = "./modules/setting/HWDef.bin";
const char *const kAppConfig = "./modules/setting/apConfig.bin";

QString profileFileName(int number)
{
    return QStringLiteral("./modules/setting/p%1.bin").arg(number);
}
} // namespace

myQQuickView::myQQuickView(QWidget *parent)
    : QQuickWidget(parent)
{
    QSettings hardware(QString::fromLatin1(kHardwareDefinition), QSettings::IniFormat);
    kbLayoutType = uchar(hardware.value("common/kbLayoutType", 0).toUInt());
    const uint macros = hardware.value("common/maxMacro", 0).toUInt();
    maxMacro = uchar(macros > 254 ? 255 : macros);
    const uint profiles = hardware.value("common/maxProfile", 0).toUInt();
    maxProfile = uchar(profiles > 9 ? 10 : profiles);

    openSettings();
}

myQQuickView::~myQQuickView()
{
    syncAllSettings();
    qDeleteAll(profileSettings);
    profileSettings.clear();
    delete appSettings;
}

void myQQuickView::openSettings()
{
    appSettings = new QSettings(QString::fromLatin1(kAppConfig), QSettings::IniFormat);
    for (int k = 1; k <= maxProfile; ++k)
        profileSettings.append(new QSettings(profileFileName(k), QSettings::IniFormat));
}

QSettings *myQQuickView::profile(int index) const
{
    if (index < 0 || index >= profileSettings.size())
        return nullptr;
    return profileSettings.at(index);
}

void myQQuickView::syncAllSettings()
{
    if (appSettings)
        appSettings->sync();
    for (QSettings *settings : std::as_const(profileSettings))
        settings->sync();
}

void myQQuickView::invokeScene(const char *function, Qt::ConnectionType type,
                               const QVariantList &args)
{
    QQuickItem *root = rootObject();
    if (!root) {
        qCWarning(lcBridge) << "no scene to call" << function;
        return;
    }
    QGenericArgument a[4];
    for (int i = 0; i < args.size() && i < 4; ++i)
        a[i] = Q_ARG(QVariant, args.at(i));
    QMetaObject::invokeMethod(root, function, type, a[0], a[1], a[2], a[3]);
}

void myQQuickView::initUI() { invokeScene("initUI", Qt::QueuedConnection); }
void myQQuickView::zzzTavrin() { invokeScene("zzzTavrin", Qt::QueuedConnection); }
void myQQuickView::runUI() { invokeScene("run", Qt::QueuedConnection); }

void myQQuickView::openingFinished()
{
    // glibc keeps freed memory in its heaps (one per thread that allocated);
    // after start-up most of it stays unused for the program's whole run.
    malloc_trim(0);
}

void myQQuickView::sendKeyboardEvent(bool isDown, int usbCode)
{
    invokeScene("detectKeyboard", Qt::QueuedConnection, {QVariant(isDown), QVariant(usbCode)});
}

void myQQuickView::sendMouseEvent(bool isDown, uint code, uint x, uint y)
{
    invokeScene("detectMouse", Qt::QueuedConnection,
                {QVariant(isDown), QVariant(code), QVariant(x), QVariant(y)});
}

void myQQuickView::changeEvent(QEvent *event)
{
    QQuickWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && isEnabled())
        refreshHover();
}

// A disabled view sees no pointer moves, so after the busy lock the scene
// still shows the hover of the moment it was locked. Tell it where the
// pointer is now: a move when it is over the view, else a leave.
void myQQuickView::refreshHover()
{
    if (!isVisible())
        return;
    const QPoint global = QCursor::pos();
    const QPoint local = mapFromGlobal(global);
    if (rect().contains(local)) {
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton,
                         QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(this, &move);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(this, &leave);
    }
}
