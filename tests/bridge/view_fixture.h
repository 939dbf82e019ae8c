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

#include "work_dir.h"

// A working directory with ./modules/setting, where the view keeps its files.
class SettingsDir : public WorkDir
{
public:
    SettingsDir()
        : WorkDir({QStringLiteral("modules/setting")})
    {
    }

    QString filePath(const QString &name) const { return path(name); }
    QString setting(const QString &name) const
    {
        return path(QStringLiteral("modules/setting/") + name);
    }
    bool writeSetting(const QString &name, const QByteArray &bytes) const
    {
        return writeFile(setting(name), bytes);
    }
    QByteArray readSetting(const QString &name) const { return readFile(setting(name)); }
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
