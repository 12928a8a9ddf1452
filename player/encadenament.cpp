#include "player/encadenament.h"

#include "core/ajustos.h"
#include "core/fitxer_qbl.h"
#include "core/menu_general.h"
#include "core/model.h"
#include "core/rellotge.h"
#include "core/textos/textos.h"
#include "platform/caixes.h"
#include "platform/camins.h"
#include "platform/ini.h"
#include "platform/punter.h"
#include "player/estat_jugador.h"
#include "player/informe.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

std::vector<std::string> llistar_exercicis(const QString& carpeta)
{
    std::vector<std::string> out;
    const QStringList noms = QDir(carpeta).entryList({QStringLiteral("*qbl")}, QDir::Files,
                                                     QDir::Name | QDir::IgnoreCase);
    out.reserve(static_cast<size_t>(noms.size()));
    // A name the exercise files cannot keep would be looked up under '?' and never found: it is no exercise to
    // chain to, as the start window refuses it.
    for (const QString& n : noms)
        if (!cp1252::primer_no_representable(n))
            out.push_back(cp1252::de_qstring(n));
    return out;
}

std::string triar_exercici_seguent(const std::string& exercici_seguent, const std::vector<std::string>& llista,
                                   const std::string& actual, Atzar& atzar)
{
    const std::string actual_maj = vb::ucase(actual);
    auto es_actual = [&](size_t i) { return vb::ucase(llista[i]) == actual_maj; };
    // The file after the current one; "" when it is last or not in the listing.
    auto seguent_de_actual = [&]() -> std::string {
        for (size_t i = 0; i < llista.size(); ++i)
            if (es_actual(i))
                return i + 1 < llista.size() ? llista[i + 1] : std::string();
        return {};
    };

    if (exercici_seguent == "1" || exercici_seguent == " 1")
        return seguent_de_actual();
    if (exercici_seguent == "2" || exercici_seguent == " 2") {
        if (llista.empty())
            return {};
        const int n = std::clamp(static_cast<int>(100 * atzar.treure()), 0, 99);
        // The n-th file counted cyclically from the first (the first for n = 0 or 1).
        const size_t i = static_cast<size_t>(std::max(n, 1) - 1) % llista.size();
        if (es_actual(i))
            return seguent_de_actual();
        return llista[i];
    }
    return exercici_seguent;
}

std::string normalitzar_cami(const std::string& cami)
{
    if (cami.empty())
        return {};
    const QString resolt = camins::resoldre(cami);
    const QFileInfo fi(resolt);
    QString absolut = fi.exists() ? fi.canonicalFilePath() : QString();
    if (absolut.isEmpty())
        absolut = QDir::cleanPath(fi.absoluteFilePath());
    return cp1252::de_qstring(absolut);
}

Encadenament::Encadenament(Model& model, EstatJugador& jugador, EstatTorn& torn, Caixes& caixes,
                           CicleExercici& cicle, ReaccionsRun& reaccions, MenuGeneralRun& menu, Punter& punter,
                           EstatMenu& estat_menu, FinestraExercici& finestra, DispositiusExercici& dispositius,
                           const Serveis& serveis)
    : m_(model), e_(jugador), t_(torn), caixes_(caixes), cicle_(cicle), reaccions_(reaccions), menu_(menu),
      punter_(punter), estat_menu_(estat_menu), finestra_(finestra), d_(dispositius), serveis_(serveis)
{
}

bool Encadenament::carregar_qbl(std::string cami)
{
    // Taken by value: the path may be one of the model's own texts, which the reset empties.
    nou_exercici(m_, finestra_, d_, t_.execucio);
    const bool carregat = llegir_qbl(m_, finestra_, d_, serveis_, cami);
    punter_.mostrar_del_tot();
    if (e_.informe_flag != 0)
        prep_informe(t_.informe, t_.informe_detall, caixes_);
    t_.salt_pendent.assign(1, '1'); // item 1 next (assign: GCC 12 misreads a literal here)
    return carregat;
}

void Encadenament::ENGEGA_general_home_fitxer()
{
    // One shared form on both sides: a home file written on Windows, or in another spelling of the same
    // path, must still be recognised as the current exercise.
    if (normalitzar_cami(m_.home_fitxer) != normalitzar_cami(m_.fitxer_actual)) {
        // A copy: the reaction may load another exercise, which resets the model's texts.
        const std::string linia = m_.home_fitxer;
        reaccions_.executar_reaccio(linia, 1);
        return;
    }
    // The general menu's own count: the menu start checks its pages against the same number.
    int16_t& n_menu = estat_menu_.n_menu;
    const std::string num = ini::llegir(fitxer_ajustos(), "menu", "num");
    if (!num.empty())
        n_menu = vb::cint_sat(vb::val(num));
    if (n_menu <= 0) {
        caixes_.mostrar(missatge(92), Caixes::Botons::ok, Caixes::Icona::cap);
        return;
    }
    // The menu is a new run: the devices of the current one are released first, or they would be started
    // a second time on top of it.
    cicle_.exercici_atura();
    menu_.menu_engegar(0);
    e_.mode_inici = 0;
    menu_.descarregar_inici();
}
