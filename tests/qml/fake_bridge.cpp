/*
 * Fakes the bridge objects for the scene tests. Every FakeUiView slot goes through call(), which
 * appends a "name(args)" line to the shared Journal and then looks up a scripted answer. Getters
 * pass that answer through answered(), which falls back to a canned member such as hwDef or
 * maxProfile, or to an empty value. Scripted answers and canned members last until
 * restoreDefaults() runs. FakeUiCtl and UrlRecorder only journal. TestImageProvider builds plain
 * pictures from the image id alone.
 */
#include "fake_bridge.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QColor>

void Journal::add(const QString &entry)
{
    // Entries keep call order, and changed is emitted for each one, so a QML binding on entries
    // re-reads the whole list after every journalled call.
    m_entries << entry;
    emit changed();
}

void Journal::clear()
{
    // changed is emitted even when the journal was already empty.
    m_entries.clear();
    emit changed();
}

// Each entry appears at most once even when several prefixes match it, because the inner loop
// stops at the first match. An empty prefix list gives an empty result.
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

FakeUiView::FakeUiView(Journal *journal, QObject *parent)
    : QObject(parent), m_journal(journal)
{
    // Runs the same reset a test can call later, so a fresh view and a reset view answer alike.
    // The journal pointer is only stored, not owned.
    restoreDefaults();
}

void FakeUiView::restoreDefaults()
{
    // Fallback answers for loadHWDef, loadUsbStr and loadUsbCode when no answer is scripted. The
    // values are returned exactly as written here.
    hwDef = {2, 128, 10, 20, 1, QStringLiteral("Esc"), 0, 41, 40, 20, 1, QStringLiteral("F1"), 1, 58};
    usbStr = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Esc"), QStringLiteral("F1")};
    usbCode = {4, 5, 41, 58};
    maxProfile = 3;
    currentProfile = 1;
    viewEnabled = true;
    // An empty apConfig makes loadApConfig return an empty list until a test writes the property
    // or scripts an answer.
    apConfig = {};
    // These are plain assignments, so keyboardStateChanged is not emitted here. A scene bound to
    // these properties sees the reset only when the signal is emitted by something else.
    keyboardState = QStringLiteral("connected");
    keyboardName = QStringLiteral("R5 Gaming Keyboard");
    // Scripted answers go too, so every getter falls back to the canned values above.
    m_answers.clear();
}

void FakeUiView::answer(const QString &key, const QVariant &value)
{
    // A second answer for the same key replaces the first. An invalid QVariant as value makes the
    // getter fall back to its canned default, because answered() tests isValid.
    m_answers.insert(key, value);
}

static QString argumentText(const QVariant &value)
{
    // QVariant's own text is not used for bools, so that the journal reads true or false. Lists
    // are written recursively, for example a QStringList {"a","b"} as "[a,b]". Strings are
    // excluded from the list branch so that they are written as plain text.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.canConvert<QVariantList>() && value.typeId() != QMetaType::QString) {
        QStringList items;
        for (const QVariant &item : value.toList())
            items << argumentText(item);
        return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return value.toString();
}

QVariant FakeUiView::call(const char *name, const QVariantList &args)
{
    // The call is journalled before the answer is looked up, so a slot with no answer still leaves
    // its entry. For example, ui_21H_SetCurrentProfile with 2 is journalled as
    // "ui_21H_SetCurrentProfile(2)", and syncFW as "syncFW()".
    QStringList texts;
    for (const QVariant &arg : args)
        texts << argumentText(arg);
    const QString slot = QString::fromLatin1(name);
    m_journal->add(slot + QLatin1Char('(') + texts.join(QLatin1Char(',')) + QLatin1Char(')'));
    // The key made of the name and the first argument wins over the bare name. One getter can then
    // answer one argument differently while every other argument gets the bare-name answer.
    if (!args.isEmpty()) {
        const QString keyed = slot + QLatin1Char(':') + args.first().toString();
        if (m_answers.contains(keyed))
            return m_answers.value(keyed);
    }
    // With neither key scripted this is an invalid QVariant, which the typed getters turn into
    // their fallback.
    return m_answers.value(slot);
}

