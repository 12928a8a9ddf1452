// The planning window's grids under the mouse (offscreen): presses, the cell menu with its order clipboard, the
// drag and its drop, opening a cell, the action grid's series, and the instruction row. The popups, the input
// box and the chooser answer from a script; the order-cell window and the action dialog are driven while modal.
#include "core/fitxer_qbl.h"
#include "devices/serveis_dispositius.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "editor/edicio_ordres.h"
#include "editor/finestra2.h"
#include "editor/planificar.h"
#include "platform/obridors.h"
#include "platform/punter.h"
#include "support/dialegs_guionats.h"
#include "support/emergents_guionats.h"
#include "support/finestra_exercici_gravada.h"
#include "support/mci_gravador.h"
#include "support/modal.h"
#include "support/clics_finestra.h"
#include "support/espera_carrega.h"
#include "support/textos_llista.h"
#include "text/cp1252.h"
#include "../core/idioma_prova.h"
#include "planificar_prova.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace cp1252;

namespace {

// The list text of lines given as their entries.
std::string llista(const std::vector<std::vector<std::string>>& linies)
{
    std::vector<std::string> text;
    for (const auto& l : linies)
        text.push_back(linia(l));
    return ::llista(text);
}

int cel(int fila, int columna) { return (fila - 1) * 7 + columna; }

class Ratoli : public IdiomaRestaurat {
protected:
    void SetUp() override
    {
        IdiomaRestaurat::SetUp();
        idioma() = idioma_catala;
        qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
        serveis.dialegs = std::make_shared<DialegsGuionats>();
    }
    void TearDown() override
    {
        w.reset();
        qunsetenv("QUIBOLET_CARPETA");
        IdiomaRestaurat::TearDown();
    }

    void obrir(const std::vector<std::vector<std::string>>& estimuls, const std::vector<std::vector<std::string>>& be = {},
               const std::string& consigna = {}, const std::string& serie = {})
    {
        ItemExercici& it = m.items[1];
        it.estimuls = llista(estimuls);
        it.reaccions_be = llista(be);
        it.opcions_teclat[0] = 1;
        it.serie = serie;
        m.consigna = consigna;
        w = std::make_unique<planificar>(m, prova::cap_finestra(), dispositius, serveis, obridors, punter, gravador_mci,
                                         nullptr, &e);
        mostrar_llistes(*w, m, 1);
        w->menu1_Click(0); // the instruction row's panel
        w->show();
    }

    std::string est(int n = 1) { return n < static_cast<int>(linies().estimuls.size()) ? linies().estimuls[static_cast<size_t>(n)] : "<none>"; }
    std::string cel_la(int l, int fila, int columna) { return w->ordres().graella().cel_la(l, fila, columna); }
    bool desfer() { return QFile::exists(QString::fromStdString(copia_desfer())); }
    void esborrar_desfer() { QFile::remove(QString::fromStdString(copia_desfer())); }

    QTemporaryDir carpeta;
    Model m;
    Serveis serveis;
    ObridorsFinestres obridors;
    Punter punter;
    EmergentsGuionats e;
    mci::MciGravador gravador_mci;
    // The device service, with nothing connected.
    ServeisDispositius dispositius;
    std::unique_ptr<planificar> w;
    // The lines the window edits.
    LiniesItem& linies() { return w->ordres().linies_item(); }
};

// Accepts the order-cell window with this text once it is up.
void acceptar_finestra2(const std::string& text, QString* caption = nullptr)
{
    en_modal<Finestra2>([text, caption](Finestra2* f) {
        if (caption)
            *caption = f->windowTitle();
        f->posar_text(text);
        f->Canc_Click(1);
    });
}

const std::vector<std::string> pqrst = {"p.bmp", "q.bmp", "r.bmp", "s.bmp", "t.bmp"};

} // namespace

TEST(Graella, CellAddressing)
{
    const struct {
        int index, n, fila, columna;
    } casos[] = {{1, 1, 1, 1}, {7, 7, 1, 7}, {10, 10, 2, 3}, {14, 14, 2, 7}, {28, 28, 4, 7}, {33, 3, 1, 3}, {37, 7, 1, 7}};
    for (const auto& c : casos) {
        EXPECT_EQ(numero_cel_la(c.index), c.n) << c.index;
        EXPECT_EQ(fila_cel_la(c.n), c.fila) << c.index;
        EXPECT_EQ(columna_cel_la(c.n), c.columna) << c.index;
    }
    EXPECT_EQ(pagina_accio("RATOLI"), 0);
    EXPECT_EQ(pagina_accio("TECLAT"), 1);
    EXPECT_EQ(pagina_accio("JOYSTICK"), 2);
    EXPECT_EQ(pagina_accio("VEU"), 3);
    EXPECT_EQ(pagina_accio("WEB"), 6);
    EXPECT_EQ(pagina_accio("SCAN"), 7);
    EXPECT_EQ(pagina_accio("RFID"), 8);
    EXPECT_EQ(pagina_accio(missatge(59)), -1);
    EXPECT_EQ(text_pas_serie("\xB5" "abc\xB5"), "abc");
    EXPECT_EQ(text_pas_serie("F1"), "{F1}");
}

