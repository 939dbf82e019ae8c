// Small helpers for the bridge tests: a temporary working directory with
// ./modules/setting (the view opens its files relative to the current
// directory), and a capture of the log lines of one category.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

// The current directory while it lives; removed afterwards.
class SettingsDir
{
public:
    SettingsDir()
        : previous(QDir::currentPath())
    {
        valid = dir.isValid() && QDir(dir.path()).mkpath(QStringLiteral("modules/setting"))
                && QDir::setCurrent(dir.path());
    }
    ~SettingsDir() { QDir::setCurrent(previous); }
    SettingsDir(const SettingsDir &) = delete;
    SettingsDir &operator=(const SettingsDir &) = delete;

    bool isValid() const { return valid; }
    QString root() const { return dir.path(); }
    QString filePath(const QString &name) const { return dir.filePath(name); }
    QString setting(const QString &name) const
    {
        return dir.filePath(QStringLiteral("modules/setting/") + name);
    }

    static bool write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
               && file.write(bytes) == bytes.size();
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool writeSetting(const QString &name, const QByteArray &bytes) const
    {
        return write(setting(name), bytes);
    }
    QByteArray readSetting(const QString &name) const { return read(setting(name)); }

private:
    QString previous;
    QTemporaryDir dir;
    bool valid = false;
};

// Collects the messages of one logging category (from any thread).
class LogCapture
{
public:
    explicit LogCapture(const char *category)
        : wanted(category)
    {
        self = this;
        previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous);
        self = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const
    {
        QMutexLocker lock(&mutex);
        return captured;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (LogCapture *capture = self) {
            if (context.category && qstrcmp(context.category, capture->wanted) == 0) {
                QMutexLocker lock(&capture->mutex);
                capture->captured.append(text);
            }
            if (capture->previous)
                capture->previous(type, context, text);
        }
    }

    static inline LogCapture *self = nullptr;
    const char *wanted;
    QtMessageHandler previous = nullptr;
    mutable QMutex mutex;
    QStringList captured;
};
