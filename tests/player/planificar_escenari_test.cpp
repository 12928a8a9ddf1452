// From the editor to the player, on the real main window: a new exercise is built in the planning window that the
// main window's menu opens, by driving its widgets (the cells through the order-cell window, each item's expected
// action through the action dialog's keyboard page, the time boxes, the item buttons); it is saved, read back and
// run, and every item, list and time comes back.
#include "player/form1_prova.h"

#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/reproduir.h"
#include "core/textos/textos.h"
#include "dialogs/accions.h"
#include "dialogs/accions_teclat.h"
#include "dialogs/accions_zones.h"
#include "dialogs/editor_zones.h"
#include "editor/finestra2.h"
#include "editor/planificar.h"
#include "platform/mci.h"
#include "platform/punter.h"
#include "player/inici.h"
#include "player/menus_form1.h"
#include "support/cap_servei.h"
#include "support/dialegs_guionats.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/finestra_exercici_gravada.h"
#include "support/mci_gravador.h"
#include "support/modal.h"
#include "support/espera_carrega.h"

#include <QApplication>
#include <QCheckBox>
#include <functional>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const std::string S = "\xBB";

class PlanificarEscenari : public Form1Prova {
protected:
    void SetUp() override
    {
        Form1Prova::SetUp();
        Rellotge::instal_lar(std::make_unique<RellotgeProva>(1000, 1));
        Atzar::instal_lar(std::make_unique<AtzarGuionat>(atzar));
        auto p = std::make_unique<PunterGravador>(QPoint());
        gravador = p.get();
        punter = std::move(p);
        for (const char* nom : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"}) {
            QImage im(64, 48, QImage::Format_RGB32);
            im.fill(Qt::green);
            ASSERT_TRUE(im.save(cami(nom)));
        }
    }
    void TearDown() override
    {
        f.reset();
        Atzar::instal_lar(nullptr);
        Form1Prova::TearDown();
    }
    std::deque<double> atzar;
    PunterGravador* gravador = nullptr;
    // The main window, whose start window, modal, is closed as soon as it comes up, as the pupil would close it.
    Form1& principal()
    {
        f = std::make_unique<Form1>(m, dispositius, caixes, *registre, *programes, *punter, gravador_mci,
                                    final_gravat);
        vigilant_inici = std::make_unique<QTimer>();
        vigilant_inici->setInterval(10);
        QObject::connect(vigilant_inici.get(), &QTimer::timeout, [this] {
            auto* i = qobject_cast<inici*>(QApplication::activeModalWidget());
            if (i && i->isVisible()) {
                ++inicis;
                i->descarregar();
            }
        });
        vigilant_inici->start();
        return *f;
    }
    std::string fitxer(const char* nom) const { return cami(nom).toStdString(); }

    // The order-cell window that a press on the list's first cell opens takes the entry and accepts it.
    static void entrada(planificar* w, int llista, const std::string& text)
    {
        en_modal<Finestra2>([text](Finestra2* f) {
            f->posar_text(text);
            f->Canc_Click(1);
        });
        QTest::mouseClick(w->cel_la(llista, 1), Qt::LeftButton);
    }
    // The action dialog on its keyboard page: "any key" ticked, or a key typed into the key list.
    static void accio_teclat(planificar* w, const QString& tecla)
    {
        en_modal<ACCIONS>([tecla](ACCIONS* d) {
            if (tecla.isEmpty()) {
                d->teclat(0)->click();
            } else {
                d->llista_tecles()->setText(tecla);
                d->pagina_teclat().ok_text()->click();
            }
            d->Canc(1)->click();
        });
        w->ACC_Click(1);
    }
    static void temps(planificar* w, int caixa, const char* text)
    {
        QLineEdit* r = w->temps().caixa(caixa);
        r->clear();
        QTest::keyClicks(r, QString::fromLatin1(text));
        w->temps().retard_LostFocus(caixa);
    }
};

