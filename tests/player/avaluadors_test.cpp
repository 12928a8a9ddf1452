// The evaluators and the answer dispatch: their decisions judged as values over a model, with no window.
#include "player/avaluadors.h"
#include "player/zones_prova.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>

using ::testing::ElementsAre;

namespace {

// A decision as one number: the item (or 1) right, -1 a step, 0 nothing, -2 undecided.
int16_t codi(const Decisio& d)
{
    switch (d.veredicte) {
    case Veredicte::encert: return d.item;
    case Veredicte::pas: return -1;
    case Veredicte::indecis: return -2;
    case Veredicte::cap: return 0;
    }
    return 0;
}

struct Banc {
    Model m;
    EstatTorn t;
    NivellsSo n;
    ContextAvaluacio c{m, t, n};
    // The webcam's settings and last measure, as the device service keeps them.
    AjustosWebcam w;

    Banc()
    {
        m.items.assign(4, ItemExercici{});
        m.so_be = "be.wav";
        m.so_mal = "mal.wav";
    }
    ItemExercici& item(int i) { return m.items[static_cast<size_t>(i)]; }
    void zones(const std::vector<Rectangle>& rs) { prova::posar_zones(m, t.execucio, rs); }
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
        const Decisio d = avaluar_teclat(b.c, 2, cas.tecla);
        EXPECT_EQ(codi(d), cas.esperat) << cas.nom;
        EXPECT_EQ(b.t.execucio.item_en_curs, b.m.items[2]) << cas.nom << ": the evaluation copy";
        EXPECT_TRUE(d.sons.empty()) << cas.nom;
        EXPECT_FALSE(d.serie_completa) << cas.nom;
    }
}

TEST(AvaluarTeclat, ItemForaDelExerciciEsSaltat)
{
    Banc b;
    b.item(1).opcions_teclat[0] = 1;
    EXPECT_EQ(codi(avaluar_teclat(b.c, 0, 65)), 0);
    EXPECT_EQ(codi(avaluar_teclat(b.c, 4, 65)), 0);
    EXPECT_EQ(codi(avaluar_teclat(b.c, -3, 65)), 0);
}

TEST(Serie, TresPassosTeclaQualsevolIJoystick)
{
    Banc b;
    ItemExercici& it = b.item(3);
    it.opcions_teclat[10] = 1;
    it.serie = "H3BhffJ0A";
    b.zones({{0, 0, 10, 10}});

    const SoDecidit be{"be.wav", false};
    // F1: scan code 3B. A good step's sound is played, not waited for.
    EXPECT_EQ(avaluar_teclat(b.c, 3, 112), (Decisio{Veredicte::pas, 0, {be}, false}));
    EXPECT_EQ(b.t.codis_serie, "H3B");
    EXPECT_EQ(b.t.informe.dispositiu, "teclat");
    EXPECT_EQ(avaluar_ratoli(b.c, 3, 1, 500, 500), (Decisio{Veredicte::pas, 0, {be}, false})); // any action
    EXPECT_EQ(b.t.codis_serie, "H3BHFF");
    EXPECT_EQ(b.t.informe.dispositiu, "ratoli");
    b.t.serie_restant = "resta";
    // The last step completes the sequence: right, no step sound, the sequence's pictures put away.
    EXPECT_EQ(avaluar_joystick(b.c, 3, "A", 2), (Decisio{Veredicte::encert, 3, {}, true}));
    EXPECT_EQ(b.t.codis_serie, "");
    EXPECT_EQ(b.t.serie_restant, "");
    EXPECT_EQ(b.t.informe.n_be, 2);
    EXPECT_EQ(b.t.informe.n_mal, 0);
}

TEST(Serie, PassosErronis)
{
    Banc b;
    ItemExercici& it = b.item(1);
    it.opcions_teclat[10] = 1;
    it.serie = "H3BJ0A";
    // A wrong first step is an ordinary wrong answer: nothing counted here.
    EXPECT_EQ(avaluar_teclat(b.c, 1, 65), Decisio{});
    EXPECT_EQ(b.t.informe.n_mal, 0);
    EXPECT_EQ(avaluar_teclat(b.c, 1, 112), (Decisio{Veredicte::pas, 0, {{"be.wav", false}}, false}));
    // A wrong later step: counted, the wrong sound to be waited for, the steps kept.
    EXPECT_EQ(avaluar_joystick(b.c, 1, "R", 1), (Decisio{Veredicte::pas, 0, {{"mal.wav", true}}, false}));
    EXPECT_EQ(b.t.informe.n_mal, 1);
    EXPECT_EQ(b.t.codis_serie, "H3B");
    // Without a wrong sound nothing is played.
    b.m.so_mal.clear();
    EXPECT_EQ(avaluar_teclat(b.c, 1, 13), (Decisio{Veredicte::pas, 0, {}, false}));
    // A direct option that takes the key wins over the wrong step's -1.
    it.opcions_teclat[1] = 1;
    EXPECT_EQ(codi(avaluar_teclat(b.c, 1, 13)), 1);
}