TEST_F(Ratoli, NoGapRule)
{
    obrir({{"a.bmp", "b.bmp"}, {}, {"c.bmp"}});
    const auto& g = w->ordres().graella();
    const struct {
        int fila, columna;
        bool primera_plena, pot;
    } casos[] = {{1, 1, false, true}, {1, 3, false, true},  {1, 4, false, false}, {2, 1, false, true},
                 {2, 2, false, false}, {3, 1, false, false}, {3, 1, true, false},  {4, 1, false, true},
                 {4, 1, true, true},  {0, 1, false, false}};
    for (const auto& c : casos)
        EXPECT_EQ(sense_forat(g, llista_estimuls, c.fila, c.columna, c.primera_plena), c.pot)
            << c.fila << "," << c.columna << " " << c.primera_plena;
}

TEST_F(Ratoli, DropTable)
{
    const std::string moguda = linia({"p.bmp", "t.bmp", "q.bmp", "r.bmp", "s.bmp"});
    const std::string quieta = linia(pqrst);
    const struct {
        const char* nom;
        int desti, origen;
        std::string resultat;
    } casos[] = {{"2 on 5", 5, 2, moguda},        {"5 on 2", 2, 5, moguda},     {"overview 33 on 35", 33, 35, linia({"p.bmp", "q.bmp", "t.bmp", "r.bmp", "s.bmp"})},
                 {"same cell", 3, 3, quieta},      {"other row", 9, 2, quieta}, {"later cell empty", 6, 2, quieta},
                 {"onto an empty row", 8, 1, quieta}};
    for (const auto& c : casos) {
        obrir({pqrst, {"x.bmp"}});
        esborrar_desfer();
        w->gestos().ord_DragDrop(c.desti, c.origen, "ESTIMULS");
        EXPECT_EQ(est(), c.resultat) << c.nom;
        EXPECT_EQ(desfer(), c.resultat != quieta) << c.nom;
        EXPECT_EQ(w->gestos().arrossegament().llista, 0) << c.nom;
    }
    // A marker takes no drop.
    obrir({{"1.bmp", "2.bmp", "3.bmp", "4.bmp", "5.bmp", "6.bmp", "7.bmp", "8.bmp"}});
    const std::string abans = est();
    w->gestos().ord_DragDrop(7, 2, "ESTIMULS");
    EXPECT_EQ(est(), abans);
}

TEST_F(Ratoli, DragWithTheMouse)
{
    obrir({pqrst}, {pqrst});
    w->et_inf_Click(1);
    auto* c2 = w->cel_la(llista_estimuls, 2);
    auto* c5 = w->cel_la(llista_estimuls, 5);
    const QPoint mig(5, 5);
    // The first press selects, the second starts the drag; the release over cell 5 drops it there.
    QTest::mousePress(c2, Qt::LeftButton, {}, mig);
    QTest::mouseRelease(c2, Qt::LeftButton, {}, mig);
    EXPECT_TRUE(c2->seleccionada());
    EXPECT_EQ(w->gestos().arrossegament().llista, 0);
    QTest::mousePress(c2, Qt::LeftButton, {}, mig);
    EXPECT_EQ(w->gestos().arrossegament().llista, llista_estimuls);
    QTest::mouseRelease(c2, Qt::LeftButton, {}, c2->mapFromGlobal(c5->mapToGlobal(mig)));
    EXPECT_EQ(est(), linia({"p.bmp", "t.bmp", "q.bmp", "r.bmp", "s.bmp"}));
    EXPECT_EQ(w->gestos().arrossegament().llista, 0);

    // A drag that ends outside the grid, or over another grid, moves nothing.
    w->gestos().MouseDown(llista_estimuls, 3, 1);
    w->gestos().MouseDown(llista_estimuls, 3, 1);
    w->gestos().deixar_anar(QPoint(-500, -500));
    EXPECT_EQ(w->gestos().arrossegament().llista, 0);
    // On the overview, a drag from the stimulus strip dropped on the good-reaction strip.
    w->label2_Click();
    w->gestos().MouseDown(llista_estimuls, 33, 1);
    w->gestos().MouseDown(llista_estimuls, 33, 1);
    EXPECT_EQ(w->gestos().arrossegament().llista, llista_estimuls);
    w->gestos().deixar_anar(w->cel_la(llista_be, 35)->mapToGlobal(mig));
    EXPECT_EQ(w->gestos().arrossegament().llista, 0);
    EXPECT_EQ(est(), linia({"p.bmp", "t.bmp", "q.bmp", "r.bmp", "s.bmp"}));
    EXPECT_EQ(linies().be.at(1), linia(pqrst));
    // Within the strip it moves.
    w->gestos().MouseDown(llista_estimuls, 33, 1);
    w->gestos().deixar_anar(w->cel_la(llista_estimuls, 35)->mapToGlobal(mig));
    EXPECT_EQ(est(), linia({"p.bmp", "t.bmp", "s.bmp", "q.bmp", "r.bmp"}));
    w->et_inf_Click(1);

    // Selecting another cell ends a drag; holding the left button over a cell selects and drags it.
    w->gestos().MouseDown(llista_estimuls, 4, 1);
    w->gestos().MouseDown(llista_estimuls, 4, 1);
    ASSERT_EQ(w->gestos().arrossegament().llista, llista_estimuls);
    w->gestos().MouseDown(llista_estimuls, 1, 1);
    EXPECT_EQ(w->gestos().arrossegament().llista, 0);
    w->gestos().MouseMove(llista_estimuls, 2, 1);
    EXPECT_TRUE(w->cel_la(llista_estimuls, 2)->seleccionada());
    EXPECT_FALSE(w->cel_la(llista_estimuls, 1)->seleccionada());
    EXPECT_EQ(w->gestos().arrossegament().index, 2);
}

