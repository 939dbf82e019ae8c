// The one check for a name that becomes part of a file name (a macro name, a
// language code): it must name a file inside our own folder and no other.
#pragma once

#include <QtCore/QString>

// False for an empty name and for names holding '/', '\\', "..", NUL or any
// other control character, or broken UTF-16 (an unpaired surrogate turns
// into '?' on its way to the file system, so two names would share a file).
bool isSafeName(const QString &name);
