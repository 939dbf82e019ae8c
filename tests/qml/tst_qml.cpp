// Runs every tst_*.qml of this directory. Each test file gets a fresh engine
// with fakes of ui_View and ui_Ctl, a journal of their calls, a recorder for
// URLs the scene opens, and `skinsPresent`: whether the generated skins are
// under the working directory (ctest runs the tests beside them when built).
#include "fake_bridge.h"
#include "lighting_preview.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtGui/QDesktopServices>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuickTest/quicktest.h>

// Scene files (.qml, .js) under a directory, as sorted relative paths.
static QStringList sceneFilesUnder(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, {QStringLiteral("*.qml"), QStringLiteral("*.js")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    files.sort();
    return files;
}

class Setup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        registerPreviewTypes();
        auto *journal = new Journal(engine);
        auto *view = new FakeUiView(journal, engine);
        auto *ctl = new FakeUiCtl(journal, engine);
        // Replaced for every test file, so that no browser ever starts.
        unsetUrlHandlers();
        m_urls.reset(new UrlRecorder(journal));
        QDesktopServices::setUrlHandler(QStringLiteral("https"), m_urls.get(), "openUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), m_urls.get(), "openUrl");

        engine->rootContext()->setContextProperty(QStringLiteral("journal"), journal);
        engine->rootContext()->setContextProperty(QStringLiteral("ui_View"), view);
        engine->rootContext()->setContextProperty(QStringLiteral("ui_Ctl"), ctl);
        engine->addImageProvider(QStringLiteral("test"), new TestImageProvider);
        // What the resources hold against what the source tree has.
        engine->rootContext()->setContextProperty(
            QStringLiteral("sceneResourceFiles"), sceneFilesUnder(QStringLiteral(":/modules/qml")));
        engine->rootContext()->setContextProperty(
            QStringLiteral("sceneSourceFiles"),
            sceneFilesUnder(QStringLiteral(QUICK_TEST_SOURCE_DIR "/../../modules/qml")));
        // The scene's pictures are files under the working directory.
        engine->rootContext()->setContextProperty(
            QStringLiteral("skinsPresent"),
            QFileInfo(QStringLiteral("modules/img/skin1/background.png")).exists());
    }

    void cleanupTestCase()
    {
        unsetUrlHandlers();
        m_urls.reset();
    }

private:
    static void unsetUrlHandlers()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }

    std::unique_ptr<UrlRecorder> m_urls;
};

QUICK_TEST_MAIN_WITH_SETUP(r5qml, Setup)

#include "tst_qml.moc"
