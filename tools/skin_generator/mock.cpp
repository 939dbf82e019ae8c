// A rough picture of the window built from one skin's files at the places
// the scene uses, to check that the pieces fit together.
#include "skin.h"

#include <QDir>
#include <QFont>
#include <QTextStream>

#include <cmath>

namespace {

// Assembles a preview of the application window from the PNGs of one skin directory. Pictures go
// at offsets from layout and at fixed positions written here, with bold Arial labels over them.
// Mock holds the skin directory, the painter and an ok flag; each missing picture is reported on
// stderr and clears ok, but painting goes on, so one run reports every missing picture. writeMock
// draws the background and frame, then the key or macro page, the function and profile lists, the
// bars and decorations, and the settings panel when page is "panel", and saves the PNG only if ok
// is still true.
struct Mock {
    QDir dir;
    // A reference, so a Mock must not outlive the painter it was built with.
    QPainter &p;
    bool ok = true;

    QImage load(const QString &path)
    {
        // A file that doesn't load gives a null image, and drawing a null image draws nothing, so
        // a missing picture leaves a gap rather than stopping the mock.
        QImage img(dir.filePath(path));
        if (img.isNull()) {
            QTextStream(stderr) << "mock: missing " << dir.filePath(path) << Qt::endl;
            ok = false;
        }
        return img;
    }
    void put(const QString &path, double x, double y, double opacity = 1.0)
    {
        p.save();
        // The opacity multiplies with the painter's current one, so 0.5 inside a section dimmed to
        // 0.2 draws at 0.1.
        p.setOpacity(p.opacity() * opacity);
        p.drawImage(QPointF(x, y), load(path));
        p.restore();
    }
    void centred(const QString &path, QPointF c)
    {
        const QImage img = load(path);
        // The image is centred on c by subtracting half its width and height.
        p.drawImage(QPointF(c.x() - img.width() / 2.0, c.y() - img.height() / 2.0), img);
    }
    void text(const QString &s, const QRectF &r, const QColor &c, int px = 11,
              Qt::Alignment align = Qt::AlignCenter)
    {
        QFont f("Arial");
        f.setBold(true);
        // A pixel size keeps label sizes independent of the screen's DPI.
        f.setPixelSize(px);
        p.setFont(f);
        p.setPen(c);
        p.drawText(r, align, s);
    }
};

// The colour for active labels and the colour for idle ones.
const QColor textOn(0, 255, 255), textIdle(0xAA, 0xAA, 0xAA);

struct SampleKey {
    QString name;
    // Position and size in key units, where one unit is a standard key.
    double x, y, w, h;
};

// A full-size layout in units, for the mock only.
std::vector<SampleKey> sampleKeyboard()
{
    std::vector<SampleKey> keys;
    // x is taken by value and advanced past every item; an empty name is a gap that moves x
    // without adding a key.
    auto row = [&](double y, double x, const std::vector<std::pair<QString, double>> &items) {
        for (const auto &[name, w] : items) {
            if (!name.isEmpty())
                keys.push_back({name, x, y, w, 1});
            x += w;
        }
    };
    row(0, 0, {{"ESC", 1}, {"", 1}, {"F1", 1}, {"F2", 1}, {"F3", 1}, {"F4", 1}, {"", 0.5}, {"F5", 1},
               {"F6", 1}, {"F7", 1}, {"F8", 1}, {"", 0.5}, {"F9", 1}, {"F10", 1}, {"F11", 1}, {"F12", 1},
               {"", 0.5}, {"PRT", 1}, {"SCR", 1}, {"PAU", 1}});
    row(1.5, 0, {{"`", 1}, {"1", 1}, {"2", 1}, {"3", 1}, {"4", 1}, {"5", 1}, {"6", 1}, {"7", 1}, {"8", 1},
                 {"9", 1}, {"0", 1}, {"-", 1}, {"=", 1}, {"BACK", 2}, {"", 0.5}, {"INS", 1}, {"HOM", 1},
                 {"PGU", 1}, {"", 0.5}, {"NUM", 1}, {"/", 1}, {"*", 1}, {"-", 1}});
    row(2.5, 0, {{"TAB", 1.5}, {"Q", 1}, {"W", 1}, {"E", 1}, {"R", 1}, {"T", 1}, {"Y", 1}, {"U", 1},
                 {"I", 1}, {"O", 1}, {"P", 1}, {"[", 1}, {"]", 1}, {"\\", 1.5}, {"", 0.5}, {"DEL", 1},
                 {"END", 1}, {"PGD", 1}, {"", 0.5}, {"7", 1}, {"8", 1}, {"9", 1}});
    row(3.5, 0, {{"CAPS", 1.75}, {"A", 1}, {"S", 1}, {"D", 1}, {"F", 1}, {"G", 1}, {"H", 1}, {"J", 1},
                 {"K", 1}, {"L", 1}, {";", 1}, {"'", 1}, {"ENTER", 2.25}, {"", 4}, {"4", 1}, {"5", 1},
                 {"6", 1}});
    row(4.5, 0, {{"SHIFT", 2.25}, {"Z", 1}, {"X", 1}, {"C", 1}, {"V", 1}, {"B", 1}, {"N", 1}, {"M", 1},
                 {",", 1}, {".", 1}, {"/", 1}, {"SHIFT", 2.75}, {"", 1.5}, {"↑", 1}, {"", 1.5},
                 {"1", 1}, {"2", 1}, {"3", 1}});
    row(5.5, 0, {{"CTRL", 1.25}, {"WIN", 1.25}, {"ALT", 1.25}, {"", 6.25}, {"ALT", 1.25}, {"FN", 1.25},
                 {"MENU", 1.25}, {"CTRL", 1.25}, {"", 0.5}, {"←", 1}, {"↓", 1}, {"→", 1}, {"", 0.5},
                 {"0", 2}, {".", 1}});
    // The space bar fills the 6.25-unit gap of the bottom row (3 × 1.25 = 3.75), and the two
    // numpad keys two units tall sit in column 22, below "-" and "9".
    keys.push_back({"", 3.75, 5.5, 6.25, 1});
    keys.push_back({"+", 22, 2.5, 1, 2});
    keys.push_back({"ENT", 22, 4.5, 1, 2});
    return keys;
}

int keyTypeOf(double w, double h)
{
    // The first cap shape whose size matches within 0.01 units wins; with no match the key is
    // given type 0.
    for (const CapShape &c : capShapes())
        if (std::abs(c.unitsWide - w) < 0.01 && std::abs(c.unitsHigh - h) < 0.01)
            return c.keyType;
    return 0;
}

void keyPage(Mock &m, double ox, double oy)
{
    m.put("list_center/fnKeydefineBackground.png", ox, oy);
    // first menu, second menu, and the reset/apply pair
    m.put("common/slider_BASE.png", ox + 140, oy + 15);
    m.text("KEYBOARD", QRectF(ox + 140, oy + 15, 130, 21), textIdle);
    m.text("▼", QRectF(ox + 140, oy + 15, 136, 21), textIdle, 10, Qt::AlignRight | Qt::AlignVCenter);
    m.put("common/slider_BASE.png", ox + 301, oy + 15);
    m.text("【 A 】", QRectF(ox + 301, oy + 15, 141, 21), textOn);
    m.put("common/fram_2btn.png", ox + 560, oy + 11);
    m.put("common/reset_0.png", ox + 562, oy + 14);
    m.put("common/apply_1.png", ox + 592, oy + 14);
    const double kx = ox + layout::keyboardX, ky = oy + layout::keyboardY;
    for (const SampleKey &k : sampleKeyboard()) {
        const int type = keyTypeOf(k.w, k.h);
        // Positions are scaled by layout::unit and rounded to whole pixels.
        const double x = kx + std::round(k.x * layout::unit), y = ky + std::round(k.y * layout::unit);
        m.put(QString("model_kb/k%1-0.png").arg(type), x, y);
        // CAPS and F5 stand for changed keys and get the -1 overlay at half opacity; W stands for
        // the selected key and gets it at full opacity.
        const bool changed = k.name == "CAPS" || k.name == "F5";
        const bool selected = k.name == "W";
        const QImage cap = m.load(QString("model_kb/k%1-0.png").arg(type));
        // Labels longer than three characters drop to 9 px so they fit on the cap.
        m.text(k.name, QRectF(x, y - 1, cap.width(), cap.height()), changed ? textOn : textIdle,
               k.name.size() > 3 ? 9 : 11);
        if (changed || selected)
            m.put(QString("model_kb/k%1-1.png").arg(type), x, y, selected ? 1.0 : 0.5);
    }
    m.put("common/checkbox_1.png", ox + 20, oy + 305);
    m.text("GAMING MODE", QRectF(ox + 40, oy + 303, 200, 19), textOn, 11, Qt::AlignLeft | Qt::AlignVCenter);
    m.put("common/checkbox_0.png", ox + 20, oy + 330);
    m.text("OTHER OPTION", QRectF(ox + 40, oy + 328, 200, 19), textOn, 11, Qt::AlignLeft | Qt::AlignVCenter);
    // a slider at two levels for scale
    m.put("common/slider_BASE.png", ox + 300, oy + 320);
    // Seven segments, the first five lit; each steps segmentW - 1, so neighbours overlap by one
    // pixel.
    for (int k = 1; k <= 7; ++k)
        m.put(QString("common/slider_FILLER_%1.png").arg(k <= 5 ? 1 : 0),
              ox + 300 + layout::segmentX + (k - 1) * (layout::segmentW - 1), oy + 320 + layout::segmentY);
    m.put("common/draw_palette.png", ox + 470, oy + 320);
    // The hue strip and the swatches are painted directly, not taken from skin files.
    QLinearGradient strip(ox + 472, 0, ox + 724, 0);
    const QColor stops[] = {Qt::black, Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::white, Qt::black};
    for (int i = 0; i < 9; ++i)
        strip.setColorAt(i / 8.0, stops[i]);
    m.p.fillRect(QRectF(ox + 472, oy + 322, 252, 16), strip);
    for (int i = 0; i < 7; ++i) {
        const QColor sw[] = {Qt::red, Qt::green, Qt::yellow, Qt::blue, Qt::cyan, Qt::magenta, Qt::white};
        m.p.fillRect(QRectF(ox + 474 + i * 28, oy + 352, 19, 19), sw[i]);
    }
    // The index marker sits over the third swatch (i = 2), 2 px up and to the left.
    m.put("common/draw_paletteIndex.png", ox + 474 + 2 * 28 - 2, oy + 350);
    for (int i = 0; i < 3; ++i) {
        m.put("common/draw_inputValue.png", ox + 474 + i * 50, oy + 385);
        // The values shown are 255, 155 and 55.
        m.text(QString::number(255 - i * 100), QRectF(ox + 474 + i * 50, oy + 385, 40, 21), textOn);
    }
}

void macroPage(Mock &m, double ox, double oy)
{
    m.put("list_center/fnCommonBackground.png", ox, oy);
    m.put("common/slider_BASE.png", ox + 119, oy + 55);
    m.text("MACRO", QRectF(ox + 119, oy + 55, 141, 21), textOn);
    m.put("common/btnFileListFrame.png", ox + 114, oy + 76);
    const char *names[] = {"Macro 1", "Combo A", "Burst fire"};
    for (int i = 0; i < 3; ++i) {
        const double y = oy + 77 + i * 19;
        // Rows are 19 px apart, with a separator line above each row after the first.
        if (i > 0)
            m.put("common/draw_line.png", ox + 119, y);
        m.text(names[i], QRectF(ox + 124, y, 130, 20), i == 1 ? textOn : textIdle, 11,
               Qt::AlignLeft | Qt::AlignVCenter);
    }
    m.put("common/slider_BASE.png", ox + 468, oy + 55);
    m.text("ACTION", QRectF(ox + 468, oy + 55, 141, 21), textOn);
    // The record and stop buttons sit inside the right end of the 141-px box, 44 and 21 px from
    // its edge.
    m.put("common/record_0.png", ox + 468 + 141 - 44, oy + 55);
    m.put("common/stop_1.png", ox + 468 + 141 - 21, oy + 55);
    m.put("common/btnFileListFrame.png", ox + 463, oy + 76);
    const char *lines[] = {"A", "A", "250", "B"};
    const char *cmds[] = {"[Down]", "[Up]", "[Delay]", "[Down]"};
    for (int i = 0; i < 4; ++i) {
        const double y = oy + 77 + i * 19;
        if (i > 0)
            m.put("common/draw_line.png", ox + 468, y);
        m.text(lines[i], QRectF(ox + 473, y, 130, 20), textIdle, 11, Qt::AlignLeft | Qt::AlignVCenter);
        m.text(cmds[i], QRectF(ox + 468, y, 136, 20), textIdle, 11, Qt::AlignRight | Qt::AlignVCenter);
    }
    const char *edit[] = {"common/solid-delete_0.png", "common/solid-cut_1.png", "common/solid-paste_0.png",
                          "common/solid-copy_0.png"};
    for (int i = 0; i < 4; ++i)
        m.put(edit[i], ox + 446, oy + 77 + i * 22);
    const char *labels[] = {"MOUSE【 LEFT 】", "KEY【 PRESS ANY 】", "DELAY【 1000 】ms"};
    for (int i = 0; i < 3; ++i) {
        const double y = oy + 205 + i * 28;
        // The black fill shows through slider_BASE, which is scaled here to 151 x 23.
        m.p.fillRect(QRectF(ox + 290, y, 151, 23), Qt::black);
        m.p.drawImage(QRectF(ox + 290, y, 151, 23), m.load("common/slider_BASE.png"));
        m.text(labels[i], QRectF(ox + 290, y, 151, 23), i == 1 ? textOn : textIdle);
        m.put(i == 1 ? "common/add_1.png" : "common/add_0.png", ox + 446, y + 1);
    }
    m.put("common/delete_0.png", ox + 240, oy + 280);
    m.put("common/delete_1.png", ox + 265, oy + 280);
}

void settingsPanel(Mock &m)
{
    // The panel uses absolute layout coordinates, not the page offset.
    const double ox = layout::panelX, oy = layout::panelY;
    m.put("list_center/globalsettingBackground.png", ox, oy);
    const char *labels[] = {"SKIN", "SOUND", "ANIMATED", "LANGUAGE", "BACKGROUND"};
    const char *values[] = {"SKIN 1", "ON", "ON", "English", "【 OFF 】"};
    for (int i = 0; i < 5; ++i) {
        // Five rows 31 px apart; the last one uses the button frame instead of the selector base.
        const double y = oy + 22 + i * 31;
        m.text(labels[i], QRectF(ox + 20, y, 99, 21), textOn, 11, Qt::AlignRight | Qt::AlignVCenter);
        m.put(i == 4 ? "common/btnFrame.png" : "common/slider_BASE.png", ox + 139, y);
        m.text(values[i], QRectF(ox + 139, y, 141, 21), textIdle);
    }
    m.p.setPen(QPen(QColor(0, 255, 255, 120), 1));
    m.p.drawRect(QRectF(ox + 27.5, oy + 190.5, 270, 176));
    m.text("TEXT", QRectF(ox + 37, oy + 196, 100, 18), textOn, 11, Qt::AlignLeft | Qt::AlignVCenter);
    m.put("common/checkbox_1.png", ox + 45, oy + 222);
    m.text("NORMAL", QRectF(ox + 65, oy + 220, 80, 19), textOn, 11, Qt::AlignLeft | Qt::AlignVCenter);
    m.put("common/checkbox_0.png", ox + 150, oy + 222);
    m.text("LARGER", QRectF(ox + 170, oy + 220, 80, 19), textOn, 11, Qt::AlignLeft | Qt::AlignVCenter);
    m.put("common/slider_BASE.png", ox + 100, oy + 330);
    // Every k here is at most 7, so all seven segments use filler 1.
    for (int k = 1; k <= 7; ++k)
        m.put(QString("common/slider_FILLER_%1.png").arg(k <= 7 ? 1 : 0),
              ox + 100 + layout::segmentX + (k - 1) * (layout::segmentW - 1), oy + 330 + layout::segmentY);
    m.put("common/reset_0.png", ox + 233, oy + 380);
    m.put("common/apply_1.png", ox + 267, oy + 380);
}

} // namespace

