/*
 * Keeps the virtual keyboard's state in a JSON file. load parses and checks the whole document
 * into a default state, and only then hands it to r5sim::setState. save serialises r5sim::state()
 * through QSaveFile. A 200 ms timer compares r5sim::stateVersion with the version last loaded or
 * saved and writes only when they differ; the destructor makes one last such check. The helpers
 * turn fixed-size byte arrays into JSON arrays of integers and back.
 */
#include "virtual_keyboard_store.h"

#include "virtual_keyboard.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLoggingCategory>
#include <QtCore/QSaveFile>

Q_LOGGING_CATEGORY(lcSimStore, "r5.sim")

namespace {

// A change reaches the file at most about this long after it is made.
constexpr int kWatchIntervalMs = 200;

// Works for any container whose elements read as bytes; {1, 255} becomes [1,255].
template <typename Bytes>
QJsonArray toJson(const Bytes &bytes)
{
    QJsonArray array;
    for (uint8_t b : bytes)
        array.append(int(b));
    return array;
}

// Fills `bytes` from a JSON array of exactly its size with values 0..255.
template <typename Bytes>
bool fromJson(const QJsonValue &value, Bytes &bytes)
{
    // A value that is not an array reads as an empty one, and fails the size check for any
    // non-empty target. toInt(-1) turns strings, fractions such as 3.5 and missing elements into
    // -1, which is then rejected. On failure `bytes` may be partly overwritten; callers use the
    // target only when the whole parse succeeds.
    const QJsonArray array = value.toArray();
    if (array.size() != qsizetype(bytes.size()))
        return false;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const int v = array.at(i).toInt(-1);
        if (v < 0 || v > 255)
            return false;
        bytes[size_t(i)] = uint8_t(v);
    }
    return true;
}

// A missing key reads as -1 and fails, as do 256 and negative numbers.
bool byteValue(const QJsonObject &object, const char *key, uint8_t &out)
{
    const int v = object.value(QLatin1String(key)).toInt(-1);
    if (v < 0 || v > 255)
        return false;
    out = uint8_t(v);
    return true;
}

// Each picture becomes an array of its planes, each plane an array of bytes.
QJsonObject profileToJson(const r5sim::ProfileState &profile)
{
    QJsonArray pictures;
    for (const auto &picture : profile.pictures) {
        QJsonArray planes;
        for (const auto &plane : picture)
            planes.append(toJson(plane));
        pictures.append(planes);
    }
    return QJsonObject{{"ledType", toJson(profile.ledType)},
                       {"colors", toJson(profile.colors)},
                       {"keyMatrix", toJson(profile.keyMatrix)},
                       {"pictures", pictures}};
}

bool profileFromJson(const QJsonObject &object, r5sim::ProfileState &profile)
{
    if (!fromJson(object.value("ledType"), profile.ledType)
        || !fromJson(object.value("colors"), profile.colors)
        || !fromJson(object.value("keyMatrix"), profile.keyMatrix))
        return false;
    const QJsonArray pictures = object.value("pictures").toArray();
    if (pictures.size() != qsizetype(profile.pictures.size()))
        return false;
    for (size_t p = 0; p < profile.pictures.size(); ++p) {
        const QJsonArray planes = pictures.at(qsizetype(p)).toArray();
        // Each picture must hold exactly four planes; fromJson then checks each plane's length.
        if (planes.size() != 4)
            return false;
        for (size_t plane = 0; plane < 4; ++plane) {
            if (!fromJson(planes.at(qsizetype(plane)), profile.pictures[p][plane]))
                return false;
        }
    }
    return true;
}

QJsonObject stateToJson(const r5sim::KeyboardState &state)
{
    QJsonArray profiles;
    for (const auto &profile : state.profiles)
        profiles.append(profileToJson(profile));
    QJsonArray macros;
    for (const auto &macro : state.macros)
        macros.append(toJson(macro));
    return QJsonObject{{"currentProfile", state.currentProfile},
                       {"firmwareVersion", state.firmwareVersion},
                       {"layoutMode", state.layoutMode},
                       {"keyboardOption", toJson(state.keyboardOption)},
                       {"buttonSensitivity", state.buttonSensitivity},
                       {"reportRate", state.reportRate},
                       {"profiles", profiles},
                       {"macros", macros}};
}

