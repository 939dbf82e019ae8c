// The pictures of a skin: one painter per picture and the table of every
// file the scene loads.
#include "skin.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// Palettes

const std::vector<Skin> &skins()
{
    // Built once, on the first call, and returned by reference after that. The table holds two
    // palettes. Each entry's colours fill Skin's fields in declaration order, so reordering either
    // side changes every picture.
    static const std::vector<Skin> all = {
        {"skin1", QColor("#00E5FF"), QColor("#0A7C8C"), QColor("#0E1116"), QColor("#151A21"),
         QColor(0x16, 0x1B, 0x22, 235), QColor("#2A323D"), QColor("#AAAAAA"), QColor("#181D25"),
         QColor("#222A34"), QColor("#0A0D11"), QColor("#DCE6EE")},
        {"skin2", QColor("#FFB000"), QColor("#8C6100"), QColor("#120F0D"), QColor("#1C1713"),
         QColor(0x1B, 0x16, 0x12, 235), QColor("#3A3029"), QColor("#AAAAAA"), QColor("#1F1915"),
         QColor("#2B241E"), QColor("#0D0A08"), QColor("#EEE4D8")},
    };
    return all;
}

// keyType numbering shared with the hardware definition file.
const std::vector<CapShape> &capShapes()
{
    // Each entry gives a keyType followed by the cap's size in key units. pictures() turns the
    // sizes into pixels with capPixels and names both files of each cap after keyType, so a
    // keyType repeated here would give two table entries with the same paths.
    static const std::vector<CapShape> shapes = {
        {1, 1.0, 1}, {2, 1.25, 1}, {3, 1.5, 1}, {4, 1.75, 1}, {5, 2.0, 1},
        {6, 2.25, 1}, {7, 2.75, 1}, {8, 6.25, 1}, {9, 1.0, 2},
    };
    return shapes;
}

int capPixels(double units)
{
    // The size in units is scaled by layout::unit and rounded to the nearest whole pixel before
    // capGap is taken off. Fractional sizes such as 1.25 or 2.75 units still give whole-pixel
    // images, and every cap loses the same gap whatever its size.
    return int(std::lround(units * layout::unit)) - layout::capGap;
}

QPainterPath layout::body()
{
    // The outline is inset by bodyInset on every side of the window. background, frame and both
    // bars derive from it, so a change of inset or radius moves them all together.
    return roundedRect(QRectF(bodyInset, bodyInset, windowW - 2 * bodyInset, windowH - 2 * bodyInset),
                       bodyRadius);
}

namespace {

// ---------------------------------------------------------------------------
// Shared pieces

// The body less its border line: bars drawn over the frame leave the border showing.
QPainterPath insideBorder()
{
    using namespace layout;
    // Half a pixel further in than the body, with a radius half a pixel smaller. A shape clipped
    // to this path stops at the inner side of the 1-pixel line stroked along layout::body().
    const double in = bodyInset + 0.5;
    return roundedRect(QRectF(in, in, windowW - 2 * in, windowH - 2 * in), bodyRadius - 0.5);
}

// Blends shared by several controls, so idle borders and button fills match across pictures; the
// third argument to mix is the weight.
QColor idleBorder(const Skin &s) { return mix(s.line, s.accentDim, 0.35); }
QColor buttonFill(const Skin &s) { return mix(s.panel, s.face1, 0.55); }

QRectF whole(const QImage &img, double inset = 0.5)
{
    // With the default inset of 0.5 the edges lie on pixel centres, so a 1-pixel pen stroked along
    // the rectangle covers exactly the outermost pixel row and column. On a 21-pixel image the
    // edges sit at 0.5 and 20.5.
    return QRectF(inset, inset, img.width() - 2 * inset, img.height() - 2 * inset);
}

// Light along the inside of a shape's edge.
void innerGlow(QImage &img, const QPainterPath &shape, const QColor &c, double radius, double opacity)
{
    // The light is built on a separate layer so it can be cut to the shape without touching what
    // img already holds.
    QImage layer = blank(img.width(), img.height());
    {
        // Each painter lives in its own block, so it has ended before the layer is blurred or
        // drawn onto img.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        // A 2-pixel stroke along the outline is the light source; blurring spreads it both inward
        // and outward.
        p.setPen(QPen(c, 2.0));
        p.drawPath(shape);
    }
    layer = blurred(layer, radius);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        // DestinationIn keeps the layer only where the filled shape covers it, which discards the
        // part of the blur that spread outside the edge.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillPath(shape, Qt::black);
    }
    QPainter p(&img);
    p.setOpacity(opacity);
    p.drawImage(0, 0, layer);
}

// Light outside a shape only: the glow is cleared where the shape will be painted.
void outerGlow(QImage &img, const QPainterPath &shape, const QColor &c, double radius, double opacity)
{
    glow(img, shape, c, radius, 0, opacity);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Clear erases every pixel of img inside the shape, including anything painted there before
    // this call. Callers therefore run outerGlow before they paint the shape itself.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(shape, Qt::black);
}

