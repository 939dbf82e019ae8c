// Macro slots: the macro library files, the macro encoding and the upload of
// a macro into one of the keyboard's macro slots.
#include "myqquickview.h"

#include "hid_thread.h"
#include "macro_encoding.h"
#include "macro_library.h"
#include "safe_name.h"
#include "user_dialogs.h"

#include <QtCore/QStandardPaths>

namespace {

// Names reach file paths: one that could leave the macro directory is refused.
bool acceptName(const char *slot, const QString &name)
{
    // On a safe name this returns true. Otherwise it logs the refusal under the caller's function
    // name and returns false, so each caller can return its own failure value straight away.
    if (isSafeName(name))
        return true;
    qCDebug(lcBridge) << slot << "refused the macro name" << name;
    return false;
}

QString desktop()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

// Message strings are empty until a language is loaded.
QString messageString(const QStringList &strings, int index)
{
    // getGlobalStrings fills six entries; before it runs, the list is shorter and an index past
    // its end gives an empty string instead of an out-of-range read.
    return index < strings.size() ? strings.at(index) : QString();
}

} // namespace

void myQQuickView::initMacroIni(uchar maxMacro)
{
    // As a uchar, maxMacro already lies within 0 to 255, the range init clamps to.
    MacroLibrary::init(maxMacro);
}

QVariant myQQuickView::createMacroIni()
{
    SettingsFiles::WriteResult written;
    const QString name = MacroLibrary::create(&written);
    if (name.isEmpty())
        qCDebug(lcBridge) << __func__ << "could not write a new macro file";
    // reportWrite runs whether or not creation succeeded; on failure the returned QVariant holds
    // an empty string.
    reportWrite(written);
    return QVariant(name);
}

QVariant myQQuickView::deleteMacroIni(QVariant name)
{
    const QString text = name.toString();
    if (!acceptName(__func__, text))
        return QVariant(false);
    return QVariant(MacroLibrary::remove(text));
}

QStringList myQQuickView::getMacroIniNames()
{
    return MacroLibrary::entryNames();
}

QVariant myQQuickView::saveMacroIni(QVariant name, QStringList macros)
{
    const QString text = name.toString();
    if (!acceptName(__func__, text))
        return QVariant(false);
    int index = -1;
    SettingsFiles::WriteResult written;
    const bool saved = MacroLibrary::save(text, macros, &index, &written);
    reportWrite(written);
    if (!saved)
        return QVariant(false);
    // Only macros bound to slots 0 to 16 are uploaded on save; an unbound macro (index -1) is only
    // written to disk. ui_10H_SetMacroKey also refuses slots at or beyond maxMacro.
    if (index >= MacroLibrary::kFirstUploadSlot && index <= MacroLibrary::kLastUploadSlot)
        ui_10H_SetMacroKey(QVariant(index), QVariant(text));
    return QVariant(true);
}

QStringList myQQuickView::loadMacroIni(QVariant name)
{
    const QString text = name.toString();
    if (!acceptName(__func__, text))
        return {};
    return MacroLibrary::load(text);
}

QVariantList myQQuickView::loadMacroIniConfig(QVariant name)
{
    const QString text = name.toString();
    if (!acceptName(__func__, text))
        return {};
    return MacroLibrary::loadConfig(text);
}

void myQQuickView::setMacroIniConfig(QVariant name, QVariantList config)
{
    const QString text = name.toString();
    if (!acceptName(__func__, text))
        return;
    // Checked here as well as in setConfig so that the refusal is logged with the count that
    // arrived.
    if (config.size() < 2) {
        qCDebug(lcBridge) << __func__ << "refused: got" << config.size()
                          << "values, needs 2";
        return;
    }
    // did is the protocol engine's current device. Without an engine the change list has no did
    // entry.
    std::optional<uint> did;
    if (hid)
        did = uint(hid->currentDevice);
    SettingsFiles::WriteResult written;
    MacroLibrary::setConfig(text, config, did, &written);
    reportWrite(written);
}

