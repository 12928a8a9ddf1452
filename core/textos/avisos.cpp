/*
 * Builds the texts of the program's warnings; showing them is left to the caller. Sentences are
 * written here as UTF-8 keys, converted to Windows-1252, looked up through traduir and only then
 * filled with paths, ports or names. Arguments go in byte for byte, so they must already be in
 * Windows-1252. The checks on a name, a port and a library return an empty text when there is
 * nothing to warn about.
 */
#include "core/textos/avisos.h"

#include "core/textos/textos.h"
#include "platform/biblioteca.h"
#include "platform/udp.h"
#include "text/cp1252.h"

#include <QString>

namespace {

// A keyed text (its key written in UTF-8) with "%1" replaced by `argument` (and "%2" by `segon`).
std::string amb_argument(const char* clau_utf8, std::string_view argument, std::string_view segon = {})
{
    // Looked up with its markers still in place, so the key is the same whatever the argument and
    // a translation may put the markers elsewhere.
    std::string text = traduir(cp1252::de_utf8(clau_utf8));
    // Only the first marker is filled, and a text without one simply drops the argument.
    if (const auto p = text.find("%1"); p != std::string::npos)
        text.replace(p, 2, argument);
    if (const auto p = text.find("%2"); p != std::string::npos)
        text.replace(p, 2, segon);
    return text;
}

} // namespace

std::string refus_nom(const QString& nom)
{
    const std::optional<char32_t> c = cp1252::primer_no_representable(nom);
    if (!c)
        return {};
    return amb_argument("El nom conté el caràcter %1, que els fitxers d'exercici no poden guardar: només admeten els "
                        "caràcters de Windows-1252 (lletres llatines). Trieu o escriviu un altre nom.",
                        cp1252::nom_caracter(*c));
}

std::string avis_drecera(int32_t codi, LlocDrecera lloc, CausaDrecera causa, std::string_view cami)
{
    const char* on = lloc == LlocDrecera::escriptori ? "Drecera a l'escriptori" : "Drecera al menú d'aplicacions";
    const char* per_que = "";
    // Only the key is chosen here; it is translated and given its path at the end. The cause with
    // no exercise file has no marker, so its path goes unused.
    switch (causa) {
    case CausaDrecera::sense_exercici: per_que = "l'exercici no és a cap fitxer: deseu-lo primer"; break;
    case CausaDrecera::sense_carpeta: per_que = "no existeix la carpeta %1"; break;
    case CausaDrecera::carpeta_no_creada: per_que = "no s'ha pogut crear la carpeta %1"; break;
    case CausaDrecera::no_escrit: per_que = "no s'ha pogut escriure el fitxer %1"; break;
    }
    // For code 5, the desktop and a missing folder: message 80, " E: 5", a blank line, then the
    // place, a colon and the reason with the folder's path.
    return missatge(80) + " E: " + std::to_string(codi) + "\r\n\r\n" + traduir(cp1252::de_utf8(on)) + ": " +
           amb_argument(per_que, cami);
}

std::string avis_ajuda_sense_obridor(std::string_view cami)
{
    return amb_argument("No s'ha pogut obrir la pàgina d'ajuda: no hi ha cap programa que obri pàgines HTML. "
                        "Obriu-la vós mateix: %1",
                        cami);
}

std::string avis_ajuda_no_escrita(std::string_view cami)
{
    return amb_argument("No s'ha pogut escriure la pàgina d'ajuda a %1", cami);
}

std::string avis_item_sense_accions()
{
    return traduir(cp1252::de_utf8("Aquest item encara no té cap acció esperada: afegiu-n'hi una o esborreu l'item."));
}

std::string avis_informe_sense_editor(std::string_view cami)
{
    // An empty path means that no file was written, so the text names the clipboard alone.
    if (cami.empty())
        return amb_argument("No s'ha pogut escriure l'informe en cap fitxer: és al porta-retalls.", {});
    return amb_argument("No s'ha pogut obrir l'informe a l'editor de text. L'informe és al porta-retalls i al "
                        "fitxer %1",
                        cami);
}

std::string avis_xarxa_sense_port(udp::ResultatLligar causa, uint16_t port, std::string_view adreca,
                                  std::string_view sistema)
{
    std::string per_que;
    switch (causa) {
    case udp::ResultatLligar::lligat: return {};
    case udp::ResultatLligar::port_ocupat:
        per_que = traduir(cp1252::de_utf8("ja l'ocupa un altre programa o una altra finestra"));
        break;
    case udp::ResultatLligar::sense_permis:
        per_que = traduir(cp1252::de_utf8("el sistema no permet fer-lo servir"));
        break;
    case udp::ResultatLligar::adreca_aliena:
        // This reason has a marker of its own, filled here before the whole reason becomes %2 of
        // the final sentence.
        per_que = amb_argument("aquest ordinador no té l'adreça %1 ([xarxa] adreca)", adreca);
        break;
    // The system's own wording arrives in UTF-8 and is converted but not looked up, as it is no
    // key.
    case udp::ResultatLligar::altre: per_que = cp1252::de_utf8(std::string(sistema)); break;
    }
    return amb_argument("No es pot jugar en xarxa: no es pot fer servir el port %1 ([xarxa] port), perquè %2. "
                        "Aquesta partida es juga sense xarxa.",
                        std::to_string(port), per_que);
}

std::string avis_biblioteca(const Biblioteca& biblioteca)
{
    const std::string cami = biblioteca.cami();
    switch (biblioteca.refus()) {
    // No refusal leaves the switch and reaches the empty text at the end.
    case Biblioteca::Refus::cap: break;
    case Biblioteca::Refus::sense_fitxer: return amb_argument("No s'ha trobat la biblioteca %1", cami);
    case Biblioteca::Refus::no_carregable:
        return amb_argument("La biblioteca %1 no s'ha pogut carregar: el fitxer no és una biblioteca d'aquest ordinador",
                            cami);
    case Biblioteca::Refus::nom_absent:
        return amb_argument("A la biblioteca %1 li falta la funció %2", cami, biblioteca.nom_absent());
    }
    return {};
}
