/*
 * Runs the preview engine against a millisecond clock and turns its key lights into repaints of
 * label strips. Every setter that changes what the engine draws ends in the same pair of calls.
 * redraw compares each key's light with what was last painted and updates only the strips holding
 * a changed key. schedule then starts, retimes or stops the timer, depending on whether the page
 * is active and the engine still moves. setKeys must hand the engine its places before
 * layoutLabels reads them back, and layoutLabels rebuilds the strips, which keep references to the
 * labels, engine and look held here.
 */
#include "lighting_preview.h"

#include "key_caps.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtQml/QQmlEngine>

#include <algorithm>
#include <memory>

namespace {

// Ticks shorter than this are drawn together. A frame of the window costs a
// few milliseconds of the processor here however little changes (the
// software renderer, the window's backing store, the display), so the
// preview draws at most 12.5 frames a second: the fastest effects still move
// on every frame, for about 3 % of a core instead of 6 % at 25 frames.
constexpr int kFrameMs = 80;

// Labels as the key pages draw theirs: bold, 11 px, shrunk down to 7 px to
// fit the cap less its margins.
constexpr int kLabelPixels = 11;
// A name wider than its box shrinks one pixel at a time from 11 down to this floor, and is drawn
// at 7 px even if it still overflows.
constexpr int kLabelMinPixels = 7;
// The label box is inset 3 px on the left, top and right and 5 px at the bottom, so a 40 × 40 key
// gets a 34 × 32 box.
constexpr int kLabelMargin = 3;
constexpr int kLabelBottomMargin = 5;
// Pixels the glow reaches beyond the legend's ink before it is clipped to the face.
constexpr qreal kGlowMargin = 3;

int intOf(const QVariant &value, int fallback = 0)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? int(number) : fallback;
}

// A missing or non-numeric matrix becomes -1, which the engine treats as a key with no position:
// it takes no key events and shows no picture. The other fields fall back to 0.
preview::KeyPlace placeOf(const QVariantMap &key)
{
    return {intOf(key.value(QStringLiteral("keyX"))), intOf(key.value(QStringLiteral("keyY"))),
            intOf(key.value(QStringLiteral("keyWidth"))), intOf(key.value(QStringLiteral("keyHeight"))),
            intOf(key.value(QStringLiteral("matrix")), -1),
            intOf(key.value(QStringLiteral("keyCode_Default")))};
}

} // namespace

LightingPreview::LightingPreview(QQuickItem *parent) : QQuickItem(parent)
{
    // The clock reads milliseconds since construction; the shared pointer keeps the timer alive
    // inside every copy of the lambda.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    m_clock = [started] { return started->elapsed(); };
    // A precise timer keeps wake-ups at the requested period rather than the coarser accuracy of
    // the default timer type.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &LightingPreview::onTimer);
}

void LightingPreview::setClock(Clock clock)
{
    // From here on, every time handed to the engine comes from the new clock, starting with resume
    // at its current reading.
    m_clock = std::move(clock);
    m_engine.resume(now());
}

void LightingPreview::setRandom(preview::Engine::Random random)
{
    m_engine.setRandom(std::move(random));
}

void LightingPreview::play(int index)
{
    // Only a change of index is signalled, but playing the same index still restarts its animation
    // through the engine.
    const int before = m_engine.effectIndex();
    m_engine.play(index, now());
    if (before != index)
        emit effectIndexChanged();
    redraw();
    schedule();
}

void LightingPreview::detectKeyboard(bool isDown, int usbCode)
{
    // A hidden preview does not react; it starts afresh when shown.
    if (!isDown || !m_active)
        return;
    // keyDown returns false for codes without a key and for animations that ignore presses, so
    // nothing is repainted then.
    if (m_engine.keyDown(usbCode, now())) {
        redraw();
        schedule();
    }
}

QVariantMap LightingPreview::lightAt(int matrix) const
{
    // A matrix position without a key gives the values of a default KeyLight.
    const preview::KeyLight light = m_engine.lightAtMatrix(matrix);
    return {{QStringLiteral("red"), light.colour.r},
            {QStringLiteral("green"), light.colour.g},
            {QStringLiteral("blue"), light.colour.b},
            {QStringLiteral("opacity"), light.opacity}};
}

void LightingPreview::onTimer()
{
    // advanceTo returns the number of ticks it ran; a wake that comes early for the next tick
    // repaints nothing but still reschedules.
    if (m_engine.advanceTo(now()) > 0)
        redraw();
    schedule();
}