void myQQuickView::loadMacroIniFromFile(QVariant name)
{
    const QString text = name.toString();
    if (!acceptName(__func__, text))
        return;
    // Nothing to import into: no reason to ask for a file.
    if (!MacroLibrary::exists(text))
        return;
    const QString source =
        UserDialogs::getOpenFileName(this, tr("Open File"), desktop(), tr("Macro(*.mc)"));
    // An empty path means the user cancelled, so nothing is imported and nothing is reported.
    if (source.isEmpty())
        return;
    SettingsFiles::WriteResult written;
    if (!MacroLibrary::importFrom(text, source, &written))
        qCDebug(lcBridge) << __func__ << "could not import" << source;
    reportWrite(written);
}

void myQQuickView::saveMacroIniToFile(QVariant name)
{
    const QString text = name.toString();
    if (!acceptName(__func__, text))
        return;
    if (!MacroLibrary::exists(text))
        return;
    const QString target =
        UserDialogs::getSaveFileName(this, tr("Save File"), desktop(), tr("Macro(*.mc)"));
    if (target.isEmpty())
        return;
    SettingsFiles::WriteResult written;
    if (!MacroLibrary::exportTo(text, target, &written))
        qCDebug(lcBridge) << __func__ << "could not export to" << target;
    reportWrite(written);
}

void myQQuickView::renameMacroIniFile(QVariant oldName, QVariant newName)
{
    const QString from = oldName.toString();
    const QString to = newName.toString();
    if (!acceptName(__func__, from) || !acceptName(__func__, to))
        return;
    // A failure (an existing target, a missing old file or a failed rename) is only logged; the
    // caller receives nothing.
    if (!MacroLibrary::rename(from, to))
        qCDebug(lcBridge) << __func__ << "could not rename" << from << "to" << to;
}

QList<uchar> myQQuickView::macroIncode(QStringList macros)
{
    // keyNameMap turns each line's key name into a code; encode drops names it lacks.
    return MacroEncoding::encode(macros, keyNameMap);
}

void myQQuickView::ui_10H_SetMacroKey(QVariant macroId, QVariant name)
{
    const QString text = name.toString();
    if (!acceptName(__func__, text))
        return;
    // A macro without a slot (-1) or beyond the keyboard's slots is never sent.
    bool isNumber = false;
    const int number = macroId.toInt(&isNumber);
    // isNumber keeps a non-numeric QVariant, whose toInt gives 0, from addressing slot 0.
    if (!isNumber || number < 0 || number >= int(maxMacro)) {
        qCDebug(lcBridge) << "ui_10H_SetMacroKey refused the slot" << macroId << "of macro" << text
                          << "(the keyboard has" << maxMacro << "slots)";
        return;
    }
    const uchar slot = uchar(number);
    // The macro is read back from disk, so the upload matches what saveMacroIni has just written.
    const QList<uchar> encoded = macroIncode(loadMacroIni(text));
    // An oversized macro warns the user but is still sent, cut to the block. For example, 70 press
    // events encode to 2+140+2 = 144 bytes; toBlock keeps the start word, 62 events and the end
    // word, 2+124+2 = 128.
    if (encoded.size() > MacroEncoding::kBlockSize) {
        UserDialogs::warning(tr("%1").arg(messageString(messageStrings, 0)),
                             tr("%1").arg(messageString(messageStrings, 1)));
        qCDebug(lcBridge) << __func__ << "macro" << text << "encodes to"
                          << encoded.size() << "bytes; sent cut to the block";
    }
    const MacroEncoding::Block block = MacroEncoding::toBlock(encoded);
    // Without a protocol engine the macro is still read, encoded and size-checked, but nothing is
    // sent.
    if (!hid) {
        qCDebug(lcBridge) << __func__ << "without a protocol engine: no command";
        return;
    }
    hid->hid_10H_SetMacroKey(slot, block.data());
}
