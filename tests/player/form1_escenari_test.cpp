// The stage on the real main window: runs of exercises written by the exercise writer, with pictures drawn in
// the test and sounds made by sox, on the fixed offscreen screen. The clock runs with real time from a set
// start, or, where a wait's length is checked, moves at each reading; the random source is scripted; the
// multimedia commands are recorded.
#include "player/form1_prova.h"

#include "core/ajustos.h"
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/rellotge.h"
#include "core/reproduir.h"
#include "devices/xarxa.h"
#include "platform/ini.h"
#include "platform/mci.h"
#include "platform/punter.h"
#include "player/demo.h"
#include "player/partida.h"
#include "player/esdeveniments.h"
#include "player/zones_prova.h"
#include "support/cap_servei.h"
#include "support/finestra_exercici_gravada.h"
#include "support/mci_gravador.h"

#include "player/capa_zones.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/espera_carrega.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>

namespace {

std::string sep() { return std::string(1, '\xBB'); }

class EscenariForm1Prova : public Form1Prova {
protected:
    void SetUp() override
    {
        Form1Prova::SetUp();
        Rellotge::instal_lar(std::make_unique<RellotgeProva>(1000, 1));
        Atzar::instal_lar(std::make_unique<AtzarGuionat>(atzar));
        punter = std::make_unique<PunterGravador>(QPoint());
        f = std::make_unique<Form1>(m, dispositius, caixes, *registre, *programes, *punter, gravador_mci, final_gravat);
        ASSERT_TRUE(f->carregar(""));
        f->show();
    }
    void TearDown() override
    {
        f.reset();
        Atzar::instal_lar(nullptr);
        Form1Prova::TearDown();
    }

    std::string fitxer(const char* nom) const { return cami(nom).toStdString(); }
    std::string imatge(const char* nom, int w, int h, QColor c)
    {
        QImage im(w, h, QImage::Format_RGB32);
        im.fill(c);
        EXPECT_TRUE(im.save(cami(nom)));
        return fitxer(nom);
    }
    // An exercise written by the exercise writer and read back into the window's model.
    std::string exercici(const char* nom, const std::vector<ItemExercici>& items, const std::string& sequencial = "1")
    {
        Model e;
        nou_exercici(e, prova::cap_finestra(), prova::cap_dispositiu());
        e.items.resize(items.size() + 1);
        for (size_t i = 0; i < items.size(); ++i)
            e.items[i + 1] = items[i];
        e.sequencial = sequencial;
        e.zones[0] = prova::zona_rect(0, 0, 1024, 768);
        e.zones.push_back(prova::zona_rect(100, 100, 300, 200));
        e.zones[1].text = "CENTRAT_Zona u";
        const std::string c = fitxer(nom);
        EXPECT_TRUE(desar_qbl(e, prova::cap_finestra(), prova::cap_servei(), c, carpeta_treball()));
        return c;
    }
    void obrir(const std::string& c) { ASSERT_TRUE(llegir_qbl(m, *f, dispositius, f->serveis(), c)); }
    static ItemExercici item(const std::string& estimuls, float durada, float accio)
    {
        ItemExercici it;
        it.estimuls = estimuls;
        it.durada_estimul = durada;
        it.temps_accio = accio;
        it.opcions_teclat[0] = 1;
        return it;
    }
    QLabel* Image2() { return f->controls().Image2; }
    QLabel* Label_par() { return f->controls().Label_par; }

