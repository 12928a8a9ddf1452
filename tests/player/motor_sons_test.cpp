// The real sound engine on the real main window, loaded by name from the program folder: a sound trained and
// heard through the test rig's loudspeaker answers an item of a run; without a sound server the run start
// reports the refusal and the program goes on.
#include "player/form1_prova.h"
#include "player/zones_prova.h"

#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "devices/motor_sons_biblioteca.h"
#include "devices/sons_motor.h"
#include "engine/missatge_motor.h"
#include "engine/paraules_prova.h"
#include "support/altaveu.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/finestra_exercici_gravada.h"
#include "support/espera_carrega.h"

#include <QAction>
#include <QApplication>
#include <QAudioSource>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

bool hi_ha_servidor() { return prova::executar(QStringLiteral("pactl"), {QStringLiteral("info")}) == 0; }

// The first capture stream of a process is slow to deliver: open one and wait for its first bytes, so that the
// engine's capture hears the first trained word.
void escalfar_microfon()
{
    QAudioFormat format;
    format.setSampleRate(11025);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::UInt8);
    QAudioSource font(QMediaDevices::defaultAudioInput(), format);
    QIODevice* io = font.start();
    if (!io)
        return;
    (void)QTest::qWaitFor([&] { return io->bytesAvailable() > 0; }, prova::espera_ms(5000));
    font.stop();
}

// The main window with the engine bound from the library file in its program folder, as the program binds it,
// and the level and recognition bindings over it.
class FinestraAmbMotor : public Form1Prova {
protected:
    void obrir_finestra()
    {
        dispositius.instal_lar(std::make_unique<MotorSonsBiblioteca>());
        dispositius.instal_lar(std::make_unique<NivellSoMotor>(dispositius, m));
        f = std::make_unique<Form1>(m, dispositius, caixes, *registre, *programes, *punter, gravador_mci, final_gravat);
        dispositius.instal_lar(std::make_unique<ReconeixementSonsMotor>(dispositius, m, caixes, f.get()));
        ASSERT_TRUE(f->carregar(""));
        f->show();
    }
    void TearDown() override
    {
        f.reset();
        // The real devices go before the window's program folder does.
        dispositius.instal_lar(std::unique_ptr<ReconeixementSons>());
        dispositius.instal_lar(std::unique_ptr<NivellSo>());
        Form1Prova::TearDown();
    }
};

class MotorSonsViu : public FinestraAmbMotor {
protected:
    void SetUp() override
    {
        const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
        Form1Prova::SetUp();
        Rellotge::instal_lar(std::make_unique<RellotgeProva>(1000, 1));
        // The engine's own boxes are modal: answer them, keeping their text.
        tancador.setInterval(20);
        QObject::connect(&tancador, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (auto* mb = qobject_cast<QMessageBox*>(d))
                    caixes_motor << mb->text();
                d->done(QDialog::Accepted);
            }
        });
        tancador.start();
        if (servidor) // the test rig's sound server, which the fixture hides
            qputenv("XDG_RUNTIME_DIR", xdg);
        else
            qputenv("PULSE_SERVER", "unix:" + carpeta.path().toUtf8() + "/cap-servidor");
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("QUIBOLET_BIN") + QLatin1Char('/') +
                                    QString::fromLatin1(nom_biblioteca_motor),
                                cami(nom_biblioteca_motor)));
        obrir_finestra();
    }
    void TearDown() override
    {
        tancador.stop();
        qunsetenv("PULSE_SERVER");
        FinestraAmbMotor::TearDown();
    }
    // One item that waits 30 s for its answer; veu: the sound slot that answers it, else the level.
    void obrir(int veu)
    {
        Model e;
        nou_exercici(e, prova::cap_finestra(), prova::cap_dispositiu());
        ItemExercici it;
        it.estimuls = "1\xBB" "CENTRAT_Digues";
        it.durada_estimul = 0;
        it.temps_accio = 30;
        if (veu > 0)
            it.veus[size_t(veu)] = 1;
        else
            it.nivell_so = {1, 0, 128};
        e.items.resize(2);
        e.items[1] = it;
        e.sequencial = "1";
        e.zones[0] = prova::zona_rect(0, 0, 1024, 768);
        const std::string c = cami("e.qbl").toStdString();
        ASSERT_TRUE(desar_qbl(e, prova::cap_finestra(), prova::cap_servei(), c, carpeta_treball()));
        ASSERT_TRUE(llegir_qbl(m, *f, dispositius, f->serveis(), c));
    }
    // u8 samples played on the rig's loudspeaker.
    std::unique_ptr<QProcess> tocar(const std::vector<uint8_t>& mostres)
    {
        static int n = 0;
        const QString cami_so = cami(QStringLiteral("so%1.raw").arg(++n).toLatin1().constData());
        QFile fitxer(cami_so);
        if (!fitxer.open(QIODevice::WriteOnly))
            return nullptr;
        fitxer.write(reinterpret_cast<const char*>(mostres.data()), qint64(mostres.size()));
        fitxer.close();
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral("paplay"), {QStringLiteral("--raw"), QStringLiteral("--format=u8"),
                                            QStringLiteral("--rate=11025"), QStringLiteral("--channels=1"), cami_so});
        return p;
    }

    bool servidor = hi_ha_servidor();
    QTimer tancador;
    QStringList caixes_motor;
};

} // namespace

