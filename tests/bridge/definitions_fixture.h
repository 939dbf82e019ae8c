// A temporary working directory for the tests of the definition tables,
// languages, skins and shipped data: the view opens ./modules/... relative to
// the current directory, so the directory is current while the object lives.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

class WorkDir
{
public:
    WorkDir()
        : previous(QDir::currentPath())
    {
        valid = dir.isValid() && QDir::setCurrent(dir.path());
    }
    ~WorkDir() { QDir::setCurrent(previous); }
    WorkDir(const WorkDir &) = delete;
    WorkDir &operator=(const WorkDir &) = delete;

    bool isValid() const { return valid; }
    QString path(const QString &relative) const { return dir.filePath(relative); }

    // Writes a file (creating its directories) below the working directory.
    bool write(const QString &relative, const QByteArray &bytes) const
    {
        const QString target = path(relative);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return false;
        QFile file(target);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
               && file.write(bytes) == bytes.size();
    }
    bool mkdir(const QString &relative) const { return QDir().mkpath(path(relative)); }

private:
    QString previous;
    QTemporaryDir dir;
    bool valid = false;
};