    std::deque<double> atzar;
    // A clock the test moves itself; it outlives the window, which may still read the time as it closes.
    double rellotge_propi = 1000;
};

// The first stimulus of a run: the picture in its box while the display time lasts, cleaned away after it; the
// answer time then brings the next item in order through the stimulus timer. The clock is the test's own and moves
// only while the run dispatches events, a twentieth of a second a step: what the run sees, and when, follows the
// order of its own events, however busy the machine is.
TEST_F(EscenariForm1Prova, PrimerEstimulDuradaITempsDeResposta)
{
    double& ara = rellotge_propi;
    Rellotge::instal_lar(std::make_unique<RellotgeProva>(ara));
    imatge("a.bmp", 200, 100, Qt::red);
    imatge("b.bmp", 200, 100, Qt::blue);
    obrir(exercici("e.qbl", {item("1" + sep() + "a.bmp:P050", 1, 2), item("1" + sep() + "b.bmp", 1, 1)}));
    EXPECT_EQ(&f->estat(), static_cast<EstatJugador*>(&f->torn())); // one run state

    // Each step first looks at the window: the picture's place and the time at its first sight.
    bool vist = false;
    QRect lloc;
    double vist_a = 0;
    QTimer pas;
    pas.setInterval(10);
    QObject::connect(&pas, &QTimer::timeout, [&] {
        if (!vist && Image2()->isVisible()) {
            vist = true;
            lloc = Image2()->geometry();
            vist_a = ara;
        }
        ara += 0.05;
    });
    pas.start();
    const double abans = ara;
    f->execucio().engegar_exercici();
    const double tornada = ara;

    ASSERT_TRUE(vist);
    // P050 of a 200×100 picture on 1024×768: half the width, proportions kept, centred.
    EXPECT_EQ(lloc, QRect(256, 256, 512, 256));
    // The display starts at the whole second nearest to the moment the presentation began, between the run's start
    // and the first sight of the picture, and lasts one second: the run comes back after it, before the answer
    // time (two seconds) is over.
    const double inici = f->estat().temps_estimul[2];
    EXPECT_EQ(inici, std::floor(inici));
    EXPECT_GE(inici, std::nearbyint(abans));
    EXPECT_LE(inici, std::nearbyint(vist_a));
    EXPECT_GT(tornada, inici + 1.0);
    EXPECT_LT(tornada, inici + 2.5);
    EXPECT_FALSE(Image2()->isVisible());
    EXPECT_EQ(estat_execucio().item_actual, 1);
    EXPECT_EQ(f->torn().variant_actual, 1);
    const EstatJugador& e = f->estat();
    EXPECT_EQ(e.flag_estimular, -1);
    EXPECT_FLOAT_EQ(e.temps_estimul[0], 1);
    EXPECT_FLOAT_EQ(e.temps_estimul[1], 2);
    EXPECT_EQ(e.informe.n_preguntes, 1);
    EXPECT_EQ(e.informe.sense_resposta, -1);
    EXPECT_NE(e.informe_detall.find("|************ NOU ESTIMUL ************"), std::string::npos);
    EXPECT_NE(e.informe_detall.find("| ESTIMUL a.bmp:P050"), std::string::npos);

    // The answer time is over two seconds after the start: the stimulus timer presents item 2, not before.
    ASSERT_TRUE(f->partida().rellotges().t_estimular.isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return estat_execucio().item_actual == 2; }, prova::espera_ms(10000)));
    EXPECT_GE(f->estat().temps_estimul[2], inici + 2.0);
    EXPECT_EQ(f->estat().informe.n_preguntes, 2);
    // Zone texts were placed at the layout through the dialogs' zone-text step.
    ASSERT_GE(f->controls().textos_zona->nombre(), 1);
    EXPECT_EQ(f->controls().textos_zona->text(1).text, QStringLiteral("Zona u"));
}

// The text label's background is the window's colour as it is when an order ends, whoever changed it last: the
// clearing before a polled device's answer (to the exercise's background) or Esc (to black).
TEST_F(EscenariForm1Prova, EtiquetaAmbElColorActualDeLaFinestra)
{
    Escenari& esc = f->escenari();
    auto fons_etiqueta = [&] { return Label_par()->palette().color(QPalette::Window); };
    esc.ordres().executar_ordre("COLOR_255");
    ASSERT_EQ(fons_etiqueta(), QColor(255, 0, 0));
    m.color_fons = 0xFF0000;
    f->partida().temporitzadors().netejar_pantalla();
    esc.ordres().executar_ordre("CENTRAT_Hola");
    EXPECT_EQ(fons_etiqueta(), QColor(0, 0, 255));
    EXPECT_EQ(esc.pantalla().color_finestra(), QColor(0, 0, 255));

    esc.ordres().executar_ordre("COLOR_65280");
    int tecla_esc = 27;
    f->respostes().tecla_avall(tecla_esc, 0);
    esc.ordres().executar_ordre("CENTRAT_Adeu");
    EXPECT_EQ(fons_etiqueta(), QColor(Qt::black));
}

