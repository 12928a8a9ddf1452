// The zone editor: the zone table's decisions as tables, then the editor on real offscreen windows driven by mouse
// events sent to its surface and labels: drawing, selecting, moving and resizing zones, the zone menu (delete,
// whole screen, subdivide, picture, text through the zone-text dialog, leave), the dialog's choosers rebuilt on
// leaving, the "crear_zones" mode through the window opener, and an exercise saved and read back with its zones.
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "dialogs/accions.h"
#include "dialogs/accions_zones.h"
#include "dialogs/editor_zones.h"
#include "dialogs/paraules.h"
#include "dialogs/rec_graf.h"
#include "dialogs/subdivisio_zones.h"
#include "dialogs/triar_fitxer.h"
#include "platform/obridors.h"
#include "platform/punter.h"
#include "support/caixes_enregistrades.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/dispositius_fals.h"
#include "support/finestra_exercici_gravada.h"
#include "support/mci_gravador.h"
#include "support/modal.h"
#include "support/zones_gravades.h"
#include "text/cp1252.h"
#include "support/espera_carrega.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>

namespace {

std::string b(const QString& s) { return cp1252::de_qstring(s); }

struct Rect {
    int32_t e, d, r, b;
    bool operator==(const Rect&) const = default;
};
Rect rect(const Zona& z) { return {z.esquerra, z.dalt, z.dreta, z.baix}; }
std::vector<Rect> rects(const Model& m)
{
    std::vector<Rect> v;
    for (int i = 1; i <= m.n_zones(); ++i)
        v.push_back(rect(m.zones[static_cast<size_t>(i)]));
    return v;
}
void posar(Model& m, int k, Rect r, std::string imatge = {}, std::string text = {}, std::string so = {})
{
    if (m.n_zones() < k)
        m.zones.resize(static_cast<size_t>(k) + 1);
    Zona& z = m.zones[static_cast<size_t>(k)];
    z.esquerra = r.e;
    z.dalt = r.d;
    z.dreta = r.r;
    z.baix = r.b;
    z.imatge = std::move(imatge);
    z.text = std::move(text);
    z.so = std::move(so);
}

bool groc(const QLabel* l) { return l && l->palette().color(QPalette::Window) == QColor(255, 255, 0); }
bool blanc(const QLabel* l) { return l && l->palette().color(QPalette::Window) == QColor(255, 255, 255); }

} // namespace

// ---- The zone table's decisions ----

TEST(ZonesDecisions, NewZoneNumber)
{
    Model m;
    ItemExercici editat;
    EXPECT_EQ(busca_zona(m), 1);
    posar(m, 1, {1, 1, 10, 10});
    posar(m, 2, {0, 0, 0, 0});
    posar(m, 3, {5, 5, 50, 50});
    EXPECT_EQ(busca_zona(m), 2);
    posar(m, 2, {-5, 0, 5, 0}); // adds up to 0: an empty slot, as designed
    EXPECT_EQ(busca_zona(m), 2);
    posar(m, 2, {2, 2, 20, 20});
    EXPECT_EQ(busca_zona(m), 4);
}

TEST(ZonesDecisions, LastZoneInUse)
{
    const struct {
        const char* cas;
        std::function<void(Model&, ItemExercici&, LiniesItem&)> posar;
        int16_t ultima;
    } casos[] = {
        {"nothing", [](Model&, ItemExercici&, LiniesItem&) {}, -1},
        {"an exercise item's webcam list", [](Model& m, ItemExercici&, LiniesItem&) { m.items[1].zones_webcam = "W03W05"; }, 5},
        {"the edited item's mouse list alone", [](Model&, ItemExercici& e, LiniesItem&) { e.zones_ratoli = "H04"; }, 4},
        {"a scan list alone", [](Model& m, ItemExercici&, LiniesItem&) { m.items[1].zones_escaneig = "N06"; }, 6},
        {"hex digits", [](Model& m, ItemExercici&, LiniesItem&) { m.items[1].zones_ratoli = "H0AH02"; }, 2}, // zone 10 does not exist
        {"a picture order in a stimulus list", [](Model& m, ItemExercici&, LiniesItem&) { m.items[1].estimuls = "1\xBB" "a.bmp\xBBZFONS_c:\\x\\p.bmp003"; }, 3},
        {"a text order in a bad-reaction line", [](Model& m, ItemExercici&, LiniesItem&) { m.items[1].reaccions_mal = "2\xBBX|ZTEXT_PEU_Hola005"; }, 5},
        {"a text order in the instruction", [](Model& m, ItemExercici&, LiniesItem&) { m.consigna = "1\xBBZTEXT_CENTRAT_Mira004"; }, 4},
        {"a zone order in the edited lines", [](Model&, ItemExercici&, LiniesItem& l) { l.be = {"", "ZFONS_b.gif002\xBBSI.WAV"}; }, 2},
        {"an order without digits", [](Model& m, ItemExercici&, LiniesItem&) { m.consigna = "1\xBBZTEXT_PEU_Hola"; }, -1},
        {"a picture named like an order", [](Model& m, ItemExercici&, LiniesItem&) { m.items[1].estimuls = "1\xBB" "ZFONS.BMP"; }, -1},
        {"the highest of several", [](Model& m, ItemExercici& e, LiniesItem&) {
             m.items[1].zones_ratoli = "H01";
             e.zones_escaneig = "N02";
             m.consigna = "1\xBBZTEXT_PEU_x006";
         }, 6},
    };
    for (const auto& c : casos) {
        Model m;
        ItemExercici editat;
        LiniesItem linies;
        for (int k = 1; k <= 6; ++k)
            posar(m, k, {k, k, 10 * k, 10 * k});
        c.posar(m, editat, linies);
        EXPECT_EQ(calcula_zones_ultim(m, editat, linies), c.ultima) << c.cas;
    }
}

