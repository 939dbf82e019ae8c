// Painting helpers: blur, glow, panels.
#include "skin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Image helpers shared by the skin pictures: transparent premultiplied canvases, colour blending,
// a repeatable noise value, cutting and stretching nine-patches, a separable box blur, and the
// glow and panel effects built on these. blurred runs boxPass three times along rows and then
// along columns. glow draws a shape on its own blank layer, blurs that layer and paints it over
// the target at a given opacity. Images from blank and blurred are ARGB32 premultiplied, which
// boxPass relies on when it reads each pixel as one 32-bit word.
QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QColor withAlpha(QColor c, int alpha)
{
    // Alpha outside 0..255 is clamped, so 300 gives 255 and -5 gives 0.
    c.setAlpha(std::clamp(alpha, 0, 255));
    return c;
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    // t is used as given: t = 0 returns a, t = 1 returns b, and t = 0.25 between channel values 0
    // and 200 gives 50.
    auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QPainterPath roundedRect(const QRectF &r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

double hashNoise(int x, int y, int salt)
{
    // integer hash (lowbias32): the same on every machine, unlike <random>'s distributions
    uint32_t h = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u ^ uint32_t(salt) * 0xC2B2AE3Du;
    // The xor-shift and multiply rounds spread every input bit across the word, so neighbouring
    // (x, y) pairs give unrelated values.
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The low 24 bits are divided by 2^24, which gives a value in [0, 1).
    return (h & 0xFFFFFF) / double(0x1000000);
}

// One box pass along rows (horizontal) or columns, on premultiplied pixels.
static void boxPass(QImage &img, int r, bool horizontal)
{
    const int w = img.width(), h = img.height();
    const int lines = horizontal ? h : w, len = horizontal ? w : h;
    // The line is copied first because results are written back in place while later window sums
    // still need the original pixels.
    std::vector<uint32_t> src(len);
    for (int l = 0; l < lines; ++l) {
        auto px = [&](int i) -> QRgb & {
            return horizontal ? reinterpret_cast<QRgb *>(img.scanLine(l))[i]
                              : reinterpret_cast<QRgb *>(img.scanLine(i))[l];
        };
        for (int i = 0; i < len; ++i)
            src[i] = px(i);
        // Each of the four bytes is summed on its own, and the bytes stay premultiplied
        // throughout.
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            // Samples beyond the line are skipped rather than clamped, yet the average still
            // divides by n, so edges fade toward transparent.
            if (i < 0 || i >= len)
                return;
            const uint32_t v = src[i];
            sum[0] += sign * int(v >> 24);
            sum[1] += sign * int((v >> 16) & 0xFF);
            sum[2] += sign * int((v >> 8) & 0xFF);
            sum[3] += sign * int(v & 0xFF);
        };
        // This fills the window for i = 0, covering indices -r..r.
        for (int i = -r; i <= r; ++i)
            add(i, 1);
        const int n = 2 * r + 1;
        for (int i = 0; i < len; ++i) {
            // The division rounds to nearest: with n = 5 and a sum of 12, (12 + 2) / 5 gives 2.
            auto ch = [&](int k) { return uint32_t((sum[k] + n / 2) / n); };
            px(i) = (ch(0) << 24) | (ch(1) << 16) | (ch(2) << 8) | ch(3);
            // Sliding the window drops i - r and adds i + r + 1, so it then covers i+1-r through
            // i+1+r.
            add(i - r, -1);
            add(i + r + 1, 1);
        }
    }
}

QImage ninePatchOf(const QImage &full, int border)
{
    // The three source columns are the left border, one pixel from the middle and the right
    // border; the rows are cut the same way.
    const int from[3] = {0, full.width() / 2, full.width() - border};
    const int fromY[3] = {0, full.height() / 2, full.height() - border};
    const int size[3] = {border, 1, border};
    // The patch is 2 * border + 1 pixels square, so border 8 gives 17x17.
    QImage patch = blank(2 * border + 1, 2 * border + 1);
    QPainter p(&patch);
    // Source mode copies pixels, alpha included, instead of blending them onto the transparent
    // patch.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QPoint to(col == 0 ? 0 : col == 1 ? border : border + 1,
                            row == 0 ? 0 : row == 1 ? border : border + 1);
            p.drawImage(to, full, QRect(from[col], fromY[row], size[col], size[row]));
        }
    }
    return patch;
}

void drawNinePatch(QPainter &p, const QRectF &target, const QImage &patch, int border)
{
    // The corners keep their border size while the middle row and column stretch across the
    // target, drawn from the single middle pixel of the patch (sx and sy from border to border +
    // 1).
    const double xs[4] = {target.left(), target.left() + border, target.right() - border,
                          target.right()};
    const double ys[4] = {target.top(), target.top() + border, target.bottom() - border,
                          target.bottom()};
    const int sx[4] = {0, border, border + 1, patch.width()};
    const int sy[4] = {0, border, border + 1, patch.height()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            p.drawImage(QRectF(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]),
                        patch, QRectF(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]));
        }
    }
}

QImage blurred(const QImage &src, double radius)
{
    // The conversion gives boxPass the premultiplied layout it expects, whatever format the source
    // has.
    QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // three box passes come close to a gaussian whose reach is the radius
    const int r = std::max(1, int(std::lround(radius / 3.0)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(img, r, true);
        boxPass(img, r, false);
    }
    return img;
}

void glow(QImage &dst, const QPainterPath &shape, const QColor &c, double radius,
          double strokeWidth, double opacity)
{
    QImage layer = blank(dst.width(), dst.height());
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        if (strokeWidth > 0) {
            p.setPen(QPen(c, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
        }
        p.drawPath(shape);
    }
    // The layer has dst's size, so drawing it at 0,0 lines the blurred shape up with the path's
    // coordinates.
    layer = blurred(layer, radius);
    QPainter p(&dst);
    p.setOpacity(opacity);
    p.drawImage(0, 0, layer);
}

void panel(QPainter &p, const QRectF &r, double radius, const QColor &fill, const QColor &border,
           int highlightAlpha)
{
    // save and restore hand the caller back its clip, pen, brush and render hints.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedRect(r, radius);
    p.fillPath(shape, fill);
    if (highlightAlpha > 0) {
        // light catching the top edge, fading towards the corners
        p.setClipPath(shape);
        QLinearGradient g(r.left(), 0, r.right(), 0);
        g.setColorAt(0.0, QColor(255, 255, 255, 0));
        g.setColorAt(0.15, QColor(255, 255, 255, highlightAlpha));
        g.setColorAt(0.85, QColor(255, 255, 255, highlightAlpha));
        g.setColorAt(1.0, QColor(255, 255, 255, 0));
        // A 1-pixel strip half a pixel below the top edge: it has full highlightAlpha between 15%
        // and 85% of the width and fades to 0 at both ends.
        p.fillRect(QRectF(r.left(), r.top() + 0.5, r.width(), 1.0), g);
        p.setClipping(false);
    }
    // The outline is drawn last so it sits over both the fill and the highlight.
    p.setPen(QPen(border, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.restore();
}