// Orders of a stimulus line: the window colour, a centred text and a zone text; the server's announcement goes
// to the network partner.
TEST_F(EscenariForm1Prova, OrdresIAnunciDelServidor)
{
    obrir(exercici("o.qbl", {item("1" + sep() + "COLOR_65280" + sep() + "CENTRAT_Hola" + sep() + "ZTEXT_CENTRAT_Nou001", 0, 5)}));
    dispositius.dispositius().servidor_xarxa = -1;
    dispositius.estat().nom_xarxa = "Servidor";
    f->execucio().engegar_exercici();

    EXPECT_EQ(f->escenari().pantalla().color_finestra(), QColor(0, 255, 0));
    EXPECT_EQ(f->controls().llenc->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_TRUE(Label_par()->isVisible());
    EXPECT_EQ(Label_par()->text(), QStringLiteral("Hola"));
    EXPECT_EQ(Label_par()->x(), (1024 - Label_par()->width()) / 2);
    EXPECT_EQ(f->controls().textos_zona->text(1).text, QStringLiteral("Nou"));
    // The zone keeps its own text for the next screen.
    EXPECT_EQ(m.zones[1].text, "CENTRAT_Zona u");
    EXPECT_TRUE(dispositius.ha_cridat("enviar_xarxa SERVIDOR|Estimul|1|1"));
}

// A word that is no order changes nothing on the stage: the text label's last text (a question of an earlier
// item) does not come back over the picture, whether the word is not an order at all or is an order's word whose
// letters an editor re-saved as UTF-8. Looked at on the window's own pixels after the stimulus is shown.
TEST_F(EscenariForm1Prova, ParaulaQueNoEsOrdreNoCanviaLaPantalla)
{
    imatge("sol.bmp", 200, 100, Qt::yellow);
    const std::string pregunta = "On és el sol?"_cp;
    struct Cas {
        std::string entrada;
        bool desat_utf8; // the whole file re-saved as UTF-8 by a text editor
    };
    for (const Cas& cas : {Cas{"TITOL_" + pregunta, false}, Cas{"CAP\xC3\x87" "ALERA_" + pregunta, false},
                           Cas{"CAPÇALERA_"_cp + pregunta, true}}) {
        SCOPED_TRACE(cas.entrada);
        // An earlier item's question, placed as the pupil saw it.
        f->escenari().ordres().executar_ordre("CAPÇALERA_Quina pregunta tan llarga i tan vella?"_cp);
        ASSERT_TRUE(Label_par()->isVisible());
        const std::string c = exercici("sol.qbl", {item("1" + sep() + "sol.bmp:P025" + sep() + cas.entrada, 0, 5)});
        if (cas.desat_utf8) {
            const QByteArray b = llegir(QString::fromStdString(c));
            escriure(QString::fromStdString(c), QByteArray::fromStdString(cp1252::a_utf8(b.toStdString())));
        }
        obrir(c);
        m.zones[1].text.clear(); // no zone letters on the screen
        f->execucio().engegar_exercici();

        EXPECT_FALSE(Label_par()->isVisible());
        // Only the window's colour and the picture's: no letters anywhere.
        const QImage vist = f->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb fons = f->escenari().pantalla().color_finestra().rgb();
        int altres = 0;
        for (int y = 0; y < vist.height(); ++y)
            for (int x = 0; x < vist.width(); ++x) {
                const QRgb px = vist.pixel(x, y);
                altres += px != fons && px != QColor(Qt::yellow).rgb();
            }
        EXPECT_EQ(altres, 0);
        int tecla_esc = 27;
        f->respostes().tecla_avall(tecla_esc, 0);
    }
}

// A text wider than the window, on each path a text takes to the screen: broken into lines that lie inside the
// window (a zone's text inside its zone), with the whole text there, as the pupil must read it.
TEST_F(EscenariForm1Prova, UnTextLlargEsVeuSencerDinsLaFinestra)
{
    const std::string llarg =
        cp1252::de_utf8("Ara farem un joc: mira bé la pantalla i busca la casa vermella amagada entre els arbres del "
                        "bosc; quan la trobis, toca-la amb el dit o fes-hi clic amb el ratolí, i escolta què et diu. "
                        "Si no la veus de seguida, no passa res: torna a mirar a poc a poc de dalt a baix i "
                        "d'esquerra a dreta; si no la trobes demana ajuda a la mestra  o al company del costat, i "
                        "torna-ho a provar, ara.");
    ASSERT_EQ(llarg.size(), 379u);
    const std::string capcalera = "CAPÇALERA_"_cp;
    enum class On { etiqueta, zona };
    struct Cas {
        const char* cami;
        std::string estimul, reaccio, text_zona;
        On on;
    };
    const Cas casos[] = {
        {"header stimulus", capcalera + llarg, "", "", On::etiqueta},
        {"middle stimulus", "CENTRAT_" + llarg, "", "", On::etiqueta},
        {"foot stimulus", "PEU_" + llarg, "", "", On::etiqueta},
        {"random-place stimulus", "ATZAR_" + llarg, "", "", On::etiqueta},
        {"stimulus without a position word", llarg, "", "", On::etiqueta},
        {"reaction's text", "CENTRAT_x", capcalera + llarg, "", On::etiqueta},
        {"zone text order", "ZTEXT_" + capcalera + llarg + "001", "", "", On::zona},
        {"zone's own text", "CENTRAT_x", "", "CENTRAT_" + llarg, On::zona},
    };
    const QString sencer = cp1252::a_qstring(llarg);
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.cami);
        // The random place as far right and down as it goes.
        atzar.assign(8, 0.999);
        obrir(exercici("llarg.qbl", {item("1" + sep() + c.estimul, 0, 5)}));
        // Zone 1 as wide as the design screen, so that its text may be as wide as the window's.
        m.zones[1] = prova::zona_rect(0, 0, 1024, 768);
        m.zones[1].text = c.text_zona.empty() ? "CENTRAT_Zona u" : c.text_zona;
        f->execucio().engegar_exercici();
        if (!c.reaccio.empty())
            f->escenari().reaccions().executar_reaccio(c.reaccio, 0);

        const QRect finestra = f->controls().llenc->rect();
        QRect lloc, dins = finestra;
        QString mostrat;
        QFont lletra;
        if (c.on == On::etiqueta) {
            EXPECT_TRUE(Label_par()->isVisible());
            lloc = Label_par()->geometry();
            mostrat = Label_par()->text();
            lletra = Label_par()->font();
        } else {
            const Rectangle z = f->torn().execucio.zones_pantalla.at(1);
            dins = finestra & QRect(z.esquerra, z.dalt, z.dreta - z.esquerra, z.baix - z.dalt);
            const TextZona& t = f->controls().textos_zona->text(1);
            EXPECT_TRUE(t.visible);
            lloc = t.lloc;
            mostrat = t.text;
            lletra = t.lletra;
        }
        std::printf("%s: text at %d,%d %dx%d in %d,%d %dx%d, %lld lines\n", c.cami, lloc.x(), lloc.y(), lloc.width(),
                    lloc.height(), dins.x(), dins.y(), dins.width(), dins.height(),
                    static_cast<long long>(mostrat.count(QLatin1Char('\n')) + 1));
        EXPECT_TRUE(dins.contains(lloc)) << "the text at " << lloc.x() << "," << lloc.y() << " " << lloc.width() << "x"
                                         << lloc.height() << ", out of " << dins.x() << "," << dins.y() << " "
                                         << dins.width() << "x" << dins.height();
        // Every character, in lines that each fit the box (a line's closing blank shows nothing).
        EXPECT_EQ(QString(mostrat).remove(QLatin1Char('\n')).toStdString(), sencer.toStdString());
        const QFontMetrics mesura(lletra);
        for (QString linia : mostrat.split(QLatin1Char('\n'))) {
            while (linia.endsWith(QLatin1Char(' ')))
                linia.chop(1);
            EXPECT_LE(mesura.horizontalAdvance(linia), lloc.width()) << linia.toStdString();
        }
        int tecla_esc = 27;
        f->respostes().tecla_avall(tecla_esc, 0);
    }
}

