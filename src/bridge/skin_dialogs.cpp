/*
 * Defines the replaceable warning function; it starts empty until something assigns it.
 */
#include "skin_dialogs.h"

namespace SkinDialogs {
std::function<void(const QString &title, const QString &text)> warning;
} // namespace SkinDialogs