TEST_F(MotorSonsViu, ATrainedSoundAnswersAnItemOfARun)
{
    if (!servidor)
        GTEST_SKIP() << "no sound server (source scripts/sound-rig.sh)";
    if (!prova::eines_de_veu())
        GTEST_SKIP() << "espeak-ng or sox missing";
    prova::TornAltaveu torn;
    ASSERT_TRUE(torn.te());
    obrir(2);
    const auto sol = prova::enunciat(prova::paraula(QStringLiteral("sol")), 0.8, 0.8);
    const auto i = prova::enunciat(prova::paraula(QStringLiteral("i")), 0.8, 0.8);

    // Training from the pattern menu: the unit starts with the list, then the words are heard in turn.
    escalfar_microfon();
    m.llista_sons = "1,2";
    f->accions_menus().mn_nafuro_Click(1);
    ASSERT_EQ(dispositius.estat().estat_reconeixement, -1) << caixes_motor.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dispositius.dispositius().versio_motor_sons, 89.0f);
    struct Espia : QObject {
        int nivells = 0, maxim = 0;
        std::vector<int> altres;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == sorvin::TipusMissatgeDelMotor) {
                auto* ev = static_cast<sorvin::MissatgeDelMotorEvent*>(e);
                if (ev->wParam == 0) {
                    ++nivells;
                    maxim = std::max(maxim, int(ev->lParam));
                } else
                    altres.push_back(ev->wParam);
            }
            return false;
        }
    } espia;
    f->installEventFilter(&espia);
    // The unit listens once the engine reports the levels of what it hears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return espia.nivells > 0; }, prova::espera_ms(10000))) << "no level reported";
    std::vector<uint8_t> entrenament = sol;
    prova::afegir(entrenament, i);
    auto p = tocar(entrenament);
    // A word the segmentation joined to the one before it is asked for again: "i" is heard once more.
    const auto preparats = [&] { return dispositius.dispositius().patrons_preparats == -1; };
    for (int k = 0; k < 3 && !QTest::qWaitFor(preparats, prova::espera_ms(10000)); ++k) {
        p->waitForFinished(prova::espera_ms(5000));
        p = tocar(i);
    }
    ASSERT_TRUE(QTest::qWaitFor(preparats, prova::espera_ms(10000)))
        << caixes_motor.join(QLatin1Char('|')).toStdString() << " levels " << espia.nivells << " max " << espia.maxim
        << " others " << espia.altres.size();
    p->waitForFinished(prova::espera_ms(5000));
    // Enabled by the end of the training.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->menus().accio("mn_nafuro", 4)->isEnabled(); }, prova::espera_ms(5000)));

    // The run listens; the second word answers the item, through the keys of its name.
    f->execucio().engegar_exercici();
    ASSERT_EQ(dispositius.estat().estat_reconeixement, -2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return estat_execucio().item_actual == 1; }, prova::espera_ms(5000)))
        << (caixes.mostrades.empty() ? std::string() : caixes.mostrades.back().text);
    p = tocar(i);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->estat().informe.n_be >= 1; }, prova::espera_ms(15000)))
        << "right " << f->estat().informe.n_be << ", wrong " << f->estat().informe.n_mal;
    EXPECT_EQ(f->estat().informe.n_mal, 0);
    p->waitForFinished(prova::espera_ms(5000));
    EXPECT_TRUE(caixes_motor.isEmpty()) << caixes_motor.join(QLatin1Char('|')).toStdString();
}

