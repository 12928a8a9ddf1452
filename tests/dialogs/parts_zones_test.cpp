// The zone editor's parts on their own: the scale, counts and shapes as values; the subdivision box, the zones'
// controls and the overlay on real offscreen widgets, driven by real clicks and keys through QTest.
#include "core/model.h"
#include "dialogs/capa_editor_zones.h"
#include "dialogs/etiquetes_zones.h"
#include "dialogs/subdivisio_zones.h"
#include "dialogs/taula_zones.h"
#include "platform/formularis.h"
#include "support/espera_carrega.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

Zona zona(int32_t e, int32_t d, int32_t r, int32_t b, std::string imatge = {}, std::string text = {})
{
    Zona z;
    z.esquerra = e;
    z.dalt = d;
    z.dreta = r;
    z.baix = b;
    z.imatge = std::move(imatge);
    z.text = std::move(text);
    return z;
}

} // namespace

// ---- Values ----

TEST(ZonesDecisions, ScaleShapesCountsAndTheDrawnZone)
{
    // Units of the design screen stretched over the surface and back; pixels without a design screen.
    const struct {
        EscalaZones e;
        QPointF unitats, pixels;
    } escales[] = {
        {{0, 1200, 800, 600}, {100, 50}, {100, 50}},
        {{1600, 1200, 800, 600}, {100, 50}, {50, 25}},
        {{400, 300, 800, 600}, {100, 50}, {200, 100}},
    };
    for (const auto& c : escales) {
        EXPECT_EQ(c.e.a_pixels(c.unitats.x(), c.unitats.y()), c.pixels) << c.e.dreta_disseny << c.e.alcada;
        EXPECT_EQ(c.e.a_unitats(c.pixels), c.unitats) << c.e.dreta_disseny << c.e.alcada;
    }
    // A surface not laid out yet leaves pixels as they are.
    EXPECT_EQ((EscalaZones{1600, 1200, 0, 0}.a_unitats(QPointF(7, 9))), QPointF(7, 9));
    // Right and bottom excluded, rounded.
    EXPECT_EQ((EscalaZones{}.rect_pixels(10, 20, 110, 70)), QRect(10, 20, 100, 50));
    EXPECT_EQ((EscalaZones{1600, 1200, 800, 600}.rect_pixels(101, 101, 301, 201)), QRect(51, 51, 100, 50));

    const std::vector<std::pair<int, Qt::CursorShape>> formes = {
        {1, Qt::ArrowCursor},     {5, Qt::SizeAllCursor}, {6, Qt::SizeBDiagCursor}, {7, Qt::SizeVerCursor},
        {8, Qt::SizeFDiagCursor}, {9, Qt::SizeHorCursor}, {0, Qt::ArrowCursor}};
    for (const auto& [n, forma] : formes)
        EXPECT_EQ(forma_punter(n), forma) << n;

    const std::vector<std::pair<const char*, std::optional<int>>> recomptes = {
        {"1", 1}, {"15", 15}, {" 7", 7}, {"3abc", 3}, {"2.6", 3}, {"0", std::nullopt}, {"16", std::nullopt},
        {"", std::nullopt}, {"-2", std::nullopt}, {"x", std::nullopt}};
    for (const auto& [text, n] : recomptes)
        EXPECT_EQ(recompte_de_text(text, 15), n) << text;

    EXPECT_TRUE(zona_dibuixada_valida(zona(100, 100, 105, 105)));
    EXPECT_FALSE(zona_dibuixada_valida(zona(100, 100, 104, 300)));
    EXPECT_FALSE(zona_dibuixada_valida(zona(100, 100, 300, 104)));
    EXPECT_FALSE(zona_dibuixada_valida(zona(300, 300, 200, 200)));
}

// The item under edit counts as in use as the exercise's items do; the item passed in is the one read.
TEST(ZonesDecisions, TheItemUnderEditIsPassedIn)
{
    Model m;
    for (int k = 1; k <= 6; ++k)
        m.zones.push_back(zona(k, k, 10 * k, 10 * k));
    ItemExercici editat;
    editat.zones_webcam = "W05";
    EXPECT_EQ(calcula_zones_ultim(m, editat, LiniesItem{}), 5);
    EXPECT_EQ(calcula_zones_ultim(m, ItemExercici{}, LiniesItem{}), -1);
}

// ---- The subdivision box ----

namespace {

class SubdivisioProva : public ::testing::Test {
protected:
    void SetUp() override
    {
        caixa.setGeometry(0, 0, 200, 200);
        caixa.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&caixa, prova::espera_ms(5000)));
    }
    // A click on a bar's upper or lower arrow.
    static void fletxa(QScrollBar* s, bool amunt)
    {
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() / 2, amunt ? 2 : s->height() - 3));
    }

    QGroupBox caixa;
    formularis::RegistreFormulari registre;
    SubdivisioZones s{caixa, 15, registre};
};

} // namespace

