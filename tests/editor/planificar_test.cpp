// The planning window on the offscreen platform: its grids painted from a model whose item lists were split as
// the item load splits them, with paging, scrolling, the overview strips, the instruction row and the action list.
#include "text/cp1252.h"
#include "devices/serveis_dispositius.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "editor/planificar.h"
#include "platform/encabir_textos.h"
#include "platform/finestres.h"
#include "platform/obridors.h"
#include "platform/punter.h"
#include "support/caixes_enregistrades.h"
#include "support/cap_servei.h"
#include "support/finestra_exercici_gravada.h"
#include "support/mci_gravador.h"
#include "support/modal.h"
#include "support/textos_llista.h"
#include "../core/idioma_prova.h"
#include "planificar_prova.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Planificar : public IdiomaRestaurat {
protected:
    void SetUp() override
    {
        IdiomaRestaurat::SetUp();
        idioma() = idioma_catala;
    }

    // Item 1 with these lists, split and shown as the item load shows them.
    void obrir(const std::vector<std::string>& estimuls, const std::vector<std::string>& be = {},
               const std::vector<std::string>& mal = {}, const std::string& consigna = {})
    {
        ItemExercici& it = m.items[1];
        it.estimuls = llista(estimuls);
        it.reaccions_be = llista(be);
        it.reaccions_mal = llista(mal);
        it.opcions_teclat[0] = 1;
        it.opcions_ratoli[1] = 1;
        m.consigna = consigna;
        w = std::make_unique<planificar>(m, prova::cap_finestra(), dispositius, prova::cap_servei(), obridors, punter,
                                         gravador_mci);
        mostrar_llistes(*w, m, 1);
        w->show();
    }

    bool visible(int l, int i) { return !w->cel_la(l, i)->isHidden(); }
    std::string paleta(int l, int i) { return w->cel_la(l, i)->paleta().toStdString(); }
    // The visible number labels of row 1, "" for a hidden one.
    std::vector<std::string> numeros(int l)
    {
        std::vector<std::string> v;
        for (int c = 1; c <= 7; ++c) {
            QLabel* e = w->eti(l, c);
            v.push_back(e->isHidden() ? "" : e->text().toStdString());
        }
        return v;
    }

    Model m;
    ObridorsFinestres obridors;
    Punter punter;
    mci::MciGravador gravador_mci;
    // The device service, with nothing connected.
    ServeisDispositius dispositius;
    std::unique_ptr<planificar> w;
    // The lines the window edits.
    LiniesItem& linies() { return w->ordres().linies_item(); }
};

struct CasFila {
    const char* nom;
    int entrades;
    int passos;
    std::vector<std::string> paletes; // cells 1..7 of row 1
    std::vector<bool> visibles;       // cells 1..7 of row 1
    std::vector<std::string> numeros;
};

} // namespace

TEST_F(Planificar, PaintsARowByTable)
{
    const std::string seg = "MOD_seg", ant = "MOD_ant", dib = "MOD_dib";
    const CasFila casos[] = {
        {"no entries", 0, 0, {"", "", "", "", "", "", ""}, {true, false, false, false, false, false, false},
         {"", "", "", "", "", "", ""}},
        {"six entries", 6, 0, {dib, dib, dib, dib, dib, dib, ""}, {true, true, true, true, true, true, true},
         {"", "", "", "", "", "", ""}},
        {"seven entries", 7, 0, {dib, dib, dib, dib, dib, dib, seg}, {true, true, true, true, true, true, true},
         {"1", "2", "3", "4", "5", "6", ""}},
        {"seven entries, one step on", 7, 1, {ant, dib, dib, dib, dib, dib, ""},
         {true, true, true, true, true, true, true}, {"", "3", "4", "5", "6", "7", ""}},
        {"nine entries, two steps on", 9, 2, {ant, dib, dib, dib, dib, dib, seg},
         {true, true, true, true, true, true, true}, {"", "4", "5", "6", "7", "8", ""}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        obrir(c.entrades ? std::vector<std::string>{entrades(c.entrades)} : std::vector<std::string>{});
        for (int i = 0; i < c.passos; ++i)
            w->pas(1, "ESTIMULS", true);
        std::vector<std::string> paletes;
        std::vector<bool> visibles;
        for (int i = 1; i <= 7; ++i) {
            paletes.push_back(paleta(llista_estimuls, i));
            visibles.push_back(visible(llista_estimuls, i));
        }
        EXPECT_EQ(paletes, c.paletes);
        EXPECT_EQ(visibles, c.visibles);
        EXPECT_EQ(numeros(llista_estimuls), c.numeros);
        // Only the first cell of the next row is reachable, and only after a cell with content.
        EXPECT_EQ(visible(llista_estimuls, 8), c.entrades > 0);
        EXPECT_FALSE(visible(llista_estimuls, 9));
        EXPECT_TRUE(visible(llista_estimuls, 31));
        EXPECT_FALSE(visible(llista_estimuls, 0));
    }
}

TEST_F(Planificar, IconsByKind)
{
    obrir({linia({"a.jpg", "b.wav", missatge(65) + "_30", "c.qbl", "Hola", "d.avi", std::string(1, '\xB1')})});
    const std::vector<std::string> esperades = {"MOD_dib", "MOD_So", "MOD_ESP", "MOD_QBL", "MOD_text", "MOD_ANIM", "MOD_seg"};
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(paleta(llista_estimuls, c), esperades[static_cast<size_t>(c - 1)]) << c;
    // The overview strip shows row 1 with the same icons and its number labels.
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(paleta(llista_estimuls, 30 + c), esperades[static_cast<size_t>(c - 1)]) << c;
        EXPECT_TRUE(visible(llista_estimuls, 30 + c));
        EXPECT_FALSE(w->eti(llista_estimuls, 30 + c)->isHidden());
    }
}

