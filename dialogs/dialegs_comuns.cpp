/*
 * Turns the program's own values into what the Dialegs interface takes, and turns its answers
 * back. File choices run through one loop that asks again while the chosen name is refused, and
 * the two short file functions only add fixed flags and, for saving, a folder made beforehand.
 * Colour and font calls receive their Dialegs from the caller, while the file calls look it up
 * from the services. The unsaved-changes prompt skips Dialegs and asks through the services
 * directly.
 */
#include "dialogs/dialegs_comuns.h"

#include "core/textos/avisos.h"
#include "core/textos/textos.h"
#include "platform/camins.h"
#include "platform/dialegs_qt.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

// The fallback is a function-local static: built on the first call that needs it, then shared by
// later ones, so the returned reference stays usable after the call.
Dialegs& dialegs_de(const Serveis& serveis)
{
    if (serveis.dialegs)
        return *serveis.dialegs;
    static DialegsQt qt;
    return qt;
}

// The length does not change and the result holds embedded NULs, so read it by its size; as a C
// string it would end at the first separator.
std::string filtre_dialeg(std::string_view filtre)
{
    std::string s(filtre);
    for (char& c : s)
        if (c == '|')
            c = '\0';
    return s;
}

int32_t dialeg_color(Dialegs& d, QWidget* propietari, int32_t inicial)
{
    std::optional<uint32_t> preset;
    // Tested before masking, because -1 masked to 24 bits would become 0xFFFFFF, a real colour.
    if (inicial != -1)
        preset = static_cast<uint32_t>(inicial) & 0xFFFFFFu;
    auto c = d.color(propietari, preset);
    // The mask keeps a chosen colour at 0 or above, so -1 can only mean cancelled.
    return c ? static_cast<int32_t>(*c & 0xFFFFFFu) : -1;
}

std::string dialeg_lletra(Dialegs& d, QWidget* propietari, TipusLletra& lletra)
{
    LletraDialeg l;
    l.nom = lletra.nom;
    l.punts = lletra.mida;
    l.negreta = lletra.negreta != 0;
    // Any non-zero value is on: the program's own "on" is -1.
    l.cursiva = lletra.cursiva != 0;
    l.color = static_cast<uint32_t>(lletra.color);
    if (!d.lletra(propietari, l))
        return "False";
    lletra.nom = l.nom;
    // Clamped before narrowing to 16 bits: 40000 points is stored as 32767 instead of wrapping to
    // a negative size.
    lletra.mida = static_cast<int16_t>(std::clamp(l.punts, 0, 32767));
    lletra.negreta = l.negreta ? -1 : 0;
    lletra.cursiva = l.cursiva ? -1 : 0;
    lletra.color = static_cast<int32_t>(l.color & 0xFFFFFFu);
    return "True";
}

namespace {

// Asks until the path chosen can be kept as Windows-1252 bytes; each refusal is told and the dialog comes back.
template <typename Dialeg>
std::string cami_representable(const Serveis& serveis, Dialeg dialeg)
{
    for (;;) {
        const QString triat = dialeg();
        const std::string refus = refus_nom(triat);
        if (refus.empty())
            return cp1252::de_qstring(triat);
        serveis.critic(refus);
    }
}

} // namespace

std::string dialeg_obrir(const Serveis& serveis, const std::string& titol, const std::string& carpeta,
                         const std::string& filtre, uint32_t flags, QWidget* propietari)
{
    Dialegs& d = dialegs_de(serveis);
    // Only bit 0x1000 of the flags reaches the dialog: flags_obrir (0x1804) has it set, 0x804 does
    // not.
    return cami_representable(
        serveis, [&] { return d.obrir(propietari, titol, carpeta, filtre, (flags & 0x1000u) != 0); });
}

std::string dialeg_desar(const Serveis& serveis, const std::string& titol, const std::string& carpeta,
                         const std::string& filtre, uint32_t, QWidget* propietari, const std::string& nom)
{
    Dialegs& d = dialegs_de(serveis);
    return cami_representable(serveis, [&] { return d.desar(propietari, titol, carpeta, filtre, nom); });
}

std::string obrir_fitxer_dialeg(const Serveis& serveis, QWidget* propietari, const std::string& carpeta,
                                const std::string& filtre, const std::string& titol)
{
    return dialeg_obrir(serveis, titol, carpeta, filtre, flags_obrir, propietari);
}

std::string desar_fitxer_dialeg(const Serveis& serveis, const std::string& nom, QWidget* propietari,
                                const std::string& carpeta, const std::string& filtre, const std::string& titol)
{
    if (!carpeta.empty()) {
        // The resolved path serves only to create the folder; the dialog is still given `carpeta`
        // as it came.
        const QString cami = camins::resoldre(carpeta);
        if (!QFileInfo::exists(cami))
            QDir().mkpath(cami); // a failure shows in the dialog itself
    }
    return dialeg_desar(serveis, titol, carpeta, filtre, flags_desar, propietari, nom);
}

std::string triar_color(Dialegs& d, QWidget* propietari, std::string_view color)
{
    // Text goes to a number, then to 32 bits, and back to text: "255" opens the dialog on pure
    // red, "-1" opens it with no preset.
    const double v = vb::val(color);
    const int32_t inicial = vb::clng_sat(v);
    return vb::num(dialeg_color(d, propietari, inicial));
}

std::string triar_font(Dialegs& d, QWidget* propietari, TipusLletra& lletra)
{
    return dialeg_lletra(d, propietari, lletra);
}

bool avis_modificacions(const Model& m, const Serveis& serveis)
{
    // Only -1 counts as modified; any other value, even a non-zero one, skips the question.
    if (m.modificat != -1)
        return false;
    return !serveis.critic_acceptar(traduir("Atencio"), missatge(30));
}
