#pragma once
// Qt's own texts (the file dialogs, the standard buttons, their messages) in the program's language, from the
// translations the system ships. Galician has only Qt's older full catalogue: what it lacks comes in Spanish.
#include <string>

#include <QStringList>

// Installs the catalogues for the language (the program's language word, Windows-1252), replacing the ones
// installed before; any other word than Spanish's and Galician's is Catalan, the program's own language, and an
// empty one installs none. Returns the catalogue files it installed, the first one searched last.
QStringList posar_traduccions_qt(const std::string& idioma);
