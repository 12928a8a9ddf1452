#include "player/disposicio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

void PrintTo(const Rect32& r, std::ostream* os)
{
    *os << "(" << r.esquerra << ", " << r.dalt << ", " << r.dreta << ", " << r.baix << ")";
}

namespace {

struct CasDisposicio {
    const char* nom;
    Rect32 disseny;   // zone 0
    Rect32 zona;      // zone 1
    bool fons;
    int ajust;
    int32_t sw, sh;
    std::optional<Lloc> fons_esperat;
    Rect32 esperada; // zones_pantalla(1)
    Rect32 element0;
};

const Lloc fons_inicial{5, 5, 100, 100};

const CasDisposicio casos[] = {
    // A 1024×768 design shown on a 1280×1024 window.
    {"estirat", {0, 0, 1024, 768}, {100, 100, 200, 200}, true, 0, 1280, 1024, Lloc{0, 0, 1280, 1024},
     {126, 134, 251, 267}, {0, 0, 1280, 1024}},
    {"proporcions", {0, 0, 1024, 768}, {100, 100, 200, 200}, true, 1, 1280, 1024, Lloc{0, 32, 1280, 960},
     {126, 158, 251, 283}, {0, 32, 1280, 992}},
    // A design taller than the window: bands at the sides.
    {"proporcions_alt", {0, 0, 800, 800}, {100, 100, 200, 200}, true, 1, 1280, 1024, Lloc{128, 0, 1024, 1024},
     {257, 129, 385, 257}, {128, 0, 1152, 1024}},
    // The same size: nothing scales.
    {"mateixa_mida_0", {0, 0, 1024, 768}, {10, 20, 30, 40}, true, 0, 1024, 768, Lloc{0, 0, 1024, 768},
     {11, 21, 31, 41}, {0, 0, 1024, 768}},
    {"mateixa_mida_1", {0, 0, 1024, 768}, {10, 20, 30, 40}, true, 1, 1024, 768, Lloc{0, 0, 1024, 768},
     {11, 21, 31, 41}, {0, 0, 1024, 768}},
    // No background picture: design coordinates plus one pixel, element 0 is the whole window.
    {"sense_fons", {0, 0, 1024, 768}, {100, 100, 200, 200}, false, 0, 1280, 1024, std::nullopt,
     {101, 101, 201, 201}, {5, 5, 1280, 1024}},
    // In mode 1 without a picture, the zones follow the picture control where it stands.
    {"sense_fons_1", {0, 0, 1024, 768}, {100, 100, 200, 200}, false, 1, 1280, 1024, std::nullopt,
     {106, 106, 206, 206}, {5, 5, 1280, 1024}},
    // An unset zone stays (0, 0, 0, 0).
    {"zona_buida", {0, 0, 1024, 768}, {0, 0, 0, 0}, true, 0, 1280, 1024, Lloc{0, 0, 1280, 1024}, {0, 0, 0, 0},
     {0, 0, 1280, 1024}},
    // A zero design size leaves the factors at 1 and never divides by zero.
    {"disseny_zero_0", {0, 0, 0, 0}, {100, 100, 200, 200}, true, 0, 1280, 1024, Lloc{0, 0, 1280, 1024},
     {101, 101, 201, 201}, {0, 0, 1280, 1024}},
    {"disseny_zero_1", {0, 0, 0, 768}, {100, 100, 200, 200}, true, 1, 1280, 1024, std::nullopt,
     {106, 106, 206, 206}, {5, 5, 105, 105}},
    // A smaller screen than the design one; halves round to even (37.5 → 38, 12.5 → 12).
    {"pantalla_petita", {0, 0, 1024, 768}, {75, 25, 125, 75}, true, 0, 512, 384, Lloc{0, 0, 512, 384},
     {39, 13, 64, 38}, {0, 0, 512, 384}},
    // A file's zone may hold any 32-bit number: a zone drawn backwards past the lowest one has no width, and one at
    // the highest stays far off the screen, a pixel further, without overflowing.
    {"dreta_minima", {0, 0, 1024, 768}, {150, 400, std::numeric_limits<int32_t>::min(), 650}, true, 1, 1024, 768,
     Lloc{0, 0, 1024, 768}, {151, 401, 151, 651}, {0, 0, 1024, 768}},
    {"a_l_extrem", {0, 0, 1024, 768}, {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
     std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()}, true, 0, 1024, 768,
     Lloc{0, 0, 1024, 768}, {limit_coordenada_px + 1, limit_coordenada_px + 1, limit_coordenada_px + 1,
     limit_coordenada_px + 1}, {0, 0, 1024, 768}},
};

void PrintTo(const CasDisposicio& c, std::ostream* os) { *os << c.nom; }

class Disposicio : public ::testing::TestWithParam<CasDisposicio> {};

TEST_P(Disposicio, Taula)
{
    const CasDisposicio& c = GetParam();
    const auto d = disposar_pantalla({c.disseny, c.zona}, c.fons, c.ajust, fons_inicial, c.sw, c.sh);
    ASSERT_EQ(d.zones_pantalla.size(), 2u);
    EXPECT_EQ(d.fons, c.fons_esperat);
    EXPECT_EQ(d.zones_pantalla[1], c.esperada);
    EXPECT_EQ(d.zones_pantalla[0], c.element0);
    EXPECT_EQ(d.llocs_zona[1].has_value(), zona_definida(c.zona));
}

INSTANTIATE_TEST_SUITE_P(Casos, Disposicio, ::testing::ValuesIn(casos),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(Disposicio, SenseZonesNiDisseny)
{
    const auto d = disposar_pantalla({}, true, 1, fons_inicial, 800, 600);
    ASSERT_EQ(d.zones_pantalla.size(), 1u);
    EXPECT_FLOAT_EQ(d.sx, 1);
    EXPECT_FLOAT_EQ(d.sy, 1);
}

TEST(Disposicio, FactorsEnPrecisioSimple)
{
    const auto d = disposar_pantalla({{0, 0, 1024, 768}}, true, 0, fons_inicial, 1280, 1024);
    EXPECT_FLOAT_EQ(d.sx, 1.25f);
    EXPECT_FLOAT_EQ(d.sy, 1024.0f / 768.0f);
}

TEST(SituarControls, CentraImatge1IElPunter)
{
    const auto c = situar_controls(921, 691, 32, 32);
    EXPECT_EQ(c.trampes_x, 921);
    EXPECT_EQ(c.trampes_y, 691);
    EXPECT_EQ(c.imatge1_x, 444); // 444.5 → 444
    EXPECT_EQ(c.imatge1_y, 330); // 329.5 → 330
    EXPECT_EQ(c.punter_x, 460);
    EXPECT_EQ(c.punter_y, 346);
    EXPECT_EQ(centre_finestra(1025, 767), (Punt32{512, 384})); // 512.5 → 512, 383.5 → 384
}

struct CasCami {
    const char* arg;
    ReglaCamins regla;
    const char* carpeta;
    const char* esperat;
};

TEST(LiniaOrdres, Taula)
{
    const CasCami casos[] = {
        {"exercicis\\a.qbl", ReglaCamins::windows, "C:\\P", "C:\\P\\exercicis\\a.qbl"},
        {"\\a.qbl", ReglaCamins::windows, "C:\\P", "C:\\P\\a.qbl"},
        {":\\a.qbl", ReglaCamins::windows, "C:\\P", "C:\\a.qbl"},
        {"D:\\a.qbl", ReglaCamins::windows, "C:\\P", "D:\\a.qbl"},
        {"/home/u/a.qbl", ReglaCamins::linux, "/opt/q", "/home/u/a.qbl"},
        {":\\a.qbl", ReglaCamins::linux, "/opt/q", "/a.qbl"},
        {":/tmp/a.qbl", ReglaCamins::linux, "/opt/q", "/tmp/a.qbl"},
        {"\\a.qbl", ReglaCamins::linux, "/opt/q", "/opt/q/a.qbl"},
        {"a.qbl", ReglaCamins::linux, "/opt/q/", "/opt/q/a.qbl"},
        {"exercicis\\a.qbl", ReglaCamins::linux, "/opt/q", "/opt/q/exercicis/a.qbl"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(cami_linia_ordres(c.arg, c.carpeta, c.regla), c.esperat) << c.arg;
}

// A relative path naming a file of the folder the program was started in is that file; anything else keeps the
// rules above. Real files in real folders.
TEST(LiniaOrdres, PrimerLaCarpetaDOnCommenca)
{
    QTemporaryDir arrel;
    ASSERT_TRUE(arrel.isValid());
    const QDir d(arrel.path());
    ASSERT_TRUE(d.mkpath(QStringLiteral("aqui/ex")) && d.mkpath(QStringLiteral("prog")));
    for (const char* f : {"aqui/ex/a.qbl", "aqui/a.qbl", "prog/b.qbl"}) {
        QFile q(d.filePath(QString::fromLatin1(f)));
        ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    }
    const std::string aqui = d.filePath(QStringLiteral("aqui")).toStdString();
    const std::string prog = d.filePath(QStringLiteral("prog")).toStdString();
    const struct {
        const char* arg;
        std::string esperat;
    } casos[] = {
        {"/home/u/a.qbl", "/home/u/a.qbl"},             // absolute
        {"ex/a.qbl", aqui + "/ex/a.qbl"},               // relative to the current folder
        {"ex\\a.qbl", aqui + "/ex/a.qbl"},              // the same written the Windows way
        {"EX/A.QBL", aqui + "/EX/A.QBL"},               // found without regard to case when opened
        {"a.qbl", aqui + "/a.qbl"},
        {"b.qbl", prog + "/b.qbl"},                     // not in the current folder: the program folder's
        {"ex/cap.qbl", prog + "/ex/cap.qbl"},           // missing everywhere: the program folder's rule
        {"\\a.qbl", prog + "/a.qbl"},                   // a root form stays under the program folder
        {":\\tmp\\a.qbl", "/tmp/a.qbl"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(cami_linia_ordres(c.arg, prog, ReglaCamins::linux, aqui), c.esperat) << c.arg;
    // The Windows rule is not touched.
    EXPECT_EQ(cami_linia_ordres("a.qbl", "C:\\P", ReglaCamins::windows, aqui), "C:\\P\\a.qbl");
}

TEST(Velocitat, NombresDelsMenus)
{
    struct {
        float v;
        int32_t r, a, l;
    } casos[] = {{1.0f, 125, 100, 80}, {0.8f, 156, 124, 99}, {0.8f * 0.8f * 0.8f, 244, 195, 156}};
    for (const auto& c : casos) {
        const auto n = nombres_velocitat(c.v);
        EXPECT_EQ(n.mes_rapid, c.r) << c.v;
        EXPECT_EQ(n.actual, c.a) << c.v;
        EXPECT_EQ(n.mes_lent, c.l) << c.v;
    }
}

} // namespace
