// The generated skins and the committed sound files: every picture the scene
// names exists in both skins at the size its placement needs, and every sound
// is a file the players can use.
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <cmath>

namespace {

// The scene's file names, written out here rather than taken from the
// generator, so that a picture dropped from its table shows. Size 0 × 0: any.
struct Expected {
    // Relative to a skin directory, so the same entry is checked under each name in skinDirs.
    const char *path;
    int w, h;
};

const Expected scenePictures[] = {
    {"background.png", 1000, 600},
    // a nine-patch with 96 px corners, stretched by the scene to the window
    {"frame/frameBackground.png", 193, 193},
    {"frame/decoration1.png", 0, 0},
    {"frame/decoration2.png", 0, 0},
    {"frame/web_0.png", 0, 0},
    {"frame/web_1.png", 0, 0},
    {"list_up/applicationSetting_0.png", 0, 0},
    {"list_up/applicationSetting_1.png", 0, 0},
    {"list_up/applicationMinimize_0.png", 0, 0},
    {"list_up/applicationMinimize_1.png", 0, 0},
    {"list_up/listUpContainer.png", 0, 0},
    {"list_dn/listDnContainer.png", 0, 0},
    {"list_pf/listPfContainer.png", 0, 0},
    {"list_pf/profileFW_0.png", 49, 26},
    {"list_pf/profileFW_1.png", 49, 26},
    {"list_fn/listFnBtn_0.png", 150, 37},
    {"list_fn/listFnBtn_1.png", 150, 37},
    {"list_fn/fnKeydefine_0.png", 0, 0},
    {"list_fn/fnKeydefine_1.png", 0, 0},
    {"list_fn/fnMacro_0.png", 0, 0},
    {"list_fn/fnMacro_1.png", 0, 0},
    {"list_fn/fnColor_0.png", 0, 0},
    {"list_fn/fnColor_1.png", 0, 0},
    {"list_center/globalsettingBackground.png", 340, 420},
    {"list_center/fnColorBackground.png", 759, 442},
    {"list_center/fnKeydefineBackground.png", 759, 442},
    {"list_center/fnCommonBackground.png", 759, 442 - 46},
    {"common/slider_BASE.png", 141, 21},
    {"common/draw_line.png", 0, 0},
    {"common/draw_inputValue.png", 0, 0},
    {"common/draw_paletteIndex.png", 0, 0},
    {"common/checkbox_0.png", 15, 15},
    {"common/checkbox_1.png", 15, 15},
    {"common/draw_palette.png", 0, 0},
    {"common/reset_0.png", 0, 0},
    {"common/reset_1.png", 0, 0},
    {"common/apply_0.png", 0, 0},
    {"common/apply_1.png", 0, 0},
    {"common/fram_2btn.png", 0, 0},
    {"common/add_0.png", 21, 21},
    {"common/add_1.png", 21, 21},
    {"common/delete_0.png", 0, 0},
    {"common/delete_1.png", 0, 0},
    {"common/record_0.png", 0, 0},
    {"common/record_1.png", 0, 0},
    {"common/stop_0.png", 0, 0},
    {"common/stop_1.png", 0, 0},
    {"common/solid-delete_0.png", 21, 21},
    {"common/solid-delete_1.png", 21, 21},
    {"common/solid-cut_0.png", 21, 21},
    {"common/solid-cut_1.png", 21, 21},
    {"common/solid-paste_0.png", 21, 21},
    {"common/solid-paste_1.png", 21, 21},
    {"common/solid-copy_0.png", 21, 21},
    {"common/solid-copy_1.png", 21, 21},
    // one slider segment: 20 px wide, the track's height less its 1 px lip above and below
    {"common/slider_FILLER_0.png", 20, 19},
    {"common/slider_FILLER_1.png", 20, 19},
    {"common/btnFileListFrame.png", 0, 0},
    {"common/btnFrame.png", 0, 0},
};

// Key caps by keyType on the key page's 31 px grid, 2 px apart.
struct Cap {
    // Forms the file names model_kb/k<keyType>-0.png and -1.png; shape only appears in test row
    // names.
    int keyType;
    const char *shape;
    int w, h;
};
// A cap spanning u grid units is 31 × u − 2 px wide, rounded: 2.25u gives 69.75 − 2 = 67.75, so
// 68, and 6.25u gives 191.75, so 192; the tall key spans two rows, 62 − 2 = 60.
const Cap caps[] = {
    {1, "1u", 29, 29},    {2, "1.25u", 37, 29}, {3, "1.5u", 45, 29},  {4, "1.75u", 52, 29},
    {5, "2u", 60, 29},    {6, "2.25u", 68, 29}, {7, "2.75u", 83, 29}, {8, "6.25u", 192, 29},
    {9, "tall", 29, 60},
};

// Every per-skin data table loops over these two directories under the generator's output.
const char *const skinDirs[] = {"skin1", "skin2"};

// Converting to ARGB32 lets qAlpha read the alpha channel whatever the source format; an image
// with no pixels counts as fully transparent because the loops never run.
bool fullyTransparent(const QImage &img)
{
    const QImage a = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qAlpha(a.pixel(x, y)) != 0)
                return false;
    return true;
}