TEST_F(PlanificarEscenari, AnExerciseBuiltInTheEditorIsSavedReadBackAndRun)
{
    Form1& w = principal();
    ASSERT_TRUE(w.carregar(""));
    w.show();
    // A new exercise in its folder, as the start window makes one.
    QDir::setCurrent(carpeta.path());
    const std::string qbl = fitxer("nou.qbl");
    nou_exercici(m, *f, dispositius);
    m.modificar_tots_temps = 0;
    ASSERT_TRUE(desar_qbl(m, *f, f->serveis(), qbl, carpeta_treball()));
    ASSERT_EQ(m.fitxer_actual, qbl);

    bool editat = false;
    en_modal<planificar>(
        [&](planificar* e) {
            // Item 1: any key, one stimulus, one good and one bad reaction, its times.
            accio_teclat(e, {});
            e->menu1_Click(2);
            entrada(e, llista_estimuls, "a.bmp");
            e->reaccions_Click(3);
            entrada(e, llista_be, "b.bmp");
            e->reaccions_Click(4);
            entrada(e, llista_mal, "c.bmp");
            temps(e, 3, "9");
            temps(e, 5, "2");
            temps(e, 4, "3");
            temps(e, 7, "2");
            // Item 2: the key "A", its own lists.
            e->navegador().Command1(4)->click();
            EXPECT_EQ(e->navegador().item_mostrat(), 2);
            accio_teclat(e, QStringLiteral("A"));
            entrada(e, llista_estimuls, "d.bmp");
            entrada(e, llista_be, "a.bmp");
            temps(e, 3, "6");
            editat = true;
            e->mn_sortir_Click();
        },
        60000);
    w.menus().accio("mn_FITXERS")->trigger();
    ASSERT_TRUE(editat);
    // The editor closed with the pointer on the main window's pointer picture.
    QLabel* imatge1 = w.controls().Image1;
    ASSERT_NE(imatge1, nullptr);
    const QPoint centre = imatge1->mapToGlobal(imatge1->rect().center());
    EXPECT_NE(std::find(gravador->llocs.begin(), gravador->llocs.end(), centre), gravador->llocs.end());

    ASSERT_TRUE(desar_qbl(m, *f, f->serveis(), qbl, carpeta_treball()));
    nou_exercici(m, *f, dispositius);
    ASSERT_TRUE(llegir_qbl(m, *f, dispositius, f->serveis(), qbl));
    ASSERT_EQ(m.n_items(), 2);
    const ItemExercici& u = m.items[1];
    EXPECT_EQ(u.opcions_teclat[0], 1);
    EXPECT_EQ(u.estimuls, "1" + S + fitxer("a.bmp"));
    EXPECT_EQ(u.reaccions_be, "1" + S + fitxer("b.bmp"));
    EXPECT_EQ(u.reaccions_mal, "1" + S + fitxer("c.bmp"));
    EXPECT_FLOAT_EQ(u.temps_accio, 9);
    EXPECT_FLOAT_EQ(u.durada_estimul, 2);
    EXPECT_FLOAT_EQ(u.temps_be, 3);
    EXPECT_FLOAT_EQ(u.temps_mal, 2);
    const ItemExercici& d = m.items[2];
    EXPECT_EQ(d.opcions_teclat[0], 0);
    EXPECT_EQ(d.llista_codis, convertir_accions("A", 0).value_or("?"));
    EXPECT_EQ(d.estimuls, "1" + S + fitxer("d.bmp"));
    EXPECT_EQ(d.reaccions_be, "1" + S + fitxer("a.bmp"));
    EXPECT_EQ(d.reaccions_mal, "");
    EXPECT_FLOAT_EQ(d.temps_accio, 6);

    // The player runs it: the first item's stimulus is presented.
    m.sequencial = "1";
    w.execucio().engegar_exercici();
    EXPECT_EQ(estat_execucio().item_actual, 1);
    EXPECT_NE(w.estat().informe_detall.find("ESTIMUL " + fitxer("a.bmp")), std::string::npos)
        << w.estat().informe_detall;
}

// The bounding box of a picture's red pixels (the marked band), empty for none.
QRect franja_vermella(const QImage& imatge)
{
    QRect r;
    for (int y = 0; y < imatge.height(); ++y)
        for (int x = 0; x < imatge.width(); ++x) {
            const QColor c = imatge.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                r |= QRect(x, y, 1, 1);
        }
    return r;
}

std::string text_rect(const QRect& r)
{
    return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ")-(" + std::to_string(r.right()) +
           ", " + std::to_string(r.bottom()) + ")";
}

