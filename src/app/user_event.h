// The start-up event: posted once to the Widget, behind the scene's queued
// initialisation, to end the busy state and start the opening animation.
#pragma once

#include <QtCore/QEvent>

class UserEvent : public QEvent
{
public:
    static constexpr int kStartUp = 2177;

    explicit UserEvent(int code)
        : QEvent(QEvent::User), code(code)
    {
    }

    int code;
};