// A client station's right answer at the server: the good reaction shows the winner picture that [xarxa] gives
// for that station's player, read from the program's settings file and taken over at the run start.
TEST_F(EscenariForm1Prova, EncertDUnClientAmbLaImatgeDelGuanyador)
{
    const std::string g = imatge("anna.png", 120, 80, Qt::red);
    const std::string ini = fitxer_ajustos();
    ASSERT_TRUE(ini::escriure(ini, "xarxa", "nom", "Servidor"));
    ASSERT_TRUE(ini::escriure(ini, "xarxa", "servidor", "1"));
    ASSERT_TRUE(ini::escriure(ini, "xarxa", "n_jugador", "1"));
    ASSERT_TRUE(ini::escriure(ini, "xarxa", "1jugador", "anna|" + g));
    xarxa::Transport t;
    xarxa::llegir_config_xarxa(ini, dispositius.estat(), dispositius.dispositius(), t);
    obrir(exercici("x.qbl", {item("1" + sep() + "CENTRAT_Hola", 0, 5)}));
    f->execucio().engegar_exercici();
    EXPECT_EQ(f->torn().xarxa.jugadors.at(1).second, g);

    f->respostes().datagrama_xarxa({"Be_xarxa", 0, 0, "anna"});
    QLabel* guanyador = f->controls().guanyador;
    ASSERT_NE(guanyador, nullptr);
    EXPECT_EQ(f->torn().informe.dispositiu, "anna");
    EXPECT_EQ(f->torn().informe.n_mal, 1);
    EXPECT_EQ(guanyador->pixmap().size(), QSize(120, 80));
}

