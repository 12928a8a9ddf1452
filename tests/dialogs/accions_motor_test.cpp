// The expected-action dialog's pattern buttons through the real sound engine binding: with the fake engine
// library (opening a pattern set), with no library at all (the device missing), and with the real engine trained
// on the test rig's microphone.
#include "core/model.h"
#include "core/textos/textos.h"
#include "devices/motor_sons_biblioteca.h"
#include "devices/serveis_dispositius.h"
#include "devices/sons_motor.h"
#include "dialogs/accions.h"
#include "dialogs/accions_sons.h"
#include "engine/missatge_motor.h"
#include "engine/paraules_prova.h"
#include "platform/punter.h"
#include "support/altaveu.h"
#include "support/caixes_enregistrades.h"
#include "support/dialegs_guionats.h"
#include "support/espera_carrega.h"
#include "support/finestra_exercici_gravada.h"
#include "support/mci_gravador.h"
#include "support/motor_fals.h"
#include "text/cp1252.h"

#include <QApplication>
#include <QAudioSource>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLibrary>
#include <QLineEdit>
#include <QMediaDevices>
#include <QMessageBox>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

std::string b(const QString& s) { return cp1252::de_qstring(s); }

// A program folder holding an engine library (or none), the binding hosted by a window of its own.
class AccionsMotor : public ::testing::Test {
protected:
    void preparar(const char* biblioteca)
    {
        ASSERT_TRUE(carpeta.isValid());
        qputenv("QUIBOLET_CARPETA", carpeta.path().toLocal8Bit());
        idioma() = idioma_catala;
        cami_motor = carpeta.filePath(QString::fromLatin1(nom_biblioteca_motor));
        if (biblioteca) {
            ASSERT_TRUE(QFile::copy(QString::fromLatin1(biblioteca), cami_motor));
        }
        (void)host.winId();
        d.instal_lar(std::make_unique<MotorSonsBiblioteca>());
        d.instal_lar(std::make_unique<ReconeixementSonsMotor>(d, m, caixes, &host));
        dialegs = std::make_shared<DialegsGuionats>();
        serveis.dialegs = dialegs;
    }
    void TearDown() override
    {
        if (w)
            delete w.data();
        d.instal_lar(std::unique_ptr<ReconeixementSons>());
        d.instal_lar(std::unique_ptr<MotorSons>());
        qunsetenv("QUIBOLET_CARPETA");
    }
    ControlMotorFals& control()
    {
        if (!lib.isLoaded()) {
            lib.setFileName(cami_motor);
            EXPECT_TRUE(lib.load()) << lib.errorString().toStdString();
        }
        auto f = reinterpret_cast<MotorFalsControlFn>(lib.resolve("MotorFalsControl"));
        return *f();
    }
    void obrir()
    {
        w = new ACCIONS(m, editat, us, prova::cap_finestra(), d, serveis, caixes, punter, gravador_mci, &host);
        w->Canc_Click(5);
        w->show();
    }

    QTemporaryDir carpeta;
    QString cami_motor;
    QLibrary lib;
    QWidget host;
    Model m;
    ItemExercici editat;
    UsSonsItem us;
    ServeisDispositius d;
    CaixesEnregistrades caixes;
    Punter punter;
    mci::MciGravador gravador_mci;
    std::shared_ptr<DialegsGuionats> dialegs;
    Serveis serveis;
    QPointer<ACCIONS> w;
};

} // namespace

TEST_F(AccionsMotor, OpeningAPatternSetTakesItsSoundsFromTheClipboard)
{
    preparar(MOTOR_FALS_COMPLET);
    m.llista_sons = "A,I";
    control().sons_de_la_carpeta = "sol,lluna";
    obrir();
    // The library is there: the pattern controls are enabled; no set is ready yet.
    EXPECT_TRUE(w->pagina_sons().boto("CommandEntrenament")->isEnabled());
    EXPECT_TRUE(w->pagina_sons().decimes()->isEnabled());
    EXPECT_FALSE(w->pagina_sons().boto("CommandGuardar")->isEnabled());
    const std::string cami = carpeta.filePath(QStringLiteral("veus.SonsSvrSR02")).toStdString();
    dialegs->respostes_fitxer = {cami};
    w->pagina_sons().CommandObrir_Click();
    ASSERT_EQ(dialegs->fitxers.size(), 1u);
    EXPECT_NE(dialegs->fitxers[0].filtre.find("SonsSvrSR02"), std::string::npos); // the pattern-set chooser
    EXPECT_EQ(b(w->pagina_sons().fitxer_so()->text()), cami);
    EXPECT_EQ(control().cami_llegit, cami);
    EXPECT_EQ(d.dispositius().patrons_preparats, -1);
    EXPECT_EQ(b(w->pagina_sons().sons()->text()), "sol,lluna");
    for (const char* nom : {"CommandGuardar", "CommandVeureLesFuncions", "CommandControlDelVolum"})
        EXPECT_TRUE(w->pagina_sons().boto(nom)->isEnabled()) << nom;

    // An engine that refuses the set: the label and the buttons stay, the chosen name is kept.
    delete w.data();
    d.dispositius().patrons_preparats = 0;
    control().resultat_obrir = 0;
    obrir();
    dialegs->respostes_fitxer = {"/nowhere/altre.SonsSvrSR02"};
    w->pagina_sons().CommandObrir_Click();
    EXPECT_EQ(b(w->pagina_sons().fitxer_so()->text()), "/nowhere/altre.SonsSvrSR02");
    EXPECT_EQ(b(w->pagina_sons().sons()->text()), "sol,lluna");
    EXPECT_FALSE(w->pagina_sons().boto("CommandGuardar")->isEnabled());
    EXPECT_EQ(d.dispositius().patrons_preparats, 0);
}

