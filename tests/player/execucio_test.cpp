#include "player/form1_prova.h"
#include "player/capa_zones.h"

#include "core/ajustos.h"
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/reproduir.h"
#include "core/textos/textos.h"
#include "editor/magatzem_items.h"
#include "platform/punter.h"
#include "support/cap_servei.h"
#include "support/finestra_exercici_gravada.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include <algorithm>

namespace {

class Engegada : public Form1Prova {
protected:
    void SetUp() override
    {
        Form1Prova::SetUp();
        jugador();
    }
    ItemExercici& item() { return m.items[1]; }
    void usa_nivell() { item().nivell_so[0] = 1; }
    void usa_veu() { item().serie = "V01"; }
    void usa_webcam() { item().opcions_webcam[1] = 1; }
    bool corre() const { return f->partida().rellotges().t_estimular.isActive(); }
    std::vector<std::string> textos() const
    {
        std::vector<std::string> t;
        for (const auto& c : caixes.mostrades)
            t.push_back(c.text);
        return t;
    }
    using V = std::vector<std::string>;
};

// The device service as the program first makes it: nothing connected.
class SenseDispositius : public Engegada {
protected:
    void SetUp() override
    {
        Form1Prova::SetUp();
        servei = &sense;
        jugador();
    }
    ServeisDispositius sense;
};

// With nothing connected, an exercise that asks for the sound level is refused as a missing engine is (the
// engine's message, the menus back, no stimulus); the same exercise without the level runs and shows its
// stimulus, with no message.
TEST_F(SenseDispositius, UnExerciciCorreSenseCapDispositiu)
{
    amb_estimul();
    usa_nivell();
    f->execucio().engegar_exercici();
    EXPECT_EQ(textos(), V{missatge(57)});
    EXPECT_FALSE(corre());
    EXPECT_TRUE(f->menus().menus_visibles());
    EXPECT_EQ(estimuls(), 0);

    caixes.mostrades.clear();
    item().nivell_so[0] = 0;
    f->execucio().engegar_exercici();
    EXPECT_TRUE(caixes.mostrades.empty());
    EXPECT_TRUE(corre());
    EXPECT_EQ(estimuls(), 1);
    EXPECT_EQ(sense.estat().estat_reconeixement, 0);
    EXPECT_EQ(sense.estat().estat_lector_rfid, 0);
}

// The sound level and recognition branches: refusals abort the start and give the menus back.
TEST_F(Engegada, NivellAmbElGanxoDeReconeixementAvorta)
{
    amb_estimul();
    usa_nivell();
    dispositius.estat().proc_anterior_sons = 5;
    f->execucio().engegar_exercici();
    EXPECT_EQ(textos(), V{missatge(57) + "\r" + missatge(53)});
    EXPECT_EQ(caixes.mostrades[0].icona, Caixes::Icona::cap);
    EXPECT_TRUE(f->menus().menus_visibles());
    EXPECT_FALSE(corre());
    EXPECT_EQ(estimuls(), 0);
    EXPECT_EQ(estat_execucio().captura_nivell_so, 0);
    EXPECT_EQ(punter->forma(), Punter::Forma::defecte);
}

TEST_F(Engegada, NivellAmbElMotorJaEngegat)
{
    amb_estimul();
    usa_nivell();
    dispositius.dispositius().versio_motor_sons = 89;
    f->execucio().engegar_exercici();
    EXPECT_TRUE(caixes.mostrades.empty());
    EXPECT_EQ(estat_execucio().captura_nivell_so, -2);
    EXPECT_TRUE(dispositius.ha_cridat("IniciarCapturaNivellDeSo"));
    EXPECT_FALSE(dispositius.ha_cridat("engegar_nivell_so"));
    EXPECT_TRUE(corre());
    EXPECT_EQ(estimuls(), 1);
}

TEST_F(Engegada, NivellRefusatPelMotor)
{
    struct Cas {
        float versio;
        std::optional<int16_t> captura;
        std::optional<std::string> enllac;
        std::string esperat;
    };
    const Cas casos[] = {
        {89, 2, "ok", missatge(57)},
        {89, std::nullopt, "ok", missatge(57)}, // a library that cannot be loaded is a refusal
        {0, 0, "No va\r", missatge(57) + "\r" + "No va\r"},
        {0, 0, std::nullopt, missatge(57)},
    };
    usa_nivell();
    for (const Cas& c : casos) {
        caixes.mostrades.clear();
        estat_execucio().captura_nivell_so = 0;
        dispositius.estat().proc_anterior_nivell = 0;
        dispositius.dispositius().versio_motor_sons = c.versio;
        dispositius.motor_fals().resultat_nivell = c.captura;
        dispositius.nivell_fals().resultat_nivell_so = c.enllac;
        f->execucio().engegar_exercici();
        EXPECT_EQ(textos(), V{c.esperat}) << c.esperat;
        EXPECT_EQ(estat_execucio().captura_nivell_so, 0);
        EXPECT_FALSE(corre());
    }
}

TEST_F(Engegada, VeuAmbElGanxoDeNivellAvorta)
{
    usa_veu();
    dispositius.estat().proc_anterior_nivell = 3;
    f->execucio().engegar_exercici();
    EXPECT_EQ(textos(), V{missatge(57) + "\r" + missatge(54)});
    EXPECT_FALSE(corre());
}

TEST_F(Engegada, VeuRefusadaAvisaISegueix)
{
    amb_estimul();
    usa_veu();
    m.fitxer_patrons = "/p.SvrSR02";
    for (std::optional<int16_t> r : {std::optional<int16_t>(1), std::optional<int16_t>()}) {
        caixes.mostrades.clear();
        dispositius.motor_fals().resultat_reconeixement = r;
        f->execucio().engegar_exercici();
        EXPECT_EQ(textos(), V{"\r" + missatge(57)});
        EXPECT_EQ(dispositius.estat().estat_reconeixement, 0);
        EXPECT_EQ(estimuls(), 1);
    }
}

TEST_F(Engegada, VeuEngegadaISensePatronsNoEngega)
{
    usa_veu();
    f->execucio().engegar_exercici();
    EXPECT_FALSE(dispositius.ha_cridat("IniciarReconeixement"));
    dispositius.dispositius().patrons_preparats = -1;
    f->execucio().engegar_exercici();
    EXPECT_EQ(dispositius.estat().estat_reconeixement, -2);
    EXPECT_TRUE(caixes.mostrades.empty());
}

// A webcam that cannot start is told once at each run start, and the run goes on without it: no camera, a
// tracker not made, a tracker whose camera does not open, the colour library refusing.
TEST_F(Engegada, WebcamQueNoEngegaAvisaUnCop)
{
    struct Cas {
        const char* nom;
        int32_t captura;
        const char* motor;
        TrackerHandle handle;
        int32_t camera_seguidor;
        int32_t mrx;
        bool seguidor_cridat;
    };
    const Cas casos[] = {
        {"no camera", 0, "zeb", 4, 0, 1, false},
        {"no tracker", 1, "zeb", 0, 0, 1, true},
        {"tracker without its camera", 1, "zeb", 4, -1, 1, true},
        {"colour library refusing", 1, "mrx", 4, 0, 0, false},
    };
    amb_estimul();
    usa_webcam();
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        f->execucio().exercici_atura();
        dispositius.estat().estat_webcam = 0;
        dispositius.registre.clear();
        caixes.mostrades.clear();
        dispositius.marcador_fals().resultat_captura = c.captura;
        dispositius.marcador_fals().resultat_mrx = c.mrx;
        dispositius.seguidor_fals().handle = c.handle;
        dispositius.seguidor_fals().resultat_webcam = c.camera_seguidor;
        dispositius.webcam().motor_webcam = c.motor;
        f->execucio().engegar_exercici();
        EXPECT_EQ(textos(), V{missatge(72)});
        EXPECT_EQ(dispositius.ha_cridat("ZEBCreate"), c.seguidor_cridat);
        EXPECT_GE(dispositius.estat().estat_webcam, 0);
        EXPECT_FALSE(f->partida().rellotges().t_web.isActive());
        EXPECT_FALSE(f->partida().rellotges().t_web_control.isActive());
        // The run itself goes on: its first stimulus was looked for.
        EXPECT_EQ(estimuls(), 1);
        EXPECT_TRUE(corre());
    }
}