TEST(ZonesDecisions, DeleteWholeScreenAndSubdivide)
{
    Model m;
    ItemExercici editat;
    for (int k = 1; k <= 5; ++k)
        posar(m, k, {k, k, 100 + k, 100 + k}, "p" + std::to_string(k) + ".gif", "PEU_" + std::to_string(k),
              "s" + std::to_string(k) + ".wav");
    EXPECT_FALSE(esborrar_zona(m, 2, 2)); // in use
    EXPECT_EQ(m.n_zones(), 5);
    EXPECT_TRUE(esborrar_zona(m, 3, 2));
    ASSERT_EQ(m.n_zones(), 4);
    EXPECT_EQ(m.zones[3].imatge, "p4.gif");
    EXPECT_EQ(m.zones[4].text, "PEU_5");
    EXPECT_EQ(m.zones[4].so, "s5.wav");
    EXPECT_EQ(rect(m.zones[3]), (Rect{4, 4, 104, 104}));
    EXPECT_FALSE(esborrar_zona(m, 9, -1));

    Model buit;
    buit.zones[0].dreta = 640;
    buit.zones[0].baix = 480;
    zona_pantalla_sencera(buit);
    EXPECT_EQ(rects(buit), (std::vector<Rect>{{0, 0, 640, 480}}));

    // 3 x 2 of a zone nothing uses: removed, six cells at the end, a strip 639..640 uncovered.
    subdividir_zona(buit, 1, 3, 2, -1);
    EXPECT_EQ(rects(buit), (std::vector<Rect>{{0, 0, 213, 240}, {213, 0, 426, 240}, {426, 0, 639, 240},
                                              {0, 240, 213, 480}, {213, 240, 426, 480}, {426, 240, 639, 480}}));

    // 2 x 1 of zone 2, in use, among three: it stays the left cell with its picture, text and sound.
    Model tres;
    posar(tres, 1, {0, 0, 10, 10});
    posar(tres, 2, {100, 50, 301, 150}, "dos.gif", "PEU_dos", "dos.wav");
    posar(tres, 3, {400, 400, 500, 500});
    subdividir_zona(tres, 2, 2, 1, 2);
    ASSERT_EQ(tres.n_zones(), 4);
    EXPECT_EQ(rect(tres.zones[2]), (Rect{100, 50, 200, 150}));
    EXPECT_EQ(tres.zones[2].imatge, "dos.gif");
    EXPECT_EQ(tres.zones[2].text, "PEU_dos");
    EXPECT_EQ(tres.zones[2].so, "dos.wav");
    EXPECT_EQ(rect(tres.zones[4]), (Rect{200, 50, 300, 150}));
    EXPECT_TRUE(tres.zones[4].imatge.empty());

    // More columns than units: cells of width 0.
    Model estret;
    posar(estret, 1, {10, 10, 12, 20});
    subdividir_zona(estret, 1, 3, 1, -1);
    EXPECT_EQ(rects(estret), (std::vector<Rect>{{10, 10, 10, 20}, {10, 10, 10, 20}, {10, 10, 10, 20}}));

    // No zone above 255: the cells stop there.
    Model ple;
    for (int k = 1; k <= 250; ++k)
        posar(ple, k, {k, 0, k + 1, 1});
    posar(ple, 250, {0, 0, 300, 300});
    subdividir_zona(ple, 250, 3, 3, -1);
    ASSERT_EQ(ple.n_zones(), 255);
    EXPECT_EQ(rect(ple.zones[250]), (Rect{0, 0, 100, 100}));
    EXPECT_EQ(rect(ple.zones[255]), (Rect{200, 100, 300, 200}));
}

// ---- The editor on real windows ----

namespace {

class EditorZonesProva : public ::testing::Test {
protected:
    void SetUp() override
    {
        anterior_ = idioma();
        idioma() = idioma_catala;
        ASSERT_TRUE(carpeta_.isValid());
        qputenv("QUIBOLET_CARPETA", carpeta_.path().toLocal8Bit());
        m.zones[0].dreta = 800;
        m.zones[0].baix = 600;
        principal.rectangle = Rectangle{0, 0, 1024, 768};
    }
    void TearDown() override
    {
        if (w)
            delete w.data();
        idioma() = anterior_;
    }
    // The dialog on the mouse frame, then in the zone editor.
    EditorZones* entrar()
    {
        w = new ACCIONS(m, editat, us, principal, d, prova::cap_servei(), caixes, punter, gravador_mci);
        w->show();
        w->Canc_Click(3);
        w->CREAR_ZONES_Click(0);
        a_la_mida_del_disseny();
        return w->editor_zones();
    }
    // The surface measures the design screen (zone 0) stretched over it: the dialog is given the size that makes
    // the surface the design screen's own, so that the tests' pixels are the zones' units.
    void a_la_mida_del_disseny()
    {
        QApplication::processEvents();
        maximitzat = w->isMaximized();
        w->resize(m.zones[0].dreta, m.zones[0].baix + e()->barra()->sizeHint().height());
        QApplication::processEvents();
        ASSERT_EQ(e()->size(), QSize(m.zones[0].dreta, m.zones[0].baix));
    }
    EditorZones* e() { return w->editor_zones(); }
    void ratoli(QWidget* on, QEvent::Type tipus, QPoint p, Qt::MouseButton boto = Qt::LeftButton)
    {
        const Qt::MouseButton canvi = tipus == QEvent::MouseMove ? Qt::NoButton : boto;
        const Qt::MouseButtons premuts = tipus == QEvent::MouseButtonRelease || boto == Qt::NoButton
                                             ? Qt::MouseButtons{}
                                             : Qt::MouseButtons{boto};
        QMouseEvent ev(tipus, QPointF(p), on->mapToGlobal(QPointF(p)), canvi, premuts, Qt::NoModifier);
        QApplication::sendEvent(on, &ev);
    }
    void premer(QPoint p, Qt::MouseButton boto = Qt::LeftButton) { ratoli(e(), QEvent::MouseButtonPress, p, boto); }
    void moure(QPoint p, Qt::MouseButton boto = Qt::LeftButton) { ratoli(e(), QEvent::MouseMove, p, boto); }
    void deixar(QPoint p, Qt::MouseButton boto = Qt::LeftButton) { ratoli(e(), QEvent::MouseButtonRelease, p, boto); }
    void dibuixar(QPoint de, QPoint a)
    {
        premer(de);
        moure(a);
        deixar(a);
    }
    void triar(int zona, Qt::MouseButton boto = Qt::LeftButton)
    {
        ratoli(e()->nzona(zona), QEvent::MouseButtonPress, QPoint(2, 2), boto);
        ratoli(e()->nzona(zona), QEvent::MouseButtonRelease, QPoint(2, 2), boto);
    }