// An icon stroked with the skin's idle grey, or lit in the accent.
void drawIcon(QImage &img, const Skin &s, IconFn icon, const QRectF &box, bool lit, double width = 2.0)
{
    // The icon is stroked on its own layer so that, when lit, a blurred copy of the very same
    // strokes can be laid under the sharp ones.
    QImage layer = blank(img.width(), img.height());
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        // icon() draws with whatever pen and brush this painter holds: round caps and joins, no
        // fill, the accent when lit and the idle colour otherwise.
        p.setPen(QPen(lit ? s.accent : s.idle, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        icon(p, box);
    }
    QPainter p(&img);
    if (lit) {
        // small icons drown in a wide glow
        const bool small = box.width() < 20;
        // A 21-pixel button's icon box is 21 × 0.74 ≈ 15.5 wide, so it gets opacity 0.5 and blur
        // 3. Only boxes 20 pixels or wider get 0.75 and 4.
        p.setOpacity(small ? 0.5 : 0.75);
        p.drawImage(0, 0, blurred(layer, small ? 3 : 4));
        // Reset so the sharp layer drawn next is at full strength.
        p.setOpacity(1.0);
    }
    p.drawImage(0, 0, layer);
}

// A rectangular button face: idle panel with a dim border, or lit.
void buttonFace(QImage &img, const Skin &s, const QRectF &r, double radius, bool lit)
{
    const QPainterPath shape = roundedRect(r, radius);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The fill runs from a blend toward face1 at the top edge to plain buttonFill at the
        // bottom edge.
        QLinearGradient g(0, r.top(), 0, r.bottom());
        g.setColorAt(0, mix(buttonFill(s), s.face1, 0.5));
        g.setColorAt(1, buttonFill(s));
        p.fillPath(shape, g);
    }
    // The inner glow goes on after the fill and before the border, so the border line stays crisp
    // on top of it.
    if (lit)
        innerGlow(img, shape, s.accent, 6, 0.55);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(lit ? s.accent : idleBorder(s), 1.0));
    p.drawPath(shape);
}

// A dark recessed well (slider track, fields, lists).
void well(QImage &img, const Skin &s, const QRectF &r, double radius, int alpha = 245)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedRect(r, radius);
    // The fill's alpha is 245 unless a caller passes another value, as fileListFrame does.
    p.fillPath(shape, withAlpha(s.skirt, alpha));
    // Clipping to the shape keeps the three 1-pixel lip lines inside the rounded corners.
    p.setClipPath(shape);
    // shade under the upper lip, catch light on the lower one
    p.fillRect(QRectF(r.left(), r.top() + 0.5, r.width(), 1.0), QColor(0, 0, 0, 110));
    p.fillRect(QRectF(r.left(), r.top() + 1.5, r.width(), 1.0), QColor(0, 0, 0, 45));
    p.fillRect(QRectF(r.left(), r.bottom() - 1.5, r.width(), 1.0), QColor(255, 255, 255, 8));
    // Clipping is turned off before the border, so the half of the stroke lying outside the shape
    // is not cut away.
    p.setClipping(false);
    p.setPen(QPen(s.line, 1.0));
    p.drawPath(shape);
}

// A line that fades out at both ends.
QLinearGradient fadingLine(double x0, double x1, const QColor &c, double fade = 0.2)
{
    // The gradient runs along x only and gives the same fade on every row. For example, x0 0, x1
    // 100 and fade 0.2 give transparent at 0, full colour from 20 to 80, and transparent again at
    // 100.
    QLinearGradient g(x0, 0, x1, 0);
    g.setColorAt(0, withAlpha(c, 0));
    g.setColorAt(fade, c);
    g.setColorAt(1 - fade, c);
    g.setColorAt(1, withAlpha(c, 0));
    return g;
}

// ---------------------------------------------------------------------------
// Window

void background(QImage &img, const Skin &s)
{
    // A coverage mask of the body is rendered first, so each pixel below knows how much of it lies
    // inside the antialiased outline.
    QImage mask = blank(img.width(), img.height());
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(layout::body(), Qt::white);
    }
    const double w = img.width(), h = img.height();
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *m = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(img.scanLine(y));
        // t runs from 0 on the first row to 1 on the last and blends base0 into base1 down the
        // window.
        const double t = y / (h - 1);
        for (int x = 0; x < img.width(); ++x) {
            const int a = qAlpha(m[x]);
            // Pixels wholly outside the body are left fully transparent.
            if (a == 0) {
                out[x] = 0;
                continue;
            }
            // faint diagonal weave plus dither, so the dark gradient does not band
            const double weave = ((x + y) % 6 == 0 ? 1.3 : 0.0) + ((x - y + 6000) % 6 == 0 ? 0.6 : 0.0);
            // hashNoise takes only x, y and the seed 7, so the same pixel always gets the same
            // dither; subtracting 0.5 centres it on zero.
            const double dither = hashNoise(x, y, 7) - 0.5;
            // the accent's light falling from under the logo
            const double dx = (x - w / 2) / (w * 0.42), dy = (y - 20) / (h * 0.55);
            const double lamp = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy));
            // Squaring makes the light fall off quickly. At the centre a channel gains 7% of the
            // accent's value, so an accent channel of 255 adds about 17.9 levels.
            const double light = 0.07 * lamp * lamp;
            auto channel = [&](double b0, double b1, double acc) {
                // For example, base channels of 14 and 21 at mid height (t 0.5) give 17.5. Weave,
                // up to ±0.6 of dither and the lamp term are added before rounding and clamping to
                // 0–255.
                const double v = b0 + (b1 - b0) * t + weave + dither * 1.2 + acc * light;
                return std::clamp(int(std::lround(v)), 0, 255);
            };
            const int r = channel(s.base0.red(), s.base1.red(), s.accent.red());
            const int g = channel(s.base0.green(), s.base1.green(), s.accent.green());
            const int b = channel(s.base0.blue(), s.base1.blue(), s.accent.blue());
            // Each channel is scaled by the mask's coverage a, which is the premultiplied form.
            // The colour therefore fades with the antialiased edge instead of leaving a bright
            // rim.
            out[x] = qRgba(r * a / 255, g * a / 255, b * a / 255, a);
        }
    }
}