TEST(Serie, SoReconegutIJoystickDeDuesLletres)
{
    Banc b;
    ItemExercici& it = b.item(2);
    it.opcions_teclat[10] = 1;
    it.serie = "V0AJ0DJ01J0R";
    EXPECT_EQ(codi(avaluar_teclat(b.c, 2, 'A')), -1); // the sound named "A" as its keystroke
    // Two steps in one poll: both sounds, in order.
    const SoDecidit be{"be.wav", false};
    EXPECT_EQ(avaluar_joystick(b.c, 2, "D1", 3), (Decisio{Veredicte::pas, 0, {be, be}, false}));
    EXPECT_EQ(b.t.codis_serie, "V0AJ0DJ01");
    EXPECT_EQ(b.t.informe.n_be, 3);
    EXPECT_EQ(b.t.informe.dispositiu, "joystic3");
    EXPECT_EQ(codi(avaluar_joystick(b.c, 2, "R", 3)), 2);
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
        EXPECT_EQ(codi(avaluar_micro(b.c, 1)), esperat) << nivell;
    }
    ItemExercici& it = b.item(2);
    it.opcions_teclat[10] = 1;
    it.serie = std::string("S") + char(20 + 126) + char(60 + 126) + "H1E";
    b.n.nivells_so = {30, 10};
    EXPECT_EQ(codi(avaluar_micro(b.c, 2)), -2);
    b.n.nivells_so = {30, 70};
    EXPECT_EQ(codi(avaluar_micro(b.c, 2)), 0);
    b.n.nivells_so = {30, 50};
    EXPECT_EQ(codi(avaluar_micro(b.c, 2)), -1);
    EXPECT_EQ(b.t.informe.dispositiu, "micro");
    EXPECT_EQ(static_cast<unsigned char>(b.t.codis_serie[2]), 186u); // the raw level byte, kept
    // The next step is a key: the sound level does not answer it.
    EXPECT_EQ(codi(avaluar_micro(b.c, 2)), 0);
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
    EXPECT_EQ(codi(avaluar_ratoli(b.c, 1, 1, 60, 60)), 0);
    EXPECT_EQ(codi(avaluar_ratoli(b.c, 1, 1, 120, 120)), 1);
    // Movement over zone 3 gives its zone code too.
    it.llista_codis = "Z03";
    EXPECT_EQ(codi(avaluar_ratoli(b.c, 1, -1, 350, 350)), 1);
    it.llista_codis = "M02";
    EXPECT_EQ(codi(avaluar_ratoli(b.c, 1, 1, 500, 500)), 1); // left click outside every zone
    EXPECT_EQ(codi(avaluar_ratoli(b.c, 1, 2, 500, 500)), 0);

    ItemExercici& z = b.item(2);
    z.opcions_ratoli[3] = 1;
    z.zones_ratoli = "H09H02"; // zone 9 does not exist: skipped
    EXPECT_EQ(codi(avaluar_ratoli(b.c, 2, 1, 148.5f, 148.5f)), 1); // rounds to 148 (half to even)
    EXPECT_EQ(codi(avaluar_ratoli(b.c, 2, 1, 149.5f, 100)), 0);    // rounds to 150: right edge is outside
    EXPECT_EQ(codi(avaluar_ratoli(b.c, 2, 1, 49.4f, 60)), 0);
    EXPECT_EQ(codi(avaluar_ratoli(b.c, 2, 2, 60, 60)), 0); // zones answer the left button only

    ItemExercici& d = b.item(3);
    d.opcions_ratoli = {1, 0, 1, 0};
    EXPECT_EQ(codi(avaluar_ratoli(b.c, 3, -1, 0, 0)), 1);
    EXPECT_EQ(codi(avaluar_ratoli(b.c, 3, 2, 0, 0)), 1);
    EXPECT_EQ(codi(avaluar_ratoli(b.c, 3, 1, 0, 0)), 0);
    EXPECT_EQ(codi(avaluar_ratoli(b.c, 3, 4, 0, 0)), 0);
}

TEST(AvaluarJoystick, OpcionsICodis)
{
    Banc b;
    ItemExercici& it = b.item(1);
    it.opcions_joystick[4] = 1; // button 1
    EXPECT_EQ(codi(avaluar_joystick(b.c, 1, "D1", 1)), 1);
    EXPECT_EQ(codi(avaluar_joystick(b.c, 1, "D2", 1)), 0);
    EXPECT_EQ(codi(avaluar_joystick(b.c, 1, "", 1)), 0);
    it.opcions_teclat[3] = 1;
    it.llista_codis = "J0R";
    EXPECT_EQ(codi(avaluar_joystick(b.c, 1, "AR", 1)), 1);
    ItemExercici& d = b.item(2);
    d.opcions_teclat[3] = 1;
    d.llista_codis = "J0E";
    EXPECT_EQ(codi(avaluar_joystick(b.c, 2, "E", 1)), 2);
}