TEST_F(Planificar, ScrollingShowsLineNumbers)
{
    obrir({}, {"l1.bmp", "l2.bmp", "l3.bmp", "l4.wav", "l5.bmp", "l6.bmp"});
    for (int r = 1; r <= 4; ++r)
        EXPECT_TRUE(w->eti_f(llista_be, r)->isHidden());
    EXPECT_EQ(w->VScroll(llista_be)->maximum(), 6);
    w->VScroll(llista_be)->setValue(3); // Change fires on a value set by code
    EXPECT_EQ(w->ordres().graella().primera_linia(llista_be), 3);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_FALSE(w->eti_f(llista_be, r)->isHidden());
        EXPECT_EQ(w->eti_f(llista_be, r)->text().toInt(), r + 2);
    }
    EXPECT_EQ(paleta(llista_be, 1 + 7 * 1), "MOD_So"); // row 2 shows line 4
    EXPECT_EQ(w->ordres().graella().cel_la(llista_be, 2, 1), "l4.wav");
    w->VScroll(llista_be)->setValue(1);
    EXPECT_TRUE(w->eti_f(llista_be, 1)->isHidden());
}

TEST_F(Planificar, InstructionRow)
{
    obrir({}, {}, {}, linia({"a.bmp", "b.wav", "c.bmp"}));
    const std::vector<bool> esperats = {true, true, true, true, false, false, false};
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(visible(llista_consigna, c), esperats[static_cast<size_t>(c - 1)]) << c;
    EXPECT_EQ(paleta(llista_consigna, 2), "MOD_So");
    EXPECT_EQ(paleta(llista_consigna, 4), "");
    EXPECT_FALSE(visible(llista_consigna, 0));
}

TEST_F(Planificar, ActionListAsIcons)
{
    obrir({});
    EXPECT_EQ((*w->ordres().linies(llista_accio)).size(), 3u);
    EXPECT_EQ(w->ordres().graella().nombre_linies(llista_accio), 2);
    EXPECT_EQ(paleta(llista_accio, 1), "mod_teclat");
    EXPECT_EQ(paleta(llista_accio, 8), "mod_ratoli");
    EXPECT_TRUE(visible(llista_accio, 1));
    EXPECT_TRUE(visible(llista_accio, 8));
    EXPECT_TRUE(visible(llista_accio, 2)); // the empty cell after the entry
    EXPECT_TRUE(visible(llista_accio, 15));
    EXPECT_EQ(w->et_inf(2)->text(), QStringLiteral("x"));
    EXPECT_EQ(w->eti(llista_accio, 1), nullptr); // no number labels in the action panel
    EXPECT_FALSE(w->eti(llista_accio, 31)->isHidden());
    // Ticking "Modificar Temps Totes" disables the item's time boxes at the next rebuild.
    w->general().tots_temps()->setChecked(true);
    w->accions_llistar();
    for (int i : {3, 4, 5})
        EXPECT_FALSE(w->temps().caixa(i)->isEnabled()) << i;
    EXPECT_TRUE(w->temps().caixa(7)->isEnabled());
}

TEST_F(Planificar, DeletingCorrectsTheShownTime)
{
    m.modificar_tots_temps = 0; // with the default times applied to every item no deletion corrects a time
    obrir({}, {linia({missatge(65) + "_40", "a.bmp"})});
    w->magatzem().item().temps_be = 6;
    w->ord_esborrar(1, 1, "SI_BE", std::nullopt);
    EXPECT_EQ(w->temps().caixa(4)->text(), QStringLiteral(" 2"));
    w->ord_omplir_fila(1, "SI_BE"); // the grid handlers refill the row and repaint
    w->ordres_repinta("SI_BE");
    EXPECT_EQ(paleta(llista_be, 1), "MOD_dib");
    // Deleting the last entry removes the line, and no counted empty line stays.
    w->ord_esborrar(1, 1, "SI_BE", std::nullopt);
    EXPECT_EQ(linies().n_be, 0);
    EXPECT_TRUE(visible(llista_be, 1));
    EXPECT_EQ(paleta(llista_be, 1), "");
    EXPECT_EQ(w->et_inf(3)->text(), QStringLiteral("?"));
}

