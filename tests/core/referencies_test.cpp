// The model's file references through real saves and loads: an exercise written into its folder, opened from
// there (its folder the current one, as the file menu makes it), and saved into another folder or through a link
// to its own.
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "platform/camins.h"

#include "core/exercici_prova.h"
#include "support/fitxers_prova.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using prova::Entorn;
using prova::llegir_fitxer;

namespace {

const std::string E = "\xBB";
using Linies = std::vector<std::string>;

// The lines where the file differs from `bytes`: none when it holds them.
Linies diferencies(const std::string& fitxer, const std::string& bytes)
{
    return linies_diferents(QByteArray::fromStdString(llegir_fitxer(fitxer)), QByteArray::fromStdString(bytes));
}

class Referencies : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The exercise's folder by its real path, as the current folder gives it once a load has made it current.
        a = prova::bytes(QFileInfo(cp1252::a_qstring(e.exercicis)).canonicalFilePath());
        b = a + "/../copia";
        ASSERT_TRUE(QDir().mkpath(cp1252::a_qstring(b)));
        b = prova::bytes(QFileInfo(cp1252::a_qstring(b)).canonicalFilePath());
        nou_exercici(*e.m, e.finestra, e.dispositius);
    }
    void fitxer(const std::string& nom)
    {
        QFile f(cp1252::a_qstring(a + "/" + nom));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(f).absolutePath()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << nom;
    }
    // The model as a load of `cami` leaves it, with the file's folder the current one.
    std::unique_ptr<Model> obrir(const std::string& cami)
    {
        auto m = std::make_unique<Model>();
        nou_exercici(*m, e.finestra, e.dispositius);
        EXPECT_TRUE(llegir_qbl(*m, e.finestra, e.dispositius, e.serveis, cami)) << cami;
        return m;
    }
    // Saved as the file menu saves: the names relative to the current folder, the exercise's own.
    void desar(Model& m, const std::string& cami, const std::string& origen)
    {
        ASSERT_TRUE(desar_qbl(m, e.finestra, e.serveis, cami, origen))
            << (e.caixes->textos().empty() ? "" : e.caixes->textos()[0]);
    }

    Entorn e;
    std::string a, b; // the exercise's folder and another one beside it
};

// Every file reference of the model, a list or a single name, may carry options ("fons.bmp:P100", as the picture
// chooser writes a full-screen or a sized picture) and is then kept relative to the exercise's folder. Saved into
// another folder, each names the same file from there; saved into its own folder, the file is the one it was.
TEST_F(Referencies, DesatAUnaAltraCarpetaCadaNomAmbOpcionsNomenaElMateixFitxer)
{
    Model& m = *e.m;
    m.zones.push_back(Zona{10, 10, 200, 200, "", "_Sol", ""});
    struct Camp {
        std::string& (*de)(Model&); // the field, in any model
        std::string valor;          // as the model holds it after a load: each name with options relative
        std::string complet;        // saved into the other folder and opened from there
    };
    const std::string c = a + "/";
    const std::vector<Camp> camps = {
        {[](Model& x) -> std::string& { return x.items[1].estimuls; },
         "1" + E + "sol.bmp:P025" + E + "CAPÇALERA_On és el sol?"_cp,
         "1" + E + c + "sol.bmp:P025" + E + "CAPÇALERA_On és el sol?"_cp},
        {[](Model& x) -> std::string& { return x.items[1].reaccions_be; }, "2" + E + "be.bmp:P030|sub/be.wav:T2",
         "2" + E + c + "be.bmp:P030|" + c + "sub/be.wav:T2"},
        {[](Model& x) -> std::string& { return x.items[1].reaccions_mal; }, "1" + E + "mal.wav:T1",
         "1" + E + c + "mal.wav:T1"},
        {[](Model& x) -> std::string& { return x.consigna; }, "consigna.wav:T1", c + "consigna.wav:T1"},
        {[](Model& x) -> std::string& { return x.fitxer_fons; }, "fons.bmp:P100", c + "fons.bmp:P100"},
        {[](Model& x) -> std::string& { return x.so_fons; }, "musica.wav:T---", c + "musica.wav:T---"},
        {[](Model& x) -> std::string& { return x.zones[1].imatge; }, "sol.gif:P030", c + "sol.gif:P030"},
        {[](Model& x) -> std::string& { return x.zones[1].so; }, "zona.wav:T1", c + "zona.wav:T1"},
        {[](Model& x) -> std::string& { return x.so_be; }, "propi_be.wav:T1", c + "propi_be.wav:T1"},
        {[](Model& x) -> std::string& { return x.so_mal; }, "propi_mal.wav:T1", c + "propi_mal.wav:T1"},
        {[](Model& x) -> std::string& { return x.exercici_seguent; }, "seguent.qbl:1", c + "seguent.qbl:1"},
        {[](Model& x) -> std::string& { return x.fitxer_patrons; }, "sons.pat:1", c + "sons.pat:1"},
    };
    for (const Camp& camp : camps) {
        camp.de(m) = camp.valor;
        for (std::size_t p = camp.valor.find(':'); p != std::string::npos; p = camp.valor.find(':', p + 1)) {
            // Each file named: from its entry's start to its colon.
            const std::size_t inici = camp.valor.find_last_of(E + "|", p);
            const std::size_t de = inici == std::string::npos ? 0 : inici + 1;
            ASSERT_NO_FATAL_FAILURE(fitxer(camp.valor.substr(de, p - de)));
        }
    }
    const std::string original = a + "/ex.qbl";
    ASSERT_NO_FATAL_FAILURE(desar(m, original, a));
    const std::string bytes = llegir_fitxer(original);

    auto obert = obrir(original);
    ASSERT_NO_FATAL_FAILURE(desar(*obert, b + "/copia.qbl", carpeta_treball()));
    auto copia = obrir(b + "/copia.qbl");
    ASSERT_EQ(carpeta_treball(), b);
    Model& mc = *copia;
    for (const Camp& camp : camps)
        EXPECT_EQ(camp.de(mc), camp.complet) << camp.valor;
    EXPECT_TRUE(QFileInfo(camins::resoldre(part_fitxer(mc.fitxer_fons, 0))).isFile()) << mc.fitxer_fons;

    // Back into the exercise's own folder, opened from there: the same bytes as ever.
    auto de_nou = obrir(original);
    ASSERT_NO_FATAL_FAILURE(desar(*de_nou, original, carpeta_treball()));
    EXPECT_EQ(diferencies(original, bytes), Linies{});
}

