#include "fake_bridge.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QColor>

void Journal::add(const QString &entry)
{
    m_entries << entry;
    emit changed();
}

void Journal::clear()
{
    m_entries.clear();
    emit changed();
}

QStringList Journal::only(const QStringList &prefixes) const
{
    QStringList out;
    for (const QString &e : m_entries) {
        for (const QString &p : prefixes) {
            if (e.startsWith(p)) {
                out << e;
                break;
            }
        }
    }
    return out;
}

namespace {
QtMessageHandler previousHandler = nullptr;
Journal *capturing = nullptr;
const QString notBuilt = QStringLiteral(": content not built yet");

void recordingHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (capturing && msg.endsWith(notBuilt))
        capturing->add(msg.chopped(notBuilt.size()));
    if (previousHandler)
        previousHandler(type, context, msg);
}
} // namespace

void Journal::captureMessages()
{
    if (capturing)
        releaseMessages();
    capturing = this;
    previousHandler = qInstallMessageHandler(recordingHandler);
}

void Journal::releaseMessages()
{
    if (capturing != this)
        return;
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
    capturing = nullptr;
}

FakeUiView::FakeUiView(Journal *journal, QObject *parent)
    : QObject(parent), m_journal(journal)
{
    restoreDefaults();
}

void FakeUiView::restoreDefaults()
{
    hwDef = {2, 128, 10, 20, 1, QStringLiteral("Esc"), 0, 41, 40, 20, 1, QStringLiteral("F1"), 1, 58};
    usbStr = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Esc"), QStringLiteral("F1")};
    usbCode = {4, 5, 41, 58};
    maxProfile = 3;
    currentProfile = 1;
    viewEnabled = true;
    apConfig = {};
}

QVariantList FakeUiView::loadApConfig()
{
    m_journal->add(QStringLiteral("loadApConfig()"));
    return apConfig;
}

void FakeUiView::setEnableAudio(bool isEnable)
{
    m_journal->add(QStringLiteral("setEnableAudio(%1)").arg(isEnable ? "true" : "false"));
}

void FakeUiView::syncLed() { m_journal->add(QStringLiteral("syncLed()")); }

void FakeUiView::playMedia_Index(uchar index)
{
    m_journal->add(QStringLiteral("playMedia_Index(%1)").arg(index));
}

QVariantList FakeUiView::loadHWDef()
{
    m_journal->add(QStringLiteral("loadHWDef()"));
    return hwDef;
}

QVariantList FakeUiView::loadUsbStr()
{
    m_journal->add(QStringLiteral("loadUsbStr()"));
    return usbStr;
}

QVariantList FakeUiView::loadUsbCode()
{
    m_journal->add(QStringLiteral("loadUsbCode()"));
    return usbCode;
}

uchar FakeUiView::getMaxProfile()
{
    m_journal->add(QStringLiteral("getMaxProfile()"));
    return uchar(maxProfile);
}

void FakeUiView::loadProfile(int profile)
{
    m_journal->add(QStringLiteral("loadProfile(%1)").arg(profile));
}

void FakeUiView::saveProfile(int profile)
{
    m_journal->add(QStringLiteral("saveProfile(%1)").arg(profile));
}

void FakeUiView::resetProfile(int profile)
{
    m_journal->add(QStringLiteral("resetProfile(%1)").arg(profile));
}

void FakeUiView::ui_21H_SetCurrentProfile(int profile)
{
    m_journal->add(QStringLiteral("ui_21H_SetCurrentProfile(%1)").arg(profile));
    currentProfile = profile;
}

QVariant FakeUiView::ui_A1H_GetCurrentProfile()
{
    m_journal->add(QStringLiteral("ui_A1H_GetCurrentProfile()"));
    return currentProfile;
}

void FakeUiView::setEnabled(bool enabled)
{
    m_journal->add(QStringLiteral("setEnabled(%1)").arg(enabled ? "true" : "false"));
    viewEnabled = enabled;
}

void FakeUiCtl::onMinimize() { m_journal->add(QStringLiteral("onMinimize()")); }

void FakeUiCtl::onXChanged(int x) { m_journal->add(QStringLiteral("onXChanged(%1)").arg(x)); }

void FakeUiCtl::onYChanged(int y) { m_journal->add(QStringLiteral("onYChanged(%1)").arg(y)); }

void FakeUiCtl::setBusy(int busyTime)
{
    m_journal->add(QStringLiteral("setBusy(%1)").arg(busyTime));
}

void UrlRecorder::openUrl(const QUrl &url)
{
    m_journal->add(QStringLiteral("openUrl(%1)").arg(url.toString()));
}

QImage TestImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+)x(\\d+)/(.+)$"));
    const auto m = form.match(id);
    QImage image;
    if (m.hasMatch()) {
        image = QImage(m.captured(1).toInt(), m.captured(2).toInt(), QImage::Format_ARGB32);
        image.fill(QColor(m.captured(3)));
    }
    if (size)
        *size = image.size();
    return image;
}
