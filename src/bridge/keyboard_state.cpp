// The keyboard's state as the scene sees it.
#include "myqquickview.h"

void myQQuickView::setKeyboardState(const QString &state, const QString &name)
{
    if (state == keyboardStateText && name == keyboardNameText)
        return;
    keyboardStateText = state;
    keyboardNameText = name;
    emit keyboardStateChanged();
}