TEST_F(Engegada, WebcamZeb)
{
    struct Cas {
        TrackerHandle handle;
        int16_t retard;
        int16_t estat;
        int web_ms, control_ms;
    };
    // Half of 65 rounds to even: 32.
    const Cas casos[] = {{0, 75, 1, -1, -1}, {4, 75, -2, 75, 38}, {4, 65, -2, 65, 32}};
    usa_webcam();
    for (const Cas& c : casos) {
        f->execucio().exercici_atura();
        dispositius.estat().estat_webcam = 0;
        caixes.mostrades.clear();
        dispositius.webcam().motor_webcam.clear();
        dispositius.webcam().zeb_retard = c.retard;
        dispositius.webcam().zeb_sensi = 1;
        dispositius.seguidor_fals().handle = c.handle;
        f->execucio().engegar_exercici();
        EXPECT_EQ(dispositius.webcam().motor_webcam, "zeb");
        EXPECT_EQ(dispositius.estat().estat_webcam, c.estat) << c.handle;
        EXPECT_EQ(textos(), c.estat == 1 ? V{missatge(72)} : V{}) << c.handle;
        EXPECT_TRUE(dispositius.ha_cridat("ZEBInitializeWebcam " + std::to_string(c.handle) + " 0 0 0"));
        EXPECT_TRUE(dispositius.ha_cridat("tancar_captura"));
        EXPECT_EQ(f->partida().rellotges().t_web.isActive(), c.web_ms > 0);
        if (c.web_ms > 0) {
            EXPECT_EQ(f->partida().rellotges().t_web.interval(), c.web_ms);
            EXPECT_EQ(f->partida().rellotges().t_web_control.interval(), c.control_ms);
            EXPECT_EQ(dispositius.webcam().zeb_sensi, 2);
        }
    }
}