QPainterPath cornerPath(int corner)
{
    // one corner of the body outline with a short run along each edge
    const double l = layout::bodyInset, t = layout::bodyInset;
    const double r = layout::windowW - layout::bodyInset, b = layout::windowH - layout::bodyInset;
    const double rad = layout::bodyRadius, run = 46;
    QPainterPath path;
    switch (corner) {
    case 0:
        // Each path starts run pixels past where the arc meets one edge. arcTo first draws that
        // straight run, then the quarter circle, and lineTo adds the matching run along the other
        // edge.
        path.moveTo(l + rad + run, t);
        // Qt measures angles counter-clockwise from 3 o'clock, so 90 to 180 is the top-left
        // quarter. The negative sweeps in cases 1 and 3 trace clockwise.
        path.arcTo(QRectF(l, t, 2 * rad, 2 * rad), 90, 90);
        path.lineTo(l, t + rad + run);
        break;
    case 1:
        path.moveTo(r - rad - run, t);
        path.arcTo(QRectF(r - 2 * rad, t, 2 * rad, 2 * rad), 90, -90);
        path.lineTo(r, t + rad + run);
        break;
    case 2:
        path.moveTo(l, b - rad - run);
        path.arcTo(QRectF(l, b - 2 * rad, 2 * rad, 2 * rad), 180, 90);
        path.lineTo(l + rad + run, b);
        break;
    default:
        path.moveTo(r, b - rad - run);
        path.arcTo(QRectF(r - 2 * rad, b - 2 * rad, 2 * rad, 2 * rad), 0, -90);
        path.lineTo(r - rad - run, b);
        break;
    }
    return path;
}

void frame(QImage &img, const Skin &s)
{
    const QPainterPath body = layout::body();
    // Run first because it clears the body's interior, so the glow shows only outside the outline.
    outerGlow(img, body, s.accent, 12, 0.25);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // inner edge light, strongest at the top
    QLinearGradient hi(0, 0, 0, layout::windowH);
    hi.setColorAt(0, QColor(255, 255, 255, 14));
    hi.setColorAt(0.12, QColor(255, 255, 255, 4));
    hi.setColorAt(1, QColor(255, 255, 255, 2));
    // One pixel inside the body with the radius reduced to match, so this highlight runs just
    // inside the accentDim border drawn next.
    const double in = layout::bodyInset + 1;
    p.setPen(QPen(QBrush(hi), 1.0));
    p.drawPath(roundedRect(QRectF(in, in, layout::windowW - 2 * in, layout::windowH - 2 * in),
                           layout::bodyRadius - 1));
    p.setPen(QPen(s.accentDim, 1.0));
    p.drawPath(body);
    // Ended here because each corner below opens a fresh painter on img to composite its layer.
    p.end();
    // lit corners
    const QPointF centres[4] = {{layout::bodyInset, layout::bodyInset},
                                {layout::windowW - layout::bodyInset, layout::bodyInset},
                                {layout::bodyInset, layout::windowH - layout::bodyInset},
                                {layout::windowW - layout::bodyInset, layout::windowH - layout::bodyInset}};
    for (int c = 0; c < 4; ++c) {
        // Centred on the body's corner point with radius 70. The stroke is full accent at the
        // corner, alpha 150 halfway out and gone 70 pixels away, so the 46-pixel runs fade out
        // along the edges.
        QRadialGradient fade(centres[c], 70);
        fade.setColorAt(0, s.accent);
        fade.setColorAt(0.5, withAlpha(s.accent, 150));
        fade.setColorAt(1, withAlpha(s.accent, 0));
        const QPainterPath path = cornerPath(c);
        QImage layer = blank(img.width(), img.height());
        {
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing);
            lp.setPen(QPen(QBrush(fade), 1.5, Qt::SolidLine, Qt::FlatCap));
            lp.drawPath(path);
        }
        QPainter q(&img);
        q.setOpacity(0.8);
        // The blurred copy at 0.8 opacity is the halo; the sharp layer drawn at full opacity on
        // top is the line itself.
        q.drawImage(0, 0, blurred(layer, 5));
        q.setOpacity(1);
        q.drawImage(0, 0, layer);
    }
}

// Drawn at window size, kept as a nine-patch: a full-size picture would be
// decoded into 2.4 MB for a line around the edge. The corners' light and the
// top edge's highlight fade out well inside the border.
void frameNinePatch(QImage &img, const Skin &s)
{
    QImage full = blank(layout::windowW, layout::windowH);
    frame(full, s);
    // The image passed in is replaced outright by what ninePatchOf builds from the window-sized
    // drawing and layout::frameBorder.
    img = ninePatchOf(full, layout::frameBorder);
}

void decoration(QImage &img, const Skin &s, bool mirrored)
{
    // c is the centre on both axes but is taken from the width alone; the table gives these
    // pictures decoSize for both width and height.
    const double c = img.width() / 2.0;
    auto hexagon = [&](double r) {
        QPainterPath hex;
        for (int i = 0; i < 6; ++i) {
            // Vertices sit at 30° plus multiples of 60°, so one lies straight above and one
            // straight below the centre, and the left and right sides are vertical.
            const double a = M_PI / 6 + i * M_PI / 3;
            const QPointF pt(c + r * std::cos(a), c + r * std::sin(a));
            // The first vertex starts the subpath and the rest join it with lines.
            i ? hex.lineTo(pt) : hex.moveTo(pt);
        }
        hex.closeSubpath();
        return hex;
    };
    QPainterPath diamond;
    diamond.moveTo(c, c - 5.5);
    diamond.lineTo(c + 5.5, c);
    diamond.lineTo(c, c + 5.5);
    diamond.lineTo(c - 5.5, c);
    diamond.closeSubpath();
    // glow paints on img before the painter below opens, so its light lies under the hexagons and
    // the diamond.
    glow(img, diamond, s.accent, 7, 0, 0.9);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(s.accentDim, 1.0));
    p.drawPath(hexagon(12.5));
    p.setPen(QPen(withAlpha(s.accentDim, 120), 1.0));
    p.drawPath(hexagon(9));
    p.fillPath(diamond, withAlpha(s.accent, 90));
    p.setPen(QPen(s.accent, 1.2));
    p.drawPath(diamond);
    // the side facing the window's middle is lit
    const double side = mirrored ? -1 : 1, hx = 12.5 * std::cos(M_PI / 6), hy = 12.5 / 2;
    p.setPen(QPen(s.accent, 1.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c + side * hx, c - hy), QPointF(c + side * hx, c + hy));
}
void decoration1(QImage &img, const Skin &s) { decoration(img, s, false); }
void decoration2(QImage &img, const Skin &s) { decoration(img, s, true); }

