// Shared declarations of the skin generator: palettes, the picture table,
// the window layout the pictures are cut for, and the painting helpers.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

struct Skin {
    QString dir;        // "skin1", "skin2": the scene's directory name
    QColor accent;      // the one luminous colour of the skin
    QColor accentDim;   // borders, idle marks
    QColor base0, base1; // window body, top to bottom
    QColor panel;       // page areas and lists (already at its opacity)
    QColor line;        // separators and frames
    QColor idle;        // idle icons, same grey as the scene's idle text
    QColor face0, face1; // key cap top face, bottom to top
    QColor skirt;       // key cap sides, recessed wells
    QColor bright;      // light neutral of the logo's second word
};

const std::vector<Skin> &skins();

using PaintFn = void (*)(QImage &, const Skin &);

// One file of a skin: its path under skin<n>/, its size and its painter.
struct Picture {
    QString path;
    int width;
    int height;
    PaintFn paint;
};

// Every file the scene loads, in one table so a missing one is obvious.
const std::vector<Picture> &pictures();

// Key cap shapes by keyType, the number the hardware definition gives each key.
struct CapShape {
    int keyType;
    double unitsWide;
    double unitsHigh;
};
const std::vector<CapShape> &capShapes();
int capPixels(double units); // cap size for a span of units on the 31 px grid

// Where the scene puts things; the pictures are cut to these.
namespace layout {
constexpr int windowW = 1000, windowH = 600;
constexpr double bodyInset = 4.5;   // window body edge (the margin outside stays transparent)
constexpr double bodyRadius = 14;
constexpr int upBarH = 52, upBandBottom = 28, upTabBottom = 44;
constexpr int upTabTop0 = 350, upTabTop1 = 650, upTabBot0 = 374, upTabBot1 = 626;
constexpr int dnBarH = 50;
constexpr int logoW = 200, logoH = 36, logoY = 4;
constexpr int barButton = 22, settingsX = 16, closeX = windowW - 16 - barButton, barButtonY = 5;
constexpr int pageX = 171, pageY = 96, pageW = 759, pageH = 442;
constexpr int pageLowY = 46; // macro and back-lighting pages sit this far down the page area
constexpr int panelX = 5, panelY = 27, panelW = 340, panelH = 420;
constexpr int panelInsetLeft = 4, panelInsetTop = 6; // transparent margin inside the picture
constexpr int fnX = 8, fnY = 180, fnW = 150, fnH = 37, fnSpacing = 10, fnIcon = 24, fnIconX = 14;
constexpr int pfW = 49, pfH = 26, pfPad = 4, pfSlots = 10;
constexpr int pfContainerW = pfW + 2 * pfPad, pfContainerH = pfH * pfSlots + 2 * pfPad;
constexpr int pfX = windowW - pfContainerW - 8, pfY = 95;
constexpr int decoSize = 30;
constexpr QPointF deco1Centre{78, 93}, deco2Centre{923, 93};
constexpr int sliderW = 141, sliderH = 21, segmentW = 20, segmentH = 19, segmentX = 5, segmentY = 1;
constexpr int headerH = 52; // header strip of the key and colour pages
constexpr int keyboardX = 23, keyboardY = 97;
constexpr int unit = 31, capGap = 2;
// The frame picture is a nine-patch: corners this wide and high, kept as
// drawn, and one middle row and column that the scene stretches to the window.
constexpr int frameBorder = 96, framePatch = 2 * frameBorder + 1;

QPainterPath body(); // the window body outline
} // namespace layout

// effects.cpp
QImage blank(int w, int h);
QImage blurred(const QImage &src, double radius);
// A nine-patch of a picture: its corners of `border` pixels and the middle
// row and column between them, (2 border + 1) pixels square.
QImage ninePatchOf(const QImage &full, int border);
// Draws a nine-patch stretched over `target`, as the scene's BorderImage does.
void drawNinePatch(QPainter &p, const QRectF &target, const QImage &patch, int border);
// Soft light around a shape: the shape (filled, or stroked when width > 0)
// is blurred by radius and laid over dst at the given opacity.
void glow(QImage &dst, const QPainterPath &shape, const QColor &c, double radius,
          double strokeWidth, double opacity);
QColor withAlpha(QColor c, int alpha);
QColor mix(const QColor &a, const QColor &b, double t);
// A dark surface with a 1 px border and a faint top highlight.
void panel(QPainter &p, const QRectF &r, double radius, const QColor &fill, const QColor &border,
           int highlightAlpha = 10);
QPainterPath roundedRect(const QRectF &r, double radius);
// Deterministic noise in [0, 1), so that every build paints the same bytes.
double hashNoise(int x, int y, int salt);

// glyphs.cpp: line icons on a 24 unit grid, drawn into box with the current pen
using IconFn = void (*)(QPainter &, const QRectF &box);
void iconKeyboard(QPainter &, const QRectF &);
void iconMacro(QPainter &, const QRectF &);
void iconColor(QPainter &, const QRectF &);
void iconGear(QPainter &, const QRectF &);
void iconClose(QPainter &, const QRectF &);
void iconReset(QPainter &, const QRectF &);
void iconApply(QPainter &, const QRectF &);
void iconAdd(QPainter &, const QRectF &);
void iconRemove(QPainter &, const QRectF &);
void iconRecord(QPainter &, const QRectF &);
void iconStop(QPainter &, const QRectF &);
void iconTrash(QPainter &, const QRectF &);
void iconCut(QPainter &, const QRectF &);
void iconPaste(QPainter &, const QRectF &);
void iconCopy(QPainter &, const QRectF &);
// The logo's letters as filled outlines, height h, starting at x = 0, baseline at h.
QPainterPath logoWord(const QString &letters, double h, double weight, double tracking,
                      double *advance);

// mock.cpp: the pictures of one skin put together as the window shows them
// page: "key", "macro" or "panel" (the global settings panel open)
bool writeMock(const QString &skinDir, const QString &outFile, const QString &page);

// icon.cpp: the application icon at the hicolor sizes, as
// <outDir>/<n>x<n>/apps/r5studio.png
bool writeIcons(const QString &outDir);
