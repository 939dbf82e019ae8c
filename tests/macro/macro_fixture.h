// Helpers for the macro tests: a temporary working directory (the library uses
// relative ./modules/macro paths), hand-written macro files, and a snapshot of
// every file under the directory to show that nothing was touched.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

// The current directory while it lives; removed afterwards.
class MacroDir
{
public:
    explicit MacroDir(bool withMacroDirectory = true)
        : previous(QDir::currentPath())
    {
        QDir root(dir.path());
        valid = dir.isValid() && root.mkpath(QStringLiteral("modules/setting"))
                && (!withMacroDirectory || root.mkpath(QStringLiteral("modules/macro")))
                && QDir::setCurrent(dir.path());
    }
    ~MacroDir() { QDir::setCurrent(previous); }
    MacroDir(const MacroDir &) = delete;
    MacroDir &operator=(const MacroDir &) = delete;

    bool isValid() const { return valid; }
    QString path(const QString &relative) const { return dir.filePath(relative); }
    QString macroFile(const QString &name) const
    {
        return dir.filePath(QStringLiteral("modules/macro/") + name + QStringLiteral(".bin"));
    }

    bool write(const QString &relative, const QByteArray &bytes) const
    {
        const QString target = path(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile file(target);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
               && file.write(bytes) == bytes.size();
    }
    QByteArray read(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

    // Relative path → contents of every file (directories end in '/').
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System
                                        | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        const QDir root(dir.path());
        while (it.hasNext()) {
            const QString entry = it.next();
            const QString relative = root.relativeFilePath(entry);
            if (QFileInfo(entry).isDir()) {
                files.insert(relative + u'/', QByteArray());
            } else {
                QFile file(entry);
                files.insert(relative, file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                      : QByteArray("?"));
            }
        }
        return files;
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

private:
    QString previous;
    QTemporaryDir dir;
    bool valid = false;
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