TEST_F(Planificar, AddingToAnEmptyListGrowsItsScrollBar)
{
    obrir({});
    std::string t = "x.bmp";
    w->ord_afagir(3, 1, "SI_MAL", t); // the bad list repaints at once
    EXPECT_EQ(w->VScroll(llista_mal)->maximum(), 4);
    EXPECT_EQ(linies().n_mal, 3);
    w->ord_omplir_fila(3, "SI_MAL");
    w->ordres_repinta("SI_MAL");
    EXPECT_EQ(paleta(llista_mal, 15), "MOD_dib");
    EXPECT_EQ(w->et_inf(4)->text(), QStringLiteral("x"));
}

TEST_F(Planificar, PanelsOpenFromTheirLabels)
{
    obrir({entrades(1)});
    const struct {
        int et_inf;
        int llista;
        int titol;
    } casos[] = {{1, llista_estimuls, 1}, {2, llista_accio, 2}, {3, llista_be, 0}, {4, llista_mal, 3}};
    for (const auto& c : casos) {
        QTest::mouseClick(w->et_inf(c.et_inf), Qt::LeftButton);
        EXPECT_EQ(w->panell_visible(), w->panell(c.llista)) << c.et_inf;
        EXPECT_EQ(cp1252::de_qstring(w->etiqueta()->text()), missatge(c.titol));
    }
    w->label2_Click();
    EXPECT_EQ(w->panell_visible(), w->Frame_t());
    w->frame_t_mes_Click(1);
    EXPECT_EQ(w->panell_visible(), w->panell(llista_accio));
}

TEST_F(Planificar, TheApplyToAllTicksAreNotTheTargetList)
{
    obrir({});
    w->ordres().llista_objectiu = llista_mal;
    QTest::mouseClick(w->tots(llista_be), Qt::LeftButton, {}, QPoint(4, w->tots(llista_be)->height() / 2));
    EXPECT_TRUE(w->tots(llista_be)->isChecked());
    EXPECT_EQ(w->magatzem().pendents.be, -1);
    EXPECT_EQ(m.modificar_tots_be, -1);
    EXPECT_EQ(w->magatzem().pendents.mal, 0);
    EXPECT_EQ(w->ordres().llista_objectiu, llista_mal);
    w->tots(llista_be)->click();
    EXPECT_FALSE(w->tots(llista_be)->isChecked());
    EXPECT_EQ(w->magatzem().pendents.be, 0);
    EXPECT_EQ(m.modificar_tots_be, 0);
    w->tots(llista_estimuls)->click();
    EXPECT_TRUE(w->tots(llista_estimuls)->isChecked());
    EXPECT_EQ(w->magatzem().pendents.estimuls, -1);
    EXPECT_EQ(m.modificar_tots_estimul, -1);
}

TEST_F(Planificar, IsOneOfTheLoadedWindows)
{
    obrir({});
    EXPECT_EQ(w->objectName(), QStringLiteral("planificar"));
    EXPECT_TRUE(RegistreFinestres::actual().esta_carregada(w.get()));
    const int n = RegistreFinestres::actual().comptar();
    w.reset();
    EXPECT_EQ(RegistreFinestres::actual().comptar(), n - 1);
}

TEST_F(Planificar, CaptionsInEachLanguage)
{
    obrir({});
    const struct {
        const std::string* llengua;
        const char* tots_temps;
        const char* tit_fin_3;
    } casos[] = {{&idioma_catala, "Modificar Temps Totes", "Si malament"},
                 {&idioma_espanyol, "Modificar Tiempos Todos", "Si mal"},
                 {&idioma_galego, "Modificar Tempos Todos", "Se mal"}};
    for (const auto& c : casos) {
        idioma() = *c.llengua;
        w->traduir();
        EXPECT_EQ(w->general().tots_temps()->text().toStdString(), c.tots_temps);
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("tit_fin_3"))->text().toStdString(), c.tit_fin_3);
    }
}

