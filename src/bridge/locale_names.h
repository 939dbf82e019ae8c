// English names of languages and countries given by their Qt 4.8 QLocale
// numbers, which the language files' names carry. Qt 6 numbers its enums
// differently, so the numbers go through Qt 4.8's enumerator names (a table
// carried as a resource) to Qt 6's enums and their English names.
#pragma once

#include <QtCore/QString>

namespace Qt48Locale {

// As QLocale::languageToString / territoryToString give them; a language or
// country that Qt 6 no longer knows is named by its Qt 4.8 enumerator split
// into words ("SerboCroatian" -> "Serbo Croatian"); a number Qt 4.8 did not
// have gives "Unknown", as Qt 4.8 did.
QString languageName(int qt48Number);
QString countryName(int qt48Number);

} // namespace Qt48Locale