// Whether or not the rig runs: the fixture's runtime folder holds no server and PULSE_SERVER names nothing.
class MotorSonsSenseServidor : public MotorSonsViu {
protected:
    MotorSonsSenseServidor() { servidor = false; }
};

TEST_F(MotorSonsSenseServidor, TheRunStartReportsItAndTheProgramGoesOn)
{
    // Qt keeps one sound-server connection for the whole process: once an earlier test of this process reached
    // the rig, hiding the server no longer hides it. CTest runs this test in a process of its own.
    if (!QMediaDevices::audioInputs().isEmpty())
        GTEST_SKIP() << "this process already holds a sound-server connection";
    obrir(0);
    f->execucio().engegar_exercici();
    // The engine reported the missing device in its own box; the run start refused with its messages.
    ASSERT_EQ(caixes_motor.size(), 1);
    EXPECT_TRUE(caixes_motor[0].startsWith(QStringLiteral("No és possible obrir el dispositiu")));
    ASSERT_FALSE(caixes.mostrades.empty());
    EXPECT_EQ(caixes.mostrades.back().text, missatge(57) + "\r" + missatge(52));
    EXPECT_TRUE(f->menus().menus_visibles());
    EXPECT_TRUE(finals.empty());
    // The level hook stays installed and the version is known: a second start asks the engine's capture
    // directly, and is refused again.
    EXPECT_NE(dispositius.estat().proc_anterior_nivell, 0);
    f->execucio().engegar_exercici();
    EXPECT_EQ(caixes_motor.size(), 2);
    EXPECT_EQ(caixes.mostrades.back().text, missatge(57));
    EXPECT_TRUE(f->menus().menus_visibles());
    EXPECT_TRUE(finals.empty());
}

namespace {

// The main window over an engine library that lacks one of the names the program binds.
class MotorSonsIncomplet : public FinestraAmbMotor {
protected:
    void SetUp() override
    {
        Form1Prova::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(MOTOR_FALS_INCOMPLET), cami(nom_biblioteca_motor)));
        obrir_finestra();
        f->menus().mostrar_menus(true);
    }
};

} // namespace

// "Recuperar patrons" over a library the loader refuses: the box says which file lacks which name, and so does
// the standard error, once; the program goes on and the next try says it again in its box.
TEST_F(MotorSonsIncomplet, TheRefusedLibrarySaysWhy)
{
    QAction* recuperar = f->menus().accio("mn_nafuro", 0);
    ASSERT_NE(recuperar, nullptr);
    ASSERT_TRUE(recuperar->isEnabled()); // the library's file is there
    const std::string fitxer = cami(nom_biblioteca_motor).toStdString();
    testing::internal::CaptureStderr();
    recuperar->trigger();
    recuperar->trigger();
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(caixes.mostrades.size(), 2u);
    for (const auto& c : caixes.mostrades) {
        EXPECT_NE(c.text.find(fitxer), std::string::npos) << c.text;
        EXPECT_NE(c.text.find("VeureNivellDeSo"), std::string::npos) << c.text;
    }
    EXPECT_NE(errors.find(fitxer), std::string::npos) << errors;
    EXPECT_NE(errors.find("VeureNivellDeSo"), std::string::npos) << errors;
    EXPECT_EQ(errors.find(fitxer), errors.rfind(fitxer)) << "told once: " << errors;
    EXPECT_EQ(dispositius.estat().estat_reconeixement, 0);
    EXPECT_TRUE(finals.empty());
}