// Every caption of every panel shows whole in each language, and the font preview shows the whole name and size
// however large the font.
TEST_F(Planificar, EveryCaptionFitsInEachLanguage)
{
    m.lletra_exercici = {"DejaVu Sans", 72, 0, 1, 0};
    for (const std::string* llengua : {&idioma_catala, &idioma_espanyol, &idioma_galego}) {
        idioma() = *llengua;
        obrir({"a.bmp"});
        w->traduir();
        w->item_carregar(1);
        for (const QWidget* c : encabir::retallats(w.get()))
            ADD_FAILURE() << *llengua << ": " << encabir::descripcio(c).toStdString();
        // Nothing pushed out of its panel or over its neighbours.
        for (const QWidget* c : w->findChildren<QWidget*>()) {
            if (c->isWindow() || !c->parentWidget() || c->parentWidget()->layout() || c->isHidden())
                continue;
            // An option or check box inside a boxed frame's line, not on it.
            const auto* marc = qobject_cast<const QFrame*>(c->parentWidget());
            const bool en_caixa = marc && marc->frameShape() == QFrame::Box && qobject_cast<const QAbstractButton*>(c);
            // A caption inside a boxed frame keeps off its line, with a little room.
            const bool text_en_caixa = marc && marc->frameShape() == QFrame::Box && qobject_cast<const QLabel*>(c) &&
                                       !static_cast<const QLabel*>(c)->text().isEmpty();
            EXPECT_TRUE((en_caixa        ? marc->contentsRect()
                         : text_en_caixa ? marc->contentsRect().adjusted(1, 1, -1, -1)
                                         : c->parentWidget()->rect())
                            .contains(c->geometry()))
                << *llengua << ": " << c->objectName().toStdString() << " " << c->x() << "," << c->y() << " "
                << c->width() << "x" << c->height() << " in " << c->parentWidget()->width() << "x"
                << c->parentWidget()->height() << " " << c->parentWidget()->objectName().toStdString();
        }
        // The overview strips' titles on one line beside the seventh cell.
        for (int t = 0; t < 4; ++t) {
            const auto* titol = w->findChild<QLabel*>(QStringLiteral("tit_fin_%1").arg(t));
            EXPECT_LE(titol->fontMetrics().horizontalAdvance(titol->text()), titol->contentsRect().width())
                << *llengua << ": " << titol->text().toStdString();
        }
        QLabel* mostra = w->general().Text2();
        EXPECT_EQ(mostra->text(), QStringLiteral("DejaVu Sans 72"));
        const QFontMetrics fm(mostra->font());
        EXPECT_LE(fm.horizontalAdvance(mostra->text()), mostra->contentsRect().width()) << *llengua;
        EXPECT_LE(fm.height(), mostra->contentsRect().height()) << *llengua;
        EXPECT_TRUE(mostra->font().bold());
    }
}

TEST_F(Planificar, ActionDialogByKind)
{
    obrir({});
    // Another window of ours is unloaded first; kind 4 then shows nothing.
    auto* altra = new QDialog;
    altra->setObjectName(QStringLiteral("Finestra2"));
    altra->setAttribute(Qt::WA_DeleteOnClose);
    RegistreFinestres::actual().registrar(altra);
    altra->show();
    w->ACC_Click(4);
    EXPECT_FALSE(RegistreFinestres::actual().esta_carregada(altra));
    EXPECT_EQ(obridors.substitut("ACCIONS"), nullptr);
    EXPECT_TRUE(RegistreFinestres::actual().esta_carregada(w.get()));

    // Kind 2 opens the action dialog modally over the window; when it closes the action list is rebuilt.
    QString nom;
    en_modal<QDialog>([&nom](QDialog* d) {
        nom = d->objectName();
        d->reject();
    });
    w->magatzem().item().opcions_joystick[0] = 1;
    w->ACC_Click(2);
    EXPECT_EQ(nom, QStringLiteral("ACCIONS"));
    EXPECT_EQ(w->ordres().graella().nombre_linies(llista_accio), 3);
    EXPECT_EQ(paleta(llista_accio, 8), "mod_joy");
}

TEST(RegistrarPlanificar, OpensTheWindowByItsDesignName)
{
    Model m;
    // A new exercise's item has no action yet, but nothing was changed: closing asks nothing.
    CaixesEnregistrades caixes;
    Serveis serveis;
    serveis.caixes = &caixes;
    ObridorsFinestres obridors;
    Punter punter;
    mci::MciGravador gravador_mci;
    // The device service, with nothing connected.
    ServeisDispositius dispositius;
    registrar_planificar(obridors, m, prova::cap_finestra(), dispositius, serveis, punter, gravador_mci);
    EXPECT_TRUE(obridors.registrat("planificar"));
    bool vista = false;
    en_modal<planificar>([&vista](planificar* w) {
        vista = RegistreFinestres::actual().esta_carregada(w);
        w->reject();
    });
    obridors.obrir("planificar", nullptr, true);
    EXPECT_TRUE(vista);
    EXPECT_TRUE(caixes.textos().empty());
}
