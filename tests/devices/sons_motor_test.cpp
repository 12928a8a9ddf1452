// The sound engine binding through a fake engine library of our own, loaded by name from a temporary program
// folder, as the program loads the real one.
#include "core/model.h"
#include "core/textos/textos.h"
#include "devices/motor_sons_biblioteca.h"
#include "devices/reconeixement_sons.h"
#include "devices/serveis_dispositius.h"
#include "devices/sons_motor.h"
#include "platform/caixes.h"
#include "platform/finestres.h"
#include "platform/teclat.h"
#include "support/caixes_enregistrades.h"
#include "support/espera_carrega.h"
#include "support/motor_fals.h"
#include "support/receptor_gravat.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLibrary>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A program folder holding the fake engine (whole or lacking a name), the binding on an offscreen main window.
class Enllac : public ::testing::Test {
protected:
    // The order matters: the folder variable and the copied library must be in place before the
    // services are built, so the binding finds the fake whenever it looks for it. Passing another
    // library name swaps in a fake with different exports.
    void preparar(const char* biblioteca = MOTOR_FALS_COMPLET)
    {
        ASSERT_TRUE(carpeta.isValid());
        qputenv("QUIBOLET_CARPETA", carpeta.path().toLocal8Bit());
        cami_motor = carpeta.filePath(QString::fromLatin1(nom_biblioteca_motor));
        ASSERT_TRUE(QFile::copy(QString::fromLatin1(biblioteca), cami_motor));
        (void)finestra.winId();
        d.posar_receptor(&receptor);
        d.instal_lar(std::make_unique<MotorSonsBiblioteca>());
        // The raw pointer is taken before the move because the device service then owns the
        // object. It is valid only while the service keeps that object installed.
        auto r = std::make_unique<ReconeixementSonsMotor>(d, m, caixes, &finestra);
        rec = r.get();
        d.instal_lar(std::move(r));
        auto n = std::make_unique<NivellSoMotor>(d, m);
        nivell = n.get();
        d.instal_lar(std::move(n));
    }
    void TearDown() override { qunsetenv("QUIBOLET_CARPETA"); }
    // The fake's control record, from the very file the binding loaded.
    ControlMotorFals& control()
    {
        // The loader hands back the module already in memory when the same file is loaded twice,
        // so the test and the binding share one control record. A test may also call this before
        // the first start, to set the fake's answers in advance.
        if (!lib.isLoaded()) {
            lib.setFileName(cami_motor);
            EXPECT_TRUE(lib.load()) << lib.errorString().toStdString();
        }
        // The checks here are EXPECT and not ASSERT because an ASSERT returns without a value,
        // which a function returning a reference cannot do.
        auto f = reinterpret_cast<MotorFalsControlFn>(lib.resolve("MotorFalsControl"));
        EXPECT_NE(f, nullptr);
        return *f();
    }
    std::vector<std::string> textos() const
    {
        std::vector<std::string> r;
        for (const auto& c : caixes.mostrades)
            r.push_back(c.text);
        return r;
    }

    QTemporaryDir carpeta;
    QString cami_motor;
    QLibrary lib;
    QWidget finestra;
    Model m;
    ServeisDispositius d;
    ReceptorGravat receptor;
    CaixesEnregistrades caixes;
    ReconeixementSonsMotor* rec = nullptr;
    NivellSoMotor* nivell = nullptr;
};

} // namespace

TEST_F(Enllac, ASingleNameStartsNothingAndCorrectsTheTenths)
{
    preparar();
    // Pairs of tenths before and after the call: 0 and -3 become 2, 15 comes down to 14, and 1 is
    // in range and stays. The correction is kept in the model although the start itself is
    // refused.
    const std::pair<int16_t, int16_t> decimes[] = {{0, 2}, {1, 1}, {15, 14}, {-3, 2}};
    for (auto [abans, despres] : decimes) {
        // Set again in every round, because the call empties the pattern file name and rewrites
        // the tenths.
        m.llista_sons = "A";
        m.fitxer_patrons = "p.SvrSR02";
        m.decimes_reconeixement = abans;
        EXPECT_FALSE(rec->engegar_reconeixement_sons());
        EXPECT_EQ(m.decimes_reconeixement, despres);
        EXPECT_EQ(m.fitxer_patrons, "");
        EXPECT_EQ(rec->llista_sons()[1], "A");
    }
    // One name is a quiet refusal, with no box and no engine call, whereas an empty list brings up
    // message 56.
    EXPECT_TRUE(caixes.mostrades.empty());
    EXPECT_TRUE(control().crides.empty());
}

