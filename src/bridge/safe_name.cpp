/*
 * Refuses an empty name, broken UTF-16 or "..", then scans every character for a slash, backslash
 * or control character.
 */
#include "safe_name.h"

#include <algorithm>

bool isSafeName(const QString &name)
{
    if (name.isEmpty() || !name.isValidUtf16() || name.contains(QLatin1String("..")))
        return false;
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control;
    });
}