// A cell's hover label goes when the teacher moves to another panel or the overview, and after a drop.
TEST_F(Ratoli, HoverLabelsGoWhenTheTeacherMovesOn)
{
    obrir({pqrst}, {pqrst});
    QWindow* finestra = w->windowHandle();
    ASSERT_TRUE(finestra);
    auto passar = [&](int l, int index) {
        CasellaIcona* c = w->cel_la(l, index);
        QTest::mouseMove(finestra, c->mapTo(w.get(), QPoint(4, 4)));
        QTest::mouseMove(finestra, c->mapTo(w.get(), QPoint(6, 6)));
    };
    // Hidden themselves, not only with their panel: a label left shown comes back with its panel.
    auto cap_visible = [&] {
        for (int l = 1; l <= 5; ++l)
            if (QLabel* i = w->informacio(l); i && !i->isHidden())
                return false;
        for (int i = 0; i < 4; ++i)
            if (!w->t_info(i)->isHidden())
                return false;
        return true;
    };
    QTest::mouseClick(w->et_inf(1), Qt::LeftButton);
    passar(llista_estimuls, 2);
    ASSERT_TRUE(w->informacio(llista_estimuls)->isVisible());
    EXPECT_EQ(w->informacio(llista_estimuls)->text(), QStringLiteral("q.bmp"));
    // To the good reactions' panel.
    QTest::mouseClick(w->et_inf(3), Qt::LeftButton);
    EXPECT_TRUE(cap_visible());
    // A drop: q.bmp dragged onto cell 5.
    QTest::mouseClick(w->et_inf(1), Qt::LeftButton);
    passar(llista_estimuls, 2);
    ASSERT_TRUE(w->informacio(llista_estimuls)->isVisible());
    CasellaIcona* c2 = w->cel_la(llista_estimuls, 2);
    CasellaIcona* c5 = w->cel_la(llista_estimuls, 5);
    QTest::mouseClick(c2, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mousePress(c2, Qt::LeftButton, {}, QPoint(6, 6));
    QTest::mouseRelease(c2, Qt::LeftButton, {}, c2->mapFromGlobal(c5->mapToGlobal(QPoint(6, 6))));
    EXPECT_EQ(est(), linia({"p.bmp", "t.bmp", "q.bmp", "r.bmp", "s.bmp"}));
    EXPECT_TRUE(cap_visible());
    // The overview through the item number, then back to a panel.
    QTest::mouseClick(w->navegador().Label2(), Qt::LeftButton);
    ASSERT_EQ(w->panell_visible(), w->Frame_t());
    passar(llista_estimuls, 31);
    ASSERT_FALSE(cap_visible());
    QTest::mouseClick(w->et_inf(1), Qt::LeftButton);
    EXPECT_TRUE(cap_visible());
}

// The pointer over a cell of each grid, in its panel and in the overview, names the cell's entry at the cell
// itself, whole, on top and inside the screen: the overview's good and bad reactions once named theirs over the
// stimuli's strip, and a long text near a row's end was cut by its panel.
TEST_F(Ratoli, HoverLabelSitsAtItsCell)
{
    const std::string llarg = "PEU_Una frase prou llarga que no cap al costat de la casella";
    m.items[1].reaccions_mal = llista(std::vector<std::vector<std::string>>{
        {"m1.wav", "CENTRAT_Torna-hi", "m3.wav", "m4.wav", "m5.wav", llarg}});
    obrir({pqrst, {"u.bmp"}}, {{"be.bmp:P030", "b.wav"}}, linia({"titol.bmp", "CENTRAT_Hola"}), "{F1}{F2}");
    QWindow* finestra = w->windowHandle();
    ASSERT_TRUE(finestra);
    const QRect pantalla = finestra->screen()->geometry();
    struct Cas {
        int llista;
        int panell; // et_inf of the list's panel; 0 the overview, -1 the general panel
        int index;
        std::string text;
    } casos[] = {
        {llista_estimuls, 1, 2, "q.bmp"},    {llista_estimuls, 1, cel(2, 1), "u.bmp"},
        {llista_accio, 2, 2, "{F2}"},        {llista_be, 3, 1, "be.bmp:P030"},
        {llista_mal, 4, 2, "CENTRAT_Torna-hi"}, {llista_mal, 4, 6, llarg},
        {llista_estimuls, 0, 32, "q.bmp"},   {llista_accio, 0, 31, "{F1}"},
        {llista_be, 0, 31, "be.bmp:P030"},   {llista_be, 0, 32, "b.wav"},
        {llista_mal, 0, 32, "CENTRAT_Torna-hi"}, {llista_mal, 0, 36, llarg},
        {llista_consigna, -1, 2, "CENTRAT_Hola"},
    };
    static const int resum[] = {0, 0, 2, 3, 1};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.text + " in list " + std::to_string(c.llista) + ", control " + std::to_string(c.index));
        if (c.panell == 0)
            QTest::mouseClick(w->navegador().Label2(), Qt::LeftButton);
        else if (c.panell < 0)
            w->menu1_Click(0);
        else
            QTest::mouseClick(w->et_inf(c.panell), Qt::LeftButton);
        CasellaIcona* cel_la = w->cel_la(c.llista, c.index);
        ASSERT_TRUE(cel_la && cel_la->isVisible());
        QLabel* etiqueta = c.index > 30 ? w->t_info(resum[c.llista]) : w->informacio(c.llista);
        QTest::mouseMove(finestra, cel_la->mapTo(w.get(), QPoint(4, 4)));
        QTest::mouseMove(finestra, cel_la->mapTo(w.get(), QPoint(6, 6)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return etiqueta->isVisible(); }, prova::espera_ms(5000)));
        EXPECT_EQ(de_qstring(etiqueta->text()), c.text);
        const QRect lloc(etiqueta->mapToGlobal(QPoint(0, 0)), etiqueta->size());
        const QRect casella(cel_la->mapToGlobal(QPoint(0, 0)), cel_la->size());
        // At the cell: over its height, and over its width unless the text runs on past it.
        EXPECT_TRUE(lloc.intersects(casella)) << "label at " << lloc.x() << "," << lloc.y() << ", cell at "
                                              << casella.x() << "," << casella.y();
        EXPECT_GE(lloc.top(), casella.top());
        EXPECT_LE(lloc.top(), casella.bottom());
        // Whole: inside its panel, which does not cut it, and inside the screen; on top where the teacher looks.
        EXPECT_TRUE(etiqueta->parentWidget()->rect().contains(etiqueta->geometry()));
        EXPECT_TRUE(pantalla.contains(lloc));
        EXPECT_EQ(QApplication::widgetAt(lloc.center()), etiqueta);
    }
}

