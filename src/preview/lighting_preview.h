// The colour page's live lighting preview as a scene item: it runs the
// preview engine in time and draws every key's label in the key's light.
// The labels are drawn in a few strips (one per row of keys), not as text
// items per key: a frame repaints only the strips whose keys changed, and at
// most 12.5 times a second.
#pragma once

#include "label_band.h"
#include "preview_engine.h"

#include <QtCore/QTimer>
#include <QtQuick/QQuickItem>

#include <functional>
#include <vector>

class LightingPreview : public QQuickItem
{
    Q_OBJECT
    // The drawn keys, as the keyboard picture lists them: keyX, keyY,
    // keyWidth, keyHeight, keyType, name, matrix, keyCode_Default.
    Q_PROPERTY(QVariantList keys READ keys WRITE setKeys NOTIFY keysChanged)
    // 21 values, red, green and blue of slots 0 … 6.
    Q_PROPERTY(QVariantList palette READ palette WRITE setPalette NOTIFY paletteChanged)
    // The selected palette slot; below 0 or above 6 is LOOP.
    Q_PROPERTY(int colorIndex READ colorIndex WRITE setColorIndex NOTIFY colorIndexChanged)
    Q_PROPERTY(int brightnessLV READ brightnessLV WRITE setBrightnessLV NOTIFY brightnessLVChanged)
    // 1 fastest … 7 slowest.
    Q_PROPERTY(int speedLV READ speedLV WRITE setSpeedLV NOTIFY speedLVChanged)
    // The direction wheel: 1 right, 2 left.
    Q_PROPERTY(int directLV READ directLV WRITE setDirectLV NOTIFY directLVChanged)
    // Five lists of 512 values, four per matrix position: mode, red, green, blue.
    Q_PROPERTY(QVariantList pictures READ pictures WRITE setPictures NOTIFY picturesChanged)
    // False while the page is hidden: nothing runs.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    // The colour of a key's printed legend, shown faintly while the key is dark.
    Q_PROPERTY(QColor legendColor READ legendColor WRITE setLegendColor NOTIFY legendColorChanged)
    Q_PROPERTY(int effectIndex READ effectIndex NOTIFY effectIndexChanged)
    Q_PROPERTY(int loopIndex READ loopIndex NOTIFY drawn)
    // Whether the preview is moving (its timer runs).
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)

public:
    using Clock = std::function<qint64()>;

    explicit LightingPreview(QQuickItem *parent = nullptr);

    // Starts the animation of an effect index (the colour page's).
    Q_INVOKABLE void play(int index);
    // A key event from the keyboard; presses reach the animations that react to them.
    Q_INVOKABLE void detectKeyboard(bool isDown, int usbCode);
    // What a matrix position shows: red, green, blue, opacity (0 … 255).
    Q_INVOKABLE QVariantMap lightAt(int matrix) const;

    void setClock(Clock clock);
    void setRandom(preview::Engine::Random random);
    const preview::Engine &engine() const { return m_engine; }

    QVariantList keys() const { return m_keys; }
    void setKeys(const QVariantList &keys);
    QVariantList palette() const { return m_palette; }
    void setPalette(const QVariantList &palette);
    int colorIndex() const { return m_engine.settings().colorIndex; }
    void setColorIndex(int index);
    int brightnessLV() const { return m_engine.settings().brightness; }
    void setBrightnessLV(int level);
    int speedLV() const { return m_engine.settings().speedLV; }
    void setSpeedLV(int level);
    int directLV() const { return m_engine.settings().wheel; }
    void setDirectLV(int wheel);
    QVariantList pictures() const { return m_pictures; }
    void setPictures(const QVariantList &pictures);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    QString fontFamily() const { return m_fontFamily; }
    QColor legendColor() const { return m_look.legend; }
    void setLegendColor(const QColor &color);
    void setFontFamily(const QString &family);
    int effectIndex() const { return m_engine.effectIndex(); }
    int loopIndex() const { return m_engine.loopIndex(); }
    bool isRunning() const { return m_timer.isActive(); }

signals:
    void keysChanged();
    void paletteChanged();
    void colorIndexChanged();
    void brightnessLVChanged();
    void speedLVChanged();
    void directLVChanged();
    void picturesChanged();
    void activeChanged();
    void fontFamilyChanged();
    void legendColorChanged();
    void effectIndexChanged();
    void runningChanged();
    // What the keys show has changed (at most once per tick of the timer).
    void drawn();

private:
    qint64 now() const { return m_clock(); }
    void changeSettings(const std::function<void(preview::Settings &)> &change);
    void onTimer();
    void redraw();
    void schedule();
    void layoutLabels();

    preview::Engine m_engine;
    Clock m_clock;
    QTimer m_timer;
    bool m_active = true;
    QVariantList m_keys;
    QVariantList m_palette;
    QVariantList m_pictures;
    QStringList m_names;
    std::vector<int> m_keyTypes;
    QString m_fontFamily;
    std::vector<KeyLabel> m_labels;
    LabelLook m_look{Qt::white};
    std::vector<LabelBand *> m_bands;
    // What each key showed when its strip was last repainted.
    std::vector<preview::KeyLight> m_shown;
};

// Makes the preview's items known to the scene as R5.Preview 1.0
// LightingPreview and KeyCaps.
void registerPreviewTypes();