template<typename T>
static T answered(const QVariant &answer, const T &fallback = T())
{
    // A scripted value that does not convert to T gives value<T>()'s default-constructed result,
    // not the fallback.
    return answer.isValid() ? answer.value<T>() : fallback;
}

static QList<uchar> bytesOf(const QVariant &answer)
{
    QList<uchar> bytes;
    // Each element is cut to its low byte by the uchar cast, so 300 becomes 44. An unscripted or
    // non-list answer gives an empty list.
    for (const QVariant &v : answer.toList())
        bytes << uchar(v.toUInt());
    return bytes;
}

// Void slots drop call()'s result, so answers scripted for them have no effect. Only the journal
// entry counts.
void FakeUiView::syncFW() { call("syncFW"); }
void FakeUiView::syncLed() { call("syncLed"); }
void FakeUiView::initUI() { call("initUI"); }
void FakeUiView::zzzTavrin() { call("zzzTavrin"); }
void FakeUiView::runUI() { call("runUI"); }
void FakeUiView::openingFinished() { call("openingFinished"); }

// bool goes in as is and is journalled as true or false. uchar arguments are widened to int so
// that they are journalled as numbers.
void FakeUiView::setEnableAudio(bool isEnable) { call("setEnableAudio", {isEnable}); }
void FakeUiView::playMedia_Index(uchar index) { call("playMedia_Index", {int(index)}); }
void FakeUiView::playMedia_Background() { call("playMedia_Background"); }
void FakeUiView::clearAllMedia() { call("clearAllMedia"); }

// A list argument goes in as one QVariant: {list} alone would copy the list.
void FakeUiView::saveApConfig(QVariantList apConfigs) { call("saveApConfig", {QVariant(apConfigs)}); }
// Without a scripted answer, whatever the test last put into the apConfig property is returned.
QVariantList FakeUiView::loadApConfig() { return answered(call("loadApConfig"), apConfig); }
void FakeUiView::resetApconfig() { call("resetApconfig"); }

QVariantList FakeUiView::loadHWDef() { return answered(call("loadHWDef"), hwDef); }
QVariantList FakeUiView::loadUsbStr() { return answered(call("loadUsbStr"), usbStr); }
QVariantList FakeUiView::loadUsbCode() { return answered(call("loadUsbCode"), usbCode); }

// Unscripted, the skin counts as shown.
bool FakeUiView::getIsSkinShow() { return answered(call("getIsSkinShow"), true); }

uchar FakeUiView::getMaxProfile()
{
    // The answer or maxProfile is taken as int and then narrowed to uchar, so a value above 255
    // wraps: 259 gives 3.
    return uchar(answered(call("getMaxProfile"), maxProfile));
}

void FakeUiView::loadProfile(int profile) { call("loadProfile", {profile}); }
// The raw call result is returned. It stays invalid unless a bare "loadDefaultProfile" answer or a
// per-key answer is scripted.
QVariant FakeUiView::loadDefaultProfile(QString key) { return call("loadDefaultProfile", {key}); }
void FakeUiView::saveProfile(int profile) { call("saveProfile", {profile}); }
void FakeUiView::resetProfile(int profile) { call("resetProfile", {profile}); }

void FakeUiView::loadMacroIniFromFile(QVariant name) { call("loadMacroIniFromFile", {name}); }
void FakeUiView::saveMacroIniToFile(QVariant name) { call("saveMacroIniToFile", {name}); }
void FakeUiView::renameMacroIniFile(QVariant oldName, QVariant newName)
{
    call("renameMacroIniFile", {oldName, newName});
}

// Unscripted, this returns an empty string.
QString FakeUiView::getCustomFilePath() { return answered<QString>(call("getCustomFilePath")); }

