#include "label_band.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace {

// A lit key's glow is its light at this share of the label's opacity, so
// that dark colours still show on a dark cap; a dark key's legend shows at
// this share of the legend colour.
constexpr qreal kGlow = 0.28;
constexpr qreal kFaintLegend = 0.3;

// A rectangle with its corners cut by a pixel: plain fills, as cheap as a
// glow can be drawn on every frame.
void fillSoftRect(QPainter *painter, const QRect &r, const QColor &colour)
{
    painter->fillRect(r.adjusted(1, 0, -1, 0), colour);
    painter->fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), colour);
    painter->fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), colour);
}

} // namespace

std::vector<std::vector<int>> bandsOf(const std::vector<KeyLabel> &labels)
{
    std::vector<int> byMiddle;
    for (std::size_t j = 0; j < labels.size(); ++j) {
        if (!labels[j].isEmpty())
            byMiddle.push_back(int(j));
    }
    std::stable_sort(byMiddle.begin(), byMiddle.end(), [&labels](int a, int b) {
        return labels[a].face.center().y() < labels[b].face.center().y();
    });
    // Two faces share a row when each one's middle lies within the other.
    const auto level = [&labels](int a, int b) {
        const QRectF &fa = labels[a].face;
        const QRectF &fb = labels[b].face;
        return fa.center().y() >= fb.top() && fa.center().y() <= fb.bottom()
               && fb.center().y() >= fa.top() && fb.center().y() <= fa.bottom();
    };
    std::vector<std::vector<int>> bands;
    for (int j : byMiddle) {
        if (bands.empty() || !level(j, bands.back().front()))
            bands.emplace_back();
        bands.back().push_back(j);
    }
    return bands;
}

LabelBand::LabelBand(QQuickItem *parent, const std::vector<KeyLabel> &labels, std::vector<int> keys,
                     const preview::Engine &engine, const LabelLook &look)
    : ShownPaintedItem(parent), m_labels(labels), m_engine(engine), m_look(look), m_keys(std::move(keys))
{
    QRectF area;
    for (int j : m_keys)
        area = area.united(m_labels[j].glow).united(m_labels[j].ink);
    // Whole pixels, with room for smoothed edges.
    const QRect place = area.toAlignedRect().adjusted(-1, -1, 1, 1);
    setPosition(place.topLeft());
    setSize(place.size());
}

void LabelBand::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QPoint offset = -position().toPoint();
    for (int j : m_keys) {
        const preview::KeyLight &light = m_engine.light(j);
        const KeyLabel &label = m_labels[j];
        const qreal lit = std::clamp(light.opacity, 0, 255) / 255.0;
        if (lit > 0) {
            fillSoftRect(painter, label.glow.translated(offset),
                         QColor(light.colour.r, light.colour.g, light.colour.b, qRound(255 * lit * kGlow)));
        }
        painter->setFont(label.font);
        if (lit < 1) {
            QColor legend = m_look.legend;
            legend.setAlphaF(legend.alphaF() * kFaintLegend * (1 - lit));
            painter->setPen(legend);
            painter->drawStaticText(label.origin + offset, label.text);
        }
        if (lit > 0) {
            painter->setPen(QColor(light.colour.r, light.colour.g, light.colour.b, light.opacity));
            painter->drawStaticText(label.origin + offset, label.text);
        }
    }
}