// Esborrar from a cell's menu takes the entry away, and its hover label with it: the cell now shows the next entry.
TEST_F(Ratoli, AnEntryDeletedFromTheCellMenuTakesItsHoverLabel)
{
    obrir({pqrst});
    QWindow* finestra = w->windowHandle();
    ASSERT_TRUE(finestra);
    struct Cas {
        const char* panell;
        int index;       // the hovered and pressed control: a grid cell, or an overview cell (31..)
        const char* esborrat;
    } casos[] = {{"stimuli", 2, "q.bmp"}, {"overview", 32, "r.bmp"}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.panell);
        if (c.index > 30)
            QTest::mouseClick(w->navegador().Label2(), Qt::LeftButton);
        else
            QTest::mouseClick(w->et_inf(1), Qt::LeftButton);
        CasellaIcona* cel_la = w->cel_la(llista_estimuls, c.index);
        ASSERT_TRUE(cel_la && cel_la->isVisible());
        QTest::mouseMove(finestra, cel_la->mapTo(w.get(), QPoint(4, 4)));
        QTest::mouseMove(finestra, cel_la->mapTo(w.get(), QPoint(6, 6)));
        QLabel* etiqueta = c.index > 30 ? w->t_info(0) : w->informacio(llista_estimuls);
        ASSERT_TRUE(etiqueta->isVisible());
        ASSERT_EQ(etiqueta->text(), QString::fromLatin1(c.esborrat));
        e.respostes_menu = {"menu2_2"};
        QTest::mousePress(cel_la, Qt::RightButton, {}, QPoint(6, 6));
        QTest::mouseRelease(cel_la, Qt::RightButton, {}, QPoint(6, 6));
        ASSERT_EQ(est().find(c.esborrat), std::string::npos);
        EXPECT_TRUE(etiqueta->isHidden()) << etiqueta->text().toStdString();
    }
}

