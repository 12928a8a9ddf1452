/*
 * Builds the messages shown when a file or text cannot be saved, in Catalan, Spanish or Galician.
 * Each function passes its three wordings to en_llengua, then adds a carriage return and the path
 * or field concerned.
 */
#include "core/fitxer_avisos.h"

#include "core/textos/textos.h"
#include "text/cp1252.h"

namespace {

std::string en_llengua(const char* ca, const char* es, const char* gl)
{
    // The language is read at each call. Catalan is the fallback for any other value. The wordings
    // are UTF-8 in the source and leave as Windows-1252.
    const std::string& l = idioma();
    if (l == idioma_espanyol)
        return cp1252::de_utf8(es);
    if (l == idioma_galego)
        return cp1252::de_utf8(gl);
    return cp1252::de_utf8(ca);
}

} // namespace

std::string avis_no_desat(const std::string& cami)
{
    // cami is joined without conversion, so it must already be in Windows-1252.
    return en_llengua("No s'ha pogut desar el fitxer", "No se ha podido guardar el fichero",
                      "Non se puido gardar o ficheiro") + "\r" + cami;
}

std::string avis_targetes_invalides(const std::string& cami)
{
    return en_llengua("La taula de targetes RFID no és vàlida i no s'ha desat",
                      "La tabla de tarjetas RFID no es válida y no se ha guardado",
                      "A táboa de tarxetas RFID non é válida e non se gardou") + "\r" + cami;
}

std::string avis_nom_targetes(const std::string& cami)
{
    return en_llengua("El fitxer de targetes RFID no s'ha desat: el seu nom ha d'acabar en .rfi",
                      "El fichero de tarjetas RFID no se ha guardado: su nombre debe terminar en .rfi",
                      "O ficheiro de tarxetas RFID non se gardou: o seu nome debe rematar en .rfi") + "\r" + cami;
}

std::string avis_text_coixinet(const std::string& camp)
{
    // The second line names the field to correct, not a file.
    return en_llengua("Un text no pot començar amb \"#\". Canvieu-lo i torneu a desar l'exercici.",
                      "Un texto no puede empezar por \"#\". Cámbielo y vuelva a guardar el ejercicio.",
                      "Un texto non pode comezar por \"#\". Cámbieo e volva gardar o exercicio.") + "\r" + camp;
}