void logo(QImage &img, const Skin &s, bool lit)
{
    const double h = 17;
    double a1 = 0, a2 = 0;
    // logoWord hands back each word's advance through its last argument; a1 and a2 are read only
    // after these calls.
    const QPainterPath r5 = logoWord("R5", h, 4.2, 2.4, &a1);
    const QPainterPath studio = logoWord("STUDIO", h, 3.4, 3.2, &a2);
    const double gap = 9;
    // The two words and the gap are centred as one group, and the offsets are rounded to whole
    // pixels so both logo states put the glyphs on the same pixels.
    const double x0 = std::round((img.width() - (a1 + gap + a2)) / 2), y0 = std::round((img.height() - h) / 2);
    const QPainterPath first = r5.translated(x0, y0);
    const QPainterPath second = studio.translated(x0 + a1 + gap, y0);
    // When lit, the second word is blended toward the accent with weight 0.3; when idle, it keeps
    // the bright colour.
    const QColor word2 = lit ? mix(s.bright, s.accent, 0.3) : s.bright;
    // The glows go on before the painter opens, so the words are filled over their own light.
    glow(img, first, s.accent, lit ? 10 : 8, 0, lit ? 1.0 : 0.7);
    if (lit)
        glow(img, second, s.accent, 8, 0, 0.45);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(first, s.accent);
    p.fillPath(second, word2);
}
void logo0(QImage &img, const Skin &s) { logo(img, s, false); }
void logo1(QImage &img, const Skin &s) { logo(img, s, true); }

// ---------------------------------------------------------------------------
// Bars and menus

void barIcon(QImage &img, const Skin &s, IconFn icon, bool lit)
{
    // The icon is inset 2 pixels from each side of the picture.
    const QRectF box(2, 2, img.width() - 4, img.height() - 4);
    if (lit) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // When lit, a translucent accent disc with a stronger ring fills the whole picture behind
        // the icon.
        p.setBrush(withAlpha(s.accent, 36));
        p.setPen(QPen(withAlpha(s.accent, 200), 1.0));
        p.drawEllipse(whole(img));
    }
    drawIcon(img, s, icon, box, lit, 2.0);
}
void settings0(QImage &img, const Skin &s) { barIcon(img, s, iconGear, false); }
void settings1(QImage &img, const Skin &s) { barIcon(img, s, iconGear, true); }
void close0(QImage &img, const Skin &s) { barIcon(img, s, iconClose, false); }
void close1(QImage &img, const Skin &s) { barIcon(img, s, iconClose, true); }

void upBar(QImage &img, const Skin &s)
{
    using namespace layout;
    QPainterPath band;
    // The band reaches half a pixel past upBandBottom, so the edge stroked there lies on filled
    // area. Intersecting with insideBorder rounds the band to the body's corners and leaves the
    // border uncovered.
    band.addRect(0, 0, windowW, upBandBottom + 0.5);
    band = band.intersected(insideBorder());
    QPainterPath tab;
    // The tab starts 6 pixels above the band's bottom, so the two overlap and their union has no
    // seam. From the band edge it slants in from upTabTop0/upTabTop1 to upTabBot0/upTabBot1 at
    // upTabBottom.
    tab.moveTo(upTabTop0, upBandBottom - 6);
    tab.lineTo(upTabTop0, upBandBottom + 0.5);
    tab.lineTo(upTabBot0, upTabBottom + 0.5);
    tab.lineTo(upTabBot1, upTabBottom + 0.5);
    tab.lineTo(upTabTop1, upBandBottom + 0.5);
    tab.lineTo(upTabTop1, upBandBottom - 6);
    tab.closeSubpath();
    const QPainterPath shape = band.united(tab);

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient ends at the tab's bottom, so the band takes only its upper part and the tab
    // carries it down to plain panel.
    QLinearGradient fill(0, 0, 0, upTabBottom);
    fill.setColorAt(0, withAlpha(mix(s.base0, s.panel, 0.5), 235));
    fill.setColorAt(1, s.panel);
    p.fillPath(shape, fill);
    // the lower edge of band and tab; the window border keeps the sides
    QPainterPath edge;
    // The edge follows the band's bottom, dips round the tab and comes back. It starts and ends
    // one pixel inside the border, and its gradient fades only the outer 2% at each end.
    edge.moveTo(bodyInset + 1, upBandBottom + 0.5);
    edge.lineTo(upTabTop0, upBandBottom + 0.5);
    edge.lineTo(upTabBot0, upTabBottom + 0.5);
    edge.lineTo(upTabBot1, upTabBottom + 0.5);
    edge.lineTo(upTabTop1, upBandBottom + 0.5);
    edge.lineTo(windowW - bodyInset - 1, upBandBottom + 0.5);
    p.setPen(QPen(QBrush(fadingLine(bodyInset, windowW - bodyInset, s.line, 0.02)), 1.0));
    p.drawPath(edge);
    // Ended so the floor's layer can be composited by a new painter on img.
    p.end();

    // the tab's floor lights up under the logo
    QPainterPath floor;
    // The lit floor stops 8 pixels short of each bottom corner of the tab, while its gradient
    // spans the whole tab bottom and fades over 30% at each end.
    floor.moveTo(upTabBot0 + 8, upTabBottom + 0.5);
    floor.lineTo(upTabBot1 - 8, upTabBottom + 0.5);
    const QLinearGradient lit = fadingLine(upTabBot0, upTabBot1, s.accent, 0.3);
    QImage layer = blank(img.width(), img.height());
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.setPen(QPen(QBrush(lit), 1.5, Qt::SolidLine, Qt::FlatCap));
        lp.drawPath(floor);
    }
    QPainter q(&img);
    q.setOpacity(0.9);
    q.drawImage(0, 0, blurred(layer, 6));
    q.setOpacity(1);
    q.drawImage(0, 0, layer);
}

