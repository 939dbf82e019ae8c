// Sound feedback of the bridge: which player plays which file, the on/off
// switch, the chaining into the background tune and clearing, with short WAV
// files written into a temporary ./modules/media.
#include "myqquickview.h"
#include "work_dir.h"

#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QUrl>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioOutput>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QMediaPlayer>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

// Mono 16-bit PCM, a 440 Hz tone of the given length.
QByteArray wav(int milliseconds)
{
    constexpr int rate = 22050;
    const int samples = rate * milliseconds / 1000;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + 2 * samples);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(2 * rate)
        << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(2 * samples);
    for (int i = 0; i < samples; ++i)
        out << qint16(6000 * std::sin(2 * M_PI * 440.0 * i / rate));
    return bytes;
}

// A working directory with ./modules/media holding the five sounds, current
// while it lives. The tune is WAV data under the mp3 name (both backends
// sniff the content), long enough for positions inside it to be reported;
// sound 3 is long enough to be interrupted.
class MediaDir : public WorkDir
{
public:
    static constexpr int kLongSound = 3;
    static constexpr int kMilliseconds[myQQuickView::kPlayerCount] = {500, 150, 150, 2000, 150};

    MediaDir()
        : WorkDir({QStringLiteral("modules/media")})
    {
        valid = WorkDir::isValid();
        for (int i = 0; valid && i < myQQuickView::kPlayerCount; ++i)
            valid = write(QStringLiteral("modules/media/") + name(i), wav(kMilliseconds[i]));
    }

    bool isValid() const { return valid; }
    static QString name(int sound)
    {
        return sound == 0 ? QStringLiteral("00.mp3") : QStringLiteral("0%1.wav").arg(sound);
    }
    // As the player is given it: links resolved, as in the current directory.
    QString path(int sound) const
    {
        return QDir(root()).canonicalPath() + QStringLiteral("/modules/media/") + name(sound);
    }
    QUrl url(int sound) const { return QUrl::fromLocalFile(path(sound)); }

private:
    bool valid = false;
};

int endsIn(const QSignalSpy &statuses)
{
    int ends = 0;
    for (const QList<QVariant> &args : statuses)
        ends += args.at(0).value<QMediaPlayer::MediaStatus>() == QMediaPlayer::EndOfMedia;
    return ends;
}

// Every signal a player gives when something is done to it.
struct PlayerSpies
{
    explicit PlayerSpies(QMediaPlayer *player)
        : sources(player, &QMediaPlayer::sourceChanged),
          states(player, &QMediaPlayer::playbackStateChanged),
          statuses(player, &QMediaPlayer::mediaStatusChanged),
          errors(player, &QMediaPlayer::errorOccurred)
    {
    }
    int total() const { return sources.size() + states.size() + statuses.size() + errors.size(); }

    QSignalSpy sources, states, statuses, errors;
};

// Notes, for each pass of a sound, whether a position inside it was reported
// before the pass ended. A pass ends where the position goes back to the start
// (a player that loops by itself) or at an end of media (one that is played
// again). A restart that only reports another end at once (and so repeats at
// full speed without a sound) shows as false; a player that stalls stops
// adding passes.
class RepeatTracker
{
public:
    RepeatTracker(QMediaPlayer *player, qint64 length)
    {
        QObject::connect(player, &QMediaPlayer::positionChanged, &context, [this, length](qint64 at) {
            if (at + kJitterMs < last)
                passEnded();
            if (at > 0 && at < length - 50)
                progressed = true;
            last = at;
        });
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, &context,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia) {
                                 passEnded();
                                 last = 0;
                             }
                         });
    }

    QList<bool> played;

private:
    static constexpr qint64 kJitterMs = 20;

    void passEnded()
    {
        played.append(progressed);
        progressed = false;
    }

    QObject context;
    bool progressed = false;
    qint64 last = 0;
};

constexpr int kEndTimeout = 30000;

} // namespace

class SoundFeedback : public QObject
{
    Q_OBJECT

    std::unique_ptr<MediaDir> media;
    std::unique_ptr<myQQuickView> view;
    bool haveOutput = false;
    bool playbackCrashes = false;

