// A strip of key labels that are drawn together: the labels whose lines
// overlap. The preview splits its labels into such strips so that a frame
// repaints only the strips whose keys changed, and none of the gaps between
// the rows.
#pragma once

#include "preview_engine.h"

#include <QtGui/QFont>
#include <QtGui/QStaticText>
#include <QtQuick/QQuickPaintedItem>

#include <vector>

// A key's label, laid out once: text, font, where the text is drawn from
// (its top left) and the box its ink covers, in the preview's coordinates.
struct KeyLabel
{
    QStaticText text;
    QFont font;
    QPointF origin;
    QRectF rect;
    bool isEmpty() const { return text.text().isEmpty(); }
};

// Groups labels (indices into `labels`, empty ones left out) into strips of
// overlapping lines, top to bottom.
std::vector<std::vector<int>> bandsOf(const std::vector<KeyLabel> &labels);

class LabelBand : public QQuickPaintedItem
{
public:
    // `labels` and `engine` belong to the preview, which outlives its strips.
    LabelBand(QQuickItem *parent, const std::vector<KeyLabel> &labels, std::vector<int> keys,
              const preview::Engine &engine);

    const std::vector<int> &keys() const { return m_keys; }
    void paint(QPainter *painter) override;

private:
    const std::vector<KeyLabel> &m_labels;
    const preview::Engine &m_engine;
    std::vector<int> m_keys;
};