// A good reaction with a limit: the picture and the sound, the limit kept without handling events, then the
// screen cleaned; the reaction key is the model's, and a new exercise forgets it.
TEST_F(EscenariForm1Prova, ReaccioBeAmbLimitTornaATemps)
{
    imatge("be.jpg", 300, 300, Qt::yellow);
    ASSERT_EQ(QProcess::execute(QStringLiteral("sox"), {QStringLiteral("-n"), cami("be.wav"), QStringLiteral("synth"),
                                                        QStringLiteral("0.3"), QStringLiteral("sine"),
                                                        QStringLiteral("440")}),
              0);
    ItemExercici it = item("1" + sep() + "CENTRAT_x", 0, 5);
    it.reaccions_be = "1" + sep() + "be.jpg" + sep() + "be.wav";
    it.temps_be = 1.5f;
    obrir(exercici("r.qbl", {it}));
    f->execucio().engegar_exercici();

    // The program's clock moves a hundredth of a second at each reading: the limit is told in its own count.
    Rellotge::instal_lar(std::make_unique<RellotgeLectures>(rellotge_propi, 0.01));
    int tics = 0;
    QTimer tic;
    QObject::connect(&tic, &QTimer::timeout, [&] { ++tics; });
    tic.start(100);
    const double inici = rellotge_propi;
    f->escenari().reaccions().engegar_reforc(1);
    const double durada = rellotge_propi - inici;
    tic.stop();

    EXPECT_GE(durada, 1.5);
    EXPECT_LT(durada, 1.5 + 0.1);
    EXPECT_LE(tics, 2); // the remainder of the limit handles no events
    EXPECT_FALSE(Image2()->isVisible());
    EXPECT_FALSE(Label_par()->isVisible());
    EXPECT_EQ(f->escenari().pantalla().color_finestra(), QColor(Qt::black));
    bool so = false;
    for (const auto& o : gravador_mci.ordres)
        so = so || o.find("be.wav") != std::string::npos;
    EXPECT_TRUE(so);
    EXPECT_EQ(estat_execucio().darrera_reaccio_be, "1R0");
    const std::string& log = f->estat().informe_detall;
    EXPECT_NE(log.find("| BE "), std::string::npos);
    EXPECT_NE(log.find("be.jpg" + sep()), std::string::npos);

    estat_execucio().darrera_reaccio_mal = "1R3";
    nou_exercici(m, *f, dispositius, estat_execucio());
    EXPECT_EQ(estat_execucio().darrera_reaccio_be, "");
    EXPECT_EQ(estat_execucio().darrera_reaccio_mal, "");
}