bool writeMock(const QString &skinDir, const QString &outFile, const QString &page)
{
    using namespace layout;
    // A 20-px margin on every side; after translate(20, 20), all later coordinates are relative to
    // the window.
    QImage img(windowW + 40, windowH + 40, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor("#2B2F36")); // a desktop behind the translucent margin
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(20, 20);
    Mock m{QDir(skinDir), p};
    const bool panelOpen = page == "panel";
    // While the panel is open, everything behind it except the decorations, the settings button
    // and the logo is drawn at 0.2 opacity.
    const double dim = panelOpen ? 0.2 : 1.0;

    m.put("background.png", 0, 0);
    drawNinePatch(p, QRectF(0, 0, windowW, windowH), m.load("frame/frameBackground.png"),
                  frameBorder);

    p.setOpacity(dim);
    // The macro page sits lower by pageLowY.
    if (page == "macro")
        macroPage(m, pageX, pageY + pageLowY);
    else
        keyPage(m, pageX, pageY);
    // The fourth entry reuses the fnColor icon.
    const char *fnIcons[] = {"fnKeydefine", "fnMacro", "fnColor", "fnColor"};
    const char *fnLabels[] = {"KEY", "MACRO", "COLOR", "SENSOR"};
    const int selected = page == "macro" ? 1 : 0;
    for (int i = 0; i < 4; ++i) {
        const double y = fnY + i * (fnH + fnSpacing);
        // Entry 0 or 1 is the selected one, depending on the page, and entry 2 is always drawn
        // hovered: its background and text are lit, but its icon stays _0.
        const bool on = i == selected, hover = i == 2;
        m.put(QString("list_fn/listFnBtn_%1.png").arg(on || hover ? 1 : 0), fnX, y);
        m.put(QString("list_fn/%1_%2.png").arg(fnIcons[i]).arg(on ? 1 : 0), fnX + fnIconX, y + (fnH - fnIcon) / 2);
        m.text(fnLabels[i], QRectF(fnX + 48, y, 100, fnH), on || hover ? textOn : textIdle, 12,
               Qt::AlignLeft | Qt::AlignVCenter);
    }
    m.put("list_pf/listPfContainer.png", pfX, pfY);
    for (int i = 0; i < 3; ++i) {
        // Profiles stack pfH apart below the pfPad inset, and the first is drawn as the active
        // one.
        const double y = pfY + pfPad + i * pfH;
        m.put(QString("list_pf/profileFW_%1.png").arg(i == 0 ? 1 : 0), pfX + pfPad, y);
        // A field width of 2 with '0' fill gives P01, P02 and P03.
        m.text(QString("P%1").arg(i + 1, 2, 10, QChar('0')), QRectF(pfX + pfPad, y, pfW, pfH),
               i == 0 ? textOn : textIdle);
    }
    // The decorations are drawn at full opacity in every mode.
    p.setOpacity(1.0);
    m.centred("frame/decoration1.png", deco1Centre);
    m.centred("frame/decoration2.png", deco2Centre);

    p.setOpacity(dim);
    m.put("list_dn/listDnContainer.png", 0, windowH - dnBarH);
    m.text("ALL RESET", QRectF(350, windowH - dnBarH, 80, 40), textIdle, 12, Qt::AlignLeft | Qt::AlignVCenter);
    m.text("ALL SAVE", QRectF(350 + 70 + 35, windowH - dnBarH, 80, 40), textOn, 12,
           Qt::AlignLeft | Qt::AlignVCenter);
    // The top bar is drawn after the pages so it covers them.
    m.put("list_up/listUpContainer.png", 0, 0);
    p.setOpacity(1.0);
    m.put(panelOpen ? "list_up/applicationSetting_1.png" : "list_up/applicationSetting_0.png", settingsX, barButtonY);
    // The painter is back at 1.0 here, so dim is passed to this button as its own opacity.
    m.put("list_up/applicationMinimize_0.png", closeX, barButtonY, dim);
    m.put("frame/web_0.png", (windowW - logoW) / 2, logoY);
    if (panelOpen)
        settingsPanel(m);
    // Ending the painter before saving flushes all drawing into img, and a missing picture returns
    // false before anything is written.
    p.end();
    if (!m.ok)
        return false;
    return img.save(outFile, "PNG");
}