    Model m;
    // The main window: the desktop the zones are drawn on.
    prova::FinestraExerciciGravada principal;

    ItemExercici editat;
    UsSonsItem us;
    DispositiusFals d;
    CaixesEnregistrades caixes;
    Punter punter;
    mci::MciGravador gravador_mci;
    QPointer<ACCIONS> w;
    bool maximitzat = false; // as the editor was entered
    QTemporaryDir carpeta_;

private:
    std::string anterior_;
};

} // namespace

TEST_F(EditorZonesProva, EnteringHidesTheFrameAndShowsTheMenu)
{
    posar(m, 1, {10, 10, 100, 80});
    EditorZones* ed = entrar();
    ASSERT_NE(ed, nullptr);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_TRUE(ed->barra()->isVisible());
    EXPECT_TRUE(maximitzat);
    for (int i : {0, 6, 7})
        EXPECT_FALSE(w->Frame1(i)->isVisible()) << i;
    EXPECT_FALSE(w->Canc(0)->isVisible());
    EXPECT_FALSE(w->Canc(1)->isVisible());
    EXPECT_EQ(ed->estat_zones, 1);
    EXPECT_FALSE(ed->mn_zona(1)->isEnabled()); // there are zones
    EXPECT_EQ(b(ed->mn_opcions()->title()), "Opcions");
    EXPECT_EQ(b(ed->mn_zona(3)->text()), cp1252::de_utf8("Imatge àrea"));
    EXPECT_TRUE(ed->nzona(1)->isVisible());
    EXPECT_EQ(ed->nzona(1)->text(), QStringLiteral("1"));
    EXPECT_EQ(ed->nzona(1)->pos(), QPoint(55, 45)); // the zone's centre
    EXPECT_EQ(ed->I_zona(1)->geometry(), QRect(11, 11, 90, 70));
}

TEST_F(EditorZonesProva, DrawingANewZone)
{
    const struct {
        QPoint de, a;
        std::vector<Rect> zones;
    } casos[] = {
        {{100, 100}, {104, 300}, {}},
        {{100, 100}, {105, 105}, {{100, 100, 105, 105}}},
        {{300, 300}, {200, 200}, {}},
        {{100, 100}, {300, 104}, {}},
    };
    for (const auto& c : casos) {
        m.zones.resize(1);
        entrar();
        dibuixar(c.de, c.a);
        EXPECT_EQ(rects(m), c.zones) << c.a.x() << "," << c.a.y();
        EXPECT_EQ(e()->estat_zones, c.zones.empty() ? 1 : 3);
        delete w.data();
    }
}

TEST_F(EditorZonesProva, ANewZoneAmongThreeIsFourAndSelected)
{
    posar(m, 1, {10, 10, 50, 50});
    posar(m, 2, {60, 10, 100, 50});
    posar(m, 3, {110, 10, 150, 50});
    entrar();
    dibuixar({200, 200}, {260, 250});
    ASSERT_EQ(m.n_zones(), 4);
    EXPECT_EQ(rect(m.zones[4]), (Rect{200, 200, 260, 250}));
    EXPECT_EQ(e()->zona_seleccionada(), 4);
    EXPECT_TRUE(groc(e()->nzona(4)));
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(blanc(e()->nzona(k))) << k;
    EXPECT_EQ(w->marc_zona(), (Marc{200, 200, 60, 50}));
    EXPECT_FALSE(e()->I_zona(4)->isVisible()); // the frame stands in for it
    EXPECT_FALSE(e()->mn_zona(1)->isEnabled());
    // The frame carries the placeholder picture, written to the program folder.
    EXPECT_FALSE(e()->picFlag().isNull());
    EXPECT_TRUE(QFile::exists(carpeta_.filePath(QStringLiteral("comodi.wmf"))));
}