// The demo's good reaction shows its words where its picture does not cover them: looked at on the real window
// when the reaction's sound starts, once the picture and the text are placed.
TEST_F(EscenariForm1Prova, DemoMostraElTextDeLaReaccio)
{
    ASSERT_EQ(escriure_demo(fitxer("demo")), "");
    obrir(fitxer("demo/demo.qbl"));
    f->execucio().engegar_exercici();
    bool vist = false;
    QString text;
    QRect lletres, dibuix;
    bool dibuix_visible = false;
    gravador_mci.en_ordre = [&](const std::string& o) {
        if (vist || o.find("be.wav") == std::string::npos)
            return;
        vist = true;
        text = Label_par()->isVisible() ? Label_par()->text() : QString();
        lletres = Label_par()->geometry();
        dibuix_visible = Image2()->isVisible();
        dibuix = Image2()->geometry();
    };
    f->escenari().reaccions().engegar_reforc(1);
    ASSERT_TRUE(vist);
    EXPECT_EQ(text, QString::fromUtf8("Molt bé!"));
    EXPECT_TRUE(dibuix_visible);
    EXPECT_FALSE(lletres.intersects(dibuix)) << "text at " << lletres.y() << "+" << lletres.height() << ", picture at "
                                             << dibuix.y() << "+" << dibuix.height();
}

// The demo's file with what a damaged one may hold: a face name of a million bytes and a zone whose right edge is
// the lowest 32-bit number. The first item comes up: its words in the face name cut to what these files hold, the
// zone drawn backwards with no area for its picture, the other zone's picture where the intact demo puts it.
TEST_F(EscenariForm1Prova, DemoAmbValorsExtremsPresentaElPrimerItem)
{
    ASSERT_EQ(escriure_demo(fitxer("demo")), "");
    obrir(fitxer("demo/demo.qbl"));
    f->execucio().engegar_exercici();
    const CapaImatgesZona* imatges = f->controls().imatges_zona;
    const QRect casa = imatges->imatge(2).lloc;
    ASSERT_TRUE(imatges->imatge(2).visible);
    ASSERT_FALSE(casa.isEmpty());
    f->execucio().exercici_atura();

    m.lletra_exercici.nom = std::string(1000000, '\xBB');
    m.zones[1].dreta = std::numeric_limits<int32_t>::min();
    ASSERT_TRUE(desar_qbl(m, *f, f->serveis(), fitxer("demo/extrem.qbl"), carpeta_treball()));
    obrir(fitxer("demo/extrem.qbl"));
    ASSERT_EQ(m.zones[1].dreta, std::numeric_limits<int32_t>::min());
    f->execucio().engegar_exercici();
    EXPECT_EQ(estat_execucio().item_actual, 1);
    EXPECT_EQ(Label_par()->font().family(), QString(31, QChar(0xBB)));
    EXPECT_TRUE(imatges->imatge(1).lloc.isEmpty()) << imatges->imatge(1).lloc.width();
    EXPECT_EQ(imatges->imatge(2).lloc, casa);
    EXPECT_TRUE(imatges->imatge(2).visible);
}