// A teacher's double click on an empty cell: its press opens the order-cell window, which here shows with its
// Paraules button under the pointer, where the second click falls. That click reaches whatever window is under the
// pointer, and presses nothing: exactly one window opens. A click of its own afterwards works as ever.
TEST_F(Ratoli, ADoubleClickOnAnEmptyCellOpensOneWindow)
{
    obrir({{"a.bmp"}});
    QTest::mouseClick(w->et_inf(1), Qt::LeftButton);
    CasellaIcona* buida = w->cel_la(llista_estimuls, 2);
    ASSERT_TRUE(buida->isVisible());
    QWindow* planificacio = w->windowHandle();
    const QPoint punt = buida->mapToGlobal(QPoint(10, 10));
    const int t = QTest::lastMouseTimestamp + 10000;
    QTest::lastMouseTimestamp = t + 10000;
    FinestresObertes obertes;
    bool paraules_despres = false;
    en_modal<Finestra2>([&](Finestra2* f) {
        QToolButton* paraules = f->Canc(4);
        f->move(f->pos() + punt - paraules->mapToGlobal(paraules->rect().center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::topLevelAt(punt) == f->windowHandle(); },
                                    prova::espera_ms(5000)));
        // The first click's release goes to the grid's window, which had the press.
        ratoli(planificacio, punt, QEvent::MouseButtonRelease, t + 60);
        QWindow* sota = QGuiApplication::topLevelAt(punt);
        ratoli(sota, punt, QEvent::MouseButtonPress, t + 150);
        ratoli(sota, punt, QEvent::MouseButtonRelease, t + 210);
        EXPECT_EQ(obertes.noms.join(QLatin1Char(' ')).toStdString(), "Finestra2");
        // Well after the double click, the teacher's own click on Paraules opens its dialog.
        ratoli(sota, punt, QEvent::MouseButtonPress, t + 2000);
        ratoli(sota, punt, QEvent::MouseButtonRelease, t + 2060);
        paraules_despres = obertes.noms.size() == 2;
        f->Canc_Click(0);
    });
    ratoli(planificacio, punt, QEvent::MouseButtonPress, t);
    EXPECT_TRUE(paraules_despres) << obertes.noms.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(est(), "a.bmp");
}

TEST_F(Ratoli, PressesOnTheGrid)
{
    obrir({{"1.bmp", "2.bmp", "3.bmp", "4.bmp", "5.bmp", "6.bmp", "7.bmp", "8.bmp", "9.bmp"}, {"a.bmp"}});
    // The next-page marker pages the row.
    w->gestos().MouseDown(llista_estimuls, 7, 1);
    EXPECT_EQ(cel_la(1, 1, 1), marca_anterior());
    EXPECT_EQ(cel_la(1, 1, 2), "3.bmp");
    EXPECT_EQ(cel_la(1, 1, 6), "7.bmp");
    EXPECT_EQ(cel_la(1, 1, 7), marca_seguent());
    w->gestos().MouseDown(llista_estimuls, 1, 1);
    EXPECT_EQ(cel_la(1, 1, 1), "1.bmp");

    // A gap is refused: row 2 cell 3 while cell 2 is empty; row 4 cell 1 under an empty row.
    w->gestos().MouseDown(llista_estimuls, cel(2, 3), 1);
    w->gestos().MouseDown(llista_estimuls, cel(4, 1), 1);
    EXPECT_EQ(linies().n_estimuls, 2);

    // The insertion point opens the order-cell window on its cell, titled with the list.
    QString caption;
    acceptar_finestra2("n.wav", &caption);
    w->gestos().MouseDown(llista_estimuls, cel(2, 2), 1);
    EXPECT_EQ(de_qstring(caption), missatge(1));
    EXPECT_EQ(est(2), linia({"a.bmp", "n.wav"}));
    EXPECT_EQ(w->ordres().llista_objectiu, 0);

    // Right presses: nothing on an empty cell with an empty clipboard or on a marker; the menu on an entry, with
    // Insertar offered and Enganxar not.
    w->gestos().MouseDown(llista_estimuls, cel(2, 3), 2);
    w->gestos().MouseDown(llista_estimuls, 1, 1);
    w->gestos().MouseDown(llista_estimuls, 7, 2);
    EXPECT_TRUE(e.menus.empty());
    w->gestos().MouseDown(llista_estimuls, 3, 2);
    ASSERT_EQ(e.menus.size(), 1u);
    EXPECT_EQ(e.menus[0], "amagat");
    EXPECT_TRUE(e.estats[0]["menu2_1"]);
    EXPECT_FALSE(e.estats[0]["menu2_4"]);
    EXPECT_FALSE(e.estats[0]["menu2_5"]);
    EXPECT_TRUE(w->cel_la(llista_estimuls, 3)->seleccionada());
    EXPECT_FALSE(w->gestos().menu2(1)->isEnabled());
    // The good-reaction grid opens its menu on an empty insertion cell even with an empty clipboard.
    w->gestos().MouseDown(llista_be, 1, 2);
    EXPECT_EQ(e.menus.size(), 2u);
}