TEST_F(AccionsMotor, WithoutTheEngineNothingStartsAndTheDialogGoesOn)
{
    preparar(nullptr);
    m.llista_sons = "A,I";
    obrir();
    // No library: the load leaves the label and the box disabled.
    EXPECT_FALSE(w->pagina_sons().decimes()->isEnabled());
    EXPECT_FALSE(w->pagina_sons().sons()->isEnabled());
    dialegs->respostes_fitxer = {"/tmp/x.SonsSvrSR02"};
    w->pagina_sons().CommandObrir_Click();
    EXPECT_EQ(b(w->pagina_sons().sons()->text()), "A,I");
    EXPECT_EQ(d.dispositius().patrons_preparats, 0);
    w->pagina_sons().CommandEntrenament_Click();
    EXPECT_EQ(d.estat().estat_reconeixement, 0);
    EXPECT_EQ(d.dispositius().patrons_preparats, 0);
    // The refusals were reported, and the dialog still works.
    EXPECT_FALSE(caixes.mostrades.empty());
    w->Canc_Click(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(AccionsMotor, TrainingOnTheRigsMicrophoneEnablesThePatternButtons)
{
    if (prova::executar(QStringLiteral("pactl"), {QStringLiteral("info")}) != 0)
        GTEST_SKIP() << "no sound server (source scripts/sound-rig.sh)";
    if (!prova::eines_de_veu())
        GTEST_SKIP() << "espeak-ng or sox missing";
    prova::TornAltaveu torn;
    ASSERT_TRUE(torn.te());
    preparar(SORVIN_REAL);
    // The engine's own boxes are modal: answer them, keeping their text.
    QStringList caixes_motor;
    QTimer tancador;
    tancador.setInterval(20);
    QObject::connect(&tancador, &QTimer::timeout, [&] {
        if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            if (auto* mb = qobject_cast<QMessageBox*>(dlg))
                caixes_motor << mb->text();
            dlg->done(QDialog::Accepted);
        }
    });
    tancador.start();
    // The first capture stream of a process is slow to deliver: warm the microphone up first.
    {
        QAudioFormat format;
        format.setSampleRate(11025);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::UInt8);
        QAudioSource font(QMediaDevices::defaultAudioInput(), format);
        if (QIODevice* io = font.start()) {
            (void)QTest::qWaitFor([&] { return io->bytesAvailable() > 0; }, prova::espera_ms(5000));
            font.stop();
        }
    }
    // The engine's level reports, on their way to the host window: the training's capture delivers.
    struct Nivells : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == sorvin::TipusMissatgeDelMotor &&
                static_cast<sorvin::MissatgeDelMotorEvent*>(e)->wParam == 0)
                ++n;
            return false;
        }
    } nivells;
    QCoreApplication::instance()->installEventFilter(&nivells);
    m.llista_sons = "1,2";
    obrir();
    w->pagina_sons().sons()->setText(QStringLiteral("1,2"));
    w->pagina_sons().CommandEntrenament_Click();
    ASSERT_EQ(d.estat().estat_reconeixement, -1) << caixes_motor.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(d.dispositius().patrons_preparats, 0);
    // The words are played once the capture listens.
    ASSERT_TRUE(QTest::qWaitFor([&] { return nivells.n > 0; }, prova::espera_ms(10000)));
    QCoreApplication::instance()->removeEventFilter(&nivells);
    auto tocar = [this](const std::vector<uint8_t>& mostres) {
        static int n = 0;
        const QString cami_so = carpeta.filePath(QStringLiteral("so%1.raw").arg(++n));
        QFile fitxer(cami_so);
        if (fitxer.open(QIODevice::WriteOnly)) {
            fitxer.write(reinterpret_cast<const char*>(mostres.data()), qint64(mostres.size()));
            fitxer.close();
        }
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral("paplay"), {QStringLiteral("--raw"), QStringLiteral("--format=u8"),
                                            QStringLiteral("--rate=11025"), QStringLiteral("--channels=1"), cami_so});
        return p;
    };
    const auto sol = prova::enunciat(prova::paraula(QStringLiteral("sol")), 0.8, 0.8);
    const auto i = prova::enunciat(prova::paraula(QStringLiteral("i")), 0.8, 0.8);
    std::vector<uint8_t> entrenament = sol;
    prova::afegir(entrenament, i);
    auto p = tocar(entrenament);
    // A word the segmentation joined to the one before it is asked for again.
    for (int k = 0; k < 3 && !QTest::qWaitFor([&] { return d.dispositius().patrons_preparats == -1; },
                                              prova::espera_ms(10000));
         ++k) {
        p->waitForFinished(prova::espera_ms(5000));
        p = tocar(i);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.dispositius().patrons_preparats == -1; }, prova::espera_ms(10000)))
        << caixes_motor.join(QLatin1Char('|')).toStdString();
    p->waitForFinished(prova::espera_ms(5000));
    // The binding enables the dialog's buttons by their names when the training ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->pagina_sons().boto("CommandGuardar")->isEnabled(); },
                                prova::espera_ms(2000)));
    EXPECT_TRUE(w->pagina_sons().boto("CommandVeureLesFuncions")->isEnabled());
    EXPECT_TRUE(w->pagina_sons().boto("CommandObrir")->isEnabled());
    tancador.stop();
}