TEST(AvaluarWebcam, Mrx)
{
    Banc b;
    b.w.motor_webcam = "mrx";
    b.zones({{100, 100, 200, 200}});
    ItemExercici& it = b.item(2);
    EXPECT_EQ(codi(avaluar_webcam_mrx(b.c, b.w, 2, 0, 0)), 0);
    it.opcions_webcam[2] = 1;
    EXPECT_EQ(codi(avaluar_webcam_mrx(b.c, b.w, 2, 0, 0)), 1); // nothing seen
    it.opcions_webcam[0] = 1;
    EXPECT_EQ(codi(avaluar_webcam_mrx(b.c, b.w, 2, 500, 500)), 1);
    it.opcions_webcam[11] = 1;
    it.zones_webcam = "W05W01";
    EXPECT_EQ(codi(avaluar_webcam_mrx(b.c, b.w, 2, 150, 150)), 2);
    // The zone flag set and no zone hit: the plain options are not tried.
    EXPECT_EQ(codi(avaluar_webcam_mrx(b.c, b.w, 2, 500, 500)), 0);
}

TEST(AvaluarWebcam, Zeb)
{
    Banc b;
    b.w.motor_webcam = "zeb";
    b.w.handle_zeb = 7;
    b.w.zeb_sensi = 10;
    // The evaluator reads the count of its own part of the frame.
    PixelsWebcam pixels{100000, 100000, 5};
    b.zones({{0, 0, 10, 10}, {10, 10, 20, 20}});
    ItemExercici& it = b.item(1);
    EXPECT_EQ(codi(avaluar_webcam_zeb(b.c, b.w, 1, pixels)), 0);
    it.opcions_webcam[2] = 1;
    EXPECT_EQ(codi(avaluar_webcam_zeb(b.c, b.w, 1, pixels)), 1); // 5 < 10 - 1
    pixels.moviment = 9;
    EXPECT_EQ(codi(avaluar_webcam_zeb(b.c, b.w, 1, pixels)), 0);
    it.opcions_webcam[1] = 1;
    EXPECT_EQ(codi(avaluar_webcam_zeb(b.c, b.w, 1, pixels)), 1);
    it.opcions_webcam[11] = 1;
    it.zones_webcam = "W01W02";
    b.w.moviment_zones.assign(3, 0);
    b.w.moviment_zones[2] = 11;
    EXPECT_EQ(codi(avaluar_webcam_zeb(b.c, b.w, 1, pixels)), 1 /* item 1 */);
    b.w.moviment_zones[2] = 10;
    it.opcions_webcam[1] = 0;
    EXPECT_EQ(codi(avaluar_webcam_zeb(b.c, b.w, 1, pixels)), 0);
    ItemExercici& i3 = b.item(3);
    i3.opcions_webcam[11] = 1;
    i3.zones_webcam = "W02";
    b.w.moviment_zones[2] = 50;
    EXPECT_EQ(codi(avaluar_webcam_zeb(b.c, b.w, 3, pixels)), 3);
}

TEST(AvaluarRfid, TargetesISerie)
{
    Banc b;
    b.m.targetes_rfid = "#0012AB=3#\r77=17#";
    ItemExercici& it = b.item(1);
    it.targetes = "I01I03";
    EXPECT_EQ(codi(avaluar_rfid(b.c, 1, "0012AB")), 1);
    EXPECT_EQ(codi(avaluar_rfid(b.c, 1, "FFFF")), 0); // unknown card ("-1")
    // A sequence only: nothing without cards in the exercise.
    ItemExercici& s = b.item(2);
    s.opcions_teclat[10] = 1;
    s.serie = "I11";
    EXPECT_EQ(codi(avaluar_rfid(b.c, 2, "\r77")), 0);
    b.m.us_rfid = -1;
    EXPECT_EQ(codi(avaluar_rfid(b.c, 2, "\r77")), 2);
}

// The dispatch: the decision an answer comes to, given each item's decision.

std::function<Decisio(int)> resultat(std::vector<Decisio> per_item)
{
    return [per_item](int i) { return per_item.at(static_cast<size_t>(i)); };
}

const Decisio cap{};
const Decisio indecis{Veredicte::indecis};
Decisio encert(int16_t item) { return {Veredicte::encert, item}; }
Decisio pas(std::vector<SoDecidit> sons = {}) { return {Veredicte::pas, 0, std::move(sons)}; }