TEST_F(Ratoli, CellMenuCopyPasteDelete)
{
    obrir({{"a.bmp", "b.bmp", "c.bmp"}, {"d.bmp"}});
    // Copiar on (1, 2), then Enganxar on the insertion cell after the last entry: inserted, clipboard used up.
    e.respostes_menu = {"menu2_3"};
    w->gestos().MouseDown(llista_estimuls, 2, 2);
    EXPECT_EQ(w->ordres().porta_retalls, "b.bmp");
    EXPECT_TRUE(w->gestos().menu2(4)->isEnabled());
    esborrar_desfer();
    e.respostes_menu = {"menu2_4"};
    w->gestos().MouseDown(llista_estimuls, 4, 2);
    EXPECT_TRUE(e.estats.back()["menu2_4"]);
    EXPECT_EQ(est(1), linia({"a.bmp", "b.bmp", "c.bmp", "b.bmp"}));
    EXPECT_TRUE(w->ordres().porta_retalls.empty());
    EXPECT_FALSE(w->gestos().menu2(4)->isEnabled());
    EXPECT_TRUE(desfer());

    // A paste that starts a new line keeps the clipboard.
    e.respostes_menu = {"menu2_3", "menu2_4"};
    w->gestos().MouseDown(llista_estimuls, 1, 2);
    w->gestos().MouseDown(llista_estimuls, cel(3, 1), 2);
    EXPECT_EQ(est(3), "a.bmp");
    EXPECT_EQ(w->ordres().porta_retalls, "a.bmp");
    EXPECT_TRUE(w->gestos().menu2(4)->isEnabled());

    // Esborrar removes exactly the entry the cell shows, paged or not, after writing the undo copy.
    obrir({{"1.bmp", "2.bmp", "3.bmp", "4.bmp", "5.bmp", "6.bmp", "7.bmp", "8.bmp", "9.bmp"}});
    w->gestos().MouseDown(llista_estimuls, 7, 1);
    w->gestos().MouseDown(llista_estimuls, 7, 1);
    ASSERT_EQ(w->ordres().graella().primera_entrada(1, 1), 3);
    EXPECT_EQ(cel_la(1, 1, 4), "6.bmp");
    esborrar_desfer();
    e.respostes_menu = {"menu2_2"};
    w->gestos().MouseDown(llista_estimuls, 4, 2);
    EXPECT_EQ(est(1), linia({"1.bmp", "2.bmp", "3.bmp", "4.bmp", "5.bmp", "7.bmp", "8.bmp", "9.bmp"}));
    EXPECT_TRUE(desfer());
    // The order clipboard outlives a re-created grid.
    w->ordres().porta_retalls = "z.bmp";
    w->ordres().graella().netejar();
    EXPECT_EQ(w->ordres().porta_retalls, "z.bmp");
}

TEST_F(Ratoli, OpeningACell)
{
    obrir({{"A.bmp", "B.bmp", "C.bmp"}});
    // A flat cell does not open.
    w->gestos().obrir_cel_la(llista_estimuls, 2);
    EXPECT_TRUE(e.fitxers.empty());
    // B selected, re-chosen as X: A X C; a cancelled chooser leaves A B C.
    w->gestos().MouseDown(llista_estimuls, 2, 1);
    e.respostes_fitxer = {"X.bmp"};
    w->gestos().obrir_cel_la(llista_estimuls, 2);
    EXPECT_EQ(e.fitxers.back().entrada, "B.bmp");
    EXPECT_EQ(est(), linia({"A.bmp", "X.bmp", "C.bmp"}));
    w->gestos().obrir_cel_la(llista_estimuls, 2);
    EXPECT_EQ(est(), linia({"A.bmp", "X.bmp", "C.bmp"}));
    EXPECT_EQ(w->ordres().llista_objectiu, 0);
    // Overview member 33 works on row 1, cell 3.
    w->gestos().MouseDown(llista_estimuls, 33, 1);
    e.respostes_fitxer = {"Y.bmp"};
    w->gestos().obrir_cel_la(llista_estimuls, 33);
    EXPECT_EQ(est(), linia({"A.bmp", "X.bmp", "Y.bmp"}));
    // Double-clicking the raised insertion cell (raised by a right press: the menu chose nothing) opens the
    // window; cancelled, nothing changes.
    w->ordres().porta_retalls = "z.bmp";
    w->gestos().MouseDown(llista_estimuls, 4, 2);
    ASSERT_TRUE(w->cel_la(llista_estimuls, 4)->seleccionada());
    en_modal<Finestra2>([](Finestra2* f) { f->Canc_Click(0); });
    w->gestos().obrir_cel_la(llista_estimuls, 4);
    EXPECT_EQ(est(), linia({"A.bmp", "X.bmp", "Y.bmp"}));
    // Editar from the menu of an overview cell opens that cell.
    e.respostes_menu = {"menu2_0"};
    e.respostes_fitxer = {"Z.bmp"};
    w->gestos().MouseDown(llista_estimuls, 31, 2);
    EXPECT_EQ(est(), linia({"Z.bmp", "X.bmp", "Y.bmp"}));
}