// The zone editor entered from an item's mouse page ("Crea Zones"), as the planning window opens it: a zone
// dragged over a band of the background picture is stored as the band's rectangle in design-screen pixels, and
// the run on the same screen frames the band with it.
TEST_F(PlanificarEscenari, UnaZonaDibuixadaDesDeLaPaginaDelRatoliCobreixLaFranjaALExecucio)
{
    Form1& w = principal();
    ASSERT_TRUE(w.carregar(""));
    w.show();
    QDir::setCurrent(carpeta.path());
    nou_exercici(m, *f, dispositius);
    // The design screen is the screen the run is on; the band, low on it, where a surface below a menu bar that
    // took the picture's pixels as its own would be furthest out.
    m.zones[0] = Zona{};
    m.zones[0].dreta = 1024;
    m.zones[0].baix = 768;
    const QRect franja(300, 600, 240, 80);
    QImage fons(1024, 768, QImage::Format_RGB32);
    fons.fill(QColor(0, 96, 0));
    for (int y = franja.top(); y <= franja.bottom(); ++y)
        for (int x = franja.left(); x <= franja.right(); ++x)
            fons.setPixelColor(x, y, Qt::red);
    ASSERT_TRUE(fons.save(cami("fons.png")));
    m.fitxer_fons = fitxer("fons.png");
    m.ajust_fons = 0;
    m.items[1].opcions_teclat[0] = 1;
    m.items[1].reaccions_be = "1" + S + fitxer("b.bmp");
    m.modificar_tots_temps = 0;
    ASSERT_TRUE(desar_qbl(m, *f, f->serveis(), fitxer("franja.qbl"), carpeta_treball()));

    QRect a_l_editor; // the band where the editor shows it
    en_modal<planificar>(
        [&](planificar* e) {
            en_modal<ACCIONS>([&](ACCIONS* d) {
                QPushButton* crea = d->pagina_zones(0).CREAR_ZONES();
                QTest::mouseClick(crea, Qt::LeftButton, {}, crea->rect().center());
                EditorZones* ed = d->editor_zones();
                ASSERT_NE(ed, nullptr);
                // Maximised, the surface below the menu bar over the rest of the dialog.
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] {
                        return d->isMaximized() && ed->isVisible() && ed->width() == d->width() &&
                               ed->y() + ed->height() == d->height();
                    },
                    prova::espera_ms(5000)));
                QApplication::processEvents();
                a_l_editor = franja_vermella(ed->grab().toImage());
                ASSERT_FALSE(a_l_editor.isEmpty());
                // Dragged from the band's first pixel to just past its last, as the teacher frames it.
                QTest::mousePress(ed, Qt::LeftButton, {}, a_l_editor.topLeft());
                QTest::mouseMove(ed, a_l_editor.bottomRight() + QPoint(1, 1));
                QTest::mouseRelease(ed, Qt::LeftButton, {}, a_l_editor.bottomRight() + QPoint(1, 1));
                ed->mn_zona(5)->trigger();
                d->Canc(1)->click();
            });
            e->ACC_Click(0);
            e->mn_sortir_Click();
        },
        60000);
    w.menus().accio("mn_FITXERS")->trigger();
    ASSERT_FALSE(a_l_editor.isEmpty());

    // Stored in pixels of the design screen: the band's own rectangle.
    ASSERT_EQ(m.n_zones(), 1);
    const Zona& z = m.zones[1];
    const QRect desada(QPoint(z.esquerra, z.dalt), QPoint(z.dreta - 1, z.baix - 1));
    const std::string figures = "band in the editor " + text_rect(a_l_editor) + ", stored " + text_rect(desada);
    EXPECT_LE((desada.topLeft() - franja.topLeft()).manhattanLength(), 2) << figures;
    EXPECT_LE((desada.bottomRight() - franja.bottomRight()).manhattanLength(), 2) << figures;

    // The run frames the band where the run shows it (a zone without a picture is laid out one pixel in).
    m.sequencial = "1";
    w.execucio().engegar_exercici();
    const auto& zp = estat_execucio().zones_pantalla;
    ASSERT_EQ(zp.size(), 2u);
    const QRect a_l_execucio = franja_vermella(w.controls().llenc->grab().toImage());
    ASSERT_FALSE(a_l_execucio.isEmpty());
    const QRect zona(QPoint(zp[1].esquerra, zp[1].dalt), QPoint(zp[1].dreta - 1, zp[1].baix - 1));
    const std::string al_torn = "band in the run " + text_rect(a_l_execucio) + ", zone " + text_rect(zona);
    EXPECT_LE((zona.topLeft() - a_l_execucio.topLeft()).manhattanLength(), 2) << al_torn;
    EXPECT_LE((zona.bottomRight() - a_l_execucio.bottomRight()).manhattanLength(), 2) << al_torn;
}

