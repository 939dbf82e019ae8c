// The application icon for desktop menus: the logo's "R5" in the first skin's
// accent on a dark rounded tile, painted at every hicolor size.
#include "skin.h"

#include <QDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

// Paints the desktop icon from the first skin's colours: a gradient tile with a thin border, then
// the logo's "R5" centred on it, given a blurred glow and filled on top. writeIcons paints it at
// each size from 16 to 256 into <outDir>/NxN/apps/r5studio.png and stops with false at the first
// directory or file it cannot write.
QImage paintIcon(int size)
{
    const Skin &s = skins().front();
    QImage img = blank(size, size);
    // The margin is 6% of the size but at least 1 px: 16 gives 1, and 256 gives 15.36.
    const double m = std::max(1.0, size * 0.06);
    const QRectF tile(m, m, size - 2 * m, size - 2 * m);
    const double radius = size * 0.2;
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient body(tile.topLeft(), tile.bottomLeft());
        body.setColorAt(0, s.base1);
        body.setColorAt(1, s.base0);
        p.fillPath(roundedRect(tile, radius), body);
        p.setPen(QPen(s.accentDim, std::max(1.0, size / 64.0)));
        p.drawPath(roundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), radius));
    }
    const double h = size * 0.42;
    double advance = 0;
    const QPainterPath word = logoWord("R5", h, h * 0.25, h * 0.14, &advance);
    // Centring uses the advance, the word's width without trailing tracking.
    const QPainterPath placed = word.translated((size - advance) / 2, (size - h) / 2);
    glow(img, placed, s.accent, size / 16.0, 0, 0.8);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(placed, s.accent);
    return img;
}

} // namespace

bool writeIcons(const QString &outDir)
{
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
        if (!QDir().mkpath(dir) || !paintIcon(size).save(dir + "/r5studio.png", "PNG")) {
            QTextStream(stderr) << "cannot write the icon into " << dir << Qt::endl;
            return false;
        }
    }
    return true;
}
