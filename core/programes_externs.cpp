#include "core/programes_externs.h"

#include "platform/camins.h"
#include "platform/programes.h"
#include "text/vbtext.h"

#include <QFileInfo>

std::optional<int32_t> executar_programa(programes::Programes& p, std::string_view nom, int16_t /*show_mode*/)
{
    std::string complet(nom);
    // A bare name is one of the program's own files; a drive form or a "/" path stands as it is. The extensions
    // are compared as written, in capitals: "eina.exe" is the program folder's, "EINA.EXE" the current folder's.
    if (vb::instr(nom, ".EXE") == 0 && vb::instr(nom, ":") == 0 && vb::instr(nom, ".COM") == 0 &&
        !camins::es_absolut(nom))
        complet = camins::carpeta_programa() + "\\" + complet;
    const QString cami = camins::resoldre(complet);
    const QFileInfo fi(cami);
    if (complet.empty() || !fi.isFile())
        return std::nullopt;
    if (programes::es_programa_windows(cami))
        return 0;
    const QString absolut = fi.absoluteFilePath();
    return programes::es_executable(absolut) ? p.iniciar_programa(absolut, {}, {}) : p.obrir_document(absolut);
}

void tancar_finestra(programes::Programes& p, int32_t finestra)
{
    if (finestra != 0)
        p.tancar(finestra);
}

bool finestra_viva(programes::Programes& p, int32_t finestra) { return finestra != 0 && p.viu(finestra); }
