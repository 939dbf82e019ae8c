// Line icons and the logo's letterforms, all built from paths so that no
// font on the build machine changes a picture.
#include "skin.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Draws the line icons and the logo lettering from QPainter paths alone. Each icon maps
// coordinates from a 24-unit square through Grid, so one drawing scales to any box. Pen, colour
// and brush come from the caller; dot is the one helper that fills, using the pen's colour.
// logoWord traces each letter as centreline polylines softened by softPolyline, strokes them to
// thickness t, clips the result to the letter's cell, and sets the cells side by side with
// tracking between them, returning one filled path.
struct Grid {
    QRectF box;
    // One grid unit in pixels, taken from the width alone, so y uses width / 24 too and a
    // non-square box keeps the drawing's proportions; a 48-wide box gives s = 2.
    double s;
    explicit Grid(const QRectF &b) : box(b), s(b.width() / 24.0) {}
    QPointF operator()(double x, double y) const { return {box.left() + x * s, box.top() + y * s}; }
    QRectF rect(double x, double y, double w, double h) const
    {
        return {box.left() + x * s, box.top() + y * s, w * s, h * s};
    }
};

void dot(QPainter &p, QPointF c, double r)
{
    p.save();
    // The dot is filled with the pen's colour and drawn without a pen, so an outline doesn't
    // enlarge it; restore brings the caller's pen and brush back.
    const QColor c0 = p.pen().color();
    p.setPen(Qt::NoPen);
    p.setBrush(c0);
    p.drawEllipse(c, r, r);
    p.restore();
}

// An arrow head at tip, pointing along dir.
void arrowHead(QPainter &p, QPointF tip, QPointF dir, double len)
{
    const double n = std::hypot(dir.x(), dir.y());
    // Scaling dir to unit length lets len alone set the barb length.
    dir /= n;
    auto rot = [](QPointF v, double a) {
        // Rotates v by a radians with the standard rotation matrix.
        return QPointF(v.x() * std::cos(a) - v.y() * std::sin(a), v.x() * std::sin(a) + v.y() * std::cos(a));
    };
    QPainterPath head;
    // Both barbs run back from the tip at ±0.75 rad from dir, forming an open V drawn with the
    // current pen.
    head.moveTo(tip - rot(dir, 0.75) * len);
    head.lineTo(tip);
    head.lineTo(tip - rot(dir, -0.75) * len);
    p.drawPath(head);
}

} // namespace

void iconKeyboard(QPainter &p, const QRectF &box)
{
    Grid g(box);
    p.drawRoundedRect(g.rect(2.5, 5.5, 19, 13), 2.5 * g.s, 2.5 * g.s);
    const double r = 1.05 * g.s;
    // The top row has four dots (18.0 - 0.5 gives 17.5), the next row three, and a line below
    // stands for the space bar.
    for (double x : {6.5, 10.5, 14.5, 18.0 - 0.5})
        dot(p, g(x, 9.5), r);
    for (double x : {8.5, 12.5})
        dot(p, g(x, 12.5), r);
    dot(p, g(16.5, 12.5), r);
    p.drawLine(g(8.5, 15.5), g(15.5, 15.5));
}

void iconMacro(QPainter &p, const QRectF &box)
{
    Grid g(box);
    // a recorded sequence: lines of events and a play mark
    p.drawLine(g(3.5, 6.5), g(12.5, 6.5));
    p.drawLine(g(3.5, 12), g(10.5, 12));
    p.drawLine(g(3.5, 17.5), g(12.5, 17.5));
    QPainterPath play;
    play.moveTo(g(15.5, 8));
    play.lineTo(g(21, 12));
    play.lineTo(g(15.5, 16));
    play.closeSubpath();
    p.drawPath(play);
}

void iconColor(QPainter &p, const QRectF &box)
{
    Grid g(box);
    QPainterPath drop;
    drop.moveTo(g(12, 2.8));
    drop.cubicTo(g(14.5, 6.5), g(18.3, 10), g(18.3, 14.5));
    // The arc starts at (18.3, 14.5), the right end of the circle's horizontal diameter where the
    // cubic ended, and the negative sweep runs clockwise under the bottom to (5.7, 14.5).
    drop.arcTo(g.rect(5.7, 8.2, 12.6, 12.6), 0, -180);
    drop.cubicTo(g(5.7, 10), g(9.5, 6.5), g(12, 2.8));
    p.drawPath(drop);
    // light on the glass
    p.drawArc(g.rect(8.7, 11.2, 6.6, 6.6), 190 * 16, 70 * 16);
}

