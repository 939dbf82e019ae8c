// A strip of key labels that are drawn together: the labels of one row of
// keys. The preview splits its labels into such strips so that a frame
// repaints only the strips whose keys changed, and none of the gaps between
// the rows.
#pragma once

#include "preview_engine.h"
#include "shown_painted_item.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QStaticText>

#include <vector>

// A key's label, laid out once, in the preview's coordinates: the cap's face
// (the label's room), the text, its font, where the text is drawn from (its
// top left), the box its ink covers and the glow its light gives around it.
struct KeyLabel
{
    QRectF face;
    QStaticText text;
    QFont font;
    QPointF origin;
    QRectF ink;
    QRect glow;
    bool isEmpty() const { return face.isEmpty(); }
};

// Groups labels (indices into `labels`, empty ones left out) into strips,
// top to bottom: a label joins a strip when its face and the strip's first
// face each hold the other's middle, so a key two rows high makes a strip of
// its own.
std::vector<std::vector<int>> bandsOf(const std::vector<KeyLabel> &labels);

// What the preview draws for a key: its legend faintly while it is dark, and
// when lit the label in its light over a glow of the same colour.
struct LabelLook
{
    QColor legend;
};

class LabelBand : public ShownPaintedItem
{
public:
    // The labels, the engine and the look belong to the preview, which
    // outlives its strips.
    LabelBand(QQuickItem *parent, const std::vector<KeyLabel> &labels, std::vector<int> keys,
              const preview::Engine &engine, const LabelLook &look);

    const std::vector<int> &keys() const { return m_keys; }
    void paint(QPainter *painter) override;

private:
    const std::vector<KeyLabel> &m_labels;
    const preview::Engine &m_engine;
    const LabelLook &m_look;
    std::vector<int> m_keys;
};
