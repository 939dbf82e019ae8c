// Sound feedback: a looping background tune (player 0) and four short sounds
// (players 1 to 4), one player and one audio output each.
#include "myqquickview.h"

#include <QtCore/QDir>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioOutput>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QMediaPlayer>

Q_LOGGING_CATEGORY(lcSound, "r5.sound")

namespace {
const char *const kMediaFiles[myQQuickView::kPlayerCount] = {
    "./modules/media/00.mp3", "./modules/media/01.wav", "./modules/media/02.wav",
    "./modules/media/03.wav", "./modules/media/04.wav",
};

// Resolved at each play, so the directory current at that moment counts.
QUrl mediaUrl(int player)
{
    return QUrl::fromLocalFile(QDir::cleanPath(
        QDir::current().absoluteFilePath(QString::fromLatin1(kMediaFiles[player]))));
}

// Forgets the source as well as stopping, so the next play starts afresh.
void clearPlayer(QMediaPlayer *player)
{
    player->stop();
    player->setSource(QUrl());
}
// Without a sound server Qt Multimedia complains on every start: once when
// its PulseAudio engine fails to connect (while the first output is made),
// then once for each player that tries to play. The program says it once,
// under its own category, instead.
QtMessageHandler handlerBeforePlayers = nullptr;

void dropSoundServerFailure(QtMsgType type, const QMessageLogContext &context,
                            const QString &message)
{
    if (message.startsWith(QLatin1String("PulseAudioService:")))
        return;
    handlerBeforePlayers(type, context, message);
}

QLoggingCategory::CategoryFilter filterBeforeSilence = nullptr;

void silencePlayerWarnings(QLoggingCategory *category)
{
    if (filterBeforeSilence)
        filterBeforeSilence(category);
    if (qstrcmp(category->categoryName(), "qt.multimedia.player") == 0)
        category->setEnabled(QtWarningMsg, false);
}

// Whether sounds can play here; says so once when they cannot.
bool haveSoundOutput()
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        return true;
    static bool reported = false;
    if (reported)
        return false;
    reported = true;
    qCWarning(lcSound) << "no audio output (no sound server answers): sounds stay silent";
    filterBeforeSilence = QLoggingCategory::installFilter(silencePlayerWarnings);
    return false;
}

// A tune whose position has not moved for this many checks while it plays
// has stalled (a busy machine can starve the pipeline at its seek).
constexpr int kTuneCheckMs = 1000;
constexpr int kStalledChecks = 2;
} // namespace

// Loading the media backend (GStreamer, its plugins and the sound server's
// client) costs about 12 MB and a tenth of a second, so it waits for the first
// sound actually played; with sound off (the shipped setting) it never loads.
void myQQuickView::ensurePlayers()
{
    if (players[0])
        return;
    handlerBeforePlayers = qInstallMessageHandler(dropSoundServerFailure);
    for (int i = 0; i < kPlayerCount; ++i) {
        players[i] = new QMediaPlayer(this);
        audioOutputs[i] = new QAudioOutput(this);
        players[i]->setAudioOutput(audioOutputs[i]);
    }
    qInstallMessageHandler(handlerBeforePlayers);
    if (haveSoundOutput())
        watchTune();
    // The player loops the tune itself: it seeks back to the start while the
    // pipeline keeps playing, where a replay from the end could stall.
    players[0]->setLoops(QMediaPlayer::Infinite);
    // A backend that reports the tune's end anyway (a source it cannot seek)
    // restarts it here; the end of the opening sound starts it.
    // A player cleared in the meantime has no source: an end that the backend
    // reports late must not bring the tune back after sound was switched off.
    for (int i : {0, 1}) {
        QMediaPlayer *player = players[i];
        connect(player, &QMediaPlayer::mediaStatusChanged, this,
                [this, player](QMediaPlayer::MediaStatus status) {
                    if (status == QMediaPlayer::EndOfMedia && !player->source().isEmpty())
                        playMedia_Background();
                });
    }
}

// Restarts the tune afresh when it stalls; without a sound output positions
// never move, so only then is it watched.
void myQQuickView::watchTune()
{
    auto *check = new QTimer(this);
    check->setInterval(kTuneCheckMs);
    connect(check, &QTimer::timeout, this, [this, lastPosition = qint64(-1), stillChecks = 0]() mutable {
        QMediaPlayer *player = players[0];
        const bool playing = player->playbackState() == QMediaPlayer::PlayingState
                             && !player->source().isEmpty()
                             && player->error() == QMediaPlayer::NoError;
        const qint64 at = player->position();
        if (!playing || at != lastPosition) {
            lastPosition = playing ? at : -1;
            stillChecks = 0;
            return;
        }
        if (++stillChecks < kStalledChecks)
            return;
        qCDebug(lcSound) << "background tune stalled at" << at << "ms: starting it afresh";
        stillChecks = 0;
        lastPosition = -1;
        clearPlayer(player);
        player->setSource(mediaUrl(0));
        player->play();
    });
    check->start();
}

void myQQuickView::setEnableAudio(bool isEnable)
{
    audioEnabled = isEnable;
}

void myQQuickView::playMedia_Index(uchar index)
{
    if (!audioEnabled)
        return;
    ensurePlayers();
    if (index == 0) {
        playMedia_Background();
        return;
    }
    if (index >= kPlayerCount) {
        qCDebug(lcBridge) << __func__ << "no sound" << index;
        return;
    }
    QMediaPlayer *player = players[index];
    clearPlayer(player);
    player->setSource(mediaUrl(index));
    player->play();
}

void myQQuickView::playMedia_Background()
{
    ensurePlayers();
    QMediaPlayer *player = players[0];
    // The same source set again restarts without a reload, which keeps the
    // loop tight (a fresh GStreamer pipeline reports its end about 1.5 s
    // late). A tune that failed to load, though, must be loaded afresh.
    if (player->error() != QMediaPlayer::NoError)
        clearPlayer(player);
    player->setSource(mediaUrl(0));
    // Played again from its end without a seek, GStreamer sometimes stalls a
    // few hundred milliseconds in and the loop stops.
    if (player->mediaStatus() == QMediaPlayer::EndOfMedia)
        player->setPosition(0);
    player->play();
}

void myQQuickView::clearAllMedia()
{
    if (!players[0])
        return;
    for (QMediaPlayer *player : players)
        clearPlayer(player);
}