TEST_F(Ratoli, EditOnTheEmptyCellOfANewRowKeepsTheLine)
{
    obrir({{"s.bmp"}}, {{"a.wav"}});
    // Editar on the empty first cell of row 2 of the good reactions: the new line stays with its entry.
    acceptar_finestra2("b.wav");
    e.respostes_menu = {"menu2_0"};
    w->gestos().MouseDown(llista_be, cel(2, 1), 2);
    EXPECT_EQ(linies().be.at(2), "b.wav");
    EXPECT_EQ(linies().n_be, 2);
    EXPECT_EQ(w->ordres().graella().nombre_entrades(llista_be, 2), 1);
    EXPECT_EQ(linies().be.at(1), "a.wav");
}

TEST_F(Ratoli, ActionGrid)
{
    int obertes = 0;
    obridors.registrar("ACCIONS", [&obertes](QWidget*, bool modal) {
        EXPECT_TRUE(modal);
        ++obertes;
    });
    obrir({}, {}, {}, "{F1}{F2}{F3}{F4}");
    EXPECT_EQ(cel_la(llista_accio, 1, 1), "F1");
    // Dragging step 1 onto cell 3: b a c d; then onto the empty cell after the last: to the end.
    w->gestos().ord_acc_DragDrop(3, 1);
    EXPECT_EQ(w->magatzem().item().serie, "{F2}{F1}{F3}{F4}");
    EXPECT_EQ((*w->ordres().linies(llista_accio)).at(1).rfind(traduir("Sèrie"_cp) + " ", 0), 0u);
    EXPECT_EQ(cel_la(llista_accio, 1, 1), "F2");
    w->gestos().ord_acc_DragDrop(5, 1);
    EXPECT_EQ(w->magatzem().item().serie, "{F1}{F3}{F4}{F2}");

    // Hovering shows a step readably, and nothing over an empty cell.
    w->gestos().MouseMove(llista_accio, 1, 0);
    EXPECT_EQ(w->informacio(llista_accio)->text().toStdString(), "{F1}");
    EXPECT_FALSE(w->informacio(llista_accio)->isHidden());
    w->gestos().MouseMove(llista_accio, 6, 0);
    EXPECT_TRUE(w->informacio(llista_accio)->isHidden());

    // Right press: the menu on the series row only, offering Esborrar alone.
    w->gestos().MouseDown(llista_accio, cel(2, 1), 2);
    EXPECT_TRUE(e.menus.empty());
    e.respostes_menu = {"menu2_2"};
    w->gestos().MouseDown(llista_accio, 2, 2);
    ASSERT_EQ(e.estats.size(), 1u);
    EXPECT_TRUE(e.estats[0]["menu2_2"]);
    EXPECT_FALSE(e.estats[0]["menu2_0"]);
    EXPECT_FALSE(e.estats[0]["menu2_4"]);
    EXPECT_EQ(w->magatzem().item().serie, "{F1}{F4}{F2}");
    EXPECT_TRUE(w->gestos().menu2(0)->isEnabled());

    // Double click: a keyboard line opens the action dialog; an empty cell too; a flat cell does not.
    const int teclat = cel(2, 1);
    EXPECT_EQ(w->cel_la(llista_accio, teclat)->paleta().toStdString(), "mod_teclat");
    w->gestos().ord_acc_DblClick(teclat);
    EXPECT_EQ(obertes, 0);
    w->gestos().MouseDown(llista_accio, teclat, 1);
    w->gestos().ord_acc_DblClick(teclat);
    EXPECT_EQ(obertes, 1);
    EXPECT_EQ(w->ordres().llista_objectiu, 0);
    // A left press on the insertion point after the keyboard line opens it too.
    w->gestos().MouseDown(llista_accio, cel(2, 2), 1);
    EXPECT_EQ(obertes, 2);

    // Without a series no menu opens.
    m.items[1].serie.clear();
    obrir({});
    w->gestos().MouseDown(llista_accio, 1, 2);
    EXPECT_EQ(e.menus.size(), 1u);
}