// Pixels near a colour, by RGB distance, among pixels at least half opaque.
int pixelsNear(const QImage &img, QColor c, int tolerance)
{
    // Converted once so every pixel read yields an ARGB value regardless of the file's format.
    const QImage a = img.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            // Pixels under half opacity are skipped, so a faint glow or antialiased edge in a near
            // colour does not count.
            if (qAlpha(p) < 128)
                continue;
            // The distance sums the three channel differences, so a tolerance of 60 admits, for
            // example, 20 off in each channel or 60 off in one.
            const int d = std::abs(qRed(p) - c.red()) + std::abs(qGreen(p) - c.green()) +
                          std::abs(qBlue(p) - c.blue());
            n += d <= tolerance;
        }
    return n;
}

// ok is set only once a 16-bit data chunk has been read after a fmt chunk; channels, rate and bits
// may already be filled when ok stays false.
struct Wav {
    bool ok = false;
    int channels = 0, rate = 0, bits = 0;
    // For stereo the order is left, right, left, right, so the frame count is the size divided by
    // channels.
    std::vector<int16_t> samples; // interleaved
};

// Walks the RIFF chunks after the 12-byte header and stops at the first usable data chunk; every
// failure returns the default Wav with ok false.
Wav readWav(const QString &path)
{
    Wav w;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return w;
    const QByteArray b = f.readAll();
    // Bytes 0–3 must read RIFF and bytes 8–11 WAVE; the RIFF size in bytes 4–7 is not checked.
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return w;
    qsizetype pos = 12;
    bool fmt = false;
    // Each chunk starts with a 4-byte id and a 4-byte little-endian body length.
    while (pos + 8 <= b.size()) {
        const QByteArray id = b.mid(pos, 4);
        const quint32 len = qFromLittleEndian<quint32>(b.constData() + pos + 4);
        const char *body = b.constData() + pos + 8;
        // A chunk claiming more bytes than remain ends the parse with ok false.
        if (pos + 8 + qsizetype(len) > b.size())
            return w;
        if (id == "fmt ") {
            // In the fmt body, format tag 1 is PCM; channels sit at offset 2, sample rate at 4 and
            // bits per sample at 14.
            if (qFromLittleEndian<quint16>(body) != 1) // PCM only
                return w;
            w.channels = qFromLittleEndian<quint16>(body + 2);
            w.rate = int(qFromLittleEndian<quint32>(body + 4));
            w.bits = qFromLittleEndian<quint16>(body + 14);
            fmt = true;
        } else if (id == "data" && fmt && w.bits == 16) {
            // Two bytes per sample; an odd trailing byte is dropped.
            w.samples.resize(len / 2);
            for (quint32 i = 0; i < len / 2; ++i)
                w.samples[i] = qFromLittleEndian<qint16>(body + 2 * i);
            w.ok = true;
            return w;
        }
        // Chunk bodies are padded to an even length: a 5-byte body advances 8 + 5 + 1 = 14 bytes.
        pos += 8 + len + (len & 1);
    }
    return w;
}

