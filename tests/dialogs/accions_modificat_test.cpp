// The exercise marked changed (and so the unsaved-changes question asked at the program's exit and at a new
// exercise) by what the teacher does in the expected-action dialog, its zone editor and its card library, on real
// offscreen windows: an item's edits once accepted, a zone table's edits whatever the closing button, the card
// table once rebuilt; and nothing marked by a dialog opened and closed, or left by "Cancel·lar", with nothing
// changed in the exercise.
#include "core/model.h"
#include "core/textos/textos.h"
#include "dialogs/accions.h"
#include "dialogs/accions_joystick.h"
#include "dialogs/accions_rfid.h"
#include "dialogs/accions_sons.h"
#include "dialogs/accions_teclat.h"
#include "dialogs/accions_zones.h"
#include "dialogs/dialegs_comuns.h"
#include "dialogs/editor_zones.h"
#include "dialogs/paraules.h"
#include "dialogs/rec_graf.h"
#include "platform/punter.h"
#include "support/caixes_enregistrades.h"
#include "support/dispositius_fals.h"
#include "support/finestra_exercici_gravada.h"
#include "support/mci_gravador.h"
#include "support/modal.h"
#include "text/cp1252.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

enum class Tancar { acceptar, cancellar };

// An exercise with three zones (zone 1 in the item's answer) and an item with something of several kinds.
// Public: the table's cases act on it.
class AccionsModificat : public ::testing::Test {
public:
    void SetUp() override
    {
        anterior_idioma_ = idioma();
        idioma() = idioma_catala;
        ASSERT_TRUE(carpeta_.isValid());
        anterior_cwd_ = QDir::currentPath();
        QDir::setCurrent(carpeta_.path());
        qputenv("QUIBOLET_CARPETA", carpeta_.path().toLocal8Bit());
        principal.rectangle = Rectangle{0, 0, 1024, 768};
        serveis.caixes = &caixes;
        QImage vermell(40, 30, QImage::Format_RGB32);
        vermell.fill(Qt::red);
        ASSERT_TRUE(vermell.save(carpeta_.filePath(QStringLiteral("vermell.bmp")), "BMP"));
    }
    void TearDown() override
    {
        if (w)
            delete w.data();
        QDir::setCurrent(anterior_cwd_);
        idioma() = anterior_idioma_;
    }
    // The exercise as it was saved (nothing unsaved) and the item the dialog edits.
    void exercici()
    {
        m = Model{};
        m.zones[0].dreta = 800;
        m.zones[0].baix = 600;
        m.zones.resize(4);
        zona(1, {10, 10, 100, 80});
        zona(2, {200, 10, 300, 80});
        zona(3, {400, 300, 500, 400});
        m.zones[1].text = "PEU_Hola";
        m.carpeta_actual = cp1252::de_qstring(carpeta_.path()) + "/";
        m.fitxer_actual = m.carpeta_actual + "exercici.qbl";
        m.targetes_rfid = "#A=1#";
        m.n_targetes = 1;
        m.decimes_reconeixement = 8;
        m.modificat = 0;
        editat = ItemExercici{};
        editat.opcions_teclat[0] = 1;
        editat.llista_codis = "{F2}";
        editat.serie = "{A}{B}";
        editat.opcions_teclat[10] = 1;
        editat.zones_ratoli = "H01";
        editat.opcions_ratoli[3] = 1;
        editat.opcions_joystick[1] = 1;
        editat.targetes = "I01";
        editat.temps_be = 2.5f;
        us = UsSonsItem{};
    }
    void zona(int k, QRect r)
    {
        Zona& z = m.zones[static_cast<size_t>(k)];
        z.esquerra = r.left();
        z.dalt = r.top();
        z.dreta = r.right();
        z.baix = r.bottom();
    }
    // The dialog on an item, as the planning window opens it, on frame `marc` (the kind button 2..8).
    ACCIONS& obrir(int boto_tipus)
    {
        w = new ACCIONS(m, editat, us, principal, d, serveis, caixes, punter, gravador_mci);
        w->show();
        w->Canc_Click(boto_tipus);
        return *w;
    }
    // The zone editor from the mouse frame's "Crea Zones", its surface the design screen's size (its pixels are
    // the zones' units).
    EditorZones& editor()
    {
        w->pagina_zones(0).CREAR_ZONES()->click();
        QApplication::processEvents();
        w->resize(m.zones[0].dreta, m.zones[0].baix + w->editor_zones()->barra()->sizeHint().height());
        QApplication::processEvents();
        EXPECT_EQ(w->editor_zones()->size(), QSize(m.zones[0].dreta, m.zones[0].baix));
        return *w->editor_zones();
    }
    void ratoli(QWidget* on, QEvent::Type tipus, QPoint p)
    {
        const Qt::MouseButton boto = tipus == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons premuts =
            tipus == QEvent::MouseButtonRelease ? Qt::MouseButtons{} : Qt::MouseButtons{Qt::LeftButton};
        QMouseEvent ev(tipus, QPointF(p), on->mapToGlobal(QPointF(p)), boto, premuts, Qt::NoModifier);
        QApplication::sendEvent(on, &ev);
    }
    void arrossegar(QWidget* on, QPoint de, QPoint a)
    {
        ratoli(on, QEvent::MouseButtonPress, de);
        ratoli(on, QEvent::MouseMove, a);
        ratoli(on, QEvent::MouseButtonRelease, a);
    }
    void triar_zona(EditorZones& e, int k)
    {
        ratoli(e.nzona(k), QEvent::MouseButtonPress, {2, 2});
        ratoli(e.nzona(k), QEvent::MouseButtonRelease, {2, 2});
    }
    void sortir(EditorZones& e) { e.mn_zona(5)->trigger(); }
    void tancar(Tancar t) { (t == Tancar::acceptar ? w->Canc(1) : w->Canc(0))->click(); }