TEST_F(EditorZonesProva, MovingAndResizingTheFrame)
{
    posar(m, 1, {64, 64, 281, 209});
    posar(m, 2, {400, 400, 500, 500});
    entrar();
    triar(1);
    ASSERT_EQ(e()->estat_zones, 3);
    EXPECT_EQ(w->marc_zona(), (Marc{64, 64, 217, 145}));

    // The pointer's shape follows the handle under it.
    moure({286, 59}, Qt::NoButton);
    EXPECT_EQ(e()->cursor().shape(), Qt::SizeBDiagCursor);
    moure({63, 100}, Qt::NoButton);
    EXPECT_EQ(e()->cursor().shape(), Qt::ArrowCursor);
    moure({100, 100}, Qt::NoButton);
    EXPECT_EQ(e()->cursor().shape(), Qt::SizeAllCursor);

    // A move: pressed 10, 6 from the corner, then the pointer at (100, 100).
    premer({74, 70});
    EXPECT_EQ(e()->arrossegant_marc, 1);
    moure({100, 100});
    deixar({100, 100});
    EXPECT_EQ(w->marc_zona(), (Marc{90, 94, 217, 145}));
    EXPECT_EQ(rect(m.zones[1]), (Rect{64, 64, 281, 209})); // written back only on a new selection

    // The bottom-right handle, then the top-left one.
    premer({90 + 217 + 5, 94 + 145 + 5});
    moure({336, 280});
    deixar({336, 280});
    EXPECT_EQ(w->marc_zona(), (Marc{90, 94, 247, 187}));
    premer({85, 89});
    moure({86, 90});
    deixar({86, 90});
    EXPECT_EQ(w->marc_zona(), (Marc{86, 90, 251, 191}));

    // Selecting another zone stores the frame into the first.
    triar(2);
    EXPECT_EQ(rect(m.zones[1]), (Rect{86, 90, 337, 281}));
    EXPECT_TRUE(blanc(e()->nzona(1)));
    EXPECT_TRUE(groc(e()->nzona(2)));
    EXPECT_TRUE(e()->I_zona(1)->isVisible());
}

TEST_F(EditorZonesProva, TheDesignedFrameEdits)
{
    posar(m, 1, {64, 64, 281, 209});
    entrar();
    auto des_de = [&](QPoint p, QPoint a) {
        triar(1);
        w->marc_zona() = {64, 64, 217, 145};
        premer(p);
        moure(a);
        deixar(a);
        return w->marc_zona();
    };
    EXPECT_EQ(des_de({286, 214}, {300, 250}), (Marc{64, 64, 237, 187}));
    EXPECT_EQ(des_de({58, 58}, {60, 60}), (Marc{60, 60, 221, 149}));
    // The pointer is held: the top-left handle cannot pass the bottom-right corner.
    EXPECT_EQ(des_de({58, 58}, {400, 400}), (Marc{281, 209, 0, 0}));
}

TEST_F(EditorZonesProva, RightPresses)
{
    posar(m, 1, {64, 64, 281, 209});
    entrar();
    triar(1);
    premer({286, 136}, Qt::RightButton); // a handle: the menu, no drag
    EXPECT_TRUE(e()->mn_opcions()->isVisible());
    EXPECT_EQ(e()->arrossegant_marc, 0);
    deixar({286, 136}, Qt::RightButton);
    e()->mn_opcions()->hide();
    premer({500, 400}, Qt::RightButton); // outside: deselects, no menu
    EXPECT_FALSE(e()->mn_opcions()->isVisible());
    EXPECT_EQ(e()->zona_seleccionada(), 0);
    EXPECT_EQ(e()->estat_zones, 1);
    triar(1, Qt::RightButton); // a number label: selects and shows the menu
    EXPECT_EQ(e()->zona_seleccionada(), 1);
    EXPECT_TRUE(e()->mn_opcions()->isVisible());
    e()->mn_opcions()->hide();
}

TEST_F(EditorZonesProva, WholeScreenAndSubdivision)
{
    entrar();
    EXPECT_TRUE(e()->mn_zona(1)->isEnabled());
    e()->mn_zona(2)->setEnabled(true);
    e()->mn_opcions_Click();
    EXPECT_FALSE(e()->mn_zona(2)->isEnabled());
    e()->mn_zona_Click(2); // nothing selected: nothing
    EXPECT_FALSE(w->Frame1(4)->isVisible());
    e()->mn_zona(1)->trigger();
    EXPECT_EQ(rects(m), (std::vector<Rect>{{0, 0, 800, 600}}));
    EXPECT_EQ(e()->zona_seleccionada(), 1);
    EXPECT_FALSE(e()->mn_zona(1)->isEnabled());
    e()->mn_opcions_Click();
    EXPECT_TRUE(e()->mn_zona(2)->isEnabled());

    // The count boxes.
    e()->mn_zona(2)->trigger();
    ASSERT_TRUE(w->Frame1(4)->isVisible());
    EXPECT_EQ(e()->TxH()->text(), QStringLiteral("1"));
    EXPECT_EQ(e()->TxV()->text(), QStringLiteral("1"));
    e()->TxV()->selectAll();
    QTest::keyClicks(e()->TxV(), QStringLiteral("16"));
    EXPECT_EQ(e()->TxV()->text(), QStringLiteral("1"));
    e()->TxV()->selectAll();
    QTest::keyClicks(e()->TxV(), QStringLiteral("3"));
    EXPECT_EQ(e()->ScrollV()->value(), 13);
    e()->TxH()->setText(QStringLiteral("16"));
    e()->subdivisio().TxH_LostFocus();
    EXPECT_EQ(e()->TxH()->text(), QStringLiteral("1"));
    e()->TxH()->setText(QStringLiteral("2"));
    e()->subdivisio().TxH_LostFocus();
    EXPECT_EQ(e()->ScrollH()->value(), 14);
    e()->ScrollH()->setValue(12); // the upper arrow raises the count
    EXPECT_EQ(e()->TxH()->text(), QStringLiteral("4"));
    e()->ScrollH()->setValue(14);

    // 2 columns x 3 rows of the whole screen, nothing in use: six cells, the last selected.
    e()->quadric(1)->click();
    EXPECT_FALSE(w->Frame1(4)->isVisible());
    EXPECT_EQ(rects(m), (std::vector<Rect>{{0, 0, 400, 200}, {400, 0, 800, 200}, {0, 200, 400, 400},
                                           {400, 200, 800, 400}, {0, 400, 400, 600}, {400, 400, 800, 600}}));
    EXPECT_EQ(e()->zona_seleccionada(), 6);
    for (int k = 1; k <= 6; ++k)
        EXPECT_TRUE(e()->nzona(k)->isVisible()) << k;

    // Cancel·lar selects the last zone and changes nothing.
    triar(2);
    e()->mn_zona_Click(2);
    e()->quadric(0)->click();
    EXPECT_EQ(m.n_zones(), 6);
    EXPECT_EQ(e()->zona_seleccionada(), 6);
}

