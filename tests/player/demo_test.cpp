// The demo the program writes for itself, as a teacher meets it: opened in the planning window, left unchanged
// and saved, it is the same file, its items keeping the times it gives them; saved into another folder, or through
// a link to its own, it names the same files; its media are found in the program's file chooser under their own
// types.
#include "player/form1_prova.h"

#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/textos/textos.h"
#include "dialogs/rec_graf.h"
#include "dialogs/triar_fitxer.h"
#include "editor/planificar.h"
#include "platform/camins.h"
#include "platform/imatges.h"
#include "player/capa_zones.h"
#include "player/controls_form1.h"
#include "player/demo.h"
#include "player/escenari.h"
#include "support/dialegs_guionats.h"
#include "support/modal.h"
#include "support/pantalla_x.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST_F(Form1Prova, LaDemoObertaAlPlanificadorIDesadaEsElMateixFitxer)
{
    ASSERT_EQ(escriure_demo(cp1252::de_qstring(cami("demo"))), "");
    const QString qbl = cami("demo/demo.qbl");
    const QByteArray abans = llegir(qbl);
    ASSERT_FALSE(abans.isEmpty());

    Form1& w = jugador();
    auto dialegs = std::make_shared<DialegsGuionats>();
    w.serveis().dialegs = dialegs;
    dialegs->respostes_fitxer = {qbl};
    w.menus().accio("mn_disc", 1)->trigger();
    ASSERT_EQ(m.fitxer_actual, cp1252::de_qstring(qbl));
    ASSERT_EQ(m.n_items(), 2);

    bool obert = false;
    en_modal<planificar>([&](planificar* e) {
        obert = true;
        e->menus().accio(QStringLiteral("mn_sortir"))->trigger();
    });
    w.menus().accio("mn_FITXERS")->trigger();
    ASSERT_TRUE(obert);
    // Nothing was asked, nothing changed.
    EXPECT_TRUE(caixes.mostrades.empty()) << (caixes.mostrades.empty() ? "" : caixes.mostrades[0].text);
    EXPECT_EQ(m.modificat, 0);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_FLOAT_EQ(m.items[static_cast<size_t>(i)].temps_be, 2) << i;
        EXPECT_FLOAT_EQ(m.items[static_cast<size_t>(i)].temps_accio, 5) << i;
    }

    dialegs->respostes_fitxer = {qbl};
    w.menus().accio("mn_disc", 2)->trigger();
    EXPECT_EQ(llegir(qbl), abans);
}

// The demo the program writes, opened through the file menu (Opcions › Fitxers › Obrir) with scripted dialogs.
class DemoProva : public Form1Prova {
protected:
    void obrir_demo()
    {
        ASSERT_EQ(escriure_demo(cp1252::de_qstring(cami("demo"))), "");
        Form1& w = jugador();
        dialegs = std::make_shared<DialegsGuionats>();
        w.serveis().dialegs = dialegs;
        dialegs->respostes_fitxer = {cami("demo/demo.qbl")};
        w.menus().accio("mn_disc", 1)->trigger();
        ASSERT_EQ(m.n_items(), 2);
    }
    std::shared_ptr<DialegsGuionats> dialegs;
};

// Every file the exercise names, as the run finds it: each list entry that is a medium (a sized picture too),
// the background and the zones' pictures, made absolute against the current folder.
std::vector<std::string> fitxers_anomenats(const Model& m)
{
    std::vector<std::string> fitxers;
    const auto afegir = [&](const std::string& entrada) {
        fitxers.push_back(cp1252::de_qstring(QFileInfo(camins::resoldre(part_fitxer(entrada, 0))).absoluteFilePath()));
    };
    const std::string separador(1, separador_element);
    for (int it = 1; it <= m.n_items(); ++it) {
        const ItemExercici& item = m.items[static_cast<size_t>(it)];
        for (const std::string& llista : {item.estimuls, item.reaccions_be, item.reaccions_mal}) {
            std::vector<std::string> linies;
            separar_llista(llista, linies);
            for (size_t k = 1; k < linies.size(); ++k)
                for (int e = 1; e <= comptar_elements(linies[k], separador); ++e)
                    if (const std::string entrada = element_llista(linies[k], e, separador);
                        tipus_entrada(entrada, true) != TipusEntrada::ordre)
                        afegir(entrada);
        }
    }
    afegir(m.fitxer_fons);
    for (int z = 1; z <= m.n_zones(); ++z)
        afegir(m.zones[static_cast<size_t>(z)].imatge);
    return fitxers;
}