// From the run start on the window stays on top; showing it again for the next stimulus does not re-create it.
TEST_F(Engegada, AlDavantDesDeLEngegada)
{
    const prova::TicsAMa a_ma = tics_a_ma(f->partida().rellotges());
    amb_estimul();
    EXPECT_FALSE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    f->execucio().engegar_exercici();
    ASSERT_TRUE(corre());
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f->isVisible());
    const WId id = f->winId();
    // The stimulus's time is over: the stimulus timer brings the window back and looks for the next one.
    f->estat().flag_estimular = -1;
    f->estat().temps_estimul[1] = 0;
    const int abans = estimuls();
    f->temporitzadors().t_estimular_Timer();
    EXPECT_EQ(estimuls(), abans + 1);
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->winId(), id);
}

TEST_F(Engegada, WebcamMrx)
{
    usa_webcam();
    dispositius.webcam().motor_webcam = "mrx";
    dispositius.webcam().wc_retard = 120;
    dispositius.marcador_fals().resultat_mrx = 1;
    f->execucio().engegar_exercici();
    EXPECT_EQ(dispositius.estat().estat_webcam, -2);
    EXPECT_EQ(f->partida().rellotges().t_web.interval(), 120);
    EXPECT_EQ(f->partida().rellotges().t_web_control.interval(), 120);
    // The outside library fails: the webcam is marked failed and stays so.
    f->execucio().exercici_atura();
    dispositius.marcador_fals().resultat_mrx = 0;
    f->execucio().engegar_exercici();
    EXPECT_EQ(dispositius.estat().estat_webcam, 1);
    EXPECT_FALSE(f->partida().rellotges().t_web.isActive());
    // Each later start tells it again, without trying the library.
    f->execucio().exercici_atura();
    caixes.mostrades.clear();
    dispositius.marcador_fals().resultat_mrx = 1;
    f->execucio().engegar_exercici();
    EXPECT_EQ(textos(), V{missatge(72)});
    EXPECT_EQ(dispositius.estat().estat_webcam, 1);
}

