// Answers the bridge's dialogs for a test and records them: while the object
// lives, every file dialog returns `answer` and every warning is noted instead
// of waiting for a user; the real dialogs come back when it goes.
#pragma once

#include "user_dialogs.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QWidget;

class FakeUserDialogs
{
public:
    struct Call {
        enum Kind { Open, Save } kind;
        QWidget *parent;
        QString caption;
        QString dir;
        QString filter;
    };
    struct Warning {
        QString title;
        QString text;
    };

    FakeUserDialogs()
        : realOpen(UserDialogs::getOpenFileName),
          realSave(UserDialogs::getSaveFileName),
          realWarning(UserDialogs::warning)
    {
        UserDialogs::getOpenFileName = [this](QWidget *parent, const QString &caption,
                                              const QString &dir, const QString &filter) {
            calls.append({Call::Open, parent, caption, dir, filter});
            return answer;
        };
        UserDialogs::getSaveFileName = [this](QWidget *parent, const QString &caption,
                                              const QString &dir, const QString &filter) {
            calls.append({Call::Save, parent, caption, dir, filter});
            return answer;
        };
        UserDialogs::warning = [this](const QString &title, const QString &text) {
            warnings.append({title, text});
        };
    }
    ~FakeUserDialogs()
    {
        UserDialogs::getOpenFileName = realOpen;
        UserDialogs::getSaveFileName = realSave;
        UserDialogs::warning = realWarning;
    }
    FakeUserDialogs(const FakeUserDialogs &) = delete;
    FakeUserDialogs &operator=(const FakeUserDialogs &) = delete;

    QList<Call> opens() const { return callsOf(Call::Open); }
    QList<Call> saves() const { return callsOf(Call::Save); }
    // Each file dialog as "caption|dir|filter", in order.
    QStringList callTexts() const
    {
        QStringList texts;
        for (const Call &call : calls)
            texts << call.caption + u'|' + call.dir + u'|' + call.filter;
        return texts;
    }

    QString answer;          // what every file dialog returns; empty is "cancelled"
    QList<Call> calls;       // file dialogs, in order
    QList<Warning> warnings;

private:
    QList<Call> callsOf(Call::Kind kind) const
    {
        QList<Call> found;
        for (const Call &call : calls)
            if (call.kind == kind)
                found << call;
        return found;
    }

    UserDialogs::Function realOpen;
    UserDialogs::Function realSave;
    decltype(UserDialogs::warning) realWarning;
};