// A start-up activation (start mode 0, as after a run started from the start window) opens the start window only
// while no good-reaction lines have been split. The planning window's item counts as a run's reaction does: its
// lines while the window is open, and the count it leaves once it has closed.
TEST_F(Form1Prova, LesLiniesBeDeLEditorComptenALActivacio)
{
    ASSERT_TRUE(finestra().carregar(""));
    f->cicle().pas_activacio();
    ASSERT_EQ(inicis, 1); // nothing split yet
    QDir::setCurrent(carpeta.path());
    m.items[1].opcions_teclat[0] = 1;
    m.items[1].reaccions_be = "1\xBB" + cp1252::de_qstring(cami("b.bmp"));
    ASSERT_TRUE(desar_qbl(m, *f, f->serveis(), cami("e.qbl").toStdString(), carpeta_treball()));

    bool obert = false;
    en_modal<planificar>([&](planificar* e) {
        obert = true;
        f->estat().mode_inici = 0;
        f->cicle().pas_activacio();
        EXPECT_EQ(inicis, 1);
        EXPECT_EQ(e->ordres().linies_item().n_be, 1);
        e->mn_sortir_Click();
    });
    f->menus().accio("mn_FITXERS")->trigger();
    ASSERT_TRUE(obert);
    EXPECT_EQ(f->estat().n_linies_be, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the window is gone
    f->estat().mode_inici = 0;
    f->cicle().pas_activacio();
    EXPECT_EQ(inicis, 1);
}

// Nothing changed, nothing asked: a new project opens the planning window, the teacher clicks only its General
// menu (the panel with the next-exercise box) and leaves through Opcions › Sortir of the planning window and then
// of the main window. Neither asks about lost changes, and the program ends.
TEST_F(Form1Prova, SenseCanvisNoEsPreguntaPerCanvisPerduts)
{
    Form1& w = jugador();
    tancar_inici = false;
    bool editor = false;
    en_modal<inici>([&](inici* i) {
        QTest::mouseClick(i->Command1(2), Qt::LeftButton);
        i->Text2()->setFocus();
        QTest::keyClicks(i->Text2(), QStringLiteral("classe"));
        en_modal<planificar>(
            [&](planificar* e) {
                editor = true;
                QMenuBar* barra = e->menus().barra();
                e->activateWindow();
                QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(e->menus().accio(QStringLiteral("menu1"), 0)).center());
                EXPECT_TRUE(QTest::qWaitFor([&] { return e->general().atzar()->isVisible(); }, prova::espera_ms(5000)));
                e->menus().accio(QStringLiteral("mn_sortir"))->trigger();
            },
            20000);
        QTest::mouseClick(i->Command1(5), Qt::LeftButton);
    });
    w.menus().accio("mn_inici")->trigger();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(QFileInfo::exists(cami("classe/_classe.qbl")));
    EXPECT_EQ(m.modificat, 0);
    w.menus().accio("mn_FI")->trigger();
    EXPECT_TRUE(caixes.mostrades.empty()) << (caixes.mostrades.empty() ? "" : caixes.mostrades[0].text);
    EXPECT_EQ(finals, std::vector<int>{0});
}

