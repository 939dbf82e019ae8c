// myQQuickView: hosts the scene and is its bridge to the program.
//
// The scene reaches everything it needs (settings files, profiles, macros,
// languages, sounds, device commands) through the slots below, published as
// the context property `ui_View`. Each block of slots below is implemented in
// the source file named in its heading; myqquickview.cpp holds construction,
// the scene drivers and the forwarding of captured input.
#pragma once

#include "settings_files.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSet>
#include <QtCore/QSettings>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtQuickWidgets/QQuickWidget>

class Hid_Thread;
class QMediaPlayer;
class QAudioOutput;

Q_DECLARE_LOGGING_CATEGORY(lcBridge)

class myQQuickView : public QQuickWidget
{
    Q_OBJECT
public:
    static constexpr int kPlayerCount = 5;

    explicit myQQuickView(QWidget *parent = nullptr);
    ~myQQuickView() override;

    Hid_Thread *hid = nullptr;
    bool audioEnabled = true;
    // Made by the first sound played with sound on (ensurePlayers): until
    // then no media backend is loaded.
    QMediaPlayer *players[kPlayerCount] = {};
    QAudioOutput *audioOutputs[kPlayerCount] = {};
    void ensurePlayers();
    QSettings *appSettings = nullptr;
    QList<QSettings *> profileSettings;
    uchar currentProfile = 0;
    QStringList messageStrings;
    uchar kbLayoutType = 0;
    uchar maxMacro = 0;
    uchar maxProfile = 0;
    QHash<QString, uchar> keyNameMap;

    // Called by the input capture (through the Widget); queued into the scene.
    void sendKeyboardEvent(bool isDown, int usbCode);
    void sendMouseEvent(bool isDown, uint code, uint x, uint y);

    // Settings object of a profile, or null for a number outside the list.
    QSettings *profile(int index) const;
    // Writes every settings object to its file.
    void syncAllSettings();

    // settings_writes.cpp: every change is written at once and checked. A
    // failed write leaves the file and the object as they were, and the user
    // is warned once per file until a write of it succeeds.
    SettingsFiles::WriteResult writeSettings(QSettings *settings,
                                             const SettingsFiles::Changes &changes);
    // Writes to the current profile; without one there is nothing to write.
    SettingsFiles::WriteResult writeCurrentProfile(const char *slot,
                                                   const SettingsFiles::Changes &changes);
    void reportWrite(const SettingsFiles::WriteResult &result);
    // Files whose last write failed and was reported.
    QSet<QString> unsavedFiles;

public slots:
    // myqquickview.cpp: the scene drivers.
    void initUI();
    void zzzTavrin();
    void runUI();
    // The scene's opening has run: the memory that start-up used and freed
    // (the font database, pictures decoded on the loader's thread, the scene's
    // compilation) goes back to the system.
    void openingFinished();

    // device_slots.cpp: the keyboard and the current profile kept in step.
    void syncFW();
    void syncLed();
    void ui_01H_SetReportRate(uchar rate);
    void ui_02H_SetKeyboardMode(uchar mode);
    void ui_04H_SetButtonSensitivity(uchar sens1);
    void ui_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction,
                           uchar color, uchar bl0, uchar bl1);
    void ui_0C0DH_SetKeyMatrix(QVariantList src256);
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

    // profile_store.cpp: profile count, default profile, export, import, reset.
    uchar getMaxProfile();
    QVariant loadDefaultProfile(QString key);
    void loadProfile(int profile);
    void saveProfile(int profile);
    void resetProfile(int profile);

    // app_config.cpp: the program's options in apConfig.bin.
    void saveApConfig(QVariantList apConfigs);
    QVariantList loadApConfig();
    void resetApconfig();

    // definition_tables.cpp: hardware definition, key names and codes.
    QVariantList loadHWDef();
    QVariantList loadUsbStr();
    QVariantList loadUsbCode();
    QVariantList getKeydefine(QVariant matrixId);

    // languages.cpp: language files and their strings.
    QVariantMap chkLanguages();
    QStringList getGlobalStrings(QString langCode);

    // sound_slots.cpp: sound feedback.
    void setEnableAudio(bool isEnable);
    void playMedia_Index(uchar index);
    void playMedia_Background();
    void clearAllMedia();

    // skin_slots.cpp: skins and the custom background picture.
    bool getIsSkinShow();
    QString getCustomFilePath();

    // macro_slots.cpp: the macro library, its encoding and upload.
    void initMacroIni(uchar maxMacro);
    QVariant createMacroIni();
    QVariant deleteMacroIni(QVariant name);
    QStringList getMacroIniNames();
    QVariant saveMacroIni(QVariant name, QStringList macros);
    QStringList loadMacroIni(QVariant name);
    QVariantList loadMacroIniConfig(QVariant name);
    void setMacroIniConfig(QVariant name, QVariantList config);
    void loadMacroIniFromFile(QVariant name);
    void saveMacroIniToFile(QVariant name);
    void renameMacroIniFile(QVariant oldName, QVariant newName);
    QList<uchar> macroIncode(QStringList macros);
    void ui_10H_SetMacroKey(QVariant macroId, QVariant name);

    // studio_settings.cpp: our own options, kept in modules/setting/r5studio.ini
    // ("group/name" keys), apart from apConfig.bin whose layout is fixed.
    QVariant loadStudioSetting(QString key, QVariant fallback);
    bool saveStudioSetting(QString key, QVariant value);

protected:
    void changeEvent(QEvent *event) override;

private:
    void refreshHover();
    void invokeScene(const char *function, Qt::ConnectionType type,
                     const QVariantList &args = {});
    void watchTune();
    void openSettings();

    // keyboard_state.cpp: the keyboard's state, for the shell: "connected",
    // "absent" or "notPermitted" (present, but this user may not open it: the
    // udev rule is missing), and the keyboard's product name.
    // Set by the Widget after every device check and when the engine's view
    // of the keyboard changes.
    Q_PROPERTY(QString keyboardState READ keyboardState NOTIFY keyboardStateChanged)
    Q_PROPERTY(QString keyboardName READ keyboardName NOTIFY keyboardStateChanged)
public:
    QString keyboardState() const { return keyboardStateText; }
    QString keyboardName() const { return keyboardNameText; }
    void setKeyboardState(const QString &state, const QString &name);
signals:
    void keyboardStateChanged();
private:
    QString keyboardStateText = QStringLiteral("absent");
    QString keyboardNameText;
};