    QMediaPlayer *player(int i) const { return view->players[i]; }

    std::vector<std::unique_ptr<PlayerSpies>> spyAll() const
    {
        std::vector<std::unique_ptr<PlayerSpies>> spies;
        for (QMediaPlayer *p : view->players)
            spies.push_back(std::make_unique<PlayerSpies>(p));
        return spies;
    }

    // Players other than those in `except` have no source and are stopped.
    void expectIdle(const QList<int> &except = {}) const
    {
        for (int i = 0; i < myQQuickView::kPlayerCount; ++i) {
            if (except.contains(i))
                continue;
            QVERIFY2(player(i)->source().isEmpty(), qPrintable(QStringLiteral("player %1").arg(i)));
            QCOMPARE(player(i)->playbackState(), QMediaPlayer::StoppedState);
        }
    }

    void expectPlaying(int i, int sound) const
    {
        QCOMPARE(player(i)->source(), media->url(sound));
        QCOMPARE(player(i)->playbackState(), QMediaPlayer::PlayingState);
    }

private slots:
    void initTestCase()
    {
        // Players first, as in the program: they keep Qt's complaints about a
        // missing sound server out of the log.
        {
            myQQuickView first;
            first.ensurePlayers();
        }
        haveOutput = !QMediaDevices::audioOutputs().isEmpty();
        // Qt 6.4's ffmpeg backend crashes when it plays with no audio device.
        playbackCrashes = !haveOutput && qEnvironmentVariable("QT_MEDIA_BACKEND") == u"ffmpeg";
        if (!haveOutput)
            qWarning("no audio output (no sound server reachable): tests that need a sound to "
                     "reach its end are skipped; run scripts/audio-server first");
    }

    void init()
    {
        media = std::make_unique<MediaDir>();
        QVERIFY(media->isValid());
        view = std::make_unique<myQQuickView>();
        view->ensurePlayers();
    }

    void cleanup()
    {
        view.reset();
        media.reset();
    }

    void playersHaveTheirOwnOutputs()
    {
        QVERIFY(view->audioEnabled);
        std::set<QAudioOutput *> outputs;
        for (int i = 0; i < myQQuickView::kPlayerCount; ++i) {
            QVERIFY(player(i));
            QVERIFY(view->audioOutputs[i]);
            QCOMPARE(player(i)->audioOutput(), view->audioOutputs[i]);
            QCOMPARE(player(i)->parent(), view.get());
            QCOMPARE(view->audioOutputs[i]->parent(), view.get());
            outputs.insert(view->audioOutputs[i]);
        }
        QCOMPARE(int(outputs.size()), myQQuickView::kPlayerCount);
        expectIdle();
    }

    // The media backend loads with the first sound played with sound on;
    // sound off, nothing makes it load.
    void playersWaitForTheFirstSound()
    {
        myQQuickView fresh;
        const auto noPlayers = [&fresh] {
            return std::all_of(std::begin(fresh.players), std::end(fresh.players),
                               [](QMediaPlayer *p) { return p == nullptr; })
                   && std::all_of(std::begin(fresh.audioOutputs), std::end(fresh.audioOutputs),
                                  [](QAudioOutput *o) { return o == nullptr; });
        };
        QVERIFY(noPlayers());
        fresh.setEnableAudio(false);
        for (int index = 0; index < myQQuickView::kPlayerCount; ++index)
            fresh.playMedia_Index(uchar(index));
        fresh.clearAllMedia();
        QVERIFY(noPlayers());

        if (playbackCrashes)
            QSKIP("Qt 6.4's ffmpeg backend crashes playing without an audio device");
        fresh.setEnableAudio(true);
        fresh.playMedia_Index(4);
        for (int i = 0; i < myQQuickView::kPlayerCount; ++i) {
            QVERIFY(fresh.players[i]);
            QCOMPARE(fresh.players[i]->audioOutput(), fresh.audioOutputs[i]);
        }
        QCOMPARE(fresh.players[4]->playbackState(), QMediaPlayer::PlayingState);
        fresh.clearAllMedia();
        QCOMPARE(fresh.players[4]->playbackState(), QMediaPlayer::StoppedState);
    }