// A change in the general panel alone: "Estímul Atzar" unticked in the planning window, which is left through its
// Opcions › Sortir. Leaving the program through the main window's Sortir then asks message 30; Cancel keeps the
// program and the file as they were, and Desar writes the change.
TEST_F(Form1Prova, UnCanviAlPanellGeneralEsPreguntaEnSortir)
{
    Form1& w = jugador();
    auto dialegs = std::make_shared<DialegsGuionats>();
    w.serveis().dialegs = dialegs;
    const QString qbl = cami("atzar.qbl");
    {
        Model ex;
        nou_exercici(ex, prova::cap_finestra(), prova::cap_dispositiu());
        ex.items[1].opcions_teclat[0] = 1;
        ex.items[1].reaccions_be = "1\xBB" "a.bmp";
        ex.sequencial = "0"; // random item order: the box is ticked
        ASSERT_TRUE(desar_qbl(ex, prova::cap_finestra(), prova::cap_servei(), cp1252::de_qstring(qbl),
                              carpeta_treball()));
    }
    dialegs->respostes_fitxer = {qbl};
    w.menus().accio("mn_disc", 1)->trigger();
    ASSERT_EQ(m.fitxer_actual, cp1252::de_qstring(qbl));
    const QByteArray abans = llegir(qbl);

    bool editat = false;
    en_modal<planificar>([&](planificar* e) {
        QMenuBar* barra = e->menus().barra();
        e->activateWindow();
        QTest::mouseClick(barra, Qt::LeftButton, {},
                          barra->actionGeometry(e->menus().accio(QStringLiteral("menu1"), 0)).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return e->general().atzar()->isVisible(); }, prova::espera_ms(5000)));
        ASSERT_TRUE(e->general().atzar()->isChecked());
        QTest::mouseClick(e->general().atzar(), Qt::LeftButton, {}, {8, e->general().atzar()->height() / 2}); // on its mark
        editat = !e->general().atzar()->isChecked();
        e->menus().accio(QStringLiteral("mn_sortir"))->trigger();
    });
    w.menus().accio("mn_FITXERS")->trigger();
    ASSERT_TRUE(editat);

    caixes.respostes = {Caixes::Resposta::cancel};
    w.menus().accio("mn_FI")->trigger();
    ASSERT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_EQ(caixes.mostrades[0].text, missatge(30));
    EXPECT_TRUE(finals.empty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(llegir(qbl), abans);

    dialegs->respostes_fitxer = {qbl};
    w.menus().accio("mn_disc", 2)->trigger();
    Model llegit;
    nou_exercici(llegit, prova::cap_finestra(), prova::cap_dispositiu());
    ASSERT_TRUE(llegir_qbl(llegit, prova::cap_finestra(), prova::cap_dispositiu(), prova::cap_servei(),
                           cp1252::de_qstring(qbl)));
    EXPECT_EQ(llegit.sequencial, "1");
    // Saved: nothing is lost, nothing is asked.
    caixes.mostrades.clear();
    w.menus().accio("mn_FI")->trigger();
    EXPECT_TRUE(caixes.mostrades.empty());
    EXPECT_EQ(finals, std::vector<int>{0});
}

// An exercise of two items saved in the test's folder, item 2 answered by a left click in zone 1.
QString exercici_ratoli(const QString& qbl)
{
    Model ex;
    nou_exercici(ex, prova::cap_finestra(), prova::cap_dispositiu());
    ex.zones[0].dreta = 800;
    ex.zones[0].baix = 600;
    ex.zones.resize(2);
    ex.zones[1] = Zona{100, 100, 300, 250, {}, {}, {}};
    ex.items.resize(3);
    ex.items[1].opcions_teclat[0] = 1;
    ex.items[1].reaccions_be = "1\xBB" "a.bmp";
    ex.items[2].zones_ratoli = "H01";
    ex.items[2].opcions_ratoli[0] = 1;
    ex.items[2].reaccions_be = "1\xBB" "b.bmp";
    EXPECT_TRUE(desar_qbl(ex, prova::cap_finestra(), prova::cap_servei(), cp1252::de_qstring(qbl), carpeta_treball()));
    return qbl;
}

// The planning window from the main window's menu, on item 2, its mouse action's dialog opened (as a double
// click on the action does) and driven by `accio`, then the planning window left through its Sortir.
void editar_accio_item_2(Form1& w, const std::function<void(ACCIONS*)>& accio)
{
    bool fet = false;
    en_modal<planificar>(
        [&](planificar* e) {
            e->navegador().HScroll1()->setValue(2);
            ASSERT_TRUE(QTest::qWaitFor([&] { return e->navegador().item_mostrat() == 2; }, prova::espera_ms(5000)))
                << "the planning window never showed item 2";
            en_modal<ACCIONS>([&](ACCIONS* d) {
                accio(d);
                fet = true;
            });
            e->ACC_Click(0);
            e->menus().accio(QStringLiteral("mn_sortir"))->trigger();
        },
        30000);
    w.menus().accio("mn_FITXERS")->trigger();
    EXPECT_TRUE(fet) << "the action dialog never came up";
}