// Saved by the teacher into another folder (Opcions › Fitxers › Desar) and opened from there, the demo names the
// same files: the sized pictures ("be.bmp:P030") as much as the rest. Saved there again, it stays the same file.
TEST_F(DemoProva, LaDemoDesadaAUnaAltraCarpetaAnomenaElsMateixosFitxers)
{
    ASSERT_NO_FATAL_FAILURE(obrir_demo());
    Form1& w = *f;
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("altra")));
    const QString nou = cami("altra/nou.qbl");
    const std::vector<std::string> abans = fitxers_anomenats(m);
    ASSERT_GE(abans.size(), 7u);
    for (const std::string& f : abans)
        ASSERT_TRUE(QFileInfo(cp1252::a_qstring(f)).isFile()) << f;

    dialegs->respostes_fitxer = {nou};
    w.menus().accio("mn_disc", 2)->trigger();
    const QByteArray desat = llegir(nou);
    ASSERT_FALSE(desat.isEmpty());
    // The same exercise saved once more where it now is (the menu makes that folder the current one first).
    dialegs->respostes_fitxer = {nou};
    w.menus().accio("mn_disc", 2)->trigger();
    EXPECT_EQ(llegir(nou), desat);
    EXPECT_TRUE(caixes.mostrades.empty()) << (caixes.mostrades.empty() ? "" : caixes.mostrades[0].text);

    dialegs->respostes_fitxer = {nou};
    w.menus().accio("mn_disc", 1)->trigger();
    ASSERT_EQ(m.fitxer_actual, cp1252::de_qstring(nou));
    EXPECT_EQ(fitxers_anomenats(m), abans);
}

// The colour the pupil sees at a point of a widget of the window: the window's own pixels, grabbed whole.
QColor color_vist(QWidget& finestra, const QWidget& on, const QPoint& punt)
{
    return finestra.grab().toImage().pixelColor(on.mapTo(&finestra, punt));
}

// The demo with its background and zone 1's picture as the picture chooser writes them with "Pantalla Sencera" and
// "Percentatge" (fons.bmp:P100, sol.gif:P030), saved, then saved by the teacher into another folder (Opcions ›
// Fitxers › Desar) and opened from there: its run shows the background, and the sun in its zone.
TEST_F(DemoProva, LaDemoAmbOpcionsDesadaAUnaAltraCarpetaEsVeuAmbElFonsIElSol)
{
    ASSERT_NO_FATAL_FAILURE(obrir_demo());
    Form1& w = *f;
    m.fitxer_fons = "fons.bmp:P100";
    m.zones[1].imatge = "sol.gif:P030";
    for (int menu : {2, 1}) { // saved into its own file, opened again
        dialegs->respostes_fitxer = {cami("demo/demo.qbl")};
        w.menus().accio("mn_disc", menu)->trigger();
    }
    ASSERT_EQ(m.fitxer_fons, "fons.bmp:P100");
    ASSERT_EQ(m.zones[1].imatge, "sol.gif:P030");
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("altra")));
    for (int menu : {2, 1}) {
        dialegs->respostes_fitxer = {cami("altra/nou.qbl")};
        w.menus().accio("mn_disc", menu)->trigger();
    }
    ASSERT_EQ(m.fitxer_actual, cp1252::de_qstring(cami("altra/nou.qbl")));
    EXPECT_TRUE(caixes.mostrades.empty()) << (caixes.mostrades.empty() ? "" : caixes.mostrades[0].text);

    rellotge_en_marxa(); // the run's waits end as time passes
    w.execucio().engegar_exercici();
    const ControlsForm1& c = w.controls();
    // The background on the grass between the zones, below the stimulus: the demo's own picture there.
    ASSERT_TRUE(c.ImaTge_fons->isVisible());
    const QImage fons(cami("demo/fons.bmp"));
    const QRect g = c.ImaTge_fons->rect();
    const QPoint herba(g.width() * 512 / fons.width(), g.height() * 600 / fons.height());
    const QColor vist_fons = color_vist(w, *c.ImaTge_fons, herba);
    EXPECT_TRUE(prop(vist_fons, fons.pixelColor(512, 600), 17)) << vist_fons.name().toStdString();
    // The sun in the middle of its zone.
    const ImatgeZona& sol = c.imatges_zona->imatge(1);
    ASSERT_TRUE(sol.visible);
    const QColor vist_sol = color_vist(w, *c.imatges_zona, sol.lloc.center());
    EXPECT_TRUE(prop(vist_sol, QColor(250, 200, 40), 17)) << vist_sol.name().toStdString();
    w.execucio().exercici_atura();
}

