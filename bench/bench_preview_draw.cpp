// What drawing the lighting preview costs, by way of drawing the key labels:
// the keyboard of the colour page (background, the caps of the hardware
// definition's keys) in a window built like the program's (a translucent
// QWidget holding a QQuickWidget, the program's renderer), with the rainbow
// at its fastest speed, against the same window at rest. Two ways of drawing
// the labels:
//   layer  one item paints every label (LightingPreview)
//   texts  105 Text items, each recoloured from the engine by a binding on
//          every drawn frame
// Run from the program's folder (modules/ beside it), under a display:
//   xvfb-run -a bench_preview_draw [seconds] [layer|texts]
// Prints figures only.
#include "definition_tables.h"
#include "lighting_preview.h"
#include "scene_renderer.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryFile>
#include <QtCore/QTimer>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtQuickWidgets/QQuickWidget>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <sys/resource.h>

#include <cstdio>

static const char kScene[] = R"(
import QtQuick
import R5.Preview
import "qrc:/modules/qml/js/keydefine.js" as KeyDefine

Item {
    width: 1000
    height: 600
    property int frame: 0
    Image { source: "file:modules/img/skin1/background.png" }
    Item {
        id: board
        x: 196; y: 300; width: 710; height: 205
        property var keys: KeyDefine.keyGeometry(hwDef)
        KeyCaps {
            anchors.fill: parent
            keys: board.keys
            folder: "file:modules/img/skin1/model_kb/"
        }
        Repeater {
            model: mode === "texts" ? board.keys : []
            delegate: Item {
                required property var modelData
                x: modelData.keyX; y: modelData.keyY
                width: modelData.keyWidth; height: modelData.keyHeight
                Text {
                    anchors.fill: parent; anchors.margins: 3; anchors.bottomMargin: 5
                    text: modelData.name
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    fontSizeMode: Text.HorizontalFit; minimumPixelSize: 7
                    font.pixelSize: 11; font.bold: true
                    property var light: { frame; return preview.lightAt(modelData.matrix); }
                    color: Qt.rgba(light.red / 255, light.green / 255, light.blue / 255, 1)
                    opacity: light.opacity / 255
                }
            }
        }
        LightingPreview {
            id: preview
            objectName: "preview"
            anchors.fill: parent
            visible: mode === "layer"
            keys: board.keys
            speedLV: 1
            // Only the texts follow the frames.
            onDrawn: if (mode === "texts") frame++
        }
    }
}
)";

class FrameCounter : public QObject
{
    Q_OBJECT
public slots:
    void count() { ++frames; }

public:
    int frames = 0;
};

static double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Share of one core used while the event loop runs for `ms`.
static double measure(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    wall.start();
    const double before = cpuSeconds();
    loop.exec();
    return 100.0 * (cpuSeconds() - before) / (wall.elapsed() / 1000.0);
}

static QVariantList hardwareDefinition()
{
    const QSettings file(QStringLiteral("modules/setting/HWDef.bin"), QSettings::IniFormat);
    const int total = file.value(QStringLiteral("0/total_HW")).toInt();
    QVariantList list{total, file.value(QStringLiteral("0/total_FW")).toInt()};
    for (int i = 1; i <= total; ++i) {
        const QVariantList key = settingsList(file.value(QStringLiteral("0/%1").arg(i)));
        list << key.value(0).toInt() << key.value(1).toInt() << key.value(2).toInt()
             << key.value(3).toString() << key.value(4).toInt() << key.value(5).toInt();
    }
    return list;
}

int main(int argc, char **argv)
{
    const QString renderer = scene_renderer::choose();
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 5;
    registerPreviewTypes();

    QTemporaryFile scene(QStringLiteral("bench_preview_XXXXXX.qml"));
    if (!scene.open() || scene.write(kScene) < 0)
        return 1;
    scene.close();

    FrameCounter counter;
    std::printf("renderer %s, %d s per figure, share of one core\n", qPrintable(renderer), seconds);
    std::printf("%-8s %10s %10s %10s %8s\n", "labels", "at rest", "rainbow", "above", "frames/s");
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    for (const char *mode : {"layer", "texts"}) {
        if (!only.isEmpty() && only != mode)
            continue;
        QWidget window;
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setAttribute(Qt::WA_TranslucentBackground, true);
        auto *view = new QQuickWidget(&window);
        view->setAttribute(Qt::WA_AlwaysStackOnTop);
        view->setClearColor(Qt::transparent);
        view->rootContext()->setContextProperty(QStringLiteral("hwDef"), hardwareDefinition());
        view->rootContext()->setContextProperty(QStringLiteral("mode"), QString::fromLatin1(mode));
        view->setSource(QUrl::fromLocalFile(scene.fileName()));
        if (view->status() != QQuickWidget::Ready) {
            std::printf("scene failed to load\n");
            return 1;
        }
        window.resize(1000, 600);
        view->resize(1000, 600);
        window.show();
        auto *preview = view->rootObject()->findChild<QObject *>(QStringLiteral("preview"));
        measure(1000);  // settle
        QMetaObject::invokeMethod(preview, "play", Q_ARG(int, 0));
        const double rest = measure(seconds * 1000);
        int frames = 0;
        QObject::connect(preview, SIGNAL(drawn()), &counter, SLOT(count()));
        counter.frames = 0;
        QMetaObject::invokeMethod(preview, "play", Q_ARG(int, 6));
        const double rainbow = measure(seconds * 1000);
        frames = counter.frames;
        std::printf("%-8s %9.1f%% %9.1f%% %9.1f%% %8.1f\n", mode, rest, rainbow, rainbow - rest,
                    double(frames) / seconds);
        std::fflush(stdout);
    }
    return 0;
}

#include "bench_preview_draw.moc"
