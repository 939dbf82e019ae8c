// R5 Studio: start-up and shutdown.
#include "data_location.h"
#include "input_hooks.h"
#include "myqquickview.h"
#include "scene_renderer.h"
#include "single_instance.h"
#include "ui_controler.h"
#include "user_event.h"
#include "widget.h"

#include <QtCore/QDir>
#include <QtWidgets/QApplication>

#ifdef R5_VIRTUAL_KEYBOARD
#include "virtual_keyboard_store.h"
#endif

int main(int argc, char *argv[])
{
    scene_renderer::choose();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("r5studio"));
    QApplication::setOrganizationName(QStringLiteral("R5 Studio"));

    // Every data path is relative to the working directory: the program's
    // own folder, or the user's data folder when the program's is read-only.
    const DataLocation data = data_location::choose(QApplication::applicationDirPath());
    QDir::setCurrent(data.workingDir);

    // A second start in the same folder raises the running window and leaves.
    SingleInstance instance(data.workingDir);
    if (!instance.claim())
        return 0;

#ifdef R5_VIRTUAL_KEYBOARD
    // The virtual keyboard keeps its memory with the program's data, like a
    // real one.
    VirtualKeyboardStore keyboardMemory(QStringLiteral("virtual-keyboard.json"));
    keyboardMemory.load();
#endif

    int result = 0;
    {
        Widget window;
        QObject::connect(&instance, &SingleInstance::raiseRequested, &window, [&window] {
            window.showNormal();
            window.raise();
            window.activateWindow();
        });
        window.checkDevice();

        myQQuickView *view = window.view();
        startInputHooks(view->kbLayoutType == 0);
        setKeyboardCallback(&Widget::onHookKeyboard, &window);
        setMouseCallback(&Widget::onHookMouse, &window);

        window.showNormal();

        window.controller->setBusy(1);
        view->initUI();
        QApplication::postEvent(&window, new UserEvent(UserEvent::kStartUp));

        result = QApplication::exec();
        stopInputHooks();
    }
    return result;
}