    Model m;
    prova::FinestraExerciciGravada principal;
    ItemExercici editat;
    UsSonsItem us;
    DispositiusFals d;
    CaixesEnregistrades caixes;
    Serveis serveis;
    Punter punter;
    mci::MciGravador gravador_mci;
    QPointer<ACCIONS> w;
    QTemporaryDir carpeta_;

private:
    std::string anterior_idioma_;
    QString anterior_cwd_;
};

struct Cas {
    const char* cas;
    int boto_tipus; // the kind button the dialog is opened on (3 the mouse, 2 the keyboard, ...)
    std::function<void(AccionsModificat&)> editar;
    Tancar tancar;
    bool marcat;
    std::function<void(AccionsModificat&)> preparar = {}; // the exercise made otherwise before the dialog opens
};

} // namespace

TEST_F(AccionsModificat, EveryEditThatChangesTheExerciseMarksItAndNothingElseDoes)
{
    using A = AccionsModificat;
    auto res = [](A&) {};
    const Cas casos[] = {
        // The item's pages: the item is the exercise's once accepted.
        {"opened and cancelled", 3, res, Tancar::cancellar, false},
        {"opened and accepted", 3, res, Tancar::acceptar, false},
        {"every kind page shown, then accepted", 2,
         [](A& t) {
             for (int k = 2; k <= 8; ++k)
                 t.w->Canc_Click(k);
         },
         Tancar::acceptar, false},
        {"Clic dret ticked, accepted", 3, [](A& t) { t.w->pagina_zones(0).opcio(2)->click(); }, Tancar::acceptar,
         true},
        {"Clic dret ticked, cancelled", 3, [](A& t) { t.w->pagina_zones(0).opcio(2)->click(); }, Tancar::cancellar,
         false},
        {"Clic dret ticked and unticked, accepted", 3,
         [](A& t) {
             t.w->pagina_zones(0).opcio(2)->click();
             t.w->pagina_zones(0).opcio(2)->click();
         },
         Tancar::acceptar, false},
        {"a key added, accepted", 2, [](A& t) { t.w->pagina_teclat().Command1_Click(30); }, Tancar::acceptar, true},
        {"a joystick button, accepted", 4, [](A& t) { t.w->pagina_joystick().joy_Click(0); }, Tancar::acceptar, true},
        {"the series typed, accepted", 2, [](A& t) { t.w->Paraula()->setText(QStringLiteral("{C}")); },
         Tancar::acceptar, true},
        // The utterance length is the exercise's and kept at every closing.
        {"the utterance length, cancelled", 5, [](A& t) { t.w->pagina_sons().decimes()->setText(QStringLiteral("12")); },
         Tancar::cancellar, true},

        // The zone editor edits the exercise's zone table in place: whatever closes the dialog, they stay.
        {"the zone editor entered and left", 3, [](A& t) { t.sortir(t.editor()); }, Tancar::cancellar, false},
        {"a zone selected and let go in place", 3,
         [](A& t) {
             EditorZones& e = t.editor();
             t.triar_zona(e, 2);
             t.arrossegar(&e, {250, 40}, {250, 40});
             t.sortir(e);
         },
         Tancar::cancellar, false},
        {"a zone drawn", 3,
         [](A& t) {
             EditorZones& e = t.editor();
             t.arrossegar(&e, {600, 100}, {700, 200});
             t.sortir(e);
         },
         Tancar::cancellar, true},
        {"a zone moved", 3,
         [](A& t) {
             EditorZones& e = t.editor();
             t.triar_zona(e, 2);
             t.arrossegar(&e, {250, 40}, {260, 50});
             t.sortir(e);
         },
         Tancar::cancellar, true},
        {"a zone deleted", 3,
         [](A& t) {
             EditorZones& e = t.editor();
             t.triar_zona(e, 3);
             e.mn_zona_Click(0);
             t.sortir(e);
         },
         Tancar::cancellar, true},
        {"a zone in use not deleted", 3,
         [](A& t) {
             EditorZones& e = t.editor();
             t.triar_zona(e, 1);
             e.mn_zona_Click(0);
             t.sortir(e);
         },
         Tancar::cancellar, false},
        {"a zone subdivided", 3,
         [](A& t) {
             EditorZones& e = t.editor();
             t.triar_zona(e, 3);
             e.mn_zona_Click(2);
             e.ScrollH()->setValue(2);
             e.quadric_Click(1);
             t.sortir(e);
         },
         Tancar::cancellar, true},
        {"the whole screen", 3,
         [](A& t) {
             EditorZones& e = t.editor();
             e.mn_zona_Click(1);
             t.sortir(e);
         },
         Tancar::cancellar, true,
         [](A& t) {
             t.m.zones.resize(1);
             t.editat.zones_ratoli.clear();
         }},
        {"a zone's text", 3,
         [](A& t) {
             EditorZones& e = t.editor();
             t.triar_zona(e, 1);
             en_modal<paraules>([](paraules* p) {
                 p->Text1()->setPlainText(QStringLiteral("Adeu"));
                 p->Command1_Click(1);
             });
             e.mn_zona_Click(4);
             t.sortir(e);
         },
         Tancar::cancellar, true},
        {"a zone's text dialog cancelled", 3,
         [](A& t) {
             EditorZones& e = t.editor();
             t.triar_zona(e, 1);
             en_modal<paraules>([](paraules* p) { p->Command1_Click(0); });
             e.mn_zona_Click(4);
             t.sortir(e);
         },
         Tancar::cancellar, false},
        {"a zone's picture", 3,
         [](A& t) {
             EditorZones& e = t.editor();
             t.triar_zona(e, 2);
             const QString carpeta = t.carpeta_.path();
             en_modal<RecGraf>([carpeta](RecGraf* f) {
                 f->posar_carpeta(carpeta);
                 const auto trobats = f->File1->findItems(QStringLiteral("vermell.bmp"), Qt::MatchExactly);
                 if (!trobats.isEmpty())
                     f->File1->setCurrentItem(trobats.first());
                 f->Command1[0]->click();
             });
             e.mn_zona_Click(3);
             t.sortir(e);
         },
         Tancar::cancellar, true},

        // The card library: the card table is rebuilt when it closes.
        {"the card library opened and closed", 8,
         [](A& t) {
             t.w->pagina_rfid().Command3_Click();
             t.w->pagina_rfid().RFID_acceptar_Click(4);
         },
         Tancar::cancellar, false},
        {"the card library opened, accepted", 8, [](A& t) { t.w->pagina_rfid().Command3_Click(); },
         Tancar::acceptar, false},
        {"a card associated in the library", 8,
         [](A& t) {
             t.w->pagina_rfid().Command3_Click();
             t.w->pagina_rfid().rfid_1()->setText(QStringLiteral("B"));
             t.w->pagina_rfid().rfid_0()->setText(QStringLiteral("2"));
             t.w->pagina_rfid().RFID_acceptar_Click(0);
             t.w->pagina_rfid().RFID_acceptar_Click(4);
         },
         Tancar::cancellar, true},
        {"a card deleted from the library, accepted", 8,
         [](A& t) {
             t.w->pagina_rfid().Command3_Click();
             t.w->pagina_rfid().biblio_rfid()->setCurrentRow(0);
             t.w->pagina_rfid().biblio_rfid_KeyDown(0x2E);
         },
         Tancar::acceptar, true},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.cas);
        exercici();
        if (c.preparar)
            c.preparar(*this);
        obrir(c.boto_tipus);
        c.editar(*this);
        tancar(c.tancar);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << "the dialog did not close";
        EXPECT_EQ(m.modificat, c.marcat ? -1 : 0);
        // The question the program's exit and a new exercise ask: only about a changed exercise.
        caixes.mostrades.clear();
        caixes.respostes = {Caixes::Resposta::cancel};
        EXPECT_EQ(avis_modificacions(m, serveis), c.marcat);
        EXPECT_EQ(caixes.textos(), c.marcat ? std::vector<std::string>{missatge(30)} : std::vector<std::string>{});
        caixes.respostes.clear();
        if (w)
            delete w.data();
    }
}

// The zone editor opened on its own (the planning window's zone menu): a zone drawn is left through "Sortir",
// which closes the dialog as "Acceptar"; entered and left with nothing drawn, nothing is marked.
TEST_F(AccionsModificat, TheZoneEditorOnItsOwn)
{
    for (const bool dibuixa : {false, true}) {
        SCOPED_TRACE(dibuixa ? "a zone drawn" : "nothing drawn");
        exercici();
        w = new ACCIONS(m, editat, us, principal, d, serveis, caixes, punter, gravador_mci, nullptr, nullptr,
                        nullptr, ModeAccions::crear_zones);
        w->CREAR_ZONES_Click(1);
        w->Form_Activate();
        w->show();
        QApplication::processEvents();
        EditorZones& e = *w->editor_zones();
        if (dibuixa) {
            const QPoint de = e.a_pixels(600, 100).toPoint(), a = e.a_pixels(700, 200).toPoint();
            arrossegar(&e, de, a);
            ASSERT_EQ(m.n_zones(), 4);
        }
        sortir(e);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << "Sortir did not close the dialog";
        EXPECT_EQ(m.modificat, dibuixa ? -1 : 0);
        if (w)
            delete w.data();
    }
}