void dnBar(QImage &img, const Skin &s)
{
    using namespace layout;
    // top is where this picture sits in the window; it is used only to bring insideBorder into the
    // picture's own coordinates.
    const int top = windowH - dnBarH;
    QPainterPath band;
    band.addRect(0, 0, windowW, dnBarH);
    // Translating by -top moves the window-space outline into picture space. Were windowH 600 and
    // dnBarH 40, top would be 560 and an outline point at y 590 would land at 30.
    band = band.intersected(insideBorder().translated(0, -top));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, dnBarH);
    fill.setColorAt(0, s.panel);
    fill.setColorAt(1, withAlpha(mix(s.base1, s.panel, 0.5), 235));
    p.fillPath(band, fill);
    // A 1-pixel separator along the bar's top, kept one pixel clear of the border on each side.
    p.fillRect(QRectF(bodyInset + 1, 0, windowW - 2 * bodyInset - 2, 1),
               fadingLine(bodyInset, windowW - bodyInset, s.line, 0.02));
    p.end();
    QImage layer = blank(img.width(), img.height());
    {
        QPainter lp(&layer);
        // The accent line covers x 300 to 700 on the top row, solid over its middle 30% and fading
        // over 35% at each end.
        lp.fillRect(QRectF(300, 0, 400, 1), fadingLine(300, 700, s.accent, 0.35));
    }
    QPainter q(&img);
    q.setOpacity(0.8);
    q.drawImage(0, 0, blurred(layer, 6));
    // Opacity stays 0.8 for the sharp line too, so neither pass reaches full strength.
    q.setOpacity(0.8);
    q.drawImage(0, 0, layer);
}

void pfContainer(QImage &img, const Skin &s)
{
    QPainter p(&img);
    panel(p, whole(img), 6, s.panel, s.line);
}

void profileButton(QImage &img, const Skin &s, bool lit)
{
    // Inset 2.5 pixels sideways and 3.5 vertically, leaving room for the lit glow. A radius of
    // half the height rounds the ends fully.
    const QRectF r(2.5, 3.5, img.width() - 5, img.height() - 7);
    const QPainterPath pill = roundedRect(r, r.height() / 2);
    // Runs before any fill, because outerGlow clears the inside of the shape.
    if (lit)
        outerGlow(img, pill, s.accent, 5, 0.45);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (lit) {
        // When lit, the pill gets a dark base under a translucent accent wash (alpha 51); when
        // idle, it gets the shared button fill.
        p.fillPath(pill, withAlpha(s.skirt, 200));
        p.fillPath(pill, withAlpha(s.accent, 51));
    } else {
        p.fillPath(pill, buttonFill(s));
    }
    p.setPen(QPen(lit ? s.accent : idleBorder(s), 1.0));
    p.drawPath(pill);
}
void profile0(QImage &img, const Skin &s) { profileButton(img, s, false); }
void profile1(QImage &img, const Skin &s) { profileButton(img, s, true); }

void fnButton(QImage &img, const Skin &s, bool lit)
{
    // Same order of steps as profileButton: outer glow, fill, inner glow, border.
    const QRectF r(2.5, 2.5, img.width() - 5, img.height() - 5);
    const QPainterPath shape = roundedRect(r, 6);
    if (lit)
        outerGlow(img, shape, s.accent, 6, 0.35);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, r.top(), 0, r.bottom());
        g.setColorAt(0, mix(buttonFill(s), s.face1, 0.35));
        g.setColorAt(1, buttonFill(s));
        p.fillPath(shape, g);
        if (lit) {
            // The lit wash is strongest at the left edge and gone three-quarters of the way
            // across.
            QLinearGradient wash(r.left(), 0, r.right(), 0);
            wash.setColorAt(0, withAlpha(s.accent, 46));
            wash.setColorAt(0.75, withAlpha(s.accent, 0));
            p.fillPath(shape, wash);
        }
        // The clip keeps the top highlight within the rounded corners; the block ends right after,
        // which drops the clip before innerGlow.
        p.setClipPath(shape);
        p.fillRect(QRectF(r.left(), r.top() + 0.5, r.width(), 1), QColor(255, 255, 255, 10));
    }
    if (lit)
        innerGlow(img, shape, s.accent, 5, 0.35);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(lit ? s.accent : idleBorder(s), 1.0));
    p.drawPath(shape);
    if (lit) {
        // The lit marker is a 3-pixel-wide rounded bar at x 6, kept 10 pixels clear of top and
        // bottom.
        const QPainterPath bar = roundedRect(QRectF(6, 10, 3, img.height() - 20), 1.5);
        // The painter is ended before glow paints on img, and q then fills the bar over its own
        // glow.
        p.end();
        glow(img, bar, s.accent, 5, 0, 0.9);
        QPainter q(&img);
        q.setRenderHint(QPainter::Antialiasing);
        q.fillPath(bar, s.accent);
    }
}
void fnButton0(QImage &img, const Skin &s) { fnButton(img, s, false); }
void fnButton1(QImage &img, const Skin &s) { fnButton(img, s, true); }

// The template arguments bake the icon and state into a plain function, so each instance fits the
// table's painter slot. The icon's box is the whole picture.
template <IconFn Icon, bool Lit>
void bareIcon(QImage &img, const Skin &s)
{
    drawIcon(img, s, Icon, QRectF(0, 0, img.width(), img.height()), Lit, 2.0);
}

// ---------------------------------------------------------------------------
// Panels of the page area and the settings panel

