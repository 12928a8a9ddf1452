#pragma once
// One running copy per program folder: a lock file in the user's runtime folder, named after the folder.
#include <QString>

namespace instancia {

// True when this process now holds the lock (no other copy runs); the lock lasts until the process ends.
bool adquirir(const QString& carpeta_programa);

} // namespace instancia