TEST_F(SubdivisioProva, TheBarsAndBoxesFollowTheCounts)
{
    s.reiniciar();
    EXPECT_EQ(s.TxH()->text(), QStringLiteral("1"));
    EXPECT_EQ(s.ScrollH()->value(), 15);
    // The upper arrow raises the count, the lower one lowers it.
    fletxa(s.ScrollH(), true);
    fletxa(s.ScrollH(), true);
    EXPECT_EQ(s.columnes(), 3);
    EXPECT_EQ(s.TxH()->text(), QStringLiteral("3"));
    fletxa(s.ScrollH(), false);
    EXPECT_EQ(s.columnes(), 2);
    EXPECT_EQ(s.TxH()->text(), QStringLiteral("2"));

    // Rows typed in: a count in range moves the bar; anything else shows the count again.
    QTest::mouseClick(s.TxV(), Qt::LeftButton);
    s.TxV()->selectAll();
    QTest::keyClicks(s.TxV(), QStringLiteral("16"));
    EXPECT_EQ(s.TxV()->text(), QStringLiteral("1"));
    EXPECT_EQ(s.files(), 1);
    s.TxV()->selectAll();
    QTest::keyClicks(s.TxV(), QStringLiteral("4"));
    EXPECT_EQ(s.files(), 4);
    EXPECT_EQ(s.ScrollV()->value(), 12);
    // A leading zero stays as typed while it names the same count.
    s.TxV()->setCursorPosition(0);
    QTest::keyClicks(s.TxV(), QStringLiteral("0"));
    EXPECT_EQ(s.TxV()->text(), QStringLiteral("04"));
    EXPECT_EQ(s.files(), 4);
}

// Columns typed in count once their box is left: a bar moved meanwhile leaves them as typed, and Acceptar
// (which takes the focus) commits them before it answers.
TEST_F(SubdivisioProva, ColumnsTypedInCountWhenTheBoxIsLeft)
{
    s.reiniciar();
    QSignalSpy premuts(&s, &SubdivisioZones::quadric_Click);
    QTest::mouseClick(s.TxH(), Qt::LeftButton);
    ASSERT_TRUE(s.TxH()->hasFocus());
    s.TxH()->selectAll();
    QTest::keyClicks(s.TxH(), QStringLiteral("5"));
    EXPECT_EQ(s.columnes(), 1);
    fletxa(s.ScrollV(), true);
    EXPECT_EQ(s.files(), 2);
    EXPECT_EQ(s.TxH()->text(), QStringLiteral("5"));
    QTest::mouseClick(s.quadric(1), Qt::LeftButton);
    EXPECT_EQ(s.columnes(), 5);
    EXPECT_EQ(s.ScrollH()->value(), 11);
    ASSERT_EQ(premuts.count(), 1);
    EXPECT_EQ(premuts[0][0].toInt(), 1);
    EXPECT_EQ(s.quadric(0)->text(), QString::fromUtf8("Cancel·lar"));

    // A count out of range goes back to the count when the box is left.
    QTest::mouseClick(s.TxH(), Qt::LeftButton);
    s.TxH()->selectAll();
    QTest::keyClicks(s.TxH(), QStringLiteral("99"));
    QTest::mouseClick(s.quadric(0), Qt::LeftButton);
    EXPECT_EQ(s.TxH()->text(), QStringLiteral("5"));
    EXPECT_EQ(premuts.count(), 2);
    EXPECT_EQ(premuts[1][0].toInt(), 0);
}

// ---- The zones' controls ----

namespace {

// Records the presses the zone controls pass on.
class Filtre : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress)
            premsats.emplace_back(o->property("index").toInt(), static_cast<QMouseEvent*>(e)->button());
        return false;
    }
    std::vector<std::pair<int, Qt::MouseButton>> premsats;
};

bool color(const QLabel* l, QColor c) { return l && l->palette().color(QPalette::Window) == c; }

} // namespace