void stage(QImage &img, const Skin &s, const QRectF &area, const QPointF &centre, double rx, double ry,
           int alpha)
{
    // computed per pixel with dither: a gradient this faint shows rings otherwise
    QImage layer = blank(img.width(), img.height());
    for (int y = 0; y < layer.height(); ++y) {
        QRgb *out = reinterpret_cast<QRgb *>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            // Sampled at pixel centres and divided by the two radii, so the distance is 1 on the
            // ellipse's rim and f falls from 1 at the centre to 0 there.
            const double dx = (x + 0.5 - centre.x()) / rx, dy = (y + 0.5 - centre.y()) / ry;
            double f = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy));
            // f²(3 − 2f) keeps the values at 0 and 1 but flattens the slope at both ends, so the
            // light has no hard rim or sharp peak.
            f = f * f * (3 - 2 * f);
            // Noise is added before floor, so fractional alphas round up on some pixels and down
            // on others. With alpha 13 and a smoothed f of 0.5, the value 6.5 becomes a mix of 6s
            // and 7s.
            const int a = std::clamp(int(std::floor(alpha * f + hashNoise(x, y, 11))), 0, 255);
            // Stored premultiplied, with each accent channel scaled by a/255.
            out[x] = qRgba(s.accent.red() * a / 255, s.accent.green() * a / 255, s.accent.blue() * a / 255, a);
        }
    }
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        // DestinationIn cuts the light to the rounded area, so nothing spills past the panel's
        // corners.
        lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        lp.fillPath(roundedRect(area, 6), Qt::black);
    }
    QPainter p(&img);
    p.drawImage(0, 0, layer);
}

void dotGrid(QImage &img, const QRectF &area, int step, int alpha)
{
    QPainter p(&img);
    // The first dot sits half a step in from the area's corner, and step/2 is integer division, so
    // a step of 16 gives 8. Floored coordinates make every dot cover exactly one pixel.
    for (double y = area.top() + step / 2; y < area.bottom(); y += step)
        for (double x = area.left() + step / 2; x < area.right(); x += step)
            p.fillRect(QRectF(std::floor(x), std::floor(y), 1, 1), QColor(255, 255, 255, alpha));
}

void pagePanel(QImage &img, const Skin &s, bool header)
{
    const QRectF r = whole(img);
    {
        QPainter p(&img);
        panel(p, r, 6, s.panel, s.line);
    }
    // With a header, the content starts at layout::headerH; without one, it starts at the top.
    const double top = header ? layout::headerH : 0;
    // below is the content area one pixel inside the panel's edges; the dots keep a further 8
    // pixels clear.
    const QRectF below(r.left() + 1, top + 1, r.width() - 2, r.bottom() - top - 2);
    dotGrid(img, below.adjusted(8, 8, -8, -8), 16, 7);
    // The light is centred horizontally, 42% of the way down the content area. Its radii are half
    // the width and 55% of the content height, at alpha 13.
    stage(img, s, r, QPointF(r.center().x(), top + (r.bottom() - top) * 0.42), r.width() * 0.5,
          (r.bottom() - top) * 0.55, 13);
    if (header) {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipPath(roundedRect(r, 6));
        // The header band is darkened inside the rounded outline. A separator fading over 5% at
        // each end then runs at the header's bottom, 10 pixels in from each side.
        p.fillRect(QRectF(r.left(), r.top(), r.width(), top - r.top()), QColor(0, 0, 0, 40));
        p.setClipping(false);
        p.fillRect(QRectF(r.left() + 10, top + 0.0, r.width() - 20, 1), fadingLine(r.left() + 10, r.right() - 10, s.line, 0.05));
    }
}
void keyPage(QImage &img, const Skin &s) { pagePanel(img, s, true); }
void colorPage(QImage &img, const Skin &s) { pagePanel(img, s, true); }
void commonPage(QImage &img, const Skin &s) { pagePanel(img, s, false); }

void settingsPanel(QImage &img, const Skin &s)
{
    // The panel's place starts on the window's border and right under the
    // settings button: the panel itself starts clear of the border's line and
    // of the button's glow; the margin stays transparent.
    const QRectF r = whole(img).adjusted(layout::panelInsetLeft, layout::panelInsetTop, 0, 0);
    {
        QPainter p(&img);
        // The fill is slightly translucent (alpha 248), and the border is line blended with
        // accentDim at weight 0.45.
        panel(p, r, 6, withAlpha(s.panel, 248), mix(s.line, s.accentDim, 0.45));
    }
    // Centred on the panel's top edge, so only the lower half of the ellipse falls inside and the
    // light comes from the top.
    stage(img, s, r, QPointF(r.center().x(), r.top()), r.width() * 0.75, r.height() * 0.55, 14);
    QImage layer = blank(img.width(), img.height());
    {
        QPainter lp(&layer);
        // The 1-pixel accent line straddles the panel's top edge and stops 14 pixels short of each
        // side.
        lp.fillRect(QRectF(r.left() + 14, r.top() - 0.5, r.width() - 28, 1),
                    fadingLine(r.left() + 14, r.right() - 14, s.accent, 0.3));
    }
    QPainter q(&img);
    q.setOpacity(0.8);
    // Opacity is not reset, so the sharp line is drawn at 0.8 as well.
    q.drawImage(0, 0, blurred(layer, 6));
    q.drawImage(0, 0, layer);
}

// ---------------------------------------------------------------------------
// Common controls

void sliderBase(QImage &img, const Skin &s) { well(img, s, whole(img), 4); }
// Like sliderBase, each of these is a well filling its whole picture; they differ only in corner
// radius and, for the file list, a fill alpha of 238.
void inputValue(QImage &img, const Skin &s) { well(img, s, whole(img), 3); }
void palette(QImage &img, const Skin &s) { well(img, s, whole(img), 4); }
void fileListFrame(QImage &img, const Skin &s) { well(img, s, whole(img), 4, 238); }