// The demo opened through a link to its folder and saved there under another name is the file a save through the
// folder's real path writes, which is the demo itself: its pictures and sounds named from its folder.
TEST_F(DemoProva, LaDemoObertaPerUnEnllacIDesadaEsElFitxerDelCamiReal)
{
    ASSERT_NO_FATAL_FAILURE(obrir_demo());
    Form1& w = *f;
    const QByteArray demo = llegir(cami("demo/demo.qbl"));
    dialegs->respostes_fitxer = {cami("demo/real.qbl")};
    w.menus().accio("mn_disc", 2)->trigger();
    EXPECT_EQ(linies_diferents(llegir(cami("demo/real.qbl")), demo), std::vector<std::string>{});

    ASSERT_TRUE(QFile::link(cami("demo"), cami("enllac")));
    dialegs->respostes_fitxer = {cami("enllac/demo.qbl")};
    w.menus().accio("mn_disc", 1)->trigger();
    ASSERT_EQ(m.fitxer_actual, cp1252::de_qstring(cami("enllac/demo.qbl")));
    dialegs->respostes_fitxer = {cami("enllac/copia.qbl")};
    w.menus().accio("mn_disc", 2)->trigger();
    EXPECT_EQ(linies_diferents(llegir(cami("enllac/copia.qbl")), demo), std::vector<std::string>{});
    EXPECT_TRUE(caixes.mostrades.empty()) << (caixes.mostrades.empty() ? "" : caixes.mostrades[0].text);
}

// Each medium the demo names, opened in the file chooser the teacher changes it with (a zone's picture and the
// background in the picture chooser, a list entry's in the entry chooser): the chooser lists it under its own
// type, not only under "Tots els fitxers" (whose choice becomes a text the pupil reads), and previews a picture.
// A zone's picture is transparent around its figure, so that the background shows there.
TEST_F(DemoProva, LaDemoEsTrobaAlTriadorDeFitxers)
{
    ASSERT_NO_FATAL_FAILURE(obrir_demo());
    Form1& w = *f;

    struct Medi {
        std::string fitxer;
        int triador; // the chooser's caption
    };
    std::vector<Medi> medis{{m.fitxer_fons, 34}};
    for (int z = 1; z <= 2; ++z) {
        const std::string& imatge = m.zones[static_cast<size_t>(z)].imatge;
        medis.push_back({imatge, 34});
        const QImage i = imatges::carregar(imatge);
        ASSERT_FALSE(i.isNull()) << imatge;
        EXPECT_EQ(qAlpha(i.pixel(0, 0)), 0) << imatge;
        EXPECT_EQ(qAlpha(i.pixel(i.width() / 2, i.height() / 2)), 255) << imatge;
    }
    const std::string separador(1, separador_element);
    for (int it = 1; it <= 2; ++it) {
        const ItemExercici& item = m.items[static_cast<size_t>(it)];
        for (const std::string& llista : {item.estimuls, item.reaccions_be}) {
            std::vector<std::string> linies;
            separar_llista(llista, linies);
            for (size_t k = 1; k < linies.size(); ++k)
                for (int e = 1; e <= comptar_elements(linies[k], separador); ++e)
                    // Orders ("CAPÇALERA_...") name no file.
                    if (const std::string f = part_fitxer(element_llista(linies[k], e, separador), 0);
                        QFileInfo(cp1252::a_qstring(f)).isFile())
                        medis.push_back({f, 1});
        }
    }
    ASSERT_GE(medis.size(), 7u);
    for (const Medi& medi : medis) {
        SCOPED_TRACE(medi.fitxer);
        const QString nom = QFileInfo(cp1252::a_qstring(medi.fitxer)).fileName();
        const bool imatge = !nom.endsWith(QStringLiteral(".wav"));
        QString tipus, triat;
        bool previsualitzat = false;
        const QPointer<QTimer> vigilant = en_modal<RecGraf>([&](RecGraf* f) {
            tipus = f->Tipus_fitxer->currentText();
            triat = f->seleccio_file1();
            previsualitzat = !f->Image1->pixmap().isNull();
            f->Command1[1]->click();
        });
        triar_fitxer(m, w.serveis(), gravador_mci, medi.fitxer, nullptr, missatge(medi.triador));
        acabar_modal(vigilant);
        EXPECT_EQ(tipus.toStdString(), cp1252::a_qstring(missatge(imatge ? 39 : 40)).toStdString());
        EXPECT_EQ(triat.toStdString(), nom.toStdString());
        EXPECT_EQ(previsualitzat, imatge);
    }
}

} // namespace
