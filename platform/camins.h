#pragma once
// File names as the program holds them (Windows-1252 bytes, possibly written on Windows with "\" and in any
// letter case) turned into names that open here.
#include <QString>
#include <string>
#include <string_view>

namespace camins {

// "\" becomes "/"; a name that does not exist as written is matched without regard to case, folder by folder.
// A name that matches nothing comes back with only the separators changed.
QString resoldre(std::string_view cami);
// True for "/..." and for a Windows drive form ("C:\", "C:/").
bool es_absolut(std::string_view cami);

// The program folder: $QUIBOLET_CARPETA when set; else the executable's folder when writable; else the
// per-user data folder. Returned with no trailing separator, as Windows-1252 bytes.
std::string carpeta_programa();

} // namespace camins
