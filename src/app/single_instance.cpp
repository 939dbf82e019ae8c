#include "single_instance.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <QtNetwork/QLocalSocket>

Q_LOGGING_CATEGORY(lcApp, "r5.app")

namespace {

constexpr int kLockWaitMs = 200;
constexpr int kConnectAttempts = 20;   // the running one may still be starting
constexpr int kConnectWaitMs = 250;
constexpr char kRaise[] = "raise\n";

QString folderKey(const QString &dataFolder)
{
    QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QDir(dataFolder).absolutePath());
    return QString::fromLatin1(
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace

SingleInstance::SingleInstance(const QString &dataFolder, QObject *parent)
    : QObject(parent), folder(dataFolder)
{
    connect(&server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = server.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().contains("raise")) {
                    qCInfo(lcApp) << "another start in" << folder << "asked for the window";
                    emit raiseRequested();
                }
            });
        }
    });
}

// In the runtime folder, not the data folder: an installed program's folder
// may be read-only.
QString SingleInstance::lockFilePath(const QString &dataFolder)
{
    // Without a session (tests, a bare console) there is no runtime folder;
    // asking QStandardPaths then only warns.
    const QString base = qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
                             ? QDir::tempPath()
                             : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return base + QStringLiteral("/r5studio-") + folderKey(dataFolder) + QStringLiteral(".lock");
}

QString SingleInstance::serverName(const QString &dataFolder)
{
    return QStringLiteral("r5studio-") + folderKey(dataFolder);
}

bool SingleInstance::claim()
{
    lock = std::make_unique<QLockFile>(lockFilePath(folder));
    // Never stale by age; a lock whose process is gone (a crash) is taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(kLockWaitMs)) {
        listen();
        return true;
    }
    if (lock->error() != QLockFile::LockFailedError) {
        // No lock can be made (no runtime folder): run rather than refuse.
        qCWarning(lcApp) << "no single-instance lock at" << lockFilePath(folder);
        return true;
    }
    if (!askRunningInstance())
        qCWarning(lcApp) << "R5 Studio already runs in" << folder << "but did not answer";
    return false;
}

void SingleInstance::listen()
{
    const QString name = serverName(folder);
    // A socket left behind by a crashed instance; the lock says it is ours now.
    QLocalServer::removeServer(name);
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(name))
        qCWarning(lcApp) << "cannot listen for later starts:" << server.errorString();
    else
        qCInfo(lcApp) << "running in" << folder;
}

bool SingleInstance::askRunningInstance()
{
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(serverName(folder));
        if (socket.waitForConnected(kConnectWaitMs)) {
            socket.write(kRaise);
            const bool sent = socket.waitForBytesWritten(kConnectWaitMs);
            socket.disconnectFromServer();
            if (sent) {
                qCInfo(lcApp) << "R5 Studio already runs in" << folder << "- raised its window";
                return true;
            }
        }
        QThread::msleep(kConnectWaitMs);
    }
    return false;
}