// Only strips with a key whose light changed are repainted.
void LightingPreview::redraw()
{
    const std::size_t count = m_engine.keys().size();
    // New entries get opacity -1, a value the engine never sets. Keys added since the last call,
    // or every key after layoutLabels cleared the list, therefore count as changed and their
    // strips repaint.
    m_shown.resize(count, preview::KeyLight{{}, -1});
    for (LabelBand *band : m_bands) {
        const bool changed = std::any_of(band->keys().begin(), band->keys().end(),
                                         [this](int j) { return m_engine.light(j) != m_shown[j]; });
        if (changed)
            band->update();
    }
    // The copy follows the comparison so each strip is judged against what it last painted, not
    // against this frame.
    for (std::size_t j = 0; j < count; ++j)
        m_shown[j] = m_engine.light(int(j));
    emit drawn();
}

// The timer runs only while the page shows and something moves; it wakes
// once per tick, or once per frame for ticks shorter than a frame.
void LightingPreview::schedule()
{
    const bool wasRunning = m_timer.isActive();
    if (!m_active || !m_engine.isMoving()) {
        m_timer.stop();
    } else {
        // Ticks faster than a frame are batched: a rainbow at speed 1 has 7 ms ticks, so the timer
        // fires every 80 ms and advanceTo finds 11 due ticks on each wake. Static effects, with
        // ticks of 600 ms or longer, keep their own period.
        const int period = std::max(m_engine.interval(), kFrameMs);
        if (!wasRunning)
            m_engine.resume(now());
        // A running timer is restarted only when its period changes, because start resets the
        // countdown and repeated calls would keep pushing the next wake back.
        if (!wasRunning || m_timer.interval() != period)
            m_timer.start(period);
    }
    // runningChanged fires only on a real start or stop.
    if (wasRunning != m_timer.isActive())
        emit runningChanged();
}

void LightingPreview::changeSettings(const std::function<void(preview::Settings &)> &change)
{
    // Each change works on a copy so the engine receives one whole Settings and redraws once.
    preview::Settings settings = m_engine.settings();
    change(settings);
    m_engine.setSettings(settings);
    redraw();
    schedule();
}

void LightingPreview::setKeys(const QVariantList &keys)
{
    m_keys = keys;
    // m_names and m_keyTypes stay parallel to the key list, index for index, as layoutLabels
    // expects.
    std::vector<preview::KeyPlace> places;
    m_names.clear();
    m_keyTypes.clear();
    for (const QVariant &key : keys) {
        const QVariantMap map = key.toMap();
        places.push_back(placeOf(map));
        m_names << map.value(QStringLiteral("name")).toString();
        m_keyTypes.push_back(intOf(map.value(QStringLiteral("keyType"))));
    }
    // The engine must hold the new places before layoutLabels reads them back through
    // m_engine.keys().
    m_engine.setKeys(std::move(places));
    m_engine.resume(now());
    layoutLabels();
    emit keysChanged();
    redraw();
    schedule();
}

void LightingPreview::setPalette(const QVariantList &palette)
{
    m_palette = palette;
    // Slot c takes values 3c, 3c+1 and 3c+2, each truncated and clamped to 0 … 255. A list of 10
    // values fills slots 0 to 2, and slot 3 onward, which would need 12, keep their defaults.
    changeSettings([&palette](preview::Settings &s) {
        const preview::Settings defaults;
        for (int c = 0; c < preview::kPaletteSlots; ++c) {
            // A slot the list does not hold in full keeps its default colour.
            if (palette.size() < 3 * c + 3) {
                s.palette[c] = defaults.palette[c];
                continue;
            }
            const auto component = [&palette, c](int k) {
                return std::clamp(intOf(palette[3 * c + k]), 0, 255);
            };
            s.palette[c] = {component(0), component(1), component(2)};
        }
    });
    emit paletteChanged();
}

void LightingPreview::setColorIndex(int index)
{
    // Equal values return early, so a binding that writes back its own value neither redraws nor
    // signals.
    if (index == colorIndex())
        return;
    changeSettings([index](preview::Settings &s) { s.colorIndex = index; });
    emit colorIndexChanged();
}

void LightingPreview::setBrightnessLV(int level)
{
    if (level == brightnessLV())
        return;
    changeSettings([level](preview::Settings &s) { s.brightness = level; });
    emit brightnessLVChanged();
}

void LightingPreview::setSpeedLV(int level)
{
    if (level == speedLV())
        return;
    changeSettings([level](preview::Settings &s) { s.speedLV = level; });
    emit speedLVChanged();
}

void LightingPreview::setDirectLV(int wheel)
{
    if (wheel == directLV())
        return;
    changeSettings([wheel](preview::Settings &s) { s.wheel = wheel; });
    emit directLVChanged();
}