namespace {

// The main window over a file named like the engine library that is no library at all (a download cut short).
class MotorSonsNoBiblioteca : public FinestraAmbMotor {
protected:
    void SetUp() override
    {
        Form1Prova::SetUp();
        escriure(cami(nom_biblioteca_motor), QByteArray("<html>404</html>\n"));
        obrir_finestra();
    }
    void TearDown() override
    {
        idioma() = idioma_catala;
        FinestraAmbMotor::TearDown();
    }
    // One item answered by the sound level, or by a sound of a pattern set the exercise names.
    std::string exercici(bool veu)
    {
        Model e;
        nou_exercici(e, prova::cap_finestra(), prova::cap_dispositiu());
        ItemExercici it;
        it.estimuls = "1\xBB" "CENTRAT_Digues";
        it.temps_accio = 30;
        if (veu)
            it.veus[1] = 1;
        else
            it.nivell_so = {1, 0, 128};
        e.items.resize(2);
        e.items[1] = it;
        e.sequencial = "1";
        if (veu)
            e.fitxer_patrons = cami("sons.pat").toStdString();
        const std::string c = cami(veu ? "veu.qbl" : "nivell.qbl").toStdString();
        EXPECT_TRUE(desar_qbl(e, prova::cap_finestra(), prova::cap_servei(), c, carpeta_treball()));
        return c;
    }
};

} // namespace

// Every box that tells of the refused library says why in the program's language: the run start's message 57
// for the sound level, and opening the pattern set an exercise names.
TEST_F(MotorSonsNoBiblioteca, EveryBoxSaysWhyInTheProgramsLanguage)
{
    const std::string fitxer = cami(nom_biblioteca_motor).toStdString();
    const struct {
        const std::string& idioma;
        std::string motiu;
    } llengues[] = {
        {idioma_catala, "La biblioteca " + fitxer +
                            " no s'ha pogut carregar: el fitxer no és una biblioteca d'aquest ordinador"_cp},
        {idioma_espanyol,
         "La biblioteca " + fitxer + " no se ha podido cargar: el archivo no es una biblioteca de este ordenador"},
        {idioma_galego,
         "A biblioteca " + fitxer + " non se puido cargar: o arquivo non é unha biblioteca deste ordenador"_cp},
    };
    const std::string nivell = exercici(false), veu = exercici(true);
    for (const auto& l : llengues) {
        SCOPED_TRACE(l.idioma);
        idioma() = l.idioma;

        caixes.mostrades.clear();
        nou_exercici(m, *f, dispositius, estat_execucio());
        ASSERT_TRUE(llegir_qbl(m, *f, dispositius, f->serveis(), nivell));
        f->execucio().engegar_exercici();
        ASSERT_EQ(caixes.textos(), std::vector<std::string>{missatge(57) + "\r" + l.motiu});
        EXPECT_TRUE(f->menus().menus_visibles());

        // The exercise names a pattern set: its load tries the engine, and the box says why it can't.
        caixes.mostrades.clear();
        nou_exercici(m, *f, dispositius, estat_execucio());
        ASSERT_TRUE(llegir_qbl(m, *f, dispositius, f->serveis(), veu));
        EXPECT_EQ(caixes.textos(), std::vector<std::string>{l.motiu});
    }
    EXPECT_TRUE(finals.empty());
}