void sliderFiller(QImage &img, const Skin &s, bool lit)
{
    // The bar is inset 2 pixels sideways and 5 vertically, leaving room for the lit glow.
    const QRectF bar(2, 5, img.width() - 4, img.height() - 10);
    const QPainterPath shape = roundedRect(bar, 2);
    if (lit)
        glow(img, shape, s.accent, 5, 0, 0.6);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (lit) {
        QLinearGradient g(0, bar.top(), 0, bar.bottom());
        // When lit, the fill runs from a whitened accent at the top, through pure accent at 45%,
        // to a darker blend at the bottom.
        g.setColorAt(0, mix(s.accent, Qt::white, 0.35));
        g.setColorAt(0.45, s.accent);
        g.setColorAt(1, mix(s.accent, s.accentDim, 0.6));
        p.fillPath(shape, g);
    } else {
        p.fillPath(shape, s.line);
        // When idle, the bar is flat line colour with a faint 1-pixel highlight along its top, one
        // pixel in from each end.
        p.fillRect(QRectF(bar.left() + 1, bar.top(), bar.width() - 2, 1), QColor(255, 255, 255, 10));
    }
}
void filler0(QImage &img, const Skin &s) { sliderFiller(img, s, false); }
void filler1(QImage &img, const Skin &s) { sliderFiller(img, s, true); }

void drawLine(QImage &img, const Skin &s)
{
    QPainter p(&img);
    // The table makes this picture one pixel tall, so the whole picture is the fading line.
    p.fillRect(QRectF(0, 0, img.width(), img.height()), fadingLine(0, img.width(), s.line, 0.15));
}

void paletteIndex(QImage &img, const Skin &s)
{
    // Inset by 1 so the 2-pixel pen, centred on the outline, ends exactly at the picture's edge.
    const QRectF r(1, 1, img.width() - 2, img.height() - 2);
    const QPainterPath shape = roundedRect(r, 4);
    // This marker has no idle state: it always glows, and its border is always the accent.
    innerGlow(img, shape, s.accent, 4, 0.6);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(s.accent, 2.0));
    p.drawPath(shape);
}

void checkbox(QImage &img, const Skin &s, bool lit)
{
    const QRectF r = whole(img);
    const QPainterPath shape = roundedRect(r, 3);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The dark fill comes first. When lit, the inner glow and an accent border follow; when
        // idle, the border is dim.
        p.fillPath(shape, withAlpha(s.skirt, 245));
    }
    if (lit)
        innerGlow(img, shape, s.accent, 3, 0.5);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(lit ? s.accent : idleBorder(s), 1.0));
    p.drawPath(shape);
    if (lit) {
        QPainterPath tick;
        // The tick's coordinates are absolute and fit the 15 × 15 size the table gives both
        // checkbox states.
        tick.moveTo(3.8, 7.6);
        tick.lineTo(6.4, 10.2);
        tick.lineTo(11.3, 4.8);
        p.setPen(QPen(s.accent, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    }
}
void check0(QImage &img, const Skin &s) { checkbox(img, s, false); }
void check1(QImage &img, const Skin &s) { checkbox(img, s, true); }

// A button of the common set: face plus a centred icon.
template <IconFn Icon, bool Lit>
void iconButton(QImage &img, const Skin &s)
{
    // A 30 × 24 button is taller than 22, so it gets radius 5 and a 2.0 pen; a 21 × 21 button gets
    // 4 and 1.7.
    buttonFace(img, s, whole(img), img.height() > 22 ? 5 : 4, Lit);
    const double side = std::min(img.width(), img.height()) * 0.74;
    // The icon box is a centred square 74% of the shorter side; for 30 × 24 it is 17.76 wide, at
    // (6.12, 3.12).
    const QRectF box((img.width() - side) / 2, (img.height() - side) / 2, side, side);
    drawIcon(img, s, Icon, box, Lit, img.height() > 22 ? 2.0 : 1.7);
}

void frame2btn(QImage &img, const Skin &s)
{
    QPainter p(&img);
    panel(p, whole(img), 6, withAlpha(s.skirt, 230), s.line);
}

void btnFrame(QImage &img, const Skin &s)
{
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(s.accentDim, 1.0));
    // A bare 1-pixel accentDim outline with no fill.
    p.drawPath(roundedRect(whole(img), 4));
}

// ---------------------------------------------------------------------------
// Key caps

void capFace(QImage &img, const Skin &s)
{
    const QRectF skirt = whole(img);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The outer shape is the cap's skirt, filled from a blend toward face0 at the top to plain
    // skirt at the bottom.
    const QPainterPath outer = roundedRect(skirt, 4);
    QLinearGradient sg(0, 0, 0, img.height());
    sg.setColorAt(0, mix(s.skirt, s.face0, 0.45));
    sg.setColorAt(1, s.skirt);
    p.fillPath(outer, sg);
    p.setPen(QPen(mix(s.line, s.skirt, 0.2), 1.0));
    p.drawPath(outer);
    // the top face sits a little high, as seen from the front
    const QRectF top(3, 2, img.width() - 6, img.height() - 6);
    const QPainterPath face = roundedRect(top, 3);
    QLinearGradient fg(0, top.top(), 0, top.bottom());
    fg.setColorAt(0, s.face1);
    fg.setColorAt(1, s.face0);
    p.fillPath(face, fg);
    p.setClipPath(face);
    // The 1-pixel top highlight is clipped to the face's rounded corners.
    p.fillRect(QRectF(top.left(), top.top(), top.width(), 1), QColor(255, 255, 255, 16));
    p.setClipping(false);
    p.setPen(QPen(QColor(0, 0, 0, 60), 1.0));
    // A faint dark outline half a pixel outside the face, with its radius widened to match,
    // separates the face from the skirt.
    p.drawPath(roundedRect(top.adjusted(-0.5, -0.5, 0.5, 0.5), 3.5));
}

void capFrame(QImage &img, const Skin &s)
{
    // Same inset and 2-pixel accent border as paletteIndex, but with a stronger inner glow (radius
    // 6, opacity 0.7).
    const QRectF r(1, 1, img.width() - 2, img.height() - 2);
    const QPainterPath shape = roundedRect(r, 4);
    innerGlow(img, shape, s.accent, 6, 0.7);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(s.accent, 2.0));
    p.drawPath(shape);
}

} // namespace