TEST_F(Enllac, AStartSplitsTheListAndRoutesTheNotifications)
{
    preparar();
    // Forty one-digit names, k modulo 10, so "1,2,...,9,0,1,...". That is eight more than the 32
    // words the engine is given.
    std::string quaranta;
    for (int k = 1; k <= 40; ++k)
        quaranta += (k > 1 ? "," : "") + std::to_string(k % 10);
    m.llista_sons = quaranta;
    m.decimes_reconeixement = 15;
    ASSERT_TRUE(rec->engegar_reconeixement_sons());
    ControlMotorFals& c = control();
    // The engine receives the count 32 but the whole uncut text, then the version query, then the
    // tenths already lowered from 15 to 14.
    EXPECT_EQ(c.crides, (std::vector<std::string>{"IniciarUnitReconeixementDeSonsSenseQuadreInicial 32 " + quaranta,
                                                  "NumeroVersio", "AssignarNumeroDeDecimesDeSegonDereconeixement 14"}));
    EXPECT_EQ(c.finestra, uintptr_t(finestra.winId()));
    EXPECT_EQ(d.dispositius().versio_motor_sons, 89.0f);
    // Words count from 1. The 31st name is 31 % 10 = 1, and element 32 takes all that is left,
    // names 32 to 40, with their commas.
    EXPECT_EQ(rec->llista_sons()[31], "1");
    EXPECT_EQ(rec->llista_sons()[32], "2,3,4,5,6,7,8,9,0");
    EXPECT_NE(d.estat().proc_anterior_sons, 0);

    // Word 3 types "3" once the engine's send has returned; 0 and 33 type nothing.
    c.notificar(3, 0);
    // Typing is queued, not done inside the notification, so no key may appear until the queue is
    // run.
    EXPECT_TRUE(receptor.tecles.empty());
    c.notificar(0, 50);
    c.notificar(33, 0);
    prova::despatxar_la_cua();
    EXPECT_EQ(receptor.tecles, (std::vector<TeclaNom>{{'3', 0}}));
    EXPECT_TRUE(receptor.nivells.empty());
    c.notificar(32, 0);
    prova::despatxar_la_cua();
    // The receiver was not cleared, so the total is the earlier "3" plus nine digits and eight
    // commas: 1 + 17 = 18.
    EXPECT_EQ(receptor.tecles.size(), 18u); // then "2,3,4,5,6,7,8,9,0", commas included
}

TEST_F(Enllac, TheEndOfTrainingEnablesThePatternCommandsOnce)
{
    preparar();
    QWidget accions;
    accions.setObjectName(QStringLiteral("ACCIONS"));
    std::vector<QPushButton*> botons;
    // The first three names are the ones to be enabled; the fourth is a control that must stay
    // disabled. The parent widget owns the buttons.
    for (const char* nom : {"CommandGuardar", "CommandObrir", "CommandVeureLesFuncions", "CommandAltre"}) {
        auto* b = new QPushButton(&accions);
        b->setObjectName(QString::fromLatin1(nom));
        b->setEnabled(false);
        botons.push_back(b);
    }
    RegistreFinestres::actual().registrar(&accions);
    m.llista_sons = "A,I";
    ASSERT_TRUE(rec->engegar_reconeixement_sons());
    EXPECT_EQ(d.dispositius().patrons_preparats, 0);
    control().notificar(-1, 0);
    // The flag is already set when the notification returns, with no need to run the queue. The
    // second -1 must not count as another end of training.
    EXPECT_EQ(d.dispositius().patrons_preparats, -1);
    control().notificar(-1, 0);
    prova::despatxar_la_cua();
    EXPECT_EQ(receptor.entrenats, 1);
    EXPECT_TRUE(botons[0]->isEnabled());
    EXPECT_TRUE(botons[1]->isEnabled());
    EXPECT_TRUE(botons[2]->isEnabled());
    EXPECT_FALSE(botons[3]->isEnabled());
    // The registry is shared beyond this test, so the local widget is taken out before it goes out
    // of scope.
    RegistreFinestres::actual().descarregar(&accions);
}