TEST(Despatx, TaulaDeDecisions)
{
    const SoDecidit be{"be.wav", false}, mal{"mal.wav", true};
    struct Cas {
        const char* nom;
        int actual;
        std::string codis_serie; // the steps entered once the answer is judged
        ParametresReaccio p;
        std::vector<Decisio> per_item;
        Resposta esperada;
        // The counters after it: n_be, n_mal; the device word.
        int n_be, n_mal;
        std::string dispositiu;
    };
    const ParametresReaccio teclat{"Teclat", "teclat", true, false}, ratoli{"ratoli", "ratoli", false, true};
    const std::vector<Cas> casos = {
        {"encert de l'actual", 2, "", teclat, {cap, cap, encert(2), cap},
         {Reaccio::encert, 2, {}, false, "be.wav", true}, 1, 0, "Teclat"},
        {"error de l'actual", 3, "", teclat, {cap, cap, cap, cap},
         {Reaccio::error, 3, {}, false, "mal.wav"}, 0, 1, ""},
        {"primer pas amb el teclat", 3, "H3B", teclat, {cap, cap, cap, pas({be})},
         {Reaccio::pas, 3, {be}, false, "", false, true}, 0, 0, ""},
        {"pas seguent", 3, "H3BHFF", teclat, {cap, cap, cap, pas({mal})},
         {Reaccio::pas, 3, {mal}}, 0, 0, ""},
        {"primer pas amb el ratoli", 3, "H3B", ratoli, {cap, cap, cap, pas()}, {Reaccio::pas, 3}, 0, 0, ""},
        {"nivell indecis", 3, "", teclat, {cap, cap, cap, indecis}, {}, 0, 0, ""},
        {"serie completa", 1, "", teclat, {cap, {Veredicte::encert, 1, {be}, true}},
         {Reaccio::encert, 1, {be}, true, "be.wav", true}, 1, 0, "Teclat"},
        {"lliure: el primer que la pren", 0, "", teclat, {cap, cap, encert(3), encert(3)},
         {Reaccio::encert, 2, {}, false, "be.wav"}, 1, 0, "teclat"},
        {"lliure: cap", 0, "", teclat, {cap, cap, cap, cap}, {}, 0, 0, ""},
        {"lliure: un pas fa l'item actual", 0, "", ratoli, {cap, indecis, pas(), encert(1)},
         {Reaccio::pas, 2, {}, false, "", false, false, true}, 0, 0, ""},
        {"lliure: un pas amb el teclat", 0, "", teclat, {cap, cap, pas({be}), encert(1)},
         {Reaccio::pas, 2, {be}}, 0, 0, ""},
    };
    for (const Cas& cas : casos) {
        Banc b;
        b.t.execucio.item_actual = static_cast<int16_t>(cas.actual);
        b.t.flag_estimular = -1;
        b.t.codis_serie = cas.codis_serie;
        EXPECT_EQ(decidir_resposta(b.c, cas.p, resultat(cas.per_item)), cas.esperada) << cas.nom;
        EXPECT_EQ(b.t.informe.n_be, cas.n_be) << cas.nom;
        EXPECT_EQ(b.t.informe.n_mal, cas.n_mal) << cas.nom;
        EXPECT_EQ(b.t.informe.dispositiu, cas.dispositiu) << cas.nom;
        // A right answer stops the wait for the next stimulus; the decision alone changes nothing else.
        EXPECT_EQ(b.t.flag_estimular, cas.esperada.reaccio == Reaccio::encert ? 0 : -1) << cas.nom;
        EXPECT_EQ(b.t.execucio.item_actual, cas.actual) << cas.nom;
    }
}

// The decision is carried out once it is taken, each answer within the bound of answers in progress.
TEST(Despatx, ElQueExecutaRepLaDecisio)
{
    struct Executor : ExecutorRespostes {
        FinalReaccio executar(const Resposta& r) override
        {
            rebudes.push_back(r);
            return r.seguir ? FinalReaccio::minimitzat : FinalReaccio::continuar;
        }
        std::vector<Resposta> rebudes;
    } x;
    Banc b;
    b.t.execucio.item_actual = 1;
    const ParametresReaccio p{"Teclat", "teclat", true, false};
    EXPECT_EQ(avaluar_i_reaccionar(b.c, x, p, resultat({cap, encert(1)})), FinalReaccio::minimitzat);
    ASSERT_EQ(x.rebudes.size(), 1u);
    EXPECT_EQ(x.rebudes[0].reaccio, Reaccio::encert);
    const std::array<RespostaEnCurs, RespostaEnCurs::maxim> en_curs;
    EXPECT_EQ(avaluar_i_reaccionar(b.c, x, p, resultat({cap, encert(1)})), FinalReaccio::continuar);
    EXPECT_EQ(x.rebudes.size(), 1u);
    EXPECT_EQ(b.t.informe.n_be, 1);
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
