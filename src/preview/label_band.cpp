#include "label_band.h"

#include <QtGui/QPainter>

#include <algorithm>

std::vector<std::vector<int>> bandsOf(const std::vector<KeyLabel> &labels)
{
    std::vector<int> byCentre;
    for (std::size_t j = 0; j < labels.size(); ++j) {
        if (!labels[j].isEmpty())
            byCentre.push_back(int(j));
    }
    std::stable_sort(byCentre.begin(), byCentre.end(), [&labels](int a, int b) {
        return labels[a].rect.center().y() < labels[b].rect.center().y();
    });
    // A label joins the strip whose first line its middle lies on; a label
    // between two rows (a key two rows high) makes a strip of its own.
    std::vector<std::vector<int>> bands;
    for (int j : byCentre) {
        const qreal middle = labels[j].rect.center().y();
        if (bands.empty() || middle > labels[bands.back().front()].rect.bottom())
            bands.emplace_back();
        bands.back().push_back(j);
    }
    return bands;
}

LabelBand::LabelBand(QQuickItem *parent, const std::vector<KeyLabel> &labels, std::vector<int> keys,
                     const preview::Engine &engine)
    : QQuickPaintedItem(parent), m_labels(labels), m_engine(engine), m_keys(std::move(keys))
{
    QRectF area;
    for (int j : m_keys)
        area = area.united(m_labels[j].rect);
    // Whole pixels, with room for the glyphs' smoothed edges.
    const QRect place = area.toAlignedRect().adjusted(-1, -1, 1, 1);
    setPosition(place.topLeft());
    setSize(place.size());
}

void LabelBand::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::TextAntialiasing);
    for (int j : m_keys) {
        const preview::KeyLight &light = m_engine.light(j);
        if (light.opacity <= 0)
            continue;
        const KeyLabel &label = m_labels[j];
        painter->setFont(label.font);
        painter->setPen(QColor(light.colour.r, light.colour.g, light.colour.b, light.opacity));
        painter->drawStaticText(label.origin - position(), label.text);
    }
}