TEST_F(EditorZonesProva, ASubdivisionStopsAtZone255)
{
    for (int k = 1; k <= 254; ++k)
        posar(m, k, {(k % 20) * 30, (k / 20) * 30, (k % 20) * 30 + 20, (k / 20) * 30 + 20});
    entrar();
    triar(254);
    e()->mn_zona_Click(2);
    e()->ScrollH()->setValue(13); // 3 x 3
    e()->ScrollV()->setValue(13);
    e()->quadric_Click(1);
    EXPECT_EQ(m.n_zones(), 255);
    EXPECT_EQ(e()->zona_seleccionada(), 255);
    // Drawing stops there too.
    triar(255);
    premer({790, 590}, Qt::LeftButton); // outside the frame: deselects
    dibuixar({700, 500}, {760, 560});
    EXPECT_EQ(m.n_zones(), 255);
}

TEST_F(EditorZonesProva, DeletingAZone)
{
    for (int k = 1; k <= 5; ++k)
        posar(m, k, {k * 100, 10, k * 100 + 50, 60}, "", "PEU_" + std::to_string(k), "s" + std::to_string(k));
    m.items[1].zones_ratoli = "H02"; // zones 1 and 2 in use
    entrar();
    EXPECT_EQ(w->ultima_zona_usada(), 2);
    e()->mn_zona_Click(0); // nothing selected: nothing
    EXPECT_EQ(m.n_zones(), 5);
    triar(2);
    e()->mn_zona_Click(0);
    EXPECT_EQ(m.n_zones(), 5);
    EXPECT_EQ(e()->zona_seleccionada(), 2);
    triar(3);
    e()->mn_zona(0)->trigger();
    ASSERT_EQ(m.n_zones(), 4);
    EXPECT_EQ(m.zones[3].text, "PEU_4");
    EXPECT_EQ(m.zones[4].so, "s5");
    EXPECT_EQ(e()->zona_seleccionada(), 0);
    EXPECT_EQ(e()->nzona(5), nullptr);
    EXPECT_EQ(e()->nzona(4)->text(), QStringLiteral("4"));
}

// "Imatge àrea" on a selected zone: the media chooser titled "Dibuix de fons " with its picture-size options, as
// the zone menu asks it (the chooser's zone list belongs to the order that names a zone); the picture goes to the
// zone.
TEST_F(EditorZonesProva, AZonesPicture)
{
    QTemporaryDir ex;
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(ex.path());
    m.carpeta_actual = b(ex.path()) + "/";
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString nom = QStringLiteral("vermell.bmp");
    ASSERT_TRUE(img.save(ex.filePath(nom), "BMP"));
    posar(m, 1, {100, 100, 300, 200});
    entrar();
    triar(1);
    QString titol;
    bool mides = false;
    const QPointer<QTimer> vigilant = en_modal<RecGraf>([&](RecGraf* f) {
        titol = f->windowTitle();
        mides = f->Frame1->isVisible();
        f->posar_carpeta(ex.path());
        const auto trobats = f->File1->findItems(nom, Qt::MatchExactly);
        if (!trobats.isEmpty())
            f->File1->setCurrentItem(trobats.first());
        f->Command1[0]->click();
    });
    e()->mn_zona_Click(3);
    acabar_modal(vigilant);
    EXPECT_EQ(b(titol), missatge(34));
    EXPECT_TRUE(mides);
    EXPECT_NE(m.zones[1].imatge.find(b(nom)), std::string::npos) << m.zones[1].imatge;
    EXPECT_EQ(e()->picFlag().pixelColor(5, 5), QColor(Qt::red));
    triar(1);
    // Deselected, the zone's own picture shows it.
    premer({700, 500});
    EXPECT_TRUE(e()->I_zona(1)->isVisible());
    EXPECT_FALSE(e()->I_zona(1)->pixmap().isNull());
    QDir::setCurrent(anterior);
}