bool stateFromJson(const QJsonObject &object, r5sim::KeyboardState &state)
{
    // Checked before the byte fields because the field is 16 bits wide: 65535 is accepted, 65536
    // is rejected.
    const int version = object.value("firmwareVersion").toInt(-1);
    if (version < 0 || version > 0xFFFF)
        return false;
    state.firmwareVersion = uint16_t(version);
    // The || chain stops at the first failure; currentProfile is read before its range is
    // compared, so an index equal to kProfileCount is refused.
    if (!byteValue(object, "currentProfile", state.currentProfile)
        || state.currentProfile >= r5sim::kProfileCount
        || !byteValue(object, "layoutMode", state.layoutMode)
        || !byteValue(object, "buttonSensitivity", state.buttonSensitivity)
        || !byteValue(object, "reportRate", state.reportRate)
        || !fromJson(object.value("keyboardOption"), state.keyboardOption))
        return false;
    const QJsonArray profiles = object.value("profiles").toArray();
    const QJsonArray macros = object.value("macros").toArray();
    // The counts must match exactly; an extra profile or macro is refused as well.
    if (profiles.size() != r5sim::kProfileCount || macros.size() != r5sim::kMacroSlots)
        return false;
    for (int p = 0; p < r5sim::kProfileCount; ++p) {
        if (!profileFromJson(profiles.at(p).toObject(), state.profiles[size_t(p)]))
            return false;
    }
    for (int m = 0; m < r5sim::kMacroSlots; ++m) {
        if (!fromJson(macros.at(m), state.macros[size_t(m)]))
            return false;
    }
    return true;
}

} // namespace

// The first tick can only come once the event loop runs, so calling load right after construction
// happens before any save. A tick whose version differs from savedVersion writes the file.
VirtualKeyboardStore::VirtualKeyboardStore(const QString &fileName, QObject *parent)
    : QObject(parent), fileName(fileName)
{
    // Sets are applied on pool threads; a cheap look at the version from the
    // GUI thread keeps all file work here.
    watch.setInterval(kWatchIntervalMs);
    connect(&watch, &QTimer::timeout, this, &VirtualKeyboardStore::saveIfChanged);
    watch.start();
}

VirtualKeyboardStore::~VirtualKeyboardStore()
{
    // Writes changes made within the last interval, which no tick has seen yet.
    saveIfChanged();
}

bool VirtualKeyboardStore::load()
{
    QFile file(fileName);
    // A missing file is the normal first start and is not logged.
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSimStore) << "cannot read" << fileName << "- starting with a fresh keyboard";
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Parsing goes into a copy, so the live keyboard changes only when the whole file has been
    // checked.
    r5sim::KeyboardState state = r5sim::defaultState();
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || !stateFromJson(document.object(), state)) {
        qCWarning(lcSimStore) << fileName << "is not a virtual keyboard's state"
                              << "- starting with a fresh keyboard";
        return false;
    }
    r5sim::setState(state);
    // Taken after setState, so the state just loaded is not written straight back by the next
    // tick.
    savedVersion = r5sim::stateVersion();
    return true;
}

bool VirtualKeyboardStore::save()
{
    // Read before the state is copied. If another thread changes the state in between, the file
    // holds newer content than the recorded version and the next tick simply writes again. Read
    // afterwards, an unsaved change could be recorded as saved.
    const uint64_t version = r5sim::stateVersion();
    const QJsonDocument document(stateToJson(r5sim::state()));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file. savedVersion stays unchanged and the next tick tries again.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(document.toJson(QJsonDocument::Compact)) < 0
        || !file.commit()) {
        qCWarning(lcSimStore) << "cannot write" << fileName;
        return false;
    }
    savedVersion = version;
    return true;
}

void VirtualKeyboardStore::saveIfChanged()
{
    if (r5sim::stateVersion() != savedVersion)
        save();
}