TEST_F(Engegada, LectorXarxaIEscaneig)
{
    m.us_rfid = 1;
    m.us_escaneig = 1;
    estat_execucio().escaneig.tipus = -1;
    dispositius.estat().nom_xarxa = "anna";
    rellotge_en_marxa(); // as a network client the run shows the current stimulus, until the clock moves on
    escriure(cami("quibolet.ini"), "[scan]\r\ncolor=0\r\n");
    // The frame starts on zone 0 of the screen as it stands when the run starts.
    estat_execucio().zones_pantalla.assign(1, Rectangle{10, 20, 110, 220});
    const AjustosRfid rfid = ajustos_rfid();
    ajustos_rfid().rfid_port = 3;
    f->execucio().engegar_exercici();
    ajustos_rfid() = rfid;
    EXPECT_TRUE(dispositius.ha_cridat("obrir_lector_rfid 3 9600,n,8,1"));
    EXPECT_EQ(dispositius.estat().estat_lector_rfid, 1);
    EXPECT_TRUE(dispositius.ha_cridat("connectar_xarxa anna"));
    EXPECT_EQ(estat_execucio().escaneig.color, 255);
    EXPECT_EQ(f->controls().scan_marc->color(), QColor(255, 0, 0));
    EXPECT_EQ(estat_execucio().escaneig.gruix, 3);
    EXPECT_EQ(estat_execucio().escaneig.interval, 2);
    EXPECT_EQ(estat_execucio().escaneig.tipus, 1);
    EXPECT_EQ(f->controls().scan_marc->geometry(), QRect(10, 20, 100, 200));
    EXPECT_TRUE(f->controls().scan_marc->isVisible());
    EXPECT_EQ(f->estat().zona_escaneig_actual, 1);
    // The first scanning step is timed from the run's clock at the start (which moves on while events are served).
    EXPECT_GE(estat_execucio().temps_pas_escaneig, 1000);
    EXPECT_LE(estat_execucio().temps_pas_escaneig, ara);
}

TEST_F(Engegada, InformeTempsTotalIConsigna)
{
    ara = 100.25;
    m.fitxer_actual = "/ex/a.qbl";
    m.temps_total = 60;
    // The instruction is a sound; the test's clock moves on while it plays, past the instruction's time.
    const std::string consigna = so("hola.wav");
    m.consigna = "1\xBB" + consigna;
    m.temps_consigna = 10;
    // In order, the run starts again from the first item: the one after the last shown, which the start forgets.
    m.sequencial = "1";
    m.items.resize(3);
    estat_execucio().darrer_item = 0;
    gravador_mci.en_ordre = [&](const std::string& o) {
        if (o == "play " + mci::nom_curt(consigna))
            ara += 5;
    };
    f->estat().informe.n_be = 4;
    f->execucio().engegar_exercici();
    EXPECT_EQ(medis(), V{consigna});
    // The instruction was shown for at most 4 seconds; the exercise keeps its own time.
    EXPECT_FLOAT_EQ(estat_execucio().item_en_curs.durada_estimul, 4);
    EXPECT_EQ(m.temps_consigna, 10);
    EXPECT_EQ(f->estat().informe.n_be, 0);
    EXPECT_EQ(f->estat().informe.temps_inici, 100);
    EXPECT_EQ(f->estat().informe.nom_exercici, "/ex/a.qbl");
    EXPECT_NE(f->estat().informe.data_hora.find("   "), std::string::npos);
    EXPECT_EQ(f->partida().rellotges().t_total.caption(), " 100.25");
    EXPECT_EQ(estat_execucio().darrer_item, 0);
    EXPECT_TRUE(f->isMaximized());
    EXPECT_FALSE(f->menus().menus_visibles());
    EXPECT_TRUE(f->partida().rellotges().t_joystick.isActive());
    EXPECT_TRUE(f->partida().rellotges().Timer1.isActive());
    EXPECT_TRUE(f->partida().rellotges().T_so.isActive());
    EXPECT_EQ(f->estat().flag_estimular, 0);
}

TEST_F(Engegada, EscDurantLaConsignaAcabaLEngegada)
{
    amb_estimul();
    // Esc while the instruction plays; the clock moves on past the instruction's time.
    const std::string consigna = so("hola.wav");
    m.consigna = "1\xBB" + consigna;
    gravador_mci.en_ordre = [&](const std::string& o) {
        if (o != "play " + mci::nom_curt(consigna))
            return;
        int esc = 27;
        f->respostes().tecla_avall(esc, 0);
        ara += 5;
    };
    f->execucio().engegar_exercici();
    EXPECT_EQ(medis().at(0), consigna);
    EXPECT_FALSE(corre());
    EXPECT_EQ(estimuls(), 0);
    EXPECT_TRUE(f->menus().menus_visibles());
}