TEST_F(EditorZonesProva, TheBackgroundPictureWithNoZoneSelected)
{
    // Opened by a window that chooses the background its own way: that window chooses.
    QWidget finestra;
    prova::FonsGravat fons;
    w = new ACCIONS(m, editat, us, principal, d, prova::cap_servei(), caixes, punter, gravador_mci, &finestra,
                    nullptr, &fons);
    w->show();
    w->Canc_Click(3);
    w->CREAR_ZONES_Click(0);
    e()->mn_zona_Click(3);
    EXPECT_EQ(fons.demanats, 1);
    delete w.data();

    // Without one, the media chooser on the exercise's background.
    QTemporaryDir ex;
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(ex.path());
    m.carpeta_actual = b(ex.path()) + "/";
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(ex.filePath(QStringLiteral("fons.bmp")), "BMP"));
    entrar();
    const QPointer<QTimer> vigilant = en_modal<RecGraf>([&](RecGraf* f) {
        f->posar_carpeta(ex.path());
        const auto trobats = f->File1->findItems(QStringLiteral("fons.bmp"), Qt::MatchExactly);
        if (!trobats.isEmpty())
            f->File1->setCurrentItem(trobats.first());
        f->Command1[0]->click();
    });
    e()->mn_zona_Click(3);
    acabar_modal(vigilant);
    EXPECT_NE(m.fitxer_fons.find("fons.bmp"), std::string::npos) << m.fitxer_fons;
    EXPECT_EQ(e()->grab().toImage().pixelColor(e()->width() / 2, e()->height() / 2), QColor(Qt::blue));
    QDir::setCurrent(anterior);
}

TEST_F(EditorZonesProva, AZonesTextThroughTheZoneTextDialog)
{
    posar(m, 1, {100, 100, 300, 200}, "", "PEU_Hola");
    entrar();
    triar(1);
    const struct {
        const char* cas;
        const char* escrit; // nullptr: Cancel·lar
        const char* queda;
    } casos[] = {
        {"cancelled", nullptr, "PEU_Hola"},
        {"accepted empty", "", "PEU_Hola"},
        {"accepted", "Adeu", "PEU_Adeu"},
    };
    for (const auto& c : casos) {
        std::string posicio, text;
        en_modal<paraules>([&](paraules* p) {
            posicio = b(p->Combo1()->currentText());
            text = p->text();
            if (c.escrit) {
                p->Text1()->setPlainText(QString::fromUtf8(c.escrit));
                p->Command1_Click(1);
            } else {
                p->Command1_Click(0);
            }
        });
        e()->mn_zona_Click(4);
        EXPECT_EQ(posicio, "PEU") << c.cas;
        EXPECT_EQ(text, "Hola") << c.cas;
        EXPECT_EQ(m.zones[1].text, c.queda) << c.cas;
        m.zones[1].text = "PEU_Hola";
    }
    m.zones[1].text = "CENTRAT_Adeu";
    premer({700, 500}); // deselected: the text label shows the text
    EXPECT_TRUE(e()->e_zona(1)->isVisible());
    EXPECT_EQ(e()->e_zona(1)->text(), QStringLiteral("Adeu"));
}

TEST_F(EditorZonesProva, LeavingRebuildsTheChoosers)
{
    posar(m, 1, {10, 10, 100, 80});
    posar(m, 2, {0, 0, 0, 0});
    posar(m, 3, {200, 10, 300, 80});
    w = new ACCIONS(m, editat, us, principal, d, prova::cap_servei(), caixes, punter, gravador_mci);
    w->show();
    w->Canc_Click(3); // the mouse frame
    EXPECT_EQ(w->pagina_zones(0).tria_zones()->count(), 3);
    w->CREAR_ZONES_Click(0);
    a_la_mida_del_disseny();
    dibuixar({400, 300}, {480, 380}); // zone 2, the empty slot
    triar(3);
    premer({250, 40});
    moure({260, 50});
    deixar({260, 50});
    w->editor_zones()->mn_zona(5)->trigger();
    EXPECT_EQ(rect(m.zones[3]), (Rect{210, 20, 310, 90})); // the frame written back
    EXPECT_EQ(e()->estat_zones, 0);
    EXPECT_FALSE(e()->isVisible());
    EXPECT_FALSE(e()->barra()->isVisible());
    EXPECT_FALSE(w->isMaximized());
    EXPECT_TRUE(w->Frame1(0)->isVisible());
    EXPECT_TRUE(w->Canc(0)->isVisible());
    EXPECT_TRUE(w->Canc(1)->isVisible());
    QComboBox* tria = w->pagina_zones(0).tria_zones();
    ASSERT_EQ(tria->count(), 4);
    EXPECT_EQ(b(tria->itemText(0)), "Tria ...");
    EXPECT_EQ(b(tria->itemText(2)), "Zona 002");
    EXPECT_EQ(b(w->pagina_zones(6).tria_zones()->itemText(2)), "Web Zona 002");
    EXPECT_EQ(b(w->pagina_zones(7).tria_zones()->itemText(3)), "Zona_Escaneig 003");
    EXPECT_EQ(tria->currentIndex(), 0);
    // The viewer shows the new zone, and the chooser takes it.
    EXPECT_NE(w->pagina_zones(0).etiqueta_zona(2), nullptr);
    tria->setCurrentIndex(2);
    w->pagina_zones(0).tria_zones_Click();
    EXPECT_EQ(editat.zones_ratoli, "H02");
}

