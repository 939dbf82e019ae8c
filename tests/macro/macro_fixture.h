// Helpers for the macro tests: a temporary working directory (the library uses
// relative ./modules/macro paths) and hand-written macro files.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include "work_dir.h"

// A working directory with ./modules/setting and, unless asked otherwise,
// ./modules/macro.
class MacroDir : public WorkDir
{
public:
    explicit MacroDir(bool withMacroDirectory = true)
        : WorkDir(withMacroDirectory
                      ? QStringList{QStringLiteral("modules/setting"), QStringLiteral("modules/macro")}
                      : QStringList{QStringLiteral("modules/setting")})
    {
    }

    QString macroFile(const QString &name) const
    {
        return path(QStringLiteral("modules/macro/") + name + QStringLiteral(".bin"));
    }

    // A macro file as a person would write it, each line quoted.
    static QByteArray macroText(int index, const QStringList &lines, int repeat = 1, int did = -1)
    {
        QByteArray text = "[config]\nindex=" + QByteArray::number(index)
                          + "\ntotal=" + QByteArray::number(lines.size())
                          + "\nrepeat=" + QByteArray::number(repeat)
                          + "\ndid=" + QByteArray::number(did) + "\n\n[macro]\n";
        for (int i = 0; i < lines.size(); ++i) {
            QByteArray value = lines.at(i).toUtf8();
            value.replace("\\", "\\\\").replace("\"", "\\\"");
            text += QByteArray::number(i) + "=\"" + value + "\"\n";
        }
        return text;
    }
    bool writeMacro(const QString &name, int index, const QStringList &lines = {}) const
    {
        return write(QStringLiteral("modules/macro/") + name + QStringLiteral(".bin"),
                     macroText(index, lines));
    }

    // Macro files present, sorted, without the ".bin".
    QStringList macroNames() const
    {
        QStringList names;
        const QStringList entries =
            QDir(path(QStringLiteral("modules/macro"))).entryList(QDir::Files | QDir::Hidden);
        for (const QString &entry : entries)
            if (entry.endsWith(QStringLiteral(".bin")))
                names << entry.chopped(4);
        names.sort();
        return names;
    }
};

// Bytes from "00 01 7F …".
inline QList<uchar> bytesFromHex(const char *hex)
{
    QList<uchar> bytes;
    for (const QByteArray &part : QByteArray(hex).split(' '))
        if (!part.isEmpty())
            bytes << uchar(part.toUInt(nullptr, 16));
    return bytes;
}