TEST_F(Ratoli, InstructionRow)
{
    // Empty instruction: a left press on cell 1 adds the first entry.
    obrir({});
    QString caption;
    acceptar_finestra2("hola.wav", &caption);
    w->gestos().MouseDown(llista_consigna, 1, 1);
    EXPECT_EQ(m.consigna, "hola.wav");
    EXPECT_EQ(de_qstring(caption), missatge(4));
    // A right press on the insertion cell opens the menu with Insertar.
    w->gestos().MouseDown(llista_consigna, 2, 2);
    ASSERT_EQ(e.estats.size(), 1u);
    EXPECT_TRUE(e.estats[0]["menu2_1"]);
    w->gestos().MouseDown(llista_consigna, 4, 2);
    EXPECT_EQ(e.estats.size(), 1u);

    // Seven entries, one step on: editing cell 3 replaces entry 4; a marker takes no right press.
    obrir({}, {}, linia({"1.bmp", "2.bmp", "3.bmp", "4.bmp", "5.bmp", "6.bmp", "7.bmp"}));
    w->gestos().MouseDown(llista_consigna, 7, 1);
    EXPECT_EQ(cel_la(llista_consigna, 1, 1), marca_anterior());
    w->gestos().MouseDown(llista_consigna, 1, 2);
    EXPECT_EQ(e.estats.size(), 1u);
    w->gestos().MouseDown(llista_consigna, 3, 1);
    e.respostes_fitxer = {"x.bmp"};
    w->gestos().obrir_cel_la(llista_consigna, 3);
    EXPECT_EQ(m.consigna, linia({"1.bmp", "2.bmp", "3.bmp", "x.bmp", "5.bmp", "6.bmp", "7.bmp"}));
    // The popup's Editar does the same on the kept cell.
    e.respostes_menu = {"menu2_0"};
    e.respostes_fitxer = {"y.bmp"};
    w->gestos().MouseDown(llista_consigna, 2, 2);
    EXPECT_EQ(m.consigna, linia({"1.bmp", "2.bmp", "y.bmp", "x.bmp", "5.bmp", "6.bmp", "7.bmp"}));

    // Dragging cell 5 onto cell 2 reorders the row.
    obrir({}, {}, linia(pqrst));
    w->gestos().MouseDown(llista_consigna, 5, 1);
    w->gestos().MouseDown(llista_consigna, 5, 1);
    EXPECT_EQ(w->gestos().arrossegament().llista, llista_consigna);
    w->gestos().deixar_anar(w->cel_la(llista_consigna, 2)->mapToGlobal(QPoint(4, 4)));
    EXPECT_EQ(m.consigna, linia({"p.bmp", "t.bmp", "q.bmp", "r.bmp", "s.bmp"}));

    // Hovering shows the entry under the cell's top edge, and hides on an empty cell.
    w->gestos().MouseMove(llista_consigna, 3, 0);
    QLabel* inf = w->informacio(llista_consigna);
    EXPECT_FALSE(inf->isHidden());
    EXPECT_EQ(inf->text().toStdString(), "q.bmp");
    EXPECT_EQ(inf->x(), w->cel_la(llista_consigna, 3)->x());
    EXPECT_GT(inf->y(), w->cel_la(llista_consigna, 3)->y());
    w->gestos().MouseMove(llista_consigna, 7, 0);
    EXPECT_TRUE(inf->isHidden());

    // Beside the row: the instruction as a stimulus.
    w->general().consigna_estimul()->click();
    EXPECT_EQ(m.consigna_estimul, 1);
    w->general().consigna_estimul()->click();
    EXPECT_EQ(m.consigna_estimul, 0);
}

// Moving an entry within its row, or editing it in place, is one change of the line: the stimulus time follows
// the line as it ends up, by the rule a deletion follows, not the insert and the delete the change is made of.
TEST_F(Ratoli, AMoveOrAnEditInPlaceKeepsTheLinesTime)
{
    const auto espera = [](const char* decimes) { return missatge(65) + "_" + decimes; };
    struct Cas {
        const char* nom;
        std::vector<std::string> linia;
        const char* segons; // an edit of cell 1 to this wait; none: cell 2 dragged in front of cell 1
        std::vector<std::string> resultat;
        float temps;
    } casos[] = {
        {"a wait dragged in front", {"p.bmp", espera("15")}, nullptr, {espera("15"), "p.bmp"}, 3},
        {"a picture dragged in front of a wait", {espera("30"), "p.bmp"}, nullptr, {"p.bmp", espera("30")}, 3},
        {"1.5 s edited into 2 s", {espera("15")}, "2", {espera("20")}, 3},
        {"3 s edited into 1 s", {espera("30")}, "1", {espera("10")}, 1},
    };
    m.modificar_tots_temps = 0; // with the default times applied to every item no edit corrects a time
    for (const Cas& c : casos) {
        obrir({c.linia});
        w->magatzem().item().durada_estimul = 3;
        w->et_inf_Click(1);
        auto* c1 = w->cel_la(llista_estimuls, 1);
        auto* c2 = w->cel_la(llista_estimuls, 2);
        const QPoint mig(5, 5);
        if (c.segons) {
            e.respostes_entrada = {QString::fromLatin1(c.segons)};
            QTest::mouseClick(c1, Qt::LeftButton, {}, mig);
            QTest::mouseDClick(c1, Qt::LeftButton, {}, mig);
        } else {
            QTest::mouseClick(c2, Qt::LeftButton, {}, mig);
            QTest::mousePress(c2, Qt::LeftButton, {}, mig);
            QTest::mouseRelease(c2, Qt::LeftButton, {}, c2->mapFromGlobal(c1->mapToGlobal(mig)));
        }
        EXPECT_EQ(est(), linia(c.resultat)) << c.nom;
        EXPECT_FLOAT_EQ(w->magatzem().item().durada_estimul, c.temps) << c.nom;
        EXPECT_EQ(w->temps().caixa(5)->text().trimmed().toFloat(), c.temps) << c.nom;
        w.reset();
    }
}