TEST_F(EditorZonesProva, TheCreateZonesModeThroughTheOpener)
{
    m.zones[0].dreta = 1600; // the design screen: twice the surface's pixels or so
    m.zones[0].baix = 1200;
    ObridorsFinestres obridors;
    Punter punter;
    registrar_accions(obridors, m, principal, d, prova::cap_servei(), caixes, punter, gravador_mci);
    QWidget propietari;
    propietari.setProperty("mode_accions", 2);
    bool vist = false;
    en_modal<ACCIONS>([&](ACCIONS* a) {
        vist = true;
        EXPECT_EQ(b(a->windowTitle()), missatge(78));
        EXPECT_FALSE(a->Frame1(5)->isVisible());
        EditorZones* ed = a->editor_zones();
        ASSERT_NE(ed, nullptr);
        EXPECT_TRUE(a->isMaximized());
        // Units of the design screen: a press at pixel p lands at p scaled by 1600 / width.
        const QPointF u = ed->a_unitats(QPointF(ed->width() / 2.0, ed->height() / 2.0));
        EXPECT_NEAR(u.x(), 800, 1);
        EXPECT_NEAR(u.y(), 600, 1);
        const QPoint de = ed->a_pixels(100, 100).toPoint(), a_ = ed->a_pixels(400, 300).toPoint();
        QMouseEvent p(QEvent::MouseButtonPress, QPointF(de), ed->mapToGlobal(QPointF(de)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ed, &p);
        QMouseEvent mv(QEvent::MouseMove, QPointF(a_), ed->mapToGlobal(QPointF(a_)), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
        QApplication::sendEvent(ed, &mv);
        QMouseEvent r(QEvent::MouseButtonRelease, QPointF(a_), ed->mapToGlobal(QPointF(a_)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(ed, &r);
        ed->mn_zona(5)->trigger(); // Sortir: closes the dialog through Acceptar
    });
    obridors.obrir("ACCIONS", &propietari, true);
    EXPECT_TRUE(vist);
    ASSERT_EQ(m.n_zones(), 1);
    const Rect r = rect(m.zones[1]);
    EXPECT_NEAR(r.e, 100, 3);
    EXPECT_NEAR(r.d, 100, 3);
    EXPECT_NEAR(r.r, 400, 3);
    EXPECT_NEAR(r.b, 300, 3);
}

TEST_F(EditorZonesProva, TheSavedExerciseReadsBackWithTheZones)
{
    posar(m, 1, {0, 0, 800, 600});
    entrar();
    triar(1);
    e()->mn_zona_Click(2);
    e()->ScrollH()->setValue(14);
    e()->ScrollV()->setValue(15);
    e()->quadric_Click(1);
    triar(1);
    m.zones[1].text = "PEU_Esquerra";
    premer({700, 500}); // deselect
    dibuixar({100, 450}, {300, 550});
    const std::vector<Rect> dibuixades = rects(m);
    ASSERT_EQ(dibuixades.size(), 3u);
    const std::string cami = b(carpeta_.filePath(QStringLiteral("zones.qbl")));
    ASSERT_TRUE(desar_qbl(m, prova::cap_finestra(), prova::cap_servei(), cami, carpeta_treball()));
    Model llegit;
    ASSERT_TRUE(llegir_qbl(llegit, prova::cap_finestra(), prova::cap_dispositiu(), prova::cap_servei(), cami));
    EXPECT_EQ(rects(llegit), dibuixades);
    EXPECT_EQ(llegit.zones[1].text, "PEU_Esquerra");
}

TEST_F(EditorZonesProva, RebuildingTheSurfaceOf225Zones)
{
    posar(m, 1, {0, 0, 750, 600});
    entrar();
    triar(1);
    e()->mn_zona_Click(2);
    e()->ScrollH()->setValue(1);
    e()->ScrollV()->setValue(1);
    e()->quadric_Click(1);
    ASSERT_EQ(m.n_zones(), 225);
    EXPECT_EQ(rect(m.zones[225]), (Rect{700, 560, 750, 600}));
    EXPECT_EQ(e()->zona_seleccionada(), 225);
    EXPECT_TRUE(e()->nzona(113)->isVisible());
}

// The zone's questions hold no reference into the zone table: the table may grow (and move) while the zone-text
// dialog or the picture chooser is up, and the answer still lands on the zone. Driven by real clicks: a zone
// drawn on the surface, the zone menu from a right click on its number, the menu's item clicked.
TEST_F(EditorZonesProva, TheZoneQuestionsLandOnTheZoneWhenTheTableMoves)
{
    // The chooser copies a picture into the exercise's folder: a folder of the test's own.
    QTemporaryDir ex;
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(ex.path());
    m.carpeta_actual = b(ex.path()) + "/";
    posar(m, 1, {100, 100, 300, 200}, "", "PEU_Hola");
    EditorZones* ed = entrar();
    QTest::mousePress(ed, Qt::LeftButton, {}, QPoint(400, 300));
    QTest::mouseMove(ed, QPoint(500, 380));
    QTest::mouseRelease(ed, Qt::LeftButton, {}, QPoint(500, 380));
    ASSERT_EQ(rects(m), (std::vector<Rect>{{100, 100, 300, 200}, {400, 300, 500, 380}}));
    ASSERT_EQ(ed->zona_seleccionada(), 2);
    auto obrir_menu = [&](int zona, int item) {
        QTest::mouseClick(ed->nzona(zona), Qt::RightButton, {}, QPoint(2, 2));
        QMenu* menu = ed->mn_opcions();
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, prova::espera_ms(2000)));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(ed->mn_zona(item)).center());
    };
    auto creixer = [&] {
        const size_t capacitat = m.zones.capacity();
        while (m.zones.capacity() == capacitat)
            m.zones.push_back(Zona{});
    };

    bool vist = false;
    en_modal<paraules>([&](paraules* p) {
        vist = true;
        creixer();
        p->Text1()->setPlainText(QStringLiteral("Adeu"));
        p->Command1_Click(1);
    });
    obrir_menu(1, 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vist && !QApplication::activeModalWidget(); }, prova::espera_ms(5000)));
    EXPECT_EQ(m.zones[1].text, "PEU_Adeu");
    EXPECT_EQ(ed->zona_seleccionada(), 1);

    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(ex.filePath(QStringLiteral("verd.bmp")), "BMP"));
    m.zones.resize(3);
    vist = false;
    en_modal<RecGraf>([&](RecGraf* f) {
        vist = true;
        creixer();
        f->posar_carpeta(ex.path());
        const auto trobats = f->File1->findItems(QStringLiteral("verd.bmp"), Qt::MatchExactly);
        if (!trobats.isEmpty())
            f->File1->setCurrentItem(trobats.first());
        f->Command1[0]->click();
    });
    obrir_menu(2, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vist && !QApplication::activeModalWidget(); }, prova::espera_ms(5000)));
    EXPECT_NE(m.zones[2].imatge.find("verd.bmp"), std::string::npos) << m.zones[2].imatge;
    EXPECT_EQ(ed->picFlag().pixelColor(5, 5), QColor(Qt::green));
    QDir::setCurrent(anterior);
}


