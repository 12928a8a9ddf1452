#pragma once
// The run report: its text (built as a value from the record and the timed log), the detail box that
// prep_informe shows, and how the teacher views it: on the clipboard and in a private text file opened in the
// system's text editor. No keystrokes are sent to any window.
#include "player/estat_jugador.h"

#include <QString>
#include <cstdint>
#include <string>

class Caixes;
namespace programes {
class Programes;
}

// The framed summary "RESUM EXERCICI" with its seven lines and an empty line; CR LF line ends.
std::string resum_informe(const DadesInforme& informe);
// What prep_informe returns: the log, CR LF and the summary.
std::string cos_informe(const DadesInforme& informe, const std::string& informe_detall);
// The whole report: title, start time, the framed heading "DETALL RESPOSTES" and then `cos` (prep_informe's text).
std::string text_informe(const DadesInforme& informe, const std::string& cos);

// Shows the log in a box (OK only, no title) and returns cos_informe.
std::string prep_informe(const DadesInforme& informe, const std::string& informe_detall, Caixes& caixes);

// Where the report went: the file written ("" when it could not be written) and the editor started on it (0 when
// none could start; its end, announced by `programes`, tells whether it failed).
struct InformeObert {
    QString cami;
    int32_t editor = 0;
};

// Writes the report to a new private temporary text file (UTF-8, the user's line ends) and opens it in the
// editor: the command in QUIBOLET_EDITOR (split into words, no shell; a bare name looked for on PATH) with the
// file as its last argument, else the desktop's default opener, both started through `programes`.
InformeObert obrir_informe_editor(programes::Programes& programes, const std::string& text);

// The settings file's [inici] informe_flag, written as "-1" or "0"; false when it could not be written.
bool desar_informe_flag(int16_t informe_flag);