void iconGear(QPainter &p, const QRectF &box)
{
    Grid g(box);
    const QPointF c = g(12, 12);
    // a ring with six square teeth, drawn as one outline
    QPainterPath gear;
    // The teeth span 5.4 to 10.4 units from the centre, so they overlap the 7.2-unit ring, and
    // each copy is turned a further 60° around c.
    gear.addEllipse(c, 7.2 * g.s, 7.2 * g.s);
    for (int i = 0; i < 6; ++i) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 60.0);
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-2.4 * g.s, -10.4 * g.s, 4.8 * g.s, 5 * g.s), 0.8 * g.s, 0.8 * g.s);
        gear = gear.united(t.map(tooth));
    }
    // simplified removes the edges inside the union, so the stroke traces only the outer outline.
    p.drawPath(gear.simplified());
    p.drawEllipse(c, 3.0 * g.s, 3.0 * g.s);
}

void iconClose(QPainter &p, const QRectF &box)
{
    Grid g(box);
    p.drawLine(g(7, 7), g(17, 17));
    p.drawLine(g(17, 7), g(7, 17));
}

void iconReset(QPainter &p, const QRectF &box)
{
    Grid g(box);
    const QPointF c = g(12, 12.5);
    const double r = 7 * g.s;
    const double a0 = 215, sweep = 265; // counter-clockwise, ending at the upper left
    QPainterPath arc;
    // arcMoveTo sets the start point at 215° without drawing a line to it.
    arc.arcMoveTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), a0);
    arc.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), a0, sweep);
    p.drawPath(arc);
    // 215 + 265 = 480°, which cos and sin treat as 120°, on the upper left.
    const double end = (a0 + sweep) * M_PI / 180;
    // The y term is negated because Qt angles count upward while screen y grows downward.
    const QPointF tip = c + QPointF(std::cos(end) * r, -std::sin(end) * r);
    // The derivative of (cos, -sin) is the tangent in the arc's direction of travel, so the head
    // points the way the arc runs.
    const QPointF dir(-std::sin(end), -std::cos(end));
    // The tip is moved 1.2 units further along the tangent so the head sits just past the end of
    // the arc.
    arrowHead(p, tip + dir * 1.2 * g.s, dir, 4.6 * g.s);
}

void iconApply(QPainter &p, const QRectF &box)
{
    Grid g(box);
    QPainterPath tick;
    tick.moveTo(g(5, 12.5));
    tick.lineTo(g(10, 17.5));
    tick.lineTo(g(19.5, 7));
    p.drawPath(tick);
}

void iconAdd(QPainter &p, const QRectF &box)
{
    Grid g(box);
    p.drawLine(g(12, 5), g(12, 19));
    p.drawLine(g(5, 12), g(19, 12));
}

void iconRemove(QPainter &p, const QRectF &box)
{
    Grid g(box);
    p.drawLine(g(5, 12), g(19, 12));
}

void iconRecord(QPainter &p, const QRectF &box)
{
    Grid g(box);
    p.drawEllipse(g(12, 12), 7 * g.s, 7 * g.s);
    dot(p, g(12, 12), 3.2 * g.s);
}

void iconStop(QPainter &p, const QRectF &box)
{
    Grid g(box);
    p.drawRoundedRect(g.rect(6.5, 6.5, 11, 11), 1.5 * g.s, 1.5 * g.s);
}

void iconTrash(QPainter &p, const QRectF &box)
{
    Grid g(box);
    p.drawLine(g(4.5, 6.5), g(19.5, 6.5));
    QPainterPath lid;
    lid.moveTo(g(9.5, 6.5));
    // The lid is a small open bracket that rises from the rim at y 6.5 to y 4.
    lid.lineTo(g(9.5, 4));
    lid.lineTo(g(14.5, 4));
    lid.lineTo(g(14.5, 6.5));
    p.drawPath(lid);
    QPainterPath bin;
    // The sides taper inward by one unit from top to bottom.
    bin.moveTo(g(6.5, 6.5));
    bin.lineTo(g(7.5, 20));
    bin.lineTo(g(16.5, 20));
    bin.lineTo(g(17.5, 6.5));
    p.drawPath(bin);
}

