#include "core/reproduir.h"

#include "text/cp1252.h"
#include "core/llistes.h"
#include "core/rellotge.h"
#include "core/textos/textos.h"
#include "text/vbtext.h"
#include "platform/espera.h"
#include "platform/mci.h"

#include <QGuiApplication>
#include <QScreen>

#include <cctype>
#include <cmath>
#include <optional>

namespace {

// The time of day in whole seconds, halves to even, on the continuous clock (a wait may span midnight).
double inici_en_segons() { return std::nearbyint(Rellotge::actual().segons()); }

bool es_hex(std::string_view s)
{
    return !s.empty() && s.size() <= 8 &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool acaba_en_avi(std::string_view nom) { return vb::ucase(vb::right(vb::trim(nom), 4)) == ".AVI"; }

void pas_de_tancament(mci::Mci& mci)
{
    std::string& obert = mci.media_obert();
    if (obert.empty())
        return;
    if (acaba_en_avi(obert)) {
        mci.enviar("close animation");
        mci.entorn().amagar_video();
    }
    mci.enviar("close " + obert);
    obert.clear();
}

} // namespace

std::optional<float> durada_so(mci::Mci& mci, std::string_view fitxer)
{
    const std::string nom = mci::nom_curt(fitxer);
    mci.enviar("Open " + nom + " alias SoundFile");
    mci.enviar("Set SoundFile time format milliseconds");
    std::string resposta;
    mci.enviar("Status SoundFile length", &resposta);
    // Closed whatever the answer: an alias left open would refuse every later measure.
    mci.enviar("Close SoundFile");
    resposta = resposta.substr(0, resposta.find('\0'));
    const std::string t = vb::trim(resposta);
    if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }) || t.size() > 9)
        return std::nullopt;
    return static_cast<float>(std::stol(t) / 1000.0);
}

int16_t reproduir_fitxer(mci::Mci& mci, std::string_view entrada)
{
    // 1. File and option; the wait in whole seconds.
    std::string fitxer(entrada);
    std::string opcio;
    const int64_t dos_punts = vb::instr(3, entrada, ":");
    if (entrada.size() >= 4 && dos_punts > 0) {
        fitxer = vb::left(entrada, dos_punts - 1);
        opcio = vb::mid(entrada, dos_punts + 1);
    }
    int espera_s = 0;
    // The whole sound ("T---") is waited for its exact length, and on to its end where the layer hears it later.
    std::optional<float> sencer_s;
    if (!opcio.empty() && opcio[0] == 'T') {
        if (opcio.substr(0, 4) == "T---") {
            fitxer = vb::left(entrada, static_cast<int64_t>(entrada.size()) - 5);
            sencer_s = durada_so(mci, fitxer);
            if (!sencer_s)
                return 0; // unmeasurable: nothing is paused, closed or played
        } else {
            const std::string x = opcio.substr(1);
            if (!es_hex(x))
                return 0;
            const auto decimes = static_cast<double>(std::stoll(x, nullptr, 16));
            espera_s = vb::clng_sat((decimes + 0.5) / 10.0);
        }
    }

    // 2. The engine must not hear the program itself.
    mci::EntornReproduccio& e = mci.entorn();
    if (e.estat_reconeixement() == -2)
        e.PararReconeixement();
    if (e.captura_nivell_so() == -2)
        e.FinalitzarCapturaNivellDeSo();

    // 3. Closing step.
    pas_de_tancament(mci);

    // 4. The device name.
    const std::string nom = mci::nom_curt(fitxer);

    bool tancat = false;
    if (!acaba_en_avi(nom)) {
        // 5. Sound: plays in the background; a timed part waits with events served, then closes.
        mci.enviar("play " + nom);
        if (sencer_s) {
            const double inici = Rellotge::actual().segons();
            espera::esperar_despatxant_fins(
                [&] {
                    if (Rellotge::actual().segons() < inici + *sencer_s)
                        return false;
                    std::string mode;
                    return mci.enviar("status " + nom + " mode", &mode) != mci::correcte || mode != "playing";
                },
                -1);
            mci.enviar("close " + nom);
            tancat = true;
        } else if (espera_s != 0) {
            const double inici = inici_en_segons();
            espera::esperar_despatxant_fins([&] { return Rellotge::actual().segons() > inici + espera_s; }, -1);
            mci.enviar("close " + nom);
            tancat = true;
        }
    } else {
        // 6. Video over the whole main window, no wait.
        QRect pantalla(0, 0, 1024, 768);
        if (QScreen* s = QGuiApplication::primaryScreen())
            pantalla = s->geometry();
        const unsigned long long wid = e.mostrar_video(pantalla.width(), pantalla.height());
        mci.enviar("open " + nom + " type AVIVideo alias animation parent " + std::to_string(wid) +
                      " style 1073741824");
        mci.enviar("put animation window at 1 1 " + std::to_string(pantalla.width() - 2) + " " +
                      std::to_string(pantalla.height() - 2));
        mci.enviar("play animation");
    }

    // 7. A nested call made during the wait may have named its own medium: that one stays named.
    if (!tancat)
        mci.media_obert() = nom;
    else if (mci.media_obert() == nom)
        mci.media_obert().clear();

    // 8. The engine goes on.
    if (e.estat_reconeixement() == -2)
        e.IniciarReconeixement();
    if (e.captura_nivell_so() == -2)
        e.IniciarCapturaNivellDeSo();
    return 0;
}

void reproduir(mci::Mci& mci, std::string_view entrada) { reproduir_fitxer(mci, entrada); }

void tancar_medi_obert(mci::Mci& mci)
{
    if (!mci.media_obert().empty())
        reproduir_fitxer(mci, "");
}

std::optional<int16_t> durada_llista(mci::Mci& mci, std::string_view linia)
{
    const std::string separador = "\xBB";
    const std::string espera = missatge(65);
    int16_t total = 0;
    for (int k = 1;; ++k) {
        const std::string e = element_llista(linia, k, separador);
        if (e.empty())
            return total;
        const auto llargada = static_cast<int64_t>(e.size());
        const int64_t p = vb::instr(e, ":T");
        // The chooser writes ":T0" and the hexadecimal tenths; from 25.6 s on those are four digits.
        const std::string despres = p > 0 ? vb::mid(e, p + 2) : std::string();
        const bool del_selector = despres.size() >= 4 && despres.size() <= 5 && despres[0] == '0' && es_hex(despres);
        if (llargada > 5 && p > 0 && (p > llargada - 5 || del_selector)) {
            double afegit = 0;
            if (vb::instr(e, ":T---") > 0) {
                const auto d = durada_so(mci, vb::left(e, llargada - 5));
                if (!d)
                    return std::nullopt;
                afegit = vb::cint_sat(*d);
            } else {
                const double t = vb::val("&H" + despres.substr(0, std::min<std::size_t>(
                                                                     despres.size(),
                                                                     static_cast<std::size_t>(std::find_if(despres.begin(), despres.end(), [](char c) { return !std::isxdigit(static_cast<unsigned char>(c)); }) - despres.begin()))));
                afegit = (t + 0.5) / 10.0;
            }
            total = vb::cint(total + afegit).value_or(total);
        }
        if (!espera.empty() && vb::instr(e, espera) > 0) {
            const double decimes = vb::val(vb::mid(e, static_cast<int64_t>(espera.size()) + 2));
            total = vb::cint(total + decimes / 10.0).value_or(total);
        }
    }
}