void LightingPreview::setPictures(const QVariantList &pictures)
{
    m_pictures = pictures;
    changeSettings([&pictures](preview::Settings &s) {
        // Picture slots beyond the given lists come out empty, and the engine reads missing values
        // as 0.
        for (int k = 0; k < preview::kPictures; ++k) {
            s.pictures[k].clear();
            if (k >= pictures.size())
                continue;
            for (const QVariant &value : pictures[k].toList())
                s.pictures[k].push_back(intOf(value));
        }
    });
    emit picturesChanged();
}

void LightingPreview::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // Hiding stops the timer; showing the page again restarts it if the engine still moves.
    schedule();
    emit activeChanged();
}

void LightingPreview::setLegendColor(const QColor &color)
{
    if (color == m_look.legend)
        return;
    m_look.legend = color;
    // Strips read the look by reference, so a repaint picks up the new colour without rebuilding
    // them.
    for (LabelBand *band : m_bands)
        band->update();
    emit legendColorChanged();
}

void LightingPreview::setFontFamily(const QString &family)
{
    if (family == m_fontFamily)
        return;
    m_fontFamily = family;
    // A new font changes every label's size and place, so the strips are built again.
    layoutLabels();
    emit fontFamilyChanged();
}

// Each label's font, text and place are worked out once, not on every tick.
void LightingPreview::layoutLabels()
{
    // The strips are owned here, and the old ones are deleted before the labels they point into
    // are replaced.
    for (LabelBand *band : m_bands)
        delete band;
    m_bands.clear();
    m_labels.assign(m_names.size(), KeyLabel{});
    const auto &places = m_engine.keys();
    for (qsizetype j = 0; j < m_names.size(); ++j) {
        const preview::KeyPlace &key = places[j];
        const QRectF box(key.x + kLabelMargin, key.y + kLabelMargin, key.width - 2 * kLabelMargin,
                         key.height - kLabelMargin - kLabelBottomMargin);
        // A key with keyType 0 or less, or too small to leave a box, keeps an empty label and
        // joins no strip.
        if (m_keyTypes[j] <= 0 || box.width() <= 0 || box.height() <= 0)
            continue;
        QFont font(m_fontFamily);
        font.setBold(true);
        int pixels = kLabelPixels;
        font.setPixelSize(pixels);
        // The loop stops at the first size where the name fits, and at 7 px it stops whether or
        // not the name fits.
        while (pixels > kLabelMinPixels && QFontMetricsF(font).horizontalAdvance(m_names[j]) > box.width())
            font.setPixelSize(--pixels);
        KeyLabel &label = m_labels[j];
        label.face = box;
        label.font = font;
        label.text.setText(m_names[j]);
        label.text.setTextFormat(Qt::PlainText);
        label.text.setPerformanceHint(QStaticText::AggressiveCaching);
        label.text.prepare(QTransform(), font);
        const QSizeF size = label.text.size();
        // Centres the prepared text's box within the label box.
        label.origin = box.center() - QPointF(size.width() / 2, size.height() / 2);
        const QFontMetricsF metrics(font);
        // tightBoundingRect is measured from the baseline, so the ink box is moved to the origin
        // plus the ascent.
        label.ink = metrics.tightBoundingRect(m_names[j]).translated(label.origin.x(),
                                                                    label.origin.y() + metrics.ascent());
        // The light glows around the legend, within the cap's face: a frame
        // then repaints little more than the legends.
        const QRectF glow = label.ink.isEmpty()
            ? box : label.ink.adjusted(-kGlowMargin, -kGlowMargin, kGlowMargin, kGlowMargin).intersected(box);
        // A name with no ink, such as one of blanks, glows over the whole face; toAlignedRect
        // rounds the glow outward to whole pixels.
        label.glow = glow.toAlignedRect();
    }
    // Strips keep references to m_labels, m_engine and m_look, which live as members of this item.
    for (std::vector<int> &keys : bandsOf(m_labels))
        m_bands.push_back(new LabelBand(this, m_labels, std::move(keys), m_engine, m_look));
    // Cleared so the next redraw treats every key as changed and repaints each new strip.
    m_shown.clear();
}

void registerPreviewTypes()
{
    // A static local runs its initializer once, so repeated calls register the types only once.
    static const bool registered = [] {
        qmlRegisterType<LightingPreview>("R5.Preview", 1, 0, "LightingPreview");
        qmlRegisterType<KeyCaps>("R5.Preview", 1, 0, "KeyCaps");
        return true;
    }();
    Q_UNUSED(registered);
}