// ---------------------------------------------------------------------------
// The table

const std::vector<Picture> &pictures()
{
    // The lambda builds the table once, on the first call; later calls return the same vector.
    static const std::vector<Picture> table = [] {
        using namespace layout;
        // Each entry names the output file, then its width and height in pixels, then the function
        // that paints it.
        std::vector<Picture> t = {
            {"background.png", windowW, windowH, background},

            {"frame/frameBackground.png", framePatch, framePatch, frameNinePatch},
            {"frame/decoration1.png", decoSize, decoSize, decoration1},
            {"frame/decoration2.png", decoSize, decoSize, decoration2},
            {"frame/web_0.png", logoW, logoH, logo0},
            {"frame/web_1.png", logoW, logoH, logo1},

            {"list_up/applicationSetting_0.png", barButton, barButton, settings0},
            {"list_up/applicationSetting_1.png", barButton, barButton, settings1},
            {"list_up/applicationMinimize_0.png", barButton, barButton, close0},
            {"list_up/applicationMinimize_1.png", barButton, barButton, close1},
            {"list_up/listUpContainer.png", windowW, upBarH, upBar},

            {"list_dn/listDnContainer.png", windowW, dnBarH, dnBar},

            {"list_pf/listPfContainer.png", pfContainerW, pfContainerH, pfContainer},
            {"list_pf/profileFW_0.png", pfW, pfH, profile0},
            {"list_pf/profileFW_1.png", pfW, pfH, profile1},

            {"list_fn/listFnBtn_0.png", fnW, fnH, fnButton0},
            {"list_fn/listFnBtn_1.png", fnW, fnH, fnButton1},
            {"list_fn/fnKeydefine_0.png", fnIcon, fnIcon, bareIcon<iconKeyboard, false>},
            {"list_fn/fnKeydefine_1.png", fnIcon, fnIcon, bareIcon<iconKeyboard, true>},
            {"list_fn/fnMacro_0.png", fnIcon, fnIcon, bareIcon<iconMacro, false>},
            {"list_fn/fnMacro_1.png", fnIcon, fnIcon, bareIcon<iconMacro, true>},
            {"list_fn/fnColor_0.png", fnIcon, fnIcon, bareIcon<iconColor, false>},
            {"list_fn/fnColor_1.png", fnIcon, fnIcon, bareIcon<iconColor, true>},

            {"list_center/globalsettingBackground.png", panelW, panelH, settingsPanel},
            {"list_center/fnColorBackground.png", pageW, pageH, colorPage},
            {"list_center/fnKeydefineBackground.png", pageW, pageH, keyPage},
            {"list_center/fnCommonBackground.png", pageW, pageH - pageLowY, commonPage},

            {"common/slider_BASE.png", sliderW, sliderH, sliderBase},
            {"common/slider_FILLER_0.png", segmentW, segmentH, filler0},
            {"common/slider_FILLER_1.png", segmentW, segmentH, filler1},
            {"common/draw_line.png", sliderW, 1, drawLine},
            {"common/draw_inputValue.png", 40, 21, inputValue},
            {"common/draw_paletteIndex.png", 23, 23, paletteIndex},
            {"common/draw_palette.png", 256, 20, palette},
            {"common/checkbox_0.png", 15, 15, check0},
            {"common/checkbox_1.png", 15, 15, check1},
            {"common/reset_0.png", 30, 24, iconButton<iconReset, false>},
            {"common/reset_1.png", 30, 24, iconButton<iconReset, true>},
            {"common/apply_0.png", 30, 24, iconButton<iconApply, false>},
            {"common/apply_1.png", 30, 24, iconButton<iconApply, true>},
            {"common/fram_2btn.png", 64, 30, frame2btn},
            {"common/add_0.png", 21, 21, iconButton<iconAdd, false>},
            {"common/add_1.png", 21, 21, iconButton<iconAdd, true>},
            {"common/delete_0.png", 21, 21, iconButton<iconRemove, false>},
            {"common/delete_1.png", 21, 21, iconButton<iconRemove, true>},
            {"common/record_0.png", 21, 21, iconButton<iconRecord, false>},
            {"common/record_1.png", 21, 21, iconButton<iconRecord, true>},
            {"common/stop_0.png", 21, 21, iconButton<iconStop, false>},
            {"common/stop_1.png", 21, 21, iconButton<iconStop, true>},
            {"common/solid-delete_0.png", 21, 21, iconButton<iconTrash, false>},
            {"common/solid-delete_1.png", 21, 21, iconButton<iconTrash, true>},
            {"common/solid-cut_0.png", 21, 21, iconButton<iconCut, false>},
            {"common/solid-cut_1.png", 21, 21, iconButton<iconCut, true>},
            {"common/solid-paste_0.png", 21, 21, iconButton<iconPaste, false>},
            {"common/solid-paste_1.png", 21, 21, iconButton<iconPaste, true>},
            {"common/solid-copy_0.png", 21, 21, iconButton<iconCopy, false>},
            {"common/solid-copy_1.png", 21, 21, iconButton<iconCopy, true>},
            {"common/btnFileListFrame.png", 151, 200, fileListFrame},
            {"common/btnFrame.png", sliderW, sliderH, btnFrame},
        };
        // Every cap shape adds two entries sized by capPixels: k<keyType>-0.png painted by capFace
        // and k<keyType>-1.png painted by capFrame. The nine shapes give eighteen files.
        for (const CapShape &c : capShapes()) {
            const int w = capPixels(c.unitsWide), h = capPixels(c.unitsHigh);
            t.push_back({QString("model_kb/k%1-0.png").arg(c.keyType), w, h, capFace});
            t.push_back({QString("model_kb/k%1-1.png").arg(c.keyType), w, h, capFrame});
        }
        return t;
    }();
    return table;
}
