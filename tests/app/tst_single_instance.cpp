// One program at a time per data folder: the lock, a crashed holder, and two
// real r5studio-sim processes started in one folder.
#include "single_instance.h"

#include <QtConcurrent/QtConcurrent>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QSysInfo>
#include <QtTest/QtTest>

namespace {

// Copies recursively, including hidden entries, and stops at the first failure; QFile::copy does
// not overwrite, so the target is expected to be new.
bool copyTree(const QString &from, const QString &to)
{
    QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo &entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        const bool ok = entry.isDir() ? copyTree(entry.filePath(), target)
                                      : QFile::copy(entry.filePath(), target);
        if (!ok)
            return false;
    }
    return true;
}

// A process id that no process has now: one that just ended.
qint64 deadPid()
{
    // Starts a program that exits at once and uses its id once it has ended; when no id is
    // reported, 999999 is used.
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForFinished();
    return process.processId() > 0 ? process.processId() : 999999;
}

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    void oneFolderOneInstance()
    {
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        QVERIFY(first.claim());
        // The spy is attached only after the claim, so it counts only requests from the second
        // start.
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        // The second start asks from its own thread of control; answer it here.
        QFuture<bool> second = QtConcurrent::run([&] {
            SingleInstance other(folder.path());
            return other.claim();
        });
        QTRY_VERIFY_WITH_TIMEOUT(second.isFinished(), 10000);
        QVERIFY(!second.result());
        // The refused start must have asked the holder to raise its window exactly once.
        QTRY_COMPARE_WITH_TIMEOUT(raised.size(), 1, 5000);
    }

    void otherFoldersDoNotBlock()
    {
        QTemporaryDir a, b;
        SingleInstance first(a.path());
        SingleInstance second(b.path());
        QVERIFY(first.claim());
        QVERIFY(second.claim());
        // Each folder has its own lock file, which is why the two claims above do not block each
        // other.
        QVERIFY(SingleInstance::lockFilePath(a.path()) != SingleInstance::lockFilePath(b.path()));
    }

    // A crashed instance leaves its lock (and its socket) behind.
    void lockOfACrashedInstanceDoesNotBlock()
    {
        QTemporaryDir folder;
        QFile stale(SingleInstance::lockFilePath(folder.path()));
        QVERIFY(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Three lines with a process id, a program name and a host name, so the lock looks like
        // one left by a holder that is no longer running on this machine.
        stale.write(QByteArray::number(deadPid()) + "\nr5studio-sim\n"
                    + QSysInfo::machineHostName().toUtf8() + "\n");
        stale.close();
        SingleInstance next(folder.path());
        QVERIFY(next.claim());
        // The lock file still exists because the new claim now holds it.
        QVERIFY(QFile::exists(SingleInstance::lockFilePath(folder.path())));
    }

    void secondProgramRaisesTheFirstAndExits()
    {
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("r5studio-sim"));
        // The built program and its modules are copied into one temporary folder so that both
        // processes start in the same data folder.
        QVERIFY(QFile::copy(QStringLiteral(R5STUDIO_SIM), program));
        QVERIFY(copyTree(QFileInfo(QStringLiteral(R5STUDIO_SIM)).absolutePath() + QStringLiteral("/modules"),
                         folder.filePath(QStringLiteral("modules"))));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform needs no display, and the logging rule sends the info messages
        // this test waits for to standard error.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("r5.app.info=true"));

        QProcess first;
        first.setProcessEnvironment(env);
        first.setProcessChannelMode(QProcess::SeparateChannels);
        QByteArray firstLog;
        // Standard error arrives in chunks, so every chunk is added to the log that the checks
        // below search.
        connect(&first, &QProcess::readyReadStandardError, this,
                [&] { firstLog += first.readAllStandardError(); });
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        // The second start begins only once the first reports it is running, so the first already
        // holds the lock.
        QTRY_VERIFY_WITH_TIMEOUT(firstLog.contains("running in"), 60000);

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(program, {});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.readAllStandardError().contains("raised its window"), "second start did not ask");
        QTRY_VERIFY_WITH_TIMEOUT(firstLog.contains("asked for the window"), 20000);
        // Asking for the window must not end the first program.
        QCOMPARE(first.state(), QProcess::Running);

        // Asks the first program to end, kills it after 20 seconds if it has not, then waits so it
        // is reaped before the folder is removed.
        first.terminate();
        if (!first.waitForFinished(20000))
            first.kill();
        first.waitForFinished();
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
