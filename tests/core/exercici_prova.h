#pragma once
// Test exercises: a model with a program folder of its own, recording seams, and a rich exercise that uses
// every kind of value the file carries.
#include "core/llistes.h"
#include "core/model.h"
#include "core/serveis.h"
#include "core/textos/textos.h"
#include "support/caixes_enregistrades.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/finestra_exercici_gravada.h"
#include "text/cp1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace prova {

inline std::string bytes(const QString& s) { return cp1252::de_qstring(s); }

inline std::string llegir_fitxer(const std::string& cami)
{
    QFile f(cp1252::a_qstring(cami));
    if (!f.open(QIODevice::ReadOnly))
        return "<absent>";
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

inline void escriure_fitxer(const std::string& cami, const std::string& dades)
{
    QFile f(cp1252::a_qstring(cami));
    if (f.open(QIODevice::WriteOnly))
        f.write(dades.data(), static_cast<qint64>(dades.size()));
}

// CR LF lines of a file, without their line ends.
inline std::vector<std::string> linies(const std::string& dades)
{
    std::vector<std::string> r;
    std::size_t i = 0;
    while (i < dades.size()) {
        std::size_t fi = dades.find("\r\n", i);
        if (fi == std::string::npos) {
            r.push_back(dades.substr(i));
            break;
        }
        r.push_back(dades.substr(i, fi - i));
        i = fi + 2;
    }
    return r;
}

// A program folder and an exercise folder of its own, the services (their boxes recording), the main window and
// the devices recording, the current folder and language put back at the end.
class Entorn {
public:
    Entorn()
    {
        QDir(arrel.path()).mkpath(QStringLiteral("programa"));
        QDir(arrel.path()).mkpath(QStringLiteral("exercicis/projecte"));
        programa = bytes(arrel.path()) + "/programa";
        exercicis = bytes(arrel.path()) + "/exercicis/projecte";
        qputenv("QUIBOLET_CARPETA", arrel.path().toLocal8Bit() + "/programa");
        caixes = std::make_shared<CaixesEnregistrades>();
        m = std::make_unique<Model>();
        serveis.caixes = caixes.get();
        finestra.rectangle = Rectangle{0, 0, 800, 600};
        QDir::setCurrent(cp1252::a_qstring(exercicis));
    }
    ~Entorn()
    {
        QDir::setCurrent(cwd_abans);
        idioma() = idioma_abans;
        qunsetenv("QUIBOLET_CARPETA");
    }
    Entorn(const Entorn&) = delete;
    Entorn& operator=(const Entorn&) = delete;

    QTemporaryDir arrel;
    std::string programa, exercicis;
    std::shared_ptr<CaixesEnregistrades> caixes;
    // The services the exercise's files are handed: boxes recording.
    Serveis serveis;
    // What the exercise's reset and files asked of the main window (the captions set).
    FinestraExerciciGravada finestra;
    // What the exercise's reset and files asked of the devices.
    DispositiusExerciciGravats dispositius;
    std::unique_ptr<Model> m;

private:
    QString cwd_abans = QDir::currentPath();
    std::string idioma_abans = idioma();
};

// Every Windows-1252 byte a sound-level code can carry (126..254), the undefined ones included.
inline std::string codis_nivell()
{
    std::string r;
    for (int b = 126; b <= 254; b += 3) {
        if (b == 148) // the typographic quote stands for '"' in files; keep it out of the byte walk
            continue;
        r += 'S';
        r += static_cast<char>(b);
        r += static_cast<char>(b == 254 ? 126 : b + 1);
    }
    return r + "S\x81\x8D" "S\x8F\x90" "S\x9D\xFE";
}

// A list text in the user's language from Catalan keywords, with references in `carpeta`.
inline std::string llista(const std::string& catala) { return traduir_ordres(catala, 1); }

// A model that uses every kind of value: several items and zones, fractional times, every list kind, sound
// codes with bytes 126..254, the separators 177/181/187, cards, slot F. References are in the form a load
// gives them: absolute in `carpeta`, except entries with options, which the list routines keep relative.
inline void omplir_ric(Model& m, const std::string& carpeta, int n_items = 3, int n_zones = 2)
{
    const std::string c = carpeta + "/";
    const char s187 = '\xBB', s177 = '\xB1', s181 = '\xB5';
    m.items.assign(static_cast<std::size_t>(n_items) + 1, ItemExercici{});
    for (int i = 1; i <= n_items; ++i) {
        ItemExercici& it = m.items[static_cast<std::size_t>(i)];
        for (std::size_t k = 0; k < it.opcions_teclat.size(); ++k)
            it.opcions_teclat[k] = static_cast<int16_t>((k + static_cast<std::size_t>(i)) % 2);
        for (std::size_t k = 0; k < 8; ++k)
            it.opcions_joystick[k] = static_cast<int16_t>((k + 1) % 2);
        it.veus[1] = 1;
        it.veus[10] = 1;
        it.veus[15] = 1; // slot F
        it.nivell_so = {1, 12, 100};
        for (std::size_t k = 0; k < 12; ++k)
            it.opcions_webcam[k] = static_cast<int16_t>(k % 3 == 0);
        it.opcions_ratoli = {1, 0, 1, 1};
        it.zones_ratoli = "H01H02";
        it.zones_webcam = "W02";
        it.temps_be = .5f;
        it.temps_mal = 1.25f;
        it.temps_accio = 5;
        it.durada_estimul = .1f;
        it.llista_codis = "T41T42" + codis_nivell();
        it.serie = std::string("HFFI01N02") + "S" + '\x7E' + '\xFE';
        it.targetes = "I01I02";
        it.zones_escaneig = "N01N02";
        // Entries with options stay relative in memory too (the list routines leave them as stored).
        it.estimuls = llista("2" + std::string(1, s187) + "a.bmp:P050" + s187 + "ESPERA_10" + s187 + c + "c.gif" +
                             "|" + "sub/b.wav:T---" + s187 + s177 + s187 + c + "d.avi");
        it.reservat = std::string("res, amb coma ") + s181 + s187 + s177 + std::to_string(i);
        it.reaccions_be = llista("1" + std::string(1, s187) + "FONT_Arial 24 -1 0" + s187 + c + "be.wav");
        it.reaccions_mal = llista("2" + std::string(1, s187) + "CFONT_255" + s187 + "GFONS_" + c + "fons.bmp___" +
                                  "|" + c + "mal.wav ");
    }
    m.color_fons = 0x123456;
    m.lletra_exercici = TipusLletra{"Comic Sans MS", 32, 255, 0, -1};
    m.modus_finestra = 1;
    m.llista_sons = "1,A,F,";
    m.reservat_llarg = -70000;
    m.reservat_enter = -3;
    m.decimes_reconeixement = 7;
    m.consigna = llista("FONT_Arial 20 0 0") + s187 + c + "consigna.wav";
    m.temps_consigna = 12;
    m.consigna_estimul = 1;
    m.temps_total = 600;
    m.modificar_tots_estimul = -1;
    m.modificar_tots_be = -1;
    m.modificar_tots_mal = 0;
    m.temps_accio_defecte = 2.5f;
    m.durada_estimul_defecte = .5f;
    m.temps_be_defecte = -.5f;
    m.temps_mal_defecte = 3;
    m.sequencial = "1";
    m.fitxer_fons = "fons.jpg:P100";
    m.ajust_fons = 1;
    m.so_fons = c + "musica.mid";
    m.modificar_tots_temps = 0;
    m.zones.assign(static_cast<std::size_t>(n_zones) + 1, Zona{});
    m.zones[0] = Zona{0, 0, 1024, 768, "", "", ""};
    for (int z = 1; z <= n_zones; ++z)
        m.zones[static_cast<std::size_t>(z)] =
            Zona{10 * z, 20 * z, 100 + z, 200 + z, c + "zona" + std::to_string(z) + ".bmp",
                 z % 2 ? cp1252::majuscules(missatge(5)) + "_Text " + std::to_string(z) : "_", c + "z.wav"};
    m.exercici_seguent = c + "seguent.qbl";
    m.so_be = c + "propi_be.wav";
    m.n_targetes = 2;
    m.targetes_rfid = "#04A1B2=1#0000FF=2#";
    m.fitxer_targetes = c + "targetes.rfi";
    m.targetes_modificades = -1;
}

} // namespace prova