QVariantMap FakeUiView::chkLanguages() { return answered<QVariantMap>(call("chkLanguages")); }
QStringList FakeUiView::getGlobalStrings(QString langCode)
{
    return answered<QStringList>(call("getGlobalStrings", {langCode}));
}

void FakeUiView::initMacroIni(uchar maxMacro) { call("initMacroIni", {int(maxMacro)}); }
QVariant FakeUiView::createMacroIni() { return call("createMacroIni"); }
QVariant FakeUiView::deleteMacroIni(QVariant name) { return call("deleteMacroIni", {name}); }
QStringList FakeUiView::getMacroIniNames() { return answered<QStringList>(call("getMacroIniNames")); }
// macros is journalled as one bracketed list, and its first element does not take part in the
// keyed lookup because name comes first.
QVariant FakeUiView::saveMacroIni(QVariant name, QStringList macros)
{
    return call("saveMacroIni", {name, macros});
}
QStringList FakeUiView::loadMacroIni(QVariant name)
{
    return answered<QStringList>(call("loadMacroIni", {name}));
}
QVariantList FakeUiView::loadMacroIniConfig(QVariant name)
{
    return answered<QVariantList>(call("loadMacroIniConfig", {name}));
}
void FakeUiView::setMacroIniConfig(QVariant name, QVariantList config)
{
    call("setMacroIniConfig", {name, config});
}

QVariantList FakeUiView::getKeydefine(QVariant matrixId)
{
    return answered<QVariantList>(call("getKeydefine", {matrixId}));
}

QVariant FakeUiView::loadStudioSetting(QString key, QVariant fallback)
{
    // The caller's fallback is journalled and is also what comes back when nothing is scripted, so
    // an unscripted read returns the default it was asked with.
    return answered(call("loadStudioSetting", {key, fallback}), fallback);
}
bool FakeUiView::saveStudioSetting(QString key, QVariant value)
{
    // Unscripted, a save reports success.
    return answered(call("saveStudioSetting", {key, value}), true);
}

QList<uchar> FakeUiView::macroIncode(QStringList macros)
{
    // The bytes exist only when a list is scripted under "macroIncode". Otherwise the encoding is
    // empty.
    return bytesOf(call("macroIncode", {macros}));
}

void FakeUiView::ui_01H_SetReportRate(uchar rate) { call("ui_01H_SetReportRate", {int(rate)}); }
void FakeUiView::ui_02H_SetKeyboardMode(uchar mode) { call("ui_02H_SetKeyboardMode", {int(mode)}); }
void FakeUiView::ui_04H_SetButtonSensitivity(uchar sens1)
{
    call("ui_04H_SetButtonSensitivity", {int(sens1)});
}
void FakeUiView::ui_08H_SetLEDType(uchar type, uchar brightness, uchar speed, uchar direction,
                                   uchar color, uchar bl0, uchar bl1)
{
    // The seven bytes are journalled in parameter order as decimal numbers, e.g.
    // "ui_08H_SetLEDType(1,2,3,4,5,6,7)".
    call("ui_08H_SetLEDType", {int(type), int(brightness), int(speed), int(direction), int(color),
                               int(bl0), int(bl1)});
}
void FakeUiView::ui_0C0DH_SetKeyMatrix(QVariantList src256) { call("ui_0C0DH_SetKeyMatrix", {QVariant(src256)}); }
void FakeUiView::ui_10H_SetMacroKey(QVariant macroId, QVariant name)
{
    call("ui_10H_SetMacroKey", {macroId, name});
}
void FakeUiView::ui_12H_SetUserPicture(uchar index, uchar option, QVariantList src384)
{
    call("ui_12H_SetUserPicture", {int(index), int(option), src384});
}
void FakeUiView::ui_13H_SetRecoveryData() { call("ui_13H_SetRecoveryData"); }
void FakeUiView::ui_21H_SetCurrentProfile(int profile)
{
    call("ui_21H_SetCurrentProfile", {profile});
    // The profile is also stored, so a later ui_A1H_GetCurrentProfile with no scripted answer
    // returns it. The currentProfile property changes without a notify signal.
    currentProfile = profile;
}
void FakeUiView::ui_30H_SetColor(QVariantList src21) { call("ui_30H_SetColor", {QVariant(src21)}); }

