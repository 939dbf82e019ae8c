// Sound feedback: a looping background tune (player 0) and four short sounds
// (players 1 to 4), one player and one audio output each.
#include "myqquickview.h"

#include <QtCore/QDir>
#include <QtCore/QUrl>
#include <QtMultimedia/QAudioOutput>
#include <QtMultimedia/QMediaPlayer>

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
} // namespace

void myQQuickView::createPlayers()
{
    for (int i = 0; i < kPlayerCount; ++i) {
        players[i] = new QMediaPlayer(this);
        audioOutputs[i] = new QAudioOutput(this);
        players[i]->setAudioOutput(audioOutputs[i]);
    }
    // The end of the tune restarts it; the end of the opening sound starts it.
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

void myQQuickView::setEnableAudio(bool isEnable)
{
    audioEnabled = isEnable;
}

void myQQuickView::playMedia_Index(uchar index)
{
    if (!audioEnabled)
        return;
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
    for (QMediaPlayer *player : players)
        clearPlayer(player);
}