TEST_F(Engegada, EscDurantElSoDeFonsAcabaLEngegada)
{
    amb_estimul();
    m.so_fons = so("fons.wav");
    // Esc as the background sound starts.
    gravador_mci.en_ordre = [&](const std::string& o) {
        if (o != "play " + mci::nom_curt(m.so_fons))
            return;
        int esc = 27;
        f->respostes().tecla_avall(esc, 0);
    };
    f->execucio().engegar_exercici();
    EXPECT_FALSE(corre());
    EXPECT_EQ(estimuls(), 0);
    EXPECT_EQ(medis(), (V{m.so_fons, ""}));
}

TEST_F(Engegada, MinimitzadaNoPresentaCapEstimul)
{
    amb_estimul();
    f->showMinimized();
    f->execucio().engegar_exercici();
    EXPECT_FALSE(corre());
    EXPECT_EQ(estimuls(), 0);
    EXPECT_TRUE(f->partida().rellotges().t_joystick.isActive());
}

// The state table after a stop of a run that used every device.
TEST_F(Engegada, AturadaTornaCadaEstat)
{
    usa_nivell();
    m.items.push_back(ItemExercici{});
    m.items[2].serie = "V01";
    m.items[2].opcions_webcam[1] = 1;
    dispositius.dispositius().versio_motor_sons = 89;
    dispositius.dispositius().patrons_preparats = -1;
    m.us_rfid = 1;
    m.us_escaneig = 1;
    m.zones.push_back(Zona{});
    m.zones[1].dreta = 10;
    m.zones[1].baix = 10;
    f->execucio().engegar_exercici();
    ASSERT_EQ(dispositius.estat().estat_webcam, -2);
    ASSERT_EQ(dispositius.estat().estat_reconeixement, -2);
    ASSERT_EQ(estat_execucio().captura_nivell_so, -2);
    ASSERT_TRUE(f->controls().imatges_zona->imatge(1).visible);
    f->estat().temps_estimul[0] = 3;
    gravador_mci.media_obert() = "estimul";
    punter->amagar();

    f->execucio().exercici_atura();
    const auto& c = f->controls();
    auto& r = f->partida().rellotges();
    EXPECT_EQ(dispositius.estat().estat_reconeixement, -1);
    EXPECT_EQ(estat_execucio().captura_nivell_so, -1);
    EXPECT_EQ(dispositius.estat().estat_webcam, 0);
    EXPECT_LT(estat_execucio().escaneig.tipus, 0);
    EXPECT_EQ(dispositius.estat().estat_lector_rfid, 0);
    EXPECT_EQ(f->estat().temps_estimul[0], 0);
    EXPECT_EQ(gravador_mci.media_obert(), "");
    // The open medium was closed, by a playback that names no file.
    EXPECT_NE(std::find(gravador_mci.ordres.begin(), gravador_mci.ordres.end(), "close estimul"),
              gravador_mci.ordres.end());
    EXPECT_EQ(medis(), V{""});
    for (QTimer* t : {&r.t_estimular, &r.t_web, &r.t_web_control, &r.T_so})
        EXPECT_FALSE(t->isActive()) << t->objectName().toStdString();
    EXPECT_TRUE(r.t_joystick.isActive());
    EXPECT_TRUE(r.Timer1.isActive());
    EXPECT_FALSE(c.imatges_zona->imatge(1).visible);
    EXPECT_FALSE(c.textos_zona->text(1).visible);
    EXPECT_FALSE(c.scan_marc->isVisible());
    EXPECT_FALSE(c.Image1->isVisible());
    EXPECT_GE(punter->comptador(), 0);
    const QCursor* cursor = QGuiApplication::overrideCursor();
    EXPECT_TRUE(!cursor || cursor->shape() != Qt::BlankCursor);
    for (const char* crida : {"PararReconeixement", "aturar_nivell_so", "MRXFinalitza", "ZEBDestroy 1",
                              "tancar_lector_rfid"})
        EXPECT_TRUE(dispositius.ha_cridat(crida)) << crida;

    // Stopping again finds everything stopped and repeats only the harmless steps.
    const auto crides = dispositius.registre.size();
    f->execucio().exercici_atura();
    EXPECT_EQ(dispositius.estat().estat_reconeixement, -1);
    EXPECT_EQ(dispositius.estat().estat_webcam, 0);
    EXPECT_LT(estat_execucio().escaneig.tipus, 0);
    const V segona(dispositius.registre.begin() + static_cast<long>(crides), dispositius.registre.end());
    EXPECT_EQ(segona, V{"tancar_lector_rfid"});
}