QString FakeUiView::ui_80H_GetFWVersion() { return answered<QString>(call("ui_80H_GetFWVersion")); }
QVariant FakeUiView::ui_80H_GetHWMode() { return call("ui_80H_GetHWMode"); }
QVariant FakeUiView::ui_81H_GetReportRate() { return call("ui_81H_GetReportRate"); }
QVariant FakeUiView::ui_82H_GetKeyboardMode() { return call("ui_82H_GetKeyboardMode"); }
QVariant FakeUiView::ui_84H_GetButtonSensitivity() { return call("ui_84H_GetButtonSensitivity"); }
QVariantList FakeUiView::ui_88H_GetLEDType() { return answered<QVariantList>(call("ui_88H_GetLEDType")); }
QVariantList FakeUiView::ui_8C8DH_GetKeyMatrix()
{
    return answered<QVariantList>(call("ui_8C8DH_GetKeyMatrix"));
}
QVariantList FakeUiView::ui_92H_GetUserPicture(uchar index)
{
    return answered<QVariantList>(call("ui_92H_GetUserPicture", {int(index)}));
}
QVariant FakeUiView::ui_A1H_GetCurrentProfile()
{
    // A scripted answer wins over the profile stored by ui_21H_SetCurrentProfile. Unscripted, the
    // stored QVariant is returned as is.
    const QVariant scripted = call("ui_A1H_GetCurrentProfile");
    return scripted.isValid() ? scripted : currentProfile;
}
QVariantList FakeUiView::ui_B0H_GetColor() { return answered<QVariantList>(call("ui_B0H_GetColor")); }

void FakeUiView::setEnabled(bool enabled)
{
    // This bypasses call(), so no answer can be scripted for it, and the journal line is formatted
    // by hand in the same shape as the others.
    m_journal->add(QStringLiteral("setEnabled(%1)").arg(enabled ? "true" : "false"));
    viewEnabled = enabled;
}

// The controller slots only journal, with numbers in decimal, e.g. onXChanged with -5 gives
// "onXChanged(-5)".
void FakeUiCtl::onMinimize() { m_journal->add(QStringLiteral("onMinimize()")); }

void FakeUiCtl::onXChanged(int x) { m_journal->add(QStringLiteral("onXChanged(%1)").arg(x)); }

void FakeUiCtl::onYChanged(int y) { m_journal->add(QStringLiteral("onYChanged(%1)").arg(y)); }

void FakeUiCtl::setBusy(int busyTime)
{
    m_journal->add(QStringLiteral("setBusy(%1)").arg(busyTime));
}

void UrlRecorder::openUrl(const QUrl &url)
{
    // The whole URL text goes into the entry, so a test can pick these out with only("openUrl(").
    m_journal->add(QStringLiteral("openUrl(%1)").arg(url.toString()));
}

QImage TestImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    // The expression is built once and reused. The id must be width, "x", height, "/", then a
    // colour text for QColor.
    static const QRegularExpression form(QStringLiteral("^(\\d+)x(\\d+)/(.+)$"));
    const auto m = form.match(id);
    QImage image;
    // For example, "4x2/red" gives a 4 by 2 ARGB32 picture filled red. An id that does not match
    // leaves a null image.
    if (m.hasMatch()) {
        image = QImage(m.captured(1).toInt(), m.captured(2).toInt(), QImage::Format_ARGB32);
        image.fill(QColor(m.captured(3)));
    }
    // The reported size is that of the returned image: 0 by 0 for a null one. The requested size
    // is never used.
    if (size)
        *size = image.size();
    return image;
}