TEST_F(Enllac, KeyCommandLookingNamesAreTypedAsCharacters)
{
    preparar();
    m.llista_sons = "{ESC},+{ESC},%,~,^{F4}";
    ASSERT_TRUE(rec->engegar_reconeixement_sons());
    using namespace teclat;
    // Expected keys, with 1 marking a shifted key. Braces and "~" yield no key, "%" is a shifted
    // 5, "+" an unshifted key, and "^" a shifted one, so "^{F4}" leaves three keys.
    const std::vector<TeclaNom> esperat[] = {
        {{'E', 1}, {'S', 1}, {'C', 1}},
        {{VK_OEM_PLUS, 0}, {'E', 1}, {'S', 1}, {'C', 1}},
        {{'5', 1}},
        {},
        {{VK_OEM_1, 1}, {'F', 1}, {'4', 0}},
    };
    // Notifications count words from 1 and the table from 0, hence the k - 1. Clearing the keys
    // first keeps the words apart.
    for (int k = 1; k <= 5; ++k) {
        receptor.tecles.clear();
        control().notificar(k, 0);
        prova::despatxar_la_cua();
        EXPECT_EQ(receptor.tecles, esperat[k - 1]) << rec->llista_sons()[size_t(k)];
        for (const TeclaNom& t : receptor.tecles)
            EXPECT_NE(t.tecla, VK_ESCAPE);
    }
}

TEST_F(Enllac, LevelReportsAreStoredAndTheStartsExcludeEachOther)
{
    preparar();
    EXPECT_EQ(nivell->engegar_nivell_so(&finestra), std::optional<std::string>("ok"));
    EXPECT_NE(d.estat().proc_anterior_nivell, 0);
    // The third report is wider than 16 bits: 0x10030 keeps its low half, 0x30.
    for (int l : {10, 20, 0x10030})
        control().notificar(0, l);
    EXPECT_EQ(receptor.nivells, (std::vector<int16_t>{10, 20, 0x30})); // stored synchronously
    nivell->aturar_nivell_so();
    EXPECT_EQ(control().crides.back(), "FinalitzarCapturaNivellDeSo");

    // Level capture was used: the recognition unit is refused.
    m.llista_sons = "A,I";
    // Stopping the capture does not lift the refusal: having started it once in this run is
    // enough.
    EXPECT_FALSE(rec->engegar_reconeixement_sons());
    EXPECT_EQ(textos(), std::vector<std::string>{missatge(54)});
}

TEST_F(Enllac, RecognitionFirstRefusesTheLevel)
{
    preparar();
    m.llista_sons = "A,I";
    ASSERT_TRUE(rec->engegar_reconeixement_sons());
    const auto r = nivell->engegar_nivell_so(&finestra);
    ASSERT_TRUE(r);
    // This refusal comes back as text for the caller to show, while the recognition side puts its
    // own in a box.
    EXPECT_EQ(*r, missatge(53) + "procOld_rec = 1");
    EXPECT_EQ(d.estat().proc_anterior_nivell, 0);
}