// The level capture is the run's and the flag that some item answers by level the exercise's. A run leaves the
// flag and the file as they were; and the planning window working the flag out again during a run (an item loaded
// for editing: the flag then counts the other items only, here none) neither stops the level polling, nor playback
// pausing the capture, nor the run's stop stopping it; nor does a new exercise.
TEST_F(Engegada, LaCapturaDelNivellEsDeLaPartida)
{
    const prova::TicsAMa a_ma = tics_a_ma(f->partida().rellotges());
    amb_estimul();
    item().nivell_so = {1, 20, 60};
    item().temps_be = 0; // the right answer's reaction does not wait
    dispositius.dispositius().versio_motor_sons = 89;
    const std::string abans = cami("abans.qbl").toStdString();
    const std::string despres = cami("despres.qbl").toStdString();
    ASSERT_TRUE(desar_qbl(m, prova::cap_finestra(), prova::cap_servei(), abans, carpeta_treball()));
    nou_exercici(m, prova::cap_finestra(), dispositius);
    ASSERT_TRUE(llegir_qbl(m, prova::cap_finestra(), dispositius, prova::cap_servei(), abans));
    ASSERT_EQ(m.estat_nivell_so, -1);

    f->execucio().engegar_exercici();
    EXPECT_EQ(estat_execucio().captura_nivell_so, -2);
    EXPECT_EQ(m.estat_nivell_so, -1);
    f->execucio().exercici_atura();
    EXPECT_EQ(estat_execucio().captura_nivell_so, -1);
    EXPECT_EQ(m.estat_nivell_so, -1); // what the action dialog's sound page reads
    ASSERT_TRUE(desar_qbl(m, prova::cap_finestra(), prova::cap_servei(), despres, carpeta_treball()));
    EXPECT_EQ(llegir(cami("despres.qbl")), llegir(cami("abans.qbl")));

    f->execucio().engegar_exercici();
    ASSERT_EQ(estat_execucio().captura_nivell_so, -2);
    MagatzemItems editor(m, prova::cap_finestra(), dispositius, f->serveis(), gravador_mci);
    editor.carregar(1);
    ASSERT_EQ(m.estat_nivell_so, 0);
    estat_execucio().item_actual = 1;
    f->partida().nivells().nivell_so_actual = 40;
    f->partida().temporitzadors().T_so_Timer();
    EXPECT_EQ(f->estat().informe.n_be, 1);
    dispositius.registre.clear();
    const QString so = cami("so.wav");
    escriure(so, "RIFF");
    f->partida().reproduir_fitxer(so.toStdString());
    EXPECT_TRUE(dispositius.ha_cridat("FinalitzarCapturaNivellDeSo"));
    EXPECT_TRUE(dispositius.ha_cridat("IniciarCapturaNivellDeSo"));
    // Nor does a new exercise: the capture is the stop's to end.
    nou_exercici(m, *f, dispositius, estat_execucio());
    EXPECT_EQ(estat_execucio().captura_nivell_so, -2);
    f->execucio().exercici_atura();
    EXPECT_TRUE(dispositius.ha_cridat("aturar_nivell_so"));
    EXPECT_EQ(estat_execucio().captura_nivell_so, -1);
}

TEST_F(Engegada, AturadaTancaElSoDeFonsNomesSenseAltreMedi)
{
    const QString so = cami("fons.wav");
    escriure(so, "RIFF");
    m.so_fons = so.toStdString();
    f->execucio().exercici_atura();
    // The background sound is what the stop closes, by a playback that names no file.
    EXPECT_EQ(gravador_mci.ordres, (V{"close " + so.toStdString(), "play "}));
    EXPECT_EQ(gravador_mci.media_obert(), "");
}