// An exercise entry of a reaction takes over the run: the chained exercise starts at its first item and the
// rest of the line never shows.
TEST_F(EscenariForm1Prova, EntradaExerciciPrenElTorn)
{
    imatge("no.bmp", 50, 50, Qt::green);
    const std::string b = exercici("b.qbl", {item("1" + sep() + "CENTRAT_Segon", 0, 5), item("1" + sep() + "CENTRAT_x", 0, 5)});
    ItemExercici it = item("1" + sep() + "CENTRAT_Primer", 0, 5);
    it.reaccions_mal = "1" + sep() + b + sep() + "no.bmp";
    it.temps_mal = 30;
    obrir(exercici("a.qbl", {it}));
    f->execucio().engegar_exercici();
    EXPECT_EQ(Label_par()->text(), QStringLiteral("Primer"));

    // The program's clock moves a tenth of a second at each reading: the limit would be passed within 300 readings.
    Rellotge::instal_lar(std::make_unique<RellotgeLectures>(rellotge_propi, 0.1));
    const double inici = rellotge_propi;
    f->partida().escenari().reaccions().engegar_reaccio_mal(1);
    EXPECT_LT(rellotge_propi - inici, 30) << "the limit was waited";
    EXPECT_NE(m.fitxer_actual.find("b.qbl"), std::string::npos);
    EXPECT_EQ(m.n_items(), 2);
    EXPECT_EQ(estat_execucio().item_actual, 1);
    EXPECT_EQ(Label_par()->text(), QStringLiteral("Segon"));
    EXPECT_TRUE(f->torn().salt_pendent.empty());
    EXPECT_TRUE(f->partida().rellotges().t_estimular.isActive());
    EXPECT_FALSE(Image2()->isVisible());
    EXPECT_NE(Image2()->pixmap().width(), 50);
}

// The wrong-step sound of a sequence, as the run plays it, reaches the stage: the bad line's step is shown.
TEST_F(EscenariForm1Prova, PasEquivocatArribaALEscenari)
{
    imatge("mal.bmp", 400, 300, Qt::magenta);
    ItemExercici it = item("1" + sep() + "CENTRAT_s", 0, 5);
    it.serie = "H01H02H03";
    it.reaccions_mal = "1" + sep() + "mal.bmp:P100" + sep() + "CENTRAT_no";
    obrir(exercici("s.qbl", {it}));
    f->execucio().engegar_exercici();
    f->torn().codis_serie = "H01";
    estat_execucio().item_en_curs = m.items[1];
    estat_execucio().item_actual = 1;
    f->escenari().reaccions().reproduir_i_esperar(fitxer("cap.wav")); // no sound file: only the step is shown
    EXPECT_TRUE(Image2()->isVisible());
    EXPECT_EQ(Image2()->geometry(), QRect(0, 0, f->escenari().pantalla().amplada(), f->escenari().pantalla().alcada()));
}

// While a file opens the sound engine and the level capture pause, so that they do not hear the program itself:
// the main window's part in playback, as the run's state and the devices say they are listening.
TEST_F(EscenariForm1Prova, UnFitxerQueSObrePausaElMotorIElNivell)
{
    const QString so = cami("so.wav");
    {
        QFile f(so);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }
    estat_execucio().captura_nivell_so = -2;
    dispositius.estat().estat_reconeixement = -2;
    dispositius.registre.clear();
    f->partida().reproduir_fitxer(so.toStdString());
    EXPECT_EQ(dispositius.registre,
              (std::vector<std::string>{"PararReconeixement", "FinalitzarCapturaNivellDeSo", "IniciarReconeixement",
                                        "IniciarCapturaNivellDeSo"}));
    EXPECT_EQ(gravador_mci.media_obert(), mci::nom_curt(so.toStdString()));

    // Nobody listening: nothing to pause.
    estat_execucio().captura_nivell_so = 0;
    dispositius.estat().estat_reconeixement = 0;
    dispositius.registre.clear();
    f->partida().reproduir_fitxer(so.toStdString());
    EXPECT_TRUE(dispositius.registre.empty());
}

} // namespace