TEST_F(Enllac, RefusalsAndTheirMessages)
{
    preparar();
    ControlMotorFals& c = control();
    m.llista_sons = "";
    EXPECT_FALSE(rec->engegar_reconeixement_sons());
    m.llista_sons = "A,I";
    c.resultat_unitat = 3;
    EXPECT_FALSE(rec->engegar_reconeixement_sons());
    // The version is asked for after a successful unit start, so a failed one leaves it at 0. The
    // previous procedure stays 0 too, which is why the level calls below are not refused with
    // message 53.
    EXPECT_EQ(d.dispositius().versio_motor_sons, 0.0f);
    EXPECT_EQ(d.estat().proc_anterior_sons, 0);
    EXPECT_EQ(textos(), (std::vector<std::string>{missatge(56), missatge(55)}));

    c.versio = 88;
    EXPECT_EQ(nivell->engegar_nivell_so(&finestra), std::optional<std::string>(missatge(51)));
    // Version 88 is refused, yet it is stored. With 89 the check passes and the engine's own
    // result 1 leads to message 52.
    EXPECT_EQ(d.dispositius().versio_motor_sons, 88.0f);
    c.versio = 89;
    c.resultat_nivell = 1;
    EXPECT_EQ(nivell->engegar_nivell_so(&finestra), std::optional<std::string>(missatge(52)));
}

TEST_F(Enllac, ALibraryLackingOneNameIsRefusedWhole)
{
    preparar(MOTOR_FALS_INCOMPLET);
    m.llista_sons = "A,I";
    EXPECT_FALSE(rec->engegar_reconeixement_sons());
    // An empty optional means there is no usable engine, as opposed to a text, which is a refusal
    // with its reason.
    EXPECT_EQ(nivell->engegar_nivell_so(&finestra), std::nullopt);
    std::string cami = "/p.SvrSR02";
    EXPECT_FALSE(rec->obrir_patrons_carpeta(cami));
    EXPECT_EQ(d.estat().proc_anterior_sons, 0);
    EXPECT_EQ(d.estat().proc_anterior_nivell, 0);
    // The names that do resolve are not called either. The control function is still exported by
    // this incomplete fake.
    EXPECT_TRUE(control().crides.empty());
}

TEST_F(Enllac, OpeningAPatternSetThroughTheClipboard)
{
    preparar();
    ControlMotorFals& c = control();
    QClipboard* porta = QGuiApplication::clipboard();
    std::string cami = "/sons/\xE0\x62\x63.SvrSR02"; // "àbc": Windows-1252 bytes
    ASSERT_TRUE(rec->obrir_patrons_carpeta(cami));
    EXPECT_EQ(d.estat().estat_reconeixement, -1);
    EXPECT_EQ(rec->llista_sons()[1], "A"); // the default list started the unit
    // The engine reads the path as text from the clipboard, so byte 0xE0 arrives as the UTF-8 pair
    // C3 A0. The literal is split because "bc" would otherwise be read as more hex digits.
    EXPECT_EQ(c.cami_llegit, "/sons/\xC3\xA0" "bc.SvrSR02");
    EXPECT_EQ(m.llista_sons, "X,Y");
    EXPECT_EQ(m.fitxer_patrons, cami);
    EXPECT_EQ(d.dispositius().patrons_preparats, -1);
    // Elements 1..32 keep the names of the unit start.
    c.notificar(2, 0);
    prova::despatxar_la_cua();
    EXPECT_EQ(receptor.tecles, (std::vector<TeclaNom>{{'I', 1}}));

    // A set whose names the engine does not hand over: the list stays as it was.
    c.resultat_copiar = 0;
    m.llista_sons = "A,I";
    std::string altre = "/sons/altre.SvrSR02";
    ASSERT_TRUE(rec->obrir_patrons_carpeta(altre));
    // With no names handed over, nothing replaces the path on the clipboard, and the model's list
    // is left alone though the set did open.
    EXPECT_EQ(m.llista_sons, "A,I");
    EXPECT_EQ(porta->text(), QStringLiteral("/sons/altre.SvrSR02"));
    // A set the engine cannot open: false, the path stays on the clipboard.
    c.resultat_obrir = 0;
    std::string dolent = "/sons/dolent.SvrSR02";
    EXPECT_FALSE(rec->obrir_patrons_carpeta(dolent));
    // A failed open leaves the last set that opened as the current pattern file.
    EXPECT_EQ(m.fitxer_patrons, altre);
    EXPECT_EQ(porta->text(), QStringLiteral("/sons/dolent.SvrSR02"));
}
