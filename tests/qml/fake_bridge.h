// Fakes of the scene's two program objects, ui_View and ui_Ctl, for the scene
// tests and the scene viewer. Every call is written to one shared journal, in
// order, so that a test can check the order of bridge and controller calls.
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

signals:
    void changed();

private:
    QStringList m_entries;
};

// Every slot of the real bridge, by name and argument types (tst_fake_bridge
// checks it against myQQuickView's meta-object). Each call is journalled as
// "name(arg,arg)" with lists as "[a,b]"; a getter returns what a test scripted
// with answer(), else the canned defaults below, else an empty value.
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
    // The keyboard's state ("connected", "absent", "notPermitted") and its
    // product name, as the bridge publishes them.
    Q_PROPERTY(QString keyboardState MEMBER keyboardState NOTIFY keyboardStateChanged)
    Q_PROPERTY(QString keyboardName MEMBER keyboardName NOTIFY keyboardStateChanged)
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
    QString keyboardState;
    QString keyboardName;

    Q_INVOKABLE void restoreDefaults();
    // What a getter returns from now on; `key` is the slot's name, or the
    // name and its first argument ("loadDefaultProfile:color/ledType").
    Q_INVOKABLE void answer(const QString &key, const QVariant &value);

public slots:
    void syncFW();
    void syncLed();

    void initUI();
    void zzzTavrin();
    void runUI();
    void openingFinished();

    void setEnableAudio(bool isEnable);
    void playMedia_Index(uchar index);
    void playMedia_Background();
    void clearAllMedia();

    void saveApConfig(QVariantList apConfigs);
    QVariantList loadApConfig();
    void resetApconfig();

    QVariantList loadHWDef();
    QVariantList loadUsbStr();
    QVariantList loadUsbCode();

    bool getIsSkinShow();

    uchar getMaxProfile();

    void loadProfile(int profile);
    QVariant loadDefaultProfile(QString key);
    void saveProfile(int profile);
    void resetProfile(int profile);

    void loadMacroIniFromFile(QVariant name);
    void saveMacroIniToFile(QVariant name);
    void renameMacroIniFile(QVariant oldName, QVariant newName);

    QString getCustomFilePath();

    QVariantMap chkLanguages();
    QStringList getGlobalStrings(QString langCode);

    void initMacroIni(uchar maxMacro);
    QVariant createMacroIni();
    QVariant deleteMacroIni(QVariant name);
    QStringList getMacroIniNames();
    QVariant saveMacroIni(QVariant name, QStringList macros);
    QStringList loadMacroIni(QVariant name);
    QVariantList loadMacroIniConfig(QVariant name);
    void setMacroIniConfig(QVariant name, QVariantList config);

    QVariantList getKeydefine(QVariant matrixId);

    QVariant loadStudioSetting(QString key, QVariant fallback);
    bool saveStudioSetting(QString key, QVariant value);

    QList<uchar> macroIncode(QStringList macros);

    void ui_01H_SetReportRate(uchar rate);
    void ui_02H_SetKeyboardMode(uchar mode);
    void ui_04H_SetButtonSensitivity(uchar sens1);
    void ui_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction,
                           uchar color, uchar bl0, uchar bl1);
    void ui_0C0DH_SetKeyMatrix(QVariantList src256);

    void ui_10H_SetMacroKey(QVariant macroId, QVariant name);

    void ui_12H_SetUserPicture(uchar index, uchar option, QVariantList src384);
    void ui_13H_SetRecoveryData();
    void ui_21H_SetCurrentProfile(int profile);
    void ui_30H_SetColor(QVariantList src21);

    QString ui_80H_GetFWVersion();
    QVariant ui_80H_GetHWMode();
    QVariant ui_81H_GetReportRate();
    QVariant ui_82H_GetKeyboardMode();
    QVariant ui_84H_GetButtonSensitivity();
    QVariantList ui_88H_GetLEDType();
    QVariantList ui_8C8DH_GetKeyMatrix();
    QVariantList ui_92H_GetUserPicture(uchar index);
    QVariant ui_A1H_GetCurrentProfile();
    QVariantList ui_B0H_GetColor();

    // QWidget's, which the real bridge inherits.
    void setEnabled(bool enabled);

signals:
    void keyboardStateChanged();

private:
    // Journals the call and returns the scripted answer, if any.
    QVariant call(const char *name, const QVariantList &args = {});

    Journal *m_journal;
    QVariantMap m_answers;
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
