#pragma once
// The reader windows' texts: up to five message files beside the program (MisI01.dat .. MisI05.dat, one
// language each, Windows-1252 text with CR LF line ends). Line n is message n (1..499); a line ending in "~"
// goes on on the next line, and every "~" becomes a line break; message 1 is the language's name.
//
// The files found fill the language columns from 5 downward in descending file number; the lowest-numbered
// file found is the default language. Column 0 stays empty: the language when no file is found.
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rfid {

class MissatgesLector {
public:
    static constexpr int n_columnes = 6;
    static constexpr int n_missatges = 501; // 0..500; 0 and 500 stay empty
    static constexpr int darrer_missatge = 499;
    static constexpr int n_fitxers = 5;

    // Reads the message files of `carpeta` (a file counts only as a regular file with exactly its name) and
    // sets the default language.
    void CargaMensajes(const QString& carpeta);
    // Message n of the current language; "" outside 0..500 or when missing.
    const std::string& GetMis(int n) const { return text(idioma_finestra, n); }
    const std::string& text(int columna, int n) const;

    int16_t idioma_finestra = 0;

private:
    std::array<std::array<std::string, n_missatges>, n_columnes> Mis;
};

// A message file's name: "MisI0" and the digit.
QString nom_fitxer_missatges(int k);
// The messages of one file's bytes, 1..499 (element 0 empty).
std::array<std::string, MissatgesLector::n_missatges> llegir_missatges(std::string_view bytes);

// The message files the program ships, written into the program folder where missing. False when one could
// not be written (the window then shows what is there).
bool instal_lar_missatges();

} // namespace rfid