void iconCut(QPainter &p, const QRectF &box)
{
    Grid g(box);
    p.drawEllipse(g(7.5, 17), 3 * g.s, 3 * g.s);
    p.drawEllipse(g(16.5, 17), 3 * g.s, 3 * g.s);
    p.drawLine(g(9.3, 14.6), g(17, 3.5));
    p.drawLine(g(14.7, 14.6), g(7, 3.5));
}

void iconPaste(QPainter &p, const QRectF &box)
{
    Grid g(box);
    QPainterPath board;
    // The board outline leaves its top open between x 8.5 and 15.5, where the clip is drawn.
    board.moveTo(g(8.5, 5));
    board.lineTo(g(6, 5));
    board.lineTo(g(6, 20.5));
    board.lineTo(g(18, 20.5));
    board.lineTo(g(18, 5));
    board.lineTo(g(15.5, 5));
    p.drawPath(board);
    p.drawRoundedRect(g.rect(9, 3, 6, 4), 1 * g.s, 1 * g.s);
    p.drawLine(g(9.5, 12.5), g(14.5, 12.5));
    p.drawLine(g(9.5, 16), g(14.5, 16));
}

void iconCopy(QPainter &p, const QRectF &box)
{
    Grid g(box);
    p.drawRoundedRect(g.rect(9, 9, 11, 11.5), 1.5 * g.s, 1.5 * g.s);
    QPainterPath back;
    // The rear sheet is only an L that stops short of the front sheet, so the two never cross.
    back.moveTo(g(5, 15.5));
    back.lineTo(g(5, 4.5));
    back.lineTo(g(15, 4.5));
    p.drawPath(back);
}

// ---------------------------------------------------------------------------
// Logo letters: strokes along a centreline with soft corners, a squared
// geometric face in the spirit of wide techno grotesques.

namespace {

// A polyline whose corner i is rounded by radius[i] (0 keeps it sharp).
QPainterPath softPolyline(const std::vector<QPointF> &pts, const std::vector<double> &radius,
                          bool closed)
{
    QPainterPath path;
    // Indices wrap with % n so corners of closed shapes find their neighbours; open shapes call
    // corner only for interior points, where no wrap happens.
    const size_t n = pts.size();
    auto len = [](QPointF v) { return std::hypot(v.x(), v.y()); };
    auto unit = [&](QPointF v) { return v / len(v); };
    auto corner = [&](size_t i, bool first) {
        const QPointF prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
        // a corner may take at most half of either edge, or the outline folds over itself
        const double r = std::min({radius[i], len(cur - prev) / 2, len(next - cur) / 2});
        // in lies r back along the incoming edge and out lies r forward along the outgoing edge;
        // for a corner at (0,0) between (10,0) and (0,10) with r = 2, in is (2,0) and out is
        // (0,2).
        const QPointF in = cur - unit(cur - prev) * r, out = cur + unit(next - cur) * r;
        if (first)
            path.moveTo(in);
        else
            path.lineTo(in);
        // The control points sit 55% of the way from in and out toward the corner, close to a
        // quarter circle for a right angle. With r = 0 no curve is added, and because in equals
        // cur the corner stays sharp.
        if (r > 0)
            path.cubicTo(in + (cur - in) * 0.55, out + (cur - out) * 0.55, out);
    };
    if (closed) {
        // start in the middle of the first edge so no cap sits on a corner
        path.moveTo((pts[0] + pts[1]) / 2);
        // i runs from 1 to n, so the last pass handles corner 0 before the path closes back at the
        // starting midpoint.
        for (size_t i = 1; i <= n; ++i)
            corner(i % n, false);
        path.lineTo((pts[0] + pts[1]) / 2);
    } else {
        // An open polyline keeps its two ends sharp, so radius[0] and radius[n - 1] are never
        // read.
        path.moveTo(pts[0]);
        for (size_t i = 1; i + 1 < n; ++i)
            corner(i, false);
        path.lineTo(pts[n - 1]);
    }
    return path;
}

} // namespace

