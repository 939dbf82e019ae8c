// One program at a time per data folder: a second start asks the running one
// to bring its window to the front and leaves. Two programs on one keyboard
// would interleave their exchanges and each show its own current profile.
#pragma once

#include <QtCore/QLockFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtNetwork/QLocalServer>

#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcApp)

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The lock belongs to the folder the program keeps its data in, so
    // programs working in different folders never block each other.
    explicit SingleInstance(const QString &dataFolder, QObject *parent = nullptr);

    // True when this process may run. False when another one runs in the same
    // folder; it has then been asked to raise its window.
    bool claim();

    // Lock file and socket name of a folder.
    static QString lockFilePath(const QString &dataFolder);
    static QString serverName(const QString &dataFolder);

signals:
    // A second start asked for the window.
    void raiseRequested();

private:
    bool askRunningInstance();
    void listen();

    QString folder;
    std::unique_ptr<QLockFile> lock;
    QLocalServer server;
};
