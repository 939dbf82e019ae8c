// Paints every picture of both skins into <out>/skin<n>/.
//
//   r5_skin_generator <out>                      write the skins
//   r5_skin_generator --mock <skin dir> <png> [key|macro|panel]
//                                                the window put together from one skin
//   r5_skin_generator --icons <hicolor dir>      the application icon at every size
#include "skin.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream err(stderr);

int writeSkins(const QString &out)
{
    int written = 0;
    for (const Skin &skin : skins()) {
        QDir dir(QDir(out).filePath(skin.dir));
        // the directory is ours alone: clear it so renamed pictures leave nothing behind
        if (dir.exists() && !dir.removeRecursively()) {
            err << "cannot clear " << dir.path() << Qt::endl;
            return 1;
        }
        for (const Picture &pic : pictures()) {
            QImage img = blank(pic.width, pic.height);
            pic.paint(img, skin);
            const QString path = dir.filePath(pic.path);
            if (!QDir().mkpath(QFileInfo(path).path()) || !img.save(path, "PNG")) {
                err << "cannot write " << path << Qt::endl;
                return 1;
            }
            ++written;
        }
    }
    QTextStream(stdout) << written << " pictures in " << skins().size() << " skins under " << out
                        << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && QString(argv[1]) == "--mock") {
        // the mock draws labels, which needs fonts and so a GUI application
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        const QString page = argc >= 5 ? QString(argv[4]) : QString("key");
        return writeMock(QString(argv[2]), QString(argv[3]), page) ? 0 : 1;
    }
    if (argc == 3 && QString(argv[1]) == "--icons")
        return writeIcons(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (argc != 2) {
        err << "usage: " << argv[0] << " <output dir>\n       " << argv[0]
            << " --mock <skin dir> <out.png> [key|macro|panel]" << Qt::endl;
        return 2;
    }
    return writeSkins(QString::fromLocal8Bit(argv[1]));
}