// A text the pupil reads is no file, whatever dots and colons it holds, and neither is a name that the
// exercise's folder does not hold: saved into another folder, both stay as they were written.
TEST_F(Referencies, UnTextNoEsUnFitxer)
{
    ASSERT_NO_FATAL_FAILURE(fitxer("be.bmp"));
    const std::string text = "Molt bé. Ara: el sol"_cp;
    e.m->items[1].reaccions_be = "3" + E + text + "|be.bmp:P030|falta.bmp:P030";
    ASSERT_NO_FATAL_FAILURE(desar(*e.m, a + "/ex.qbl", a));
    auto obert = obrir(a + "/ex.qbl");
    ASSERT_NO_FATAL_FAILURE(desar(*obert, b + "/copia.qbl", carpeta_treball()));
    EXPECT_NE(llegir_fitxer(b + "/copia.qbl").find("\"3" + E + text + "|" + a + "/be.bmp:P030|falta.bmp:P030\""),
              std::string::npos);
    EXPECT_EQ(obrir(b + "/copia.qbl")->items[1].reaccions_be, "3" + E + text + "|" + a + "/be.bmp:P030|falta.bmp:P030");
}

// An exercise opened through a link to its folder names its files by the folder's real path (the current folder's):
// saved through the link, into the same folder, it is the file saved through the real path, byte for byte, whichever
// form of the folder the save is told the names come from.
TEST_F(Referencies, UnDesatPerUnEnllacEsElDesatPelCamiReal)
{
    const std::string enllac = prova::bytes(QDir::cleanPath(cp1252::a_qstring(a + "/../enllac")));
    ASSERT_TRUE(QFile::link(cp1252::a_qstring(a), cp1252::a_qstring(enllac)));
    for (const char* nom : {"fons.bmp", "sol.gif", "sol.bmp", "be.wav"})
        ASSERT_NO_FATAL_FAILURE(fitxer(nom));
    Model& m = *e.m;
    const std::string c = a + "/";
    m.fitxer_fons = c + "fons.bmp";
    m.zones.push_back(Zona{10, 10, 200, 200, c + "sol.gif", "_Sol", c + "be.wav"});
    m.items[1].estimuls = "1" + E + c + "sol.bmp" + E + "sol.bmp:P025" + E + "GFONS_" + c + "fons.bmp";
    m.items[1].reaccions_be = "1" + E + c + "be.wav";
    m.consigna = c + "be.wav";
    m.n_targetes = 1;
    m.targetes_rfid = "#AB12=1#";
    m.targetes_modificades = -1;
    ASSERT_NO_FATAL_FAILURE(desar(m, a + "/ex.qbl", a));
    const std::string bytes = llegir_fitxer(a + "/ex.qbl");
    ASSERT_EQ(bytes.find(a), std::string::npos);

    auto per_real = obrir(a + "/ex.qbl");
    ASSERT_NO_FATAL_FAILURE(desar(*per_real, a + "/real.qbl", carpeta_treball()));
    EXPECT_EQ(diferencies(a + "/real.qbl", bytes), Linies{});
    for (const bool origen_real : {true, false}) {
        SCOPED_TRACE(origen_real ? "names from the real path" : "names from the link");
        auto obert = obrir(enllac + "/ex.qbl");
        ASSERT_EQ(obert->fitxer_fons, c + "fons.bmp");
        const std::string origen = origen_real ? carpeta_treball() : enllac;
        ASSERT_NO_FATAL_FAILURE(desar(*obert, enllac + "/copia.qbl", origen));
        EXPECT_EQ(diferencies(enllac + "/copia.qbl", bytes), Linies{});
    }
}

} // namespace