    void soundPlaysItsFileOnItsPlayer_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("0 background tune") << 0;
        QTest::newRow("1 opening") << 1;
        QTest::newRow("2 page") << 2;
        QTest::newRow("3 web") << 3;
        QTest::newRow("4 button") << 4;
    }
    void soundPlaysItsFileOnItsPlayer()
    {
        QFETCH(int, index);
        if (playbackCrashes)
            QSKIP("Qt 6.4's ffmpeg backend crashes playing without an audio device");
        // The tune goes on past its end: a pass of it counts as an end.
        RepeatTracker passes(player(index), MediaDir::kMilliseconds[index]);

        view->playMedia_Index(uchar(index));

        expectPlaying(index, index);
        expectIdle({index});
        QCOMPARE(player(index)->error(), QMediaPlayer::NoError);
        if (!haveOutput)
            QSKIP("no audio output: the sound cannot be followed to its end");
        QTRY_VERIFY_WITH_TIMEOUT(passes.played.size() >= 1, kEndTimeout);
        if (index == 0)
            QCOMPARE(passes.played.at(0), true);
        QCOMPARE(player(index)->error(), QMediaPlayer::NoError);
    }

    void sourceFollowsTheCurrentDirectory()
    {
        if (playbackCrashes)
            QSKIP("Qt 6.4's ffmpeg backend crashes playing without an audio device");
        MediaDir other; // current from here on
        QVERIFY(other.isValid());

        view->playMedia_Index(2);
        view->playMedia_Background();

        QCOMPARE(player(2)->source(), other.url(2));
        QCOMPARE(player(0)->source(), other.url(0));
        QVERIFY(other.url(2) != media->url(2));
        view->clearAllMedia(); // before `other` removes the files
    }

    void audioOffPlaysNoNumberedSound_data()
    {
        QTest::addColumn<int>("index");
        for (int index : {0, 1, 2, 3, 4, 7})
            QTest::addRow("%d", index) << index;
    }
    void audioOffPlaysNoNumberedSound()
    {
        QFETCH(int, index);
        view->setEnableAudio(false);
        const auto spies = spyAll();

        view->playMedia_Index(uchar(index));

        QVERIFY(!view->audioEnabled);
        expectIdle();
        for (const auto &spy : spies)
            QCOMPARE(spy->total(), 0);
    }

    void backgroundTuneStartsWhileAudioIsOff()
    {
        if (playbackCrashes)
            QSKIP("Qt 6.4's ffmpeg backend crashes playing without an audio device");
        view->setEnableAudio(false);

        view->playMedia_Background();

        expectPlaying(0, 0);
        expectIdle({0});
    }

    void switchingOffLetsPlayingSoundsFinish()
    {
        if (playbackCrashes)
            QSKIP("Qt 6.4's ffmpeg backend crashes playing without an audio device");
        QSignalSpy statuses(player(4), &QMediaPlayer::mediaStatusChanged);
        view->playMedia_Index(4);

        view->setEnableAudio(false);
        expectPlaying(4, 4);

        view->setEnableAudio(true);
        view->playMedia_Index(2);
        expectPlaying(2, 2);
        expectPlaying(4, 4);

        if (!haveOutput)
            QSKIP("no audio output: the sound cannot be followed to its end");
        QTRY_VERIFY_WITH_TIMEOUT(endsIn(statuses) >= 1, kEndTimeout);
    }

    void indexWithoutSoundChangesNothing_data()
    {
        QTest::addColumn<int>("index");
        for (int index : {5, 7, 255})
            QTest::addRow("%d", index) << index;
    }
    void indexWithoutSoundChangesNothing()
    {
        QFETCH(int, index);
        if (playbackCrashes)
            QSKIP("Qt 6.4's ffmpeg backend crashes playing without an audio device");
        view->playMedia_Index(MediaDir::kLongSound);
        const auto spies = spyAll();

        view->playMedia_Index(uchar(index));

        expectPlaying(MediaDir::kLongSound, MediaDir::kLongSound);
        expectIdle({MediaDir::kLongSound});
        for (const auto &spy : spies)
            QCOMPARE(spy->total(), 0);
    }

    void sameSoundTwiceRestartsFromTheBeginning()
    {
        if (playbackCrashes)
            QSKIP("Qt 6.4's ffmpeg backend crashes playing without an audio device");
        const int sound = MediaDir::kLongSound;
        QMediaPlayer *p = player(sound);
        view->playMedia_Index(uchar(sound));
        QSignalSpy states(p, &QMediaPlayer::playbackStateChanged);

        view->playMedia_Index(uchar(sound));

        // Stopped before it plays again, so it cannot simply carry on.
        QCOMPARE(states.size(), 2);
        QCOMPARE(states.at(0).at(0).value<QMediaPlayer::PlaybackState>(),
                 QMediaPlayer::StoppedState);
        expectPlaying(sound, sound);

        if (!haveOutput)
            QSKIP("no audio output: playback positions do not advance");
        QTRY_VERIFY_WITH_TIMEOUT(p->position() >= 300, kEndTimeout);
        const qint64 reached = p->position();
        QVERIFY2(reached < MediaDir::kMilliseconds[sound] - 300, "sound ended before the press");
        QSignalSpy positions(p, &QMediaPlayer::positionChanged);
        QSignalSpy statuses(p, &QMediaPlayer::mediaStatusChanged);

        view->playMedia_Index(uchar(sound));

        QTRY_VERIFY_WITH_TIMEOUT(endsIn(statuses) == 1, kEndTimeout);
        qint64 lowest = reached;
        for (const QList<QVariant> &args : positions)
            lowest = std::min(lowest, args.at(0).toLongLong());
        QVERIFY2(lowest < reached, "the second press did not go back to the beginning");
    }

    // The chaining reacts to the players' end-of-media signal; here the end is
    // given by emitting it, so no device is needed.
    void endOfSoundChainsIntoTheTune_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("startsTune");
        QTest::newRow("0 tune restarts") << 0 << true;
        QTest::newRow("1 opening starts it") << 1 << true;
        QTest::newRow("2 page") << 2 << false;
        QTest::newRow("3 web") << 3 << false;
        QTest::newRow("4 button") << 4 << false;
    }
    void endOfSoundChainsIntoTheTune()
    {
        QFETCH(int, index);
        QFETCH(bool, startsTune);
        if (playbackCrashes)
            QSKIP("Qt 6.4's ffmpeg backend crashes playing without an audio device");
        view->playMedia_Index(uchar(index));
        player(index)->stop(); // where it is when it has played to its end

        emit player(index)->mediaStatusChanged(QMediaPlayer::EndOfMedia);

        if (startsTune) {
            expectPlaying(0, 0);
            expectIdle({0, index});
        } else {
            expectIdle({index});
        }
    }

    // A backend may report an end after the player was cleared (sound switched
    // off just as the opening sound or the tune ended).
    void endAfterClearingStartsNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("tune") << 0;
        QTest::newRow("opening") << 1;
    }
    void endAfterClearingStartsNothing()
    {
        QFETCH(int, index);
        if (playbackCrashes)
            QSKIP("Qt 6.4's ffmpeg backend crashes playing without an audio device");
        view->playMedia_Index(uchar(index));
        view->setEnableAudio(false);
        view->clearAllMedia();

        emit player(index)->mediaStatusChanged(QMediaPlayer::EndOfMedia);

        expectIdle();
    }

    void openingSoundEndStartsTheTune_data()
    {
        QTest::addColumn<bool>("audioOn");
        QTest::newRow("sound on") << true;
        // The tune does not look at the switch, so the chain ignores it too.
        QTest::newRow("switched off while it plays") << false;
    }
    void openingSoundEndStartsTheTune()
    {
        QFETCH(bool, audioOn);
        if (!haveOutput)
            QSKIP("no audio output: the opening sound never reaches its end");
        QSignalSpy openingStatuses(player(1), &QMediaPlayer::mediaStatusChanged);
        RepeatTracker tunePasses(player(0), MediaDir::kMilliseconds[0]);

        view->playMedia_Index(1);
        view->setEnableAudio(audioOn);
        QVERIFY(player(0)->source().isEmpty());

        QTRY_VERIFY_WITH_TIMEOUT(endsIn(openingStatuses) == 1, kEndTimeout);
        QCOMPARE(player(0)->source(), media->url(0));
        QTRY_VERIFY_WITH_TIMEOUT(tunePasses.played.size() >= 1, kEndTimeout);
        QCOMPARE(player(0)->error(), QMediaPlayer::NoError);
    }

    void otherSoundsEndWithoutTheTune_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("2 page") << 2;
        QTest::newRow("3 web") << 3;
        QTest::newRow("4 button") << 4;
    }
    void otherSoundsEndWithoutTheTune()
    {
        QFETCH(int, index);
        if (!haveOutput)
            QSKIP("no audio output: the sound never reaches its end");
        QSignalSpy statuses(player(index), &QMediaPlayer::mediaStatusChanged);

        view->playMedia_Index(uchar(index));

        QTRY_VERIFY_WITH_TIMEOUT(endsIn(statuses) == 1, kEndTimeout);
        QCoreApplication::processEvents(); // anything queued on the end
        QVERIFY(player(0)->source().isEmpty());
        QCOMPARE(player(0)->playbackState(), QMediaPlayer::StoppedState);
    }

    void backgroundTuneRestartsAtItsEnd_data()
    {
        QTest::addColumn<bool>("audioOn");
        QTest::newRow("sound on") << true;
        QTest::newRow("sound off") << false;
    }
    void backgroundTuneRestartsAtItsEnd()
    {
        QFETCH(bool, audioOn);
        if (!haveOutput)
            QSKIP("no audio output: the tune never reaches its end");
        view->setEnableAudio(audioOn);
        RepeatTracker repeats(player(0), MediaDir::kMilliseconds[0]);

        view->playMedia_Background();

        QTRY_VERIFY2_WITH_TIMEOUT(repeats.played.size() >= 3,
                                  qPrintable(QStringLiteral("passes %1, %2, %3, position %4")
                                                 .arg(repeats.played.size())
                                                 .arg(QDebug::toString(player(0)->playbackState()),
                                                      QDebug::toString(player(0)->mediaStatus()))
                                                 .arg(player(0)->position())),
                                  kEndTimeout);
        QCOMPARE(repeats.played.mid(0, 3), QList<bool>({true, true, true}));
        QCOMPARE(player(0)->source(), media->url(0));
        QCOMPARE(player(0)->playbackState(), QMediaPlayer::PlayingState);
        QCOMPARE(player(0)->error(), QMediaPlayer::NoError);
    }

    // Switching sound on while the tune plays, or the opening sound ending
    // over it, leaves the one tune going.
    void backgroundTuneAskedForAgainKeepsPlaying()
    {
        if (!haveOutput)
            QSKIP("no audio output: playback positions do not advance");
        view->playMedia_Background();
        QTRY_VERIFY_WITH_TIMEOUT(player(0)->position() > 0, kEndTimeout);
        QSignalSpy sources(player(0), &QMediaPlayer::sourceChanged);
        RepeatTracker repeats(player(0), MediaDir::kMilliseconds[0]);

        view->playMedia_Background();
        view->playMedia_Index(0);

        QCOMPARE(sources.size(), 0);
        QCOMPARE(player(0)->playbackState(), QMediaPlayer::PlayingState);
        QTRY_VERIFY_WITH_TIMEOUT(repeats.played.size() >= 2, kEndTimeout);
        QCOMPARE(player(0)->error(), QMediaPlayer::NoError);
    }

    // Without a sound server: one line of ours, none of Qt Multimedia's. Runs
    // this test program again with a server address that cannot answer and
    // reads what it printed while its players were made and played.
    void missingSoundServerIsSaidOnce()
    {
        if (qEnvironmentVariableIsSet("R5_SOUND_CHILD"))
            QSKIP("already the child run");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("R5_SOUND_CHILD", "1");
        env.insert("PULSE_SERVER", "unix:" + QDir::current().absoluteFilePath("no-server"));
        env.remove("QT_LOGGING_RULES");
        env.insert("QT_MESSAGE_PATTERN", "%{category}: %{message}");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"playersHaveTheirOwnOutputs", "soundPlaysItsFileOnItsPlayer",
                     "backgroundTuneStartsWhileAudioIsOff"});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(child.readAll());
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(out.contains("SoundFeedback::soundPlaysItsFileOnItsPlayer(4 button)"), qPrintable(out));
        QCOMPARE(out.count("r5.sound: no audio output"), 1);
        QVERIFY2(!out.contains("pa_context_connect"), qPrintable(out));
        QVERIFY2(!out.contains("qt.multimedia"), qPrintable(out));
    }

    void clearAllMediaWithNothingPlayingChangesNothing()
    {
        const auto spies = spyAll();

        view->clearAllMedia();

        expectIdle();
        for (int i = 0; i < myQQuickView::kPlayerCount; ++i) {
            QCOMPARE(spies[i]->total(), 0);
            QCOMPARE(player(i)->mediaStatus(), QMediaPlayer::NoMedia);
        }
        QVERIFY(view->audioEnabled);

        if (playbackCrashes)
            QSKIP("Qt 6.4's ffmpeg backend crashes playing without an audio device");
        view->playMedia_Index(2);
        expectPlaying(2, 2);
    }

    void clearAllMediaStopsEverySound()
    {
        if (playbackCrashes)
            QSKIP("Qt 6.4's ffmpeg backend crashes playing without an audio device");
        view->playMedia_Background();
        for (int index = 1; index < myQQuickView::kPlayerCount; ++index)
            view->playMedia_Index(uchar(index));
        for (int i = 0; i < myQQuickView::kPlayerCount; ++i)
            QCOMPARE(player(i)->playbackState(), QMediaPlayer::PlayingState);
        // Let the sounds get going, so that they are stopped mid-way.
        if (haveOutput)
            QTRY_VERIFY_WITH_TIMEOUT(player(MediaDir::kLongSound)->position() > 0, kEndTimeout);

        view->clearAllMedia();

        expectIdle();
        QCoreApplication::processEvents();
        expectIdle();
        QVERIFY(view->audioEnabled);
    }

    // The players stay "playing" after the error (both backends); what
    // counts is that nothing ends, nothing chains, and the file plays once it
    // is back.
    void missingFilePlaysNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("tune") << 0;
        QTest::newRow("opening: no tune after it") << 1;
        QTest::newRow("page") << 2;
    }
    void missingFilePlaysNothing()
    {
        QFETCH(int, index);
        if (playbackCrashes)
            QSKIP("Qt 6.4's ffmpeg backend crashes playing without an audio device");
        const QString path = media->path(index);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        QVERIFY(QFile::remove(path));
        QSignalSpy statuses(player(index), &QMediaPlayer::mediaStatusChanged);
        QSignalSpy errors(player(index), &QMediaPlayer::errorOccurred);

        view->playMedia_Index(uchar(index));

        QTRY_VERIFY_WITH_TIMEOUT(errors.size() >= 1, kEndTimeout);
        QCOMPARE(errors.at(0).at(0).value<QMediaPlayer::Error>(), QMediaPlayer::ResourceError);
        QCoreApplication::processEvents();
        QCOMPARE(endsIn(statuses), 0);
        expectIdle({0, index});
        if (index != 0)
            QVERIFY(player(0)->source().isEmpty());

        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        errors.clear();
        view->playMedia_Index(uchar(index));
        expectPlaying(index, index);
        QCOMPARE(player(index)->error(), QMediaPlayer::NoError);
        if (!haveOutput)
            QSKIP("no audio output: the sound cannot be followed to its end");
        RepeatTracker passes(player(index), MediaDir::kMilliseconds[index]);
        QTRY_VERIFY_WITH_TIMEOUT(passes.played.size() >= 1 || endsIn(statuses) >= 1, kEndTimeout);
        QCOMPARE(errors.size(), 0);
    }
};

QTEST_MAIN(SoundFeedback)
#include "tst_sound.moc"