// A teacher's edits in the action dialog and its zone editor reach the exercise: after "Clic dret" ticked and
// accepted, or a zone drawn in the zone editor (even with the dialog then cancelled), the main window's Sortir
// and Fitxers › Nou ask message 30, and the file on disk is as it was. "Clic dret" ticked and cancelled changes
// nothing: nothing is asked and the program ends.
TEST_F(Form1Prova, LesEdicionsDelDialegDAccionsEsPreguntenEnSortirIEnNou)
{
    Form1& w = jugador();
    tancar_inici = false;
    auto dialegs = std::make_shared<DialegsGuionats>();
    w.serveis().dialegs = dialegs;
    const QString qbl = exercici_ratoli(cami("ratoli.qbl"));
    const QByteArray abans = llegir(qbl);
    auto clic_dret = [](ACCIONS* d) {
        QCheckBox* opcio = d->pagina_zones(0).opcio(2);
        QTest::mouseClick(opcio, Qt::LeftButton, {}, {8, opcio->height() / 2});
    };
    const struct {
        const char* cas;
        std::function<void(ACCIONS*)> accio;
        bool pregunta;
    } casos[] = {
        {"Clic dret ticked, Acceptar", [&](ACCIONS* d) {
             clic_dret(d);
             QTest::mouseClick(d->Canc(1), Qt::LeftButton);
         }, true},
        {"a zone drawn, Cancel·lar", [](ACCIONS* d) {
             QTest::mouseClick(d->pagina_zones(0).CREAR_ZONES(), Qt::LeftButton);
             EditorZones* ed = d->editor_zones();
             ASSERT_NE(ed, nullptr);
             const QPoint de = ed->a_pixels(500, 300).toPoint(), a = ed->a_pixels(700, 500).toPoint();
             QTest::mousePress(ed, Qt::LeftButton, {}, de);
             QTest::mouseMove(ed, a);
             QTest::mouseRelease(ed, Qt::LeftButton, {}, a);
             ed->mn_zona(5)->trigger();
             QTest::mouseClick(d->Canc(0), Qt::LeftButton);
         }, true},
        {"Clic dret ticked, Cancel·lar", [&](ACCIONS* d) {
             clic_dret(d);
             QTest::mouseClick(d->Canc(0), Qt::LeftButton);
         }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cas);
        // Fitxers › Obrir: the saved exercise, nothing unsaved (a question about the last case's edits is
        // answered OK: they go).
        caixes.respostes = {Caixes::Resposta::ok};
        dialegs->respostes_fitxer = {qbl};
        w.menus().accio("mn_disc", 1)->trigger();
        ASSERT_EQ(m.fitxer_actual, cp1252::de_qstring(qbl));
        ASSERT_EQ(m.modificat, 0);
        caixes.mostrades.clear();
        caixes.respostes.clear();

        editar_accio_item_2(w, c.accio);
        ASSERT_TRUE(caixes.mostrades.empty()) << caixes.mostrades[0].text;

        // Fitxers › Nou: the start window asks before it makes anything (a new project with no name makes
        // nothing), then is closed.
        caixes.respostes = {Caixes::Resposta::cancel};
        bool inici_vist = false;
        en_modal<inici>([&](inici* i) {
            inici_vist = true;
            QTest::mouseClick(i->Command1(2), Qt::LeftButton);
            QTest::mouseClick(i->Command1(5), Qt::LeftButton);
            i->descarregar();
        });
        w.menus().accio("mn_disc", 0)->trigger();
        ASSERT_TRUE(inici_vist);
        EXPECT_EQ(caixes.textos(), c.pregunta ? std::vector<std::string>{missatge(30)} : std::vector<std::string>{})
            << "Fitxers > Nou";
        caixes.mostrades.clear();

        // Opcions › Sortir: asked, Cancel keeps the program; not asked, the program ends.
        caixes.respostes = {Caixes::Resposta::cancel};
        w.menus().accio("mn_FI")->trigger();
        EXPECT_EQ(caixes.textos(), c.pregunta ? std::vector<std::string>{missatge(30)} : std::vector<std::string>{})
            << "Opcions > Sortir";
        EXPECT_EQ(finals, c.pregunta ? std::vector<int>{} : std::vector<int>{0});
        EXPECT_EQ(llegir(qbl), abans) << "the file on disk changed";
        caixes.mostrades.clear();
    }
}

} // namespace
