// The demo program's virtual keyboard keeps its memory like a real one: its
// state lives in virtual-keyboard.json beside the executable, read at start
// and written back whenever the keyboard's memory changes (so a script can
// also read what the program sent).
#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <cstdint>

class VirtualKeyboardStore : public QObject
{
    Q_OBJECT
public:
    explicit VirtualKeyboardStore(const QString &fileName, QObject *parent = nullptr);
    ~VirtualKeyboardStore() override;

    // Loads the file into the virtual keyboard; a missing or malformed file
    // leaves the keyboard as it is (a fresh one) and says why.
    bool load();
    // Writes the keyboard's state now (atomically).
    bool save();

private:
    void saveIfChanged();

    QString fileName;
    QTimer watch;
    uint64_t savedVersion = 0;
};
