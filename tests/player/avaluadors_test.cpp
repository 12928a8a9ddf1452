// The evaluators and the answer dispatch, judged over a model and a recording output, with no window.
#include "player/avaluadors.h"
#include "support/sortida_enregistrada.h"
#include "player/zones_prova.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>

using ::testing::ElementsAre;

namespace {

struct Banc {
    Model m;
    EstatTorn t;
    NivellsSo n;
    SortidaEnregistrada s;
    ContextAvaluacio c{m, t, n, s};

    Banc()
    {
        m.items.assign(4, ItemExercici{});
        m.so_be = "be.wav";
        m.so_mal = "mal.wav";
    }
    ItemExercici& item(int i) { return m.items[static_cast<size_t>(i)]; }
    void zones(const std::vector<Rectangle>& rs) { prova::posar_zones(m, rs); }
};

struct CasTeclat {
    const char* nom;
    std::function<void(ItemExercici&, Model&)> preparar;
    int tecla;
    int16_t esperat;
};

TEST(AvaluarTeclat, TaulaOpcionsICodis)
{
    auto opcio = [](int k) { return [k](ItemExercici& it, Model&) { it.opcions_teclat[static_cast<size_t>(k)] = 1; }; };
    auto so = [](const char* llista, int k) {
        return [=](ItemExercici& it, Model& m) {
            m.llista_sons = llista;
            it.veus[static_cast<size_t>(k)] = 1;
        };
    };
    auto codis = [](const char* l) {
        return [=](ItemExercici& it, Model&) {
            it.opcions_teclat[3] = 1;
            it.llista_codis = l;
        };
    };
    const std::vector<CasTeclat> casos = {
        {"qualsevol", opcio(0), 65, 2},
        {"enter", opcio(1), 13, 2},
        {"enter no espai", opcio(1), 32, 0},
        {"espai", opcio(2), 32, 2},
        {"F1", opcio(4), 112, 2},
        {"F12", opcio(4), 123, 2},
        {"F13 no", opcio(4), 124, 0},
        {"111 no es F", opcio(4), 111, 0},
        {"teclat numeric 81", opcio(5), 81, 2},
        {"teclat numeric 12", opcio(5), 12, 2},
        {"teclat numeric 96", opcio(5), 96, 2},
        {"teclat numeric 144", opcio(5), 144, 2},
        {"teclat numeric 53", opcio(5), 53, 2},
        {"retrocedir no", opcio(5), 8, 0},
        {"tab no", opcio(5), 9, 0},
        {"108 no", opcio(5), 108, 0},
        {"amunt", opcio(6), 38, 2},
        {"amunt no avall", opcio(6), 40, 0},
        {"avall", opcio(7), 40, 2},
        {"dreta", opcio(8), 39, 2},
        {"esquerra", opcio(9), 37, 2},
        {"so A entrenat", so("A,I,", 10), 65, 2},
        {"so A fora de la llista", so("I,B,", 10), 65, 0},
        {"so A sense veu", so("A,I,", 11), 65, 0},
        {"so 5", so("5,", 5), 53, 2},
        {"so minuscula no", so("a,", 10), 97, 0},
        {"codi F1", codis("H1EH3B"), 112, 2},
        {"codi F2 no", codis("H1EH3B"), 113, 0},
        {"codi A", codis("H1E"), 65, 2},
        {"codis sense l'opcio", [](ItemExercici& it, Model&) { it.llista_codis = "H1E"; }, 65, 0},
        {"cap opcio", [](ItemExercici&, Model&) {}, 13, 0},
    };
    for (const auto& cas : casos) {
        Banc b;
        cas.preparar(b.item(2), b.m);
        EXPECT_EQ(avaluar_teclat(b.c, 2, cas.tecla), cas.esperat) << cas.nom;
        EXPECT_EQ(b.m.items[0], b.m.items[2]) << cas.nom << ": the evaluation copy";
        EXPECT_TRUE(b.s.log.empty()) << cas.nom;
    }
}

TEST(AvaluarTeclat, ItemForaDelExerciciEsSaltat)
{
    Banc b;
    b.item(1).opcions_teclat[0] = 1;
    EXPECT_EQ(avaluar_teclat(b.c, 0, 65), 0);
    EXPECT_EQ(avaluar_teclat(b.c, 4, 65), 0);
    EXPECT_EQ(avaluar_teclat(b.c, -3, 65), 0);
}

TEST(Serie, TresPassosTeclaQualsevolIJoystick)
{
    Banc b;
    ItemExercici& it = b.item(3);
    it.opcions_teclat[10] = 1;
    it.serie = "H3BhffJ0A";
    b.zones({{0, 0, 10, 10}});

    EXPECT_EQ(avaluar_teclat(b.c, 3, 112), -1); // F1: scan code 3B
    EXPECT_EQ(b.t.codis_serie, "H3B");
    EXPECT_EQ(b.t.informe.dispositiu, "teclat");
    EXPECT_EQ(avaluar_ratoli(b.c, 3, 1, 500, 500), -1); // any action
    EXPECT_EQ(b.t.codis_serie, "H3BHFF");
    EXPECT_EQ(b.t.informe.dispositiu, "ratoli");
    b.t.serie_restant = "resta";
    EXPECT_EQ(avaluar_joystick(b.c, 3, "A", 2), 3);
    EXPECT_EQ(b.t.codis_serie, "");
    EXPECT_EQ(b.t.serie_restant, "");
    EXPECT_EQ(b.t.informe.n_be, 2);
    EXPECT_EQ(b.t.informe.n_mal, 0);
    EXPECT_THAT(b.s.log, ElementsAre("so be.wav", "so be.wav", "serie_completa"));
}

TEST(Serie, PassosErronis)
{
    Banc b;
    ItemExercici& it = b.item(1);
    it.opcions_teclat[10] = 1;
    it.serie = "H3BJ0A";
    // A wrong first step is an ordinary wrong answer: nothing counted here.
    EXPECT_EQ(avaluar_teclat(b.c, 1, 65), 0);
    EXPECT_EQ(b.t.informe.n_mal, 0);
    EXPECT_TRUE(b.s.log.empty());
    EXPECT_EQ(avaluar_teclat(b.c, 1, 112), -1);
    // A wrong later step: counted, the wrong sound waited for, the steps kept.
    EXPECT_EQ(avaluar_joystick(b.c, 1, "R", 1), -1);
    EXPECT_EQ(b.t.informe.n_mal, 1);
    EXPECT_EQ(b.t.codis_serie, "H3B");
    EXPECT_THAT(b.s.log, ElementsAre("so be.wav", "so_i_esperar mal.wav"));
    // Without a wrong sound nothing is played.
    b.m.so_mal.clear();
    EXPECT_EQ(avaluar_teclat(b.c, 1, 13), -1);
    EXPECT_EQ(b.s.log.size(), 2u);
    // A direct option that takes the key wins over the wrong step's -1.
    it.opcions_teclat[1] = 1;
    EXPECT_EQ(avaluar_teclat(b.c, 1, 13), 1);
}

TEST(Serie, SoReconegutIJoystickDeDuesLletres)
{
    Banc b;
    ItemExercici& it = b.item(2);
    it.opcions_teclat[10] = 1;
    it.serie = "V0AJ0DJ01J0R";
    EXPECT_EQ(avaluar_teclat(b.c, 2, 'A'), -1); // the sound named "A" as its keystroke
    EXPECT_EQ(avaluar_joystick(b.c, 2, "D1", 3), -1);
    EXPECT_EQ(b.t.codis_serie, "V0AJ0DJ01");
    EXPECT_EQ(b.t.informe.n_be, 3);
    EXPECT_EQ(b.t.informe.dispositiu, "joystic3");
    EXPECT_EQ(avaluar_joystick(b.c, 2, "R", 3), 2);
}

TEST(FSo, Taula)
{
    struct Cas {
        int16_t nivell, a, b;
        int mode;
        int16_t esperat;
    };
    for (const Cas& cas : std::vector<Cas>{{40, 0, 0, 0, 1},
                                           {70, 0, 0, 0, 0},
                                           {20, 0, 0, 0, 2},
                                           {10, 0, 0, 0, 2},
                                           {60, 0, 0, 0, 2},
                                           {0, 30, 70, 1, 0},
                                           {0, 30, 50, 1, 1},
                                           {0, 30, 10, 1, 2},
                                           {0, 70, 10, 1, 0}}) {
        NivellsSo n;
        n.nivell_so_actual = cas.nivell;
        n.nivells_so = {cas.a, cas.b};
        n.nivell_so_torn = 1;
        EXPECT_EQ(f_so(n, 20, 60, cas.mode), cas.esperat) << cas.nivell << " " << cas.a << " " << cas.b;
        if (cas.mode == 1) {
            EXPECT_EQ(n.nivells_so[0], 0);
            EXPECT_EQ(n.nivells_so[1], 0);
            EXPECT_EQ(n.nivell_so_torn, 0);
        }
    }
}

TEST(AvaluarMicro, NivellIPasDeSerie)
{
    Banc b;
    b.item(1).nivell_so = {1, 20, 60};
    for (auto [nivell, esperat] : std::vector<std::pair<int16_t, int16_t>>{{40, 1}, {70, 0}, {20, -2}, {10, -2}}) {
        b.n.nivell_so_actual = nivell;
        EXPECT_EQ(avaluar_micro(b.c, 1), esperat) << nivell;
    }
    ItemExercici& it = b.item(2);
    it.opcions_teclat[10] = 1;
    it.serie = std::string("S") + char(20 + 126) + char(60 + 126) + "H1E";
    b.n.nivells_so = {30, 10};
    EXPECT_EQ(avaluar_micro(b.c, 2), -2);
    b.n.nivells_so = {30, 70};
    EXPECT_EQ(avaluar_micro(b.c, 2), 0);
    b.n.nivells_so = {30, 50};
    EXPECT_EQ(avaluar_micro(b.c, 2), -1);
    EXPECT_EQ(b.t.informe.dispositiu, "micro");
    EXPECT_EQ(static_cast<unsigned char>(b.t.codis_serie[2]), 186u); // the raw level byte, kept
    // The next step is a key: the sound level does not answer it.
    EXPECT_EQ(avaluar_micro(b.c, 2), 0);
    EXPECT_EQ(b.t.informe.n_mal, 0);
}

TEST(AvaluarRatoli, BotonsZonesICodis)
{
    Banc b;
    b.zones({{0, 0, 100, 100}, {50, 50, 150, 150}, {300, 300, 400, 400}});
    ItemExercici& it = b.item(1);
    it.opcions_teclat[3] = 1;
    it.llista_codis = "Z02";
    // Overlapping zones: the first one holding the point names the click.
    EXPECT_EQ(avaluar_ratoli(b.c, 1, 1, 60, 60), 0);
    EXPECT_EQ(avaluar_ratoli(b.c, 1, 1, 120, 120), 1);
    // Movement over zone 3 gives its zone code too.
    it.llista_codis = "Z03";
    EXPECT_EQ(avaluar_ratoli(b.c, 1, -1, 350, 350), 1);
    it.llista_codis = "M02";
    EXPECT_EQ(avaluar_ratoli(b.c, 1, 1, 500, 500), 1); // left click outside every zone
    EXPECT_EQ(avaluar_ratoli(b.c, 1, 2, 500, 500), 0);

    ItemExercici& z = b.item(2);
    z.opcions_ratoli[3] = 1;
    z.zones_ratoli = "H09H02"; // zone 9 does not exist: skipped
    EXPECT_EQ(avaluar_ratoli(b.c, 2, 1, 148.5f, 148.5f), 1); // rounds to 148 (half to even)
    EXPECT_EQ(avaluar_ratoli(b.c, 2, 1, 149.5f, 100), 0);    // rounds to 150: right edge is outside
    EXPECT_EQ(avaluar_ratoli(b.c, 2, 1, 49.4f, 60), 0);
    EXPECT_EQ(avaluar_ratoli(b.c, 2, 2, 60, 60), 0); // zones answer the left button only

    ItemExercici& d = b.item(3);
    d.opcions_ratoli = {1, 0, 1, 0};
    EXPECT_EQ(avaluar_ratoli(b.c, 3, -1, 0, 0), 1);
    EXPECT_EQ(avaluar_ratoli(b.c, 3, 2, 0, 0), 1);
    EXPECT_EQ(avaluar_ratoli(b.c, 3, 1, 0, 0), 0);
    EXPECT_EQ(avaluar_ratoli(b.c, 3, 4, 0, 0), 0);
}

TEST(AvaluarJoystick, OpcionsICodis)
{
    Banc b;
    ItemExercici& it = b.item(1);
    it.opcions_joystick[4] = 1; // button 1
    EXPECT_EQ(avaluar_joystick(b.c, 1, "D1", 1), 1);
    EXPECT_EQ(avaluar_joystick(b.c, 1, "D2", 1), 0);
    EXPECT_EQ(avaluar_joystick(b.c, 1, "", 1), 0);
    it.opcions_teclat[3] = 1;
    it.llista_codis = "J0R";
    EXPECT_EQ(avaluar_joystick(b.c, 1, "AR", 1), 1);
    ItemExercici& d = b.item(2);
    d.opcions_teclat[3] = 1;
    d.llista_codis = "J0E";
    EXPECT_EQ(avaluar_joystick(b.c, 2, "E", 1), 2);
}

TEST(AvaluarWebcam, Mrx)
{
    Banc b;
    b.m.webcam.motor_webcam = "mrx";
    b.zones({{100, 100, 200, 200}});
    ItemExercici& it = b.item(2);
    EXPECT_EQ(avaluar_webcam_mrx(b.c, 2, 0, 0), 0);
    it.opcions_webcam[2] = 1;
    EXPECT_EQ(avaluar_webcam_mrx(b.c, 2, 0, 0), 1); // nothing seen
    it.opcions_webcam[0] = 1;
    EXPECT_EQ(avaluar_webcam_mrx(b.c, 2, 500, 500), 1);
    it.opcions_webcam[11] = 1;
    it.zones_webcam = "W05W01";
    EXPECT_EQ(avaluar_webcam_mrx(b.c, 2, 150, 150), 2);
    // The zone flag set and no zone hit: the plain options are not tried.
    EXPECT_EQ(avaluar_webcam_mrx(b.c, 2, 500, 500), 0);
}

TEST(AvaluarWebcam, Zeb)
{
    Banc b;
    b.m.webcam.motor_webcam = "zeb";
    b.m.webcam.handle_zeb = 7;
    b.m.webcam.zeb_sensi = 10;
    // The evaluator reads the count of its own part of the frame.
    PixelsWebcam pixels{100000, 100000, 5};
    b.zones({{0, 0, 10, 10}, {10, 10, 20, 20}});
    ItemExercici& it = b.item(1);
    EXPECT_EQ(avaluar_webcam_zeb(b.c, 1, pixels), 0);
    it.opcions_webcam[2] = 1;
    EXPECT_EQ(avaluar_webcam_zeb(b.c, 1, pixels), 1); // 5 < 10 - 1
    pixels.moviment = 9;
    EXPECT_EQ(avaluar_webcam_zeb(b.c, 1, pixels), 0);
    it.opcions_webcam[1] = 1;
    EXPECT_EQ(avaluar_webcam_zeb(b.c, 1, pixels), 1);
    it.opcions_webcam[11] = 1;
    it.zones_webcam = "W01W02";
    b.m.zones[2].moviment = 11;
    EXPECT_EQ(avaluar_webcam_zeb(b.c, 1, pixels), 1 /* item 1 */);
    b.m.zones[2].moviment = 10;
    it.opcions_webcam[1] = 0;
    EXPECT_EQ(avaluar_webcam_zeb(b.c, 1, pixels), 0);
    ItemExercici& i3 = b.item(3);
    i3.opcions_webcam[11] = 1;
    i3.zones_webcam = "W02";
    b.m.zones[2].moviment = 50;
    EXPECT_EQ(avaluar_webcam_zeb(b.c, 3, pixels), 3);
}

TEST(AvaluarRfid, TargetesISerie)
{
    Banc b;
    b.m.targetes_rfid = "#0012AB=3#\r77=17#";
    ItemExercici& it = b.item(1);
    it.targetes = "I01I03";
    EXPECT_EQ(avaluar_rfid(b.c, 1, "0012AB"), 1);
    EXPECT_EQ(avaluar_rfid(b.c, 1, "FFFF"), 0); // unknown card ("-1")
    // A sequence only: nothing without cards in the exercise.
    ItemExercici& s = b.item(2);
    s.opcions_teclat[10] = 1;
    s.serie = "I11";
    EXPECT_EQ(avaluar_rfid(b.c, 2, "\r77"), 0);
    b.m.us_rfid = -1;
    EXPECT_EQ(avaluar_rfid(b.c, 2, "\r77"), 2);
}

// The dispatch.

struct Despatx : ::testing::Test {
    Banc b;
    ParametresReaccio p{"Teclat", "teclat", true, false};
    std::function<int16_t(int)> resultat(std::vector<int16_t> per_item)
    {
        return [per_item](int i) { return per_item.at(static_cast<size_t>(i)); };
    }
};

TEST_F(Despatx, EncertAmbItemActual)
{
    b.m.execucio.item_actual = 2;
    b.t.flag_estimular = -1;
    EXPECT_EQ(avaluar_i_reaccionar(b.c, p, resultat({0, 0, 2, 0})), FinalReaccio::continuar);
    EXPECT_EQ(b.t.flag_estimular, 0);
    EXPECT_EQ(b.t.informe.n_be, 1);
    EXPECT_EQ(b.t.informe.dispositiu, "Teclat");
    EXPECT_THAT(b.s.log, ElementsAre("so be.wav", "reforc 2", "buscar"));
}

TEST_F(Despatx, EncertMinimitza)
{
    b.m.execucio.item_actual = 1;
    b.m.modus_finestra = 1;
    EXPECT_EQ(avaluar_i_reaccionar(b.c, p, resultat({0, 1})), FinalReaccio::minimitzat);
    EXPECT_EQ(b.t.flag_estimular, -1);
    EXPECT_THAT(b.s.log, ElementsAre("so be.wav", "reforc 1", "atrapa_no", "minimitzar"));
}

TEST_F(Despatx, ErrorIPasDeSerie)
{
    b.m.execucio.item_actual = 3;
    b.t.variant_actual = 2;
    avaluar_i_reaccionar(b.c, p, resultat({0, 0, 0, 0}));
    EXPECT_EQ(b.t.informe.n_mal, 1);
    EXPECT_THAT(b.s.log, ElementsAre("so mal.wav", "mal 3", "presentar 3,2"));
    b.s.log.clear();
    b.t.codis_serie = "H3B"; // the first step
    avaluar_i_reaccionar(b.c, p, resultat({0, 0, 0, -1}));
    b.t.codis_serie = "H3BHFF";
    avaluar_i_reaccionar(b.c, p, resultat({0, 0, 0, -1}));
    avaluar_i_reaccionar(b.c, p, resultat({0, 0, 0, -2}));
    EXPECT_THAT(b.s.log, ElementsAre("prepara", "serie_be 3", "serie_be 3"));
    EXPECT_EQ(b.t.informe.n_mal, 1);
}

TEST_F(Despatx, ModeLliure)
{
    b.m.modus_finestra = 1; // no minimising in free mode
    avaluar_i_reaccionar(b.c, p, resultat({0, 0, 3, 3}));
    EXPECT_EQ(b.t.informe.dispositiu, "teclat");
    EXPECT_EQ(b.t.informe.n_be, 1);
    EXPECT_THAT(b.s.log, ElementsAre("so be.wav", "reforc 2"));
    b.s.log.clear();
    avaluar_i_reaccionar(b.c, p, resultat({0, 0, 0, 0}));
    EXPECT_TRUE(b.s.log.empty()); // a wrong answer plays nothing
    p.lliure_fa_actual = true;
    avaluar_i_reaccionar(b.c, p, resultat({0, -2, -1, 1}));
    EXPECT_THAT(b.s.log, ElementsAre("serie_be 2"));
    EXPECT_EQ(b.m.execucio.item_actual, 2);
}

TEST_F(Despatx, DespatxComplet)
{
    b.m.home_accio = "J0A";
    b.m.execucio.item_actual = 1;
    b.t.informe.sense_resposta = -1;
    b.t.informe.n_no_respostes = 4;
    ParametresDespatx d{{"joystic1", "joystic1", false, false}, true, std::string("J0A")};
    despatxar_resposta(b.c, d, resultat({0, 1}));
    EXPECT_EQ(b.t.informe.n_respostes, 1);
    EXPECT_EQ(b.t.informe.n_no_respostes, 3);
    EXPECT_EQ(b.t.informe.sense_resposta, 0);
    EXPECT_THAT(b.s.log, ElementsAre("atrapa_si", "netejar", "home", "so be.wav", "reforc 1", "buscar", "atrapa_no"));
}

TEST(Comptadors, Trenta_dosBitsSenseDesbordar)
{
    int32_t n = 40000;
    sumar(n);
    EXPECT_EQ(n, 40001);
    n = INT32_MAX;
    sumar(n);
    EXPECT_EQ(n, INT32_MAX);
    n = INT32_MIN;
    sumar(n, -1);
    EXPECT_EQ(n, INT32_MIN);
}

} // namespace
