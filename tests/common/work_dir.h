// A temporary working directory for tests of code that opens ./modules/...
// relative to the current directory: the directory is current while the
// object lives and removed afterwards.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

class WorkDir
{
public:
    // Creates the given subdirectories (relative paths) before becoming current.
    explicit WorkDir(const QStringList &subdirectories = {})
        : previous(QDir::currentPath())
    {
        valid = dir.isValid();
        for (const QString &sub : subdirectories)
            valid = valid && QDir(dir.path()).mkpath(sub);
        valid = valid && QDir::setCurrent(dir.path());
    }
    ~WorkDir() { QDir::setCurrent(previous); }
    WorkDir(const WorkDir &) = delete;
    WorkDir &operator=(const WorkDir &) = delete;

    bool isValid() const { return valid; }
    QString root() const { return dir.path(); }
    QString path(const QString &relative) const { return dir.filePath(relative); }

    // Below the working directory; writing creates the directories.
    bool write(const QString &relative, const QByteArray &bytes) const
    {
        return writeFile(path(relative), bytes);
    }
    QByteArray read(const QString &relative) const { return readFile(path(relative)); }
    bool mkdir(const QString &relative) const { return QDir().mkpath(path(relative)); }

    // Relative path -> contents of every file below the directory (directories
    // end in '/'), to show that an action touched nothing.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(root(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        const QDir top(root());
        while (it.hasNext()) {
            const QString entry = it.next();
            const QString relative = top.relativeFilePath(entry);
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

    // Anywhere.
    static bool writeFile(const QString &filePath, const QByteArray &bytes)
    {
        if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
            return false;
        QFile file(filePath);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
               && file.write(bytes) == bytes.size();
    }
    static QByteArray readFile(const QString &filePath)
    {
        QFile file(filePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QString previous;
    QTemporaryDir dir;
    bool valid = false;
};