// Walks the MPEG audio frames of a file; returns the count of layer III
// frames at 44.1 kHz, or -1 when the stream is not one.
int mp3Frames(const QByteArray &b)
{
    // A leading ID3v2 tag is skipped: its 10-byte header stores the tag size in bytes 6–9 with
    // seven bits per byte, so 00 00 02 01 gives 2 × 128 + 1 = 257 and the first frame starts at
    // 267.
    qsizetype pos = 0;
    if (b.startsWith("ID3") && b.size() >= 10)
        pos = 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
    // MPEG-1 layer III bitrates by the top four bits of the third header byte; indexes 0 and 15
    // map to 0 and are rejected below.
    static const int kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    int frames = 0;
    while (pos + 4 <= b.size()) {
        const auto h = [&](int i) { return quint8(b[pos + i]); };
        // 0xFF then 0xFA under mask 0xFE checks the sync bits, version MPEG-1 and layer III while
        // ignoring the protection bit; a lost sync is accepted only where an ID3v1 TAG trailer
        // begins.
        if (h(0) != 0xFF || (h(1) & 0xFE) != 0xFA) // sync, MPEG-1, layer III
            return b.mid(pos).startsWith("TAG") ? frames : -1;
        const int bitrate = kbps[h(2) >> 4];
        // Bits 2–3 of the third byte select the sample rate; for MPEG-1, index 0 is 44100 Hz.
        if (bitrate == 0 || ((h(2) >> 2) & 3) != 0) // 0 means 44100 Hz
            return -1;
        // Frame length is 144 × bitrate ÷ 44100 plus the padding bit: at 128 kbps, 18432000 ÷
        // 44100 truncates to 417, or 418 when padded.
        pos += 144 * bitrate * 1000 / 44100 + ((h(2) >> 1) & 1);
        ++frames;
    }
    // Ending with fewer than four bytes left returns the count so far, including a last frame that
    // runs past the end.
    return frames;
}

} // namespace

// initTestCase runs the skin generator once into a temporary directory that every picture test
// then reads, while the sound tests read committed files under R5_MEDIA_DIR.
class TestTools : public QObject {
    Q_OBJECT

    QTemporaryDir out;

private slots:
    // Qt Test runs this before any test slot; the stale file is planted first so the generator's
    // own cleanup can be checked afterwards.
    void initTestCase()
    {
        QVERIFY(out.isValid());
        // a picture from an older table must not survive a new run
        QVERIFY(QDir().mkpath(out.filePath("skin1/common")));
        QFile stale(out.filePath("skin1/common/stale.png"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        QProcess gen;
        // The output directory is the generator's only argument.
        gen.start(QStringLiteral(R5_SKIN_GENERATOR), {out.path()});
        // Fails if the generator has not finished within 240 seconds or never started.
        QVERIFY(gen.waitForFinished(240000));
        // NormalExit rules out a crash; the exit code must then also be 0.
        QCOMPARE(gen.exitStatus(), QProcess::NormalExit);
        QCOMPARE(gen.exitCode(), 0);
    }

    void generatorRemovesPicturesItNoLongerPaints()
    {
        // Passes only if the generator deleted a file in its output tree that it did not write
        // itself.
        QVERIFY(!QFile::exists(out.filePath("skin1/common/stale.png")));
    }

    // One row per table picture per skin, plus two rows per cap (states 0 and 1), so 18 cap rows
    // per skin.
    void everyScenePictureExistsInBothSkins_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        for (const char *skin : skinDirs) {
            for (const Expected &e : scenePictures)
                QTest::addRow("%s/%s", skin, e.path) << QString("%1/%2").arg(skin, e.path) << QSize(e.w, e.h);
            for (const Cap &c : caps)
                for (int state : {0, 1})
                    QTest::addRow("%s/k%d-%d (%s)", skin, c.keyType, state, c.shape)
                        << QString("%1/model_kb/k%2-%3.png").arg(skin).arg(c.keyType).arg(state)
                        << QSize(c.w, c.h);
        }
    }
    void everyScenePictureExistsInBothSkins()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage img(out.filePath(path));
        QVERIFY2(!img.isNull(), qPrintable(path + " is missing or unreadable"));
        // The 0 × 0 entries give an empty QSize and skip the size check; any other entry must
        // match exactly.
        if (!size.isEmpty())
            QCOMPARE(img.size(), size);
        // A readable picture of the right size still fails when every pixel has alpha 0.
        QVERIFY2(!fullyTransparent(img), qPrintable(path + " is empty"));
    }