QPainterPath logoWord(const QString &letters, double h, double t, double tracking, double *advance)
{
    QPainterPath word;
    word.setFillRule(Qt::OddEvenFill); // simplified outlines rely on it for their holes
    double x = 0;
    // The corner radius follows the letter height, so h = 50 gives rc = 10.
    const double rc = 0.2 * h;
    for (const QChar ch : letters) {
        if (ch == u' ') {
            // A space adds only 0.45h, with no tracking, because continue skips the advance at the
            // bottom of the loop.
            x += 0.45 * h;
            continue;
        }
        double w = 0.74 * h;
        if (ch == u'I')
            w = t;
        else if (ch == u'O')
            w = 0.8 * h;
        // Insetting by t/2 makes a stroke of width t centred on these lines reach the cell edges
        // exactly, since x0 - t/2 is 0 and x1 + t/2 is w. With h = 50 and t = 12.5, x0 is 6.25 and
        // y1 is 43.75.
        const double x0 = t / 2, x1 = w - t / 2, y0 = t / 2, y1 = h - t / 2, ym = h / 2;
        std::vector<QPainterPath> strokes;
        QPainterPath legs;
        switch (ch.unicode()) {
        case 'R':
            strokes.push_back(softPolyline({{x0, y1}, {x0, y0}, {x1, y0}, {x1, ym}, {x0, ym}},
                                           {0, 0, rc, rc, 0}, false));
            {
                // the leg as a slanted band with level ends, so nothing pokes into the bowl
                const double xa = x0 + 0.3 * (x1 - x0), band = 1.2 * t;
                QPainterPath leg;
                leg.moveTo(xa, ym);
                leg.lineTo(xa + band, ym);
                leg.lineTo(w, h);
                leg.lineTo(w - band, h);
                leg.closeSubpath();
                legs = leg;
            }
            break;
        case '5':
            // The 5 and the S share their points; the 5 keeps its top corners sharp and rounds
            // only its lower bowl, by rc * 1.15.
            strokes.push_back(softPolyline({{x1, y0}, {x0, y0}, {x0, ym}, {x1, ym}, {x1, y1}, {x0, y1}},
                                           {0, 0, 0, rc * 1.15, rc * 1.15, 0}, false));
            break;
        case 'S':
            strokes.push_back(softPolyline({{x1, y0}, {x0, y0}, {x0, ym}, {x1, ym}, {x1, y1}, {x0, y1}},
                                           {0, rc, rc, rc, rc, 0}, false));
            break;
        case 'T':
            strokes.push_back(softPolyline({{x0, y0}, {x1, y0}}, {0, 0}, false));
            strokes.push_back(softPolyline({{w / 2, y0}, {w / 2, y1}}, {0, 0}, false));
            break;
        case 'U':
            strokes.push_back(softPolyline({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}, {0, rc, rc, 0}, false));
            break;
        case 'D':
            // The D is closed and rounds only its two right-hand corners.
            strokes.push_back(softPolyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}},
                                           {0, rc * 1.5, rc * 1.5, 0}, true));
            break;
        case 'I':
            strokes.push_back(softPolyline({{w / 2, y0}, {w / 2, y1}}, {0, 0}, false));
            break;
        case 'O':
            strokes.push_back(softPolyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}},
                                           {rc * 1.3, rc * 1.3, rc * 1.3, rc * 1.3}, true));
            break;
        // Any other character gives an empty letter but still advances by w + tracking.
        default:
            break;
        }
        QPainterPathStroker stroker;
        stroker.setWidth(t);
        // Square caps extend open ends by t/2, out to the cell edge, and miter joins keep corners
        // with radius 0 square.
        stroker.setCapStyle(Qt::SquareCap);
        stroker.setJoinStyle(Qt::MiterJoin);
        QPainterPath letter;
        // Winding fill makes overlapping strokes add up instead of cancelling, and simplified then
        // merges them into one outline.
        letter.setFillRule(Qt::WindingFill);
        for (const QPainterPath &s : strokes)
            letter.addPath(stroker.createStroke(s));
        letter.addPath(legs);
        QPainterPath box;
        box.addRect(0, 0, w, h);
        // Clipping to the cell trims whatever reaches past it.
        letter = letter.simplified().intersected(box);
        word.addPath(letter.translated(x, 0));
        x += w + tracking;
    }
    // The advance leaves out the last tracking: for "R5" with h = 50 and tracking 7, x ends at 37
    // + 7 + 37 + 7 = 88, so the advance is 81.
    if (advance)
        *advance = x - tracking;
    return word;
}