TEST(EtiquetesZonesProva, TheControlsFollowTheZoneTable)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    QImage vermell(20, 10, QImage::Format_RGB32), blau(20, 10, QImage::Format_RGB32);
    vermell.fill(Qt::red);
    blau.fill(Qt::blue);
    const QString cami_vermell = carpeta.filePath(QStringLiteral("v.bmp")), cami_blau = carpeta.filePath(QStringLiteral("b.bmp"));
    ASSERT_TRUE(vermell.save(cami_vermell, "BMP"));
    ASSERT_TRUE(blau.save(cami_blau, "BMP"));

    Model m;
    m.zones.push_back(zona(10, 10, 110, 60, cami_vermell.toStdString(), "PEU_Hola"));
    m.zones.push_back(zona(0, 0, 0, 0));
    m.zones.push_back(zona(200, 100, 300, 200));
    QWidget superficie;
    superficie.resize(400, 300);
    superficie.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&superficie, prova::espera_ms(5000)));
    Filtre filtre;
    EtiquetesZones et(superficie, filtre);
    et.refrescar(m, EscalaZones{}, 3, superficie);

    EXPECT_EQ(et.I_zona(1)->geometry(), QRect(11, 11, 100, 50));
    EXPECT_TRUE(et.I_zona(1)->isVisible());
    EXPECT_EQ(et.I_zona(1)->pixmap().toImage().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_TRUE(et.e_zona(1)->isVisible());
    EXPECT_EQ(et.e_zona(1)->text(), QStringLiteral("Hola"));
    EXPECT_EQ(et.nzona(1)->pos(), QPoint(60, 35));
    // The empty slot shows nothing; the selected zone only its yellow number (its frame stands in).
    EXPECT_FALSE(et.nzona(2)->isVisible());
    EXPECT_FALSE(et.I_zona(2)->isVisible());
    EXPECT_TRUE(et.nzona(3)->isVisible());
    EXPECT_FALSE(et.I_zona(3)->isVisible());
    EXPECT_FALSE(et.I_zona(3)->isEnabled());
    EXPECT_TRUE(color(et.nzona(3), QColor(255, 255, 0)));
    EXPECT_TRUE(color(et.nzona(1), Qt::white));
    EXPECT_EQ(et.I_zona(4), nullptr);

    // A real click on a number label and on a picture reaches the filter with the zone.
    QTest::mouseClick(et.nzona(3), Qt::RightButton, {}, QPoint(2, 2));
    QTest::mouseClick(et.I_zona(1), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(filtre.premsats, (std::vector<std::pair<int, Qt::MouseButton>>{{3, Qt::RightButton}, {1, Qt::LeftButton}}));

    // Another selection, another picture entry, zone 2 filled: refreshed from the table.
    m.zones[1].imatge = cami_blau.toStdString();
    m.zones[2] = zona(300, 10, 350, 40);
    et.refrescar(m, EscalaZones{}, 0, superficie);
    EXPECT_EQ(et.I_zona(1)->pixmap().toImage().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_TRUE(et.I_zona(2)->isVisible());
    EXPECT_TRUE(et.I_zona(3)->isVisible());
    EXPECT_TRUE(et.I_zona(3)->isEnabled());
    EXPECT_TRUE(color(et.nzona(3), Qt::white));
    // Placed by units of the design screen stretched over the surface.
    et.refrescar(m, EscalaZones{800, 600, 400, 300}, 0, superficie);
    EXPECT_EQ(et.I_zona(3)->geometry(), QRect(101, 51, 50, 50));

    et.treure();
    EXPECT_EQ(et.nzona(1), nullptr);
    EXPECT_TRUE(superficie.findChildren<QLabel*>().isEmpty());
}

// ---- The overlay ----

TEST(CapaEditorZonesProva, TheBandTheFrameAndNothing)
{
    QWidget fons;
    fons.resize(300, 200);
    QPalette p = fons.palette();
    p.setColor(QPalette::Window, QColor(0, 128, 0));
    fons.setPalette(p);
    fons.setAutoFillBackground(true);
    CapaEditorZones capa(&fons);
    capa.setGeometry(fons.rect());
    fons.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fons, prova::espera_ms(5000)));
    auto pixel = [&](int x, int y) { return fons.grab().toImage().pixelColor(x, y); };
    const QColor verd(0, 128, 0);

    // The frame at twice the units: its corner handle black, its inside untouched.
    capa.mostrar_marc(Marc{20, 20, 40, 30}, QPointF(2, 2));
    EXPECT_EQ(pixel(2 * 20 - 8, 2 * 20 - 8), QColor(Qt::black));
    EXPECT_EQ(pixel(2 * 40, 2 * 35), verd);
    // The band: white and black along its edge.
    capa.mostrar_banda(QRectF(10, 10, 100, 50), QPointF(1, 1));
    EXPECT_NE(pixel(50, 10), verd);
    EXPECT_EQ(pixel(12, 12 - 8), verd); // no handle any more
    EXPECT_EQ(pixel(32, 32), verd);
    capa.amagar();
    EXPECT_EQ(pixel(50, 10), verd);
    // Presses go through to the surface below.
    EXPECT_TRUE(capa.testAttribute(Qt::WA_TransparentForMouseEvents));
}
