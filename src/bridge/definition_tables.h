// The definition tables beside the program: HWDef.bin (the keyboard's keys)
// and KeyCodeDef.bin (key names and their USB key codes).
#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

// Key name -> USB key code, from the pairs of KeyCodeDef.bin's common/usbStr
// and common/usbCode (the shorter list decides; a repeated name keeps its
// last code). Empty when the file is missing.
QHash<QString, uchar> buildKeyNameMap();

// A settings value read without a default, as a list: "a, b" gives two
// elements; a single value ("a", which QVariant::toList would split into
// characters, or a number cached by a writer in this process) gives one; a
// missing key (an invalid value) gives none.
QVariantList settingsList(const QVariant &value);