    void capsOfOneWidthMatchTheirFrames_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("keyType");
        for (const char *skin : skinDirs)
            for (const Cap &c : caps)
                QTest::addRow("%s/k%d", skin, c.keyType) << QString(skin) << c.keyType;
    }
    // Picture -1 is drawn over picture -0, so the two must be the same size.
    void capsOfOneWidthMatchTheirFrames()
    {
        QFETCH(QString, skin);
        QFETCH(int, keyType);
        const QImage cap(out.filePath(QString("%1/model_kb/k%2-0.png").arg(skin).arg(keyType)));
        const QImage frame(out.filePath(QString("%1/model_kb/k%2-1.png").arg(skin).arg(keyType)));
        QCOMPARE(frame.size(), cap.size());
        // the frame is drawn over the cap: its middle must let the label through
        const QPoint mid(cap.width() / 2, cap.height() / 2);
        // The frame must be mostly see-through there (alpha under 64) and the cap fully opaque.
        QVERIFY(qAlpha(frame.pixel(mid)) < 64);
        QCOMPARE(qAlpha(cap.pixel(mid)), 255);
    }

    // Only table entries ending in _0.png get rows; the key caps are not included.
    void hoverPicturesDifferFromIdleOnes_data()
    {
        QTest::addColumn<QString>("idle");
        QTest::addColumn<QString>("lit");
        for (const char *skin : skinDirs)
            for (const Expected &e : scenePictures) {
                const QString p = e.path;
                if (p.endsWith("_0.png"))
                    QTest::addRow("%s/%s", skin, e.path)
                        << QString("%1/%2").arg(skin, p) << QString("%1/%2_1.png").arg(skin, p.chopped(6));
            }
    }
    void hoverPicturesDifferFromIdleOnes()
    {
        QFETCH(QString, idle);
        QFETCH(QString, lit);
        const QImage a(out.filePath(idle)), b(out.filePath(lit));
        QVERIFY(!a.isNull() && !b.isNull());
        QCOMPARE(a.size(), b.size());
        // QImage comparison is by pixels, so the two states must differ in at least one pixel.
        QVERIFY2(a != b, qPrintable(idle + " and its lit picture are the same"));
    }

    void eachSkinShowsItsOwnAccent_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QColor>("own");
        QTest::addColumn<QColor>("other");
        // Each picture is checked in both skins with the two accents' roles swapped.
        const QColor cyan("#00E5FF"), amber("#FFB000");
        for (const char *pic : {"frame/web_0.png", "list_pf/profileFW_1.png", "common/slider_FILLER_1.png",
                                "model_kb/k1-1.png"}) {
            QTest::addRow("skin1/%s", pic) << QString("skin1/%1").arg(pic) << cyan << amber;
            QTest::addRow("skin2/%s", pic) << QString("skin2/%1").arg(pic) << amber << cyan;
        }
    }
    void eachSkinShowsItsOwnAccent()
    {
        QFETCH(QString, picture);
        QFETCH(QColor, own);
        QFETCH(QColor, other);
        const QImage img(out.filePath(picture));
        QVERIFY(!img.isNull());
        // Uses the same summed-channel tolerance of 60 for both checks.
        QVERIFY2(pixelsNear(img, own, 60) > 0, "no pixel of the skin's accent");
        // Not a single half-opaque pixel may lie near the other skin's accent.
        QCOMPARE(pixelsNear(img, other, 60), 0);
    }

    // One row per skin, also reused by frameStretchesWithoutSeams_data.
    void windowMarginStaysTransparent_data()
    {
        QTest::addColumn<QString>("skin");
        for (const char *skin : skinDirs)
            QTest::newRow(skin) << QString(skin);
    }
    void windowMarginStaysTransparent()
    {
        QFETCH(QString, skin);
        const QImage bg(out.filePath(skin + "/background.png"));
        const QImage frame(out.filePath(skin + "/frame/frameBackground.png"));
        // The corners of the 1000 × 600 background the picture table requires.
        for (QPoint corner : {QPoint(0, 0), QPoint(999, 0), QPoint(0, 599), QPoint(999, 599)})
            QCOMPARE(qAlpha(bg.pixel(corner)), 0);
        // The corners of the 193 × 193 frame, at 0 and 192.
        for (QPoint corner : {QPoint(0, 0), QPoint(192, 0), QPoint(0, 192), QPoint(192, 192)})
            QCOMPARE(qAlpha(frame.pixel(corner)), 0);
        // the body is opaque, and the frame leaves it uncovered
        QCOMPARE(qAlpha(bg.pixel(500, 300)), 255);
        // 193 ÷ 2 = 96, the stretched middle of the nine-patch, which must stay clear over the
        // body.
        QCOMPARE(qAlpha(frame.pixel(96, 96)), 0);
    }

    // The frame's middle row and column are stretched along the window's
    // edges: they must continue the corners without a seam (a corner's light
    // reaching past the border would end in a step), and carry the border line.
    void frameStretchesWithoutSeams_data() { windowMarginStaysTransparent_data(); }
    void frameStretchesWithoutSeams()
    {
        QFETCH(QString, skin);
        const QImage frame = QImage(out.filePath(skin + "/frame/frameBackground.png"))
                                 .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(frame.width(), frame.height());
        // For a 193 px frame mid is 96, so columns and rows 95 and 97 are compared with 96 along
        // the whole length.
        const int mid = frame.width() / 2;
        // Each channel, alpha included, may differ by at most 3.
        const auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3
                   && std::abs(qBlue(a) - qBlue(b)) <= 3 && std::abs(qAlpha(a) - qAlpha(b)) <= 3;
        };
        for (int along = 0; along < frame.width(); ++along) {
            // the columns either side of the middle one across the top and
            // bottom edges, the rows either side across the sides
            for (int side : {mid - 1, mid + 1}) {
                QVERIFY2(near(frame.pixel(side, along), frame.pixel(mid, along)),
                         qPrintable(QStringLiteral("column %1, row %2").arg(side).arg(along)));
                QVERIFY2(near(frame.pixel(along, side), frame.pixel(along, mid)),
                         qPrintable(QStringLiteral("row %1, column %2").arg(side).arg(along)));
            }
        }
        // The strongest alpha among the top 12 pixels of the middle column must exceed 100,
        // showing the border line crosses the stretched edge.
        int lineAlpha = 0;
        for (int y = 0; y < 12; ++y)
            lineAlpha = std::max(lineAlpha, qAlpha(frame.pixel(mid, y)));
        QVERIFY(lineAlpha > 100);
    }

    // Allowed length in seconds for each committed sound effect.
    void soundEffectsArePlayableWavs_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("minSeconds");
        QTest::addColumn<double>("maxSeconds");
        QTest::newRow("01 start-up chime") << "01.wav" << 0.5 << 2.0;
        QTest::newRow("02 page click") << "02.wav" << 0.05 << 0.25;
        QTest::newRow("03 logo blip") << "03.wav" << 0.05 << 0.5;
        QTest::newRow("04 toggle click") << "04.wav" << 0.03 << 0.25;
    }
    void soundEffectsArePlayableWavs()
    {
        QFETCH(QString, file);
        QFETCH(double, minSeconds);
        QFETCH(double, maxSeconds);
        const Wav w = readWav(QStringLiteral(R5_MEDIA_DIR "/") + file);
        QVERIFY2(w.ok, "not a 16-bit PCM WAV file");
        QCOMPARE(w.rate, 44100);
        QVERIFY(w.channels == 1 || w.channels == 2);
        // Samples per channel over the rate: 22050 mono samples at 44100 Hz give 0.5 s.
        const double seconds = double(w.samples.size()) / w.channels / w.rate;
        QVERIFY2(seconds >= minSeconds && seconds <= maxSeconds, qPrintable(QString::number(seconds)));
        int peak = 0;
        for (int16_t s : w.samples)
            peak = std::max(peak, std::abs(int(s)));
        // The peak must sit between 1600 and 31000, neither near silence nor near full scale.
        QVERIFY2(peak < 31000, "clipped or at full scale");
        QVERIFY2(peak > 1600, "silent");
        // starts and ends near zero, so nothing clicks when it starts or is cut short at its end
        for (int c = 0; c < w.channels; ++c) {
            // The first and last frames' samples in each channel must be under 300 in magnitude.
            QVERIFY(std::abs(int(w.samples[c])) < 300);
            QVERIFY(std::abs(int(w.samples[w.samples.size() - w.channels + c])) < 300);
        }
    }

    void backgroundTuneIsAnMp3OfLoopLength()
    {
        QFile f(QStringLiteral(R5_MEDIA_DIR "/00.mp3"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const int frames = mp3Frames(f.readAll());
        QVERIFY2(frames > 0, "not an MPEG-1 layer III stream at 44.1 kHz");
        // Every MPEG-1 layer III frame holds 1152 samples, so 500 frames last 576000 ÷ 44100 ≈
        // 13.06 s, inside the 8–20.5 s range.
        const double seconds = frames * 1152.0 / 44100.0;
        QVERIFY2(seconds >= 8 && seconds <= 20.5, qPrintable(QString::number(seconds)));
    }
};

// Runs the slots under a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(TestTools)
#include "tst_tools.moc"