TEST_F(Engegada, DuradaAmbElRellotgeContinu)
{
    ara = 100;
    f->execucio().engegar_exercici();
    ara = 175.4;
    f->execucio().exercici_atura();
    EXPECT_EQ(f->estat().informe.durada, 75);
    // A run across midnight: the clock goes on counting.
    ara = 86390;
    f->execucio().engegar_exercici();
    ara = 86400 + 20;
    f->execucio().exercici_atura();
    EXPECT_EQ(f->estat().informe.durada, 30);
}

TEST_F(Engegada, FocusPosaElPunterAlCentre)
{
    f->execucio().engegar_exercici();
    QCursor::setPos(3, 3);
    f->execucio().focus();
    const QWidget* llenc = f->controls().llenc;
    EXPECT_EQ(QCursor::pos(), llenc->mapToGlobal(QPoint(llenc->width() / 2, llenc->height() / 2)));
}

// The layout on a screen other than the design one.
TEST_F(Engegada, DisposicioSobreLaFinestra)
{
    QImage fons(800, 600, QImage::Format_RGB32);
    fons.fill(Qt::blue);
    ASSERT_TRUE(fons.save(cami("fons.png")));
    m.fitxer_fons = cami("fons.png").toStdString();
    m.ajust_fons = 0;
    m.zones.assign(3, Zona{});
    m.zones[0].dreta = 800;
    m.zones[0].baix = 600;
    m.zones[1].esquerra = 100;
    m.zones[1].dalt = 100;
    m.zones[1].dreta = 200;
    m.zones[1].baix = 200;
    QImage imatge(64, 64, QImage::Format_RGB32); // square: it fills the square zone
    imatge.fill(Qt::green);
    ASSERT_TRUE(imatge.save(cami("z.png")));
    m.zones[1].imatge = cami("z.png").toStdString();
    f->execucio().engegar_exercici();
    const auto& c = f->controls();
    ASSERT_EQ(c.llenc->size(), QSize(1024, 768));
    EXPECT_EQ(c.ImaTge_fons->geometry(), QRect(0, 0, 1024, 768));
    EXPECT_TRUE(c.ImaTge_fons->isVisible());
    // sx = 1.28, sy = 1.28: the layout puts zone 1 at (128, 128) + 1, 128 × 128; its picture, placed on the
    // zone as the background shows it, then gives the zone's place on the screen: (128, 128), 128 × 128.
    ASSERT_EQ(estat_execucio().zones_pantalla.size(), 3u);
    EXPECT_EQ(estat_execucio().zones_pantalla[0], (Rectangle{0, 0, 1024, 768}));
    EXPECT_EQ(estat_execucio().zones_pantalla[1], (Rectangle{128, 128, 256, 256}));
    EXPECT_EQ(estat_execucio().zones_pantalla[2], (Rectangle{}));
    EXPECT_EQ(c.imatges_zona->imatge(1).lloc, QRect(128, 128, 128, 128));
    for (int i = 1; i <= 2; ++i) {
        EXPECT_TRUE(c.imatges_zona->imatge(i).visible) << i;
        EXPECT_TRUE(c.textos_zona->text(i).visible) << i;
    }
    // The zone with a picture shows it, the zone with no rectangle none; a zone with no text has an empty label.
    EXPECT_FALSE(c.imatges_zona->imatge(1).imatge.isNull());
    EXPECT_TRUE(c.imatges_zona->imatge(2).imatge.isNull());
    EXPECT_TRUE(c.textos_zona->text(1).lloc.isEmpty());
    // Zone pictures never take a click: it goes to the window.
    EXPECT_TRUE(c.imatges_zona->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The next run shows them again.
    f->execucio().exercici_atura();
    EXPECT_TRUE(c.imatges_zona->imatge(1).imatge.isNull());
    f->execucio().engegar_exercici();
    EXPECT_TRUE(c.imatges_zona->imatge(1).visible);
    EXPECT_FALSE(c.imatges_zona->imatge(1).imatge.isNull());
}

} // namespace
