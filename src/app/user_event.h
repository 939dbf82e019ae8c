// The start-up event: posted once to the Widget, behind the scene's queued
// initialisation, to end the busy state and start the opening animation.
#pragma once

#include <QtCore/QEvent>

class UserEvent : public QEvent
{
public:
    static constexpr int kStartUp = 2177;

    // A type of its own: an event someone else posts as QEvent::User is not
    // taken for one of these.
    static QEvent::Type eventType()
    {
        static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    explicit UserEvent(int code)
        : QEvent(eventType()), code(code)
    {
    }

    int code;
};
