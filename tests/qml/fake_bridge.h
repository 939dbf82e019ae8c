// Fakes of the scene's two program objects, ui_View and ui_Ctl, for the scene
// tests and the scene viewer. Every call is written to one shared journal, in
// order, together with the lines of the page frames that are not built yet,
// so that a test can check the order of bridge calls and page calls at once.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtGui/QImage>
#include <QtQuick/QQuickImageProvider>

class Journal : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList entries READ entries NOTIFY changed)
public:
    using QObject::QObject;

    QStringList entries() const { return m_entries; }
    void add(const QString &entry);

    Q_INVOKABLE void clear();
    // Entries that start with one of the prefixes, in order.
    Q_INVOKABLE QStringList only(const QStringList &prefixes) const;
    Q_INVOKABLE int count(const QString &entry) const { return m_entries.count(entry); }

    // Adds the scene's "not built yet" lines to this journal until
    // releaseMessages(); called by a test once its test log is running, so
    // that the lines still reach the log too.
    Q_INVOKABLE void captureMessages();
    Q_INVOKABLE void releaseMessages();

signals:
    void changed();

private:
    QStringList m_entries;
};

// Slot names and argument types as the real bridge declares them.
class FakeUiView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList hwDef MEMBER hwDef)
    Q_PROPERTY(QVariantList usbStr MEMBER usbStr)
    Q_PROPERTY(QVariantList usbCode MEMBER usbCode)
    Q_PROPERTY(int maxProfile MEMBER maxProfile)
    Q_PROPERTY(QVariant currentProfile MEMBER currentProfile)
    Q_PROPERTY(bool viewEnabled MEMBER viewEnabled)
    Q_PROPERTY(QVariantList apConfig MEMBER apConfig)
public:
    FakeUiView(Journal *journal, QObject *parent = nullptr);

    // Canned answers: a two-key definition, three key names, three profiles.
    QVariantList hwDef;
    QVariantList usbStr;
    QVariantList usbCode;
    int maxProfile = 3;
    QVariant currentProfile = 1;
    bool viewEnabled = true;
    QVariantList apConfig;

    Q_INVOKABLE void restoreDefaults();

public slots:
    void syncLed();
    void playMedia_Index(uchar index);
    QVariantList loadHWDef();
    QVariantList loadUsbStr();
    QVariantList loadUsbCode();
    uchar getMaxProfile();
    void loadProfile(int profile);
    void saveProfile(int profile);
    void resetProfile(int profile);
    void ui_21H_SetCurrentProfile(int profile);
    QVariant ui_A1H_GetCurrentProfile();
    void setEnabled(bool enabled);
    QVariantList loadApConfig();
    void setEnableAudio(bool isEnable);

private:
    Journal *m_journal;
};

class FakeUiCtl : public QObject
{
    Q_OBJECT
public:
    FakeUiCtl(Journal *journal, QObject *parent = nullptr)
        : QObject(parent), m_journal(journal) {}

public slots:
    void onMinimize();
    void onXChanged(int x);
    void onYChanged(int y);
    void setBusy(int busyTime);

private:
    Journal *m_journal;
};

// Receives what the scene opens with Qt.openUrlExternally.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    UrlRecorder(Journal *journal, QObject *parent = nullptr)
        : QObject(parent), m_journal(journal) {}

public slots:
    void openUrl(const QUrl &url);

private:
    Journal *m_journal;
};

// "image://test/<w>x<h>/<colour>": small plain pictures for control tests.
class TestImageProvider : public QQuickImageProvider
{
public:
    TestImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