// Leaving takes the teacher back to the frame the editor was entered from, whatever caption the owner gave the
// dialog.
TEST_F(EditorZonesProva, LeavingShowsTheFrameItWasEnteredFromWhateverTheCaption)
{
    posar(m, 1, {10, 10, 100, 80});
    for (int marc : {0, 6, 7}) {
        w = new ACCIONS(m, editat, us, principal, d, prova::cap_servei(), caixes, punter, gravador_mci);
        w->mostrar_tipus(marc, QStringLiteral("Les accions de l'ítem"), nullptr);
        w->show();
        QPushButton* crea = w->pagina_zones(marc).CREAR_ZONES();
        QTest::mouseClick(crea, Qt::LeftButton, {}, crea->rect().center());
        ASSERT_NE(e(), nullptr) << marc;
        ASSERT_FALSE(w->Frame1(marc)->isVisible()) << marc;
        e()->mn_zona(5)->trigger();
        for (int f : {0, 6, 7})
            EXPECT_EQ(w->Frame1(f)->isVisible(), f == marc) << marc << " " << f;
        EXPECT_TRUE(w->Canc(1)->isVisible()) << marc;
        delete w.data();
    }
}

// The editor on a recording host: every step it asks of the window it covers goes through the host's role.
TEST(EditorZonesAmfitrio, EnteringAndLeavingGoThroughTheHost)
{
    const struct {
        const char* nom;
        ModeAccions mode;
        std::vector<std::string> passos;
        int16_t estat_despres;
    } casos[] = {
        {"an item's zones: back to its frame", ModeAccions::accions_item, {"amagar_per_zones", "tornar_de_zones"}, 0},
        {"the zone editor alone: accepted", ModeAccions::crear_zones, {"amagar_per_zones", "acceptar"}, 1},
    };
    for (const auto& c : casos) {
        Model m;
        m.zones[0].dreta = 800;
        m.zones[0].baix = 600;
        prova::FinestraExerciciGravada principal;
        mci::MciGravador gravador_mci;
        prova::AmfitrioZonesGravat amfitrio(c.mode);
        auto* ed = new EditorZones(m, principal, prova::cap_servei(), gravador_mci, amfitrio);
        ed->CREAR_ZONES_Click();
        EXPECT_TRUE(ed->isVisibleTo(&amfitrio.finestra)) << c.nom;
        ed->mn_zona(5)->trigger();
        EXPECT_EQ(amfitrio.passos, c.passos) << c.nom;
        EXPECT_EQ(ed->estat_zones, c.estat_despres) << c.nom;
    }
}

TEST(EditorZonesAmfitrio, TheBackgroundTheSubdivisionFrameAndTheZonesInUseAreTheHosts)
{
    Model m;
    m.zones[0].dreta = 800;
    m.zones[0].baix = 600;
    posar(m, 1, {10, 10, 100, 80});
    posar(m, 2, {200, 10, 300, 80});
    prova::FinestraExerciciGravada principal;
    mci::MciGravador gravador_mci;
    prova::AmfitrioZonesGravat amfitrio;
    amfitrio.ultima = 2;
    auto* ed = new EditorZones(m, principal, prova::cap_servei(), gravador_mci, amfitrio);
    ed->CREAR_ZONES_Click();
    // "Imatge àrea" with no zone selected: the host chooses the background.
    ed->mn_zona_Click(3);
    EXPECT_EQ(amfitrio.passos, (std::vector<std::string>{"amagar_per_zones", "triar_fons"}));
    // The selected zone's frame is the host's.
    ed->zona_seleccionar(2);
    EXPECT_EQ(amfitrio.marc_zona(), (Marc{200, 10, 100, 70}));
    // "Subdividir" shows the host's subdivision frame.
    ed->mn_zona_Click(2);
    EXPECT_TRUE(amfitrio.marc.isVisibleTo(&amfitrio.finestra));
    ed->quadric_Click(0);
    EXPECT_FALSE(amfitrio.marc.isVisibleTo(&amfitrio.finestra));
    // Zone 2 is in use as the host counts: kept; no longer in use: deleted.
    ed->zona_seleccionar(2);
    ed->mn_zona_Click(0);
    EXPECT_EQ(m.n_zones(), 2);
    amfitrio.ultima = 1;
    ed->zona_seleccionar(2);
    ed->mn_zona_Click(0);
    EXPECT_EQ(m.n_zones(), 1);
}
