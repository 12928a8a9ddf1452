// Slide shows and Flash films: the show's launch (launcher setting, private profile, absolute path, no shell)
// through a recording fake and through a real script on PATH, the stop of every show started, the program's end,
// and the Flash window (loaded window, full screen, reused, unloaded with the main window's activation step,
// black without a film player) offscreen, alone and on the real main window.
#include "form1_prova.h"

#include "core/ajustos.h"
#include "platform/finestres.h"
#include "platform/ini.h"
#include "player/perfils_presentacions.h"
#include "player/presentacions.h"
#include "player/diapositives_prova.h"
#include "support/espera_carrega.h"
#include "support/activacio_comptada.h"
#include "support/processos.h"
#include "support/programes_gravats.h"
#include "support/reproductor_flash_fals.h"
#include "support/xvfb.h"
#include "player/escenari_prova.h"
#include "text/cp1252.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <QTimer>

#include <csignal>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using programes::ProgramesGravats;

QString llegir_text(const QString& cami)
{
    QFile f(cami);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void fitxer(const QString& cami, const QByteArray& contingut = "x", bool executable = false)
{
    QDir().mkpath(QFileInfo(cami).absolutePath());
    QFile f(cami);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contingut);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner);
}

// A program folder of its own that is also the current folder, a PATH that holds only a "soffice" of ours
// (and the system's tools), and a settings file.
class Presentacions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("QUIBOLET_CARPETA", dir.path().toUtf8());
        QDir::setCurrent(dir.path());
        fitxer(bin() + QStringLiteral("/soffice"), "#!/bin/sh\nexec sleep 30\n", true);
        qputenv("PATH", (bin() + QStringLiteral(":/usr/bin:/bin")).toUtf8());
    }
    QString bin() const { return dir.path() + QStringLiteral("/bin"); }
    QString cami(const QString& nom) const { return dir.path() + QLatin1Char('/') + nom; }
    std::string ini() const { return cp1252::de_qstring(cami(QStringLiteral("quibolet.ini"))); }
    // The run's folder of profiles, and the profile of the n-th show running at once.
    QString perfils() const { return cami(QStringLiteral("perfils")); }
    QString perfil(int n = 0) const { return perfils() + QLatin1Char('/') + QString::number(n); }
    std::unique_ptr<PresentacionsLinux> presentacions(programes::Programes& p, ReproductorFlash* r = nullptr)
    {
        return std::make_unique<PresentacionsLinux>(p, ini(), perfils(), r);
    }

    QTemporaryDir dir;
};

TEST_F(Presentacions, LaMostraSEngegaUnCopAmbElCamiAbsolutIElPerfilPropi)
{
    struct Cas {
        const char* nom;
        const char* programa; // the setting; nullptr: none
        const char* entrada;  // as a list holds it
        const char* fitxer;   // the file on disk, under the folder
        bool engega;
    };
    const Cas casos[] = {
        {"default launcher, Windows name", nullptr, "Mostres\\PRIMER.PPS", "mostres/primer.pps", true},
        {"a name that looks like an option", nullptr, "-opcio.ppt", "-opcio.ppt", true},
        {"launcher set by path", "BIN/soffice", "a.pps", "a.pps", true},
        {"launcher set by name", "soffice", "a.pps", "a.pps", true},
        {"missing launcher path", "/no/hi/es/soffice", "a.pps", "a.pps", false},
        {"launcher not on PATH", "impress-que-no-hi-es", "a.pps", "a.pps", false},
        {"missing file", nullptr, "no_hi_es.pps", "a.pps", false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        QFile::remove(cami(QStringLiteral("quibolet.ini")));
        if (c.programa) {
            ASSERT_TRUE(ini::escriure(ini(), "presentacions", "programa",
                                      cp1252::de_qstring(QString::fromLatin1(c.programa)
                                                             .replace(QStringLiteral("BIN"), bin()))));
        }
        fitxer(cami(QString::fromLatin1(c.fitxer)));
        ProgramesGravats p;
        auto pr = presentacions(p);
        EXPECT_NO_THROW(pr->pps_executa(c.entrada));
        if (!c.engega) {
            EXPECT_TRUE(p.crides.empty());
            EXPECT_TRUE(pr->aplicacio_pps().empty());
            // Nothing started: nothing to wait for, the item goes on at once.
            EXPECT_TRUE(pr->pps_mostrada());
            continue;
        }
        ASSERT_EQ(p.crides.size(), 1u);
        EXPECT_EQ(p.crides[0].que, QStringLiteral("programa"));
        EXPECT_EQ(p.crides[0].cami, bin() + QStringLiteral("/soffice"));
        EXPECT_EQ(p.crides[0].arguments,
                  (QStringList{QStringLiteral("-env:UserInstallation=file://") + perfil(), QStringLiteral("--norestore"),
                               QStringLiteral("--nologo"), QStringLiteral("--show"),
                               cami(QString::fromLatin1(c.fitxer))}));
        EXPECT_TRUE(p.crides[0].arguments.last().startsWith(QLatin1Char('/')));
        EXPECT_EQ(p.crides[0].entorn.join(QLatin1Char(' ')).toStdString(),
                  (QStringLiteral("TMPDIR=") + perfil() + QStringLiteral(".tmp")).toStdString());
        EXPECT_EQ(pr->aplicacio_pps(), std::vector<programes::Handle>{1});
    }
}

TEST_F(Presentacions, ElPerfilSenseConsellDelDiaNiBloquejosINoEsTocaSiJaHiEs)
{
    fitxer(cami(QStringLiteral("a.pps")));
    ProgramesGravats p;
    auto pr = presentacions(p);
    pr->pps_executa("a.pps");
    const QString registre = perfil() + QStringLiteral("/user/registrymodifications.xcu");
    for (const char* opcio : {"ShowTipOfTheDay", "UseLocking"})
        EXPECT_TRUE(llegir_text(registre).contains(
            QStringLiteral("<prop oor:name=\"%1\" oor:op=\"fuse\"><value>false</value>").arg(QLatin1String(opcio))))
            << opcio;
    // The same profile for the next show, once the first is closed: what LibreOffice wrote there stays.
    pr->pps_atura();
    fitxer(registre, "<oor:items/>");
    pr->pps_executa("a.pps");
    EXPECT_EQ(llegir_text(registre), QStringLiteral("<oor:items/>"));
}

// A new profile is marked as used by the installed LibreOffice's version, read from the installation the launcher
// (a link to it) belongs to, so that the first show does not wait for LibreOffice's drawing self-tests; nothing is
// marked where no version can be read.
TEST_F(Presentacions, ElPerfilNouPortaLaVersioDeLaInstal_lacio)
{
    const QByteArray xcd = "<oor:component-schema><prop oor:name=\"ooSetupVersion\" oor:type=\"xs:string\"/>"
                           "</oor:component-schema>\n<prop oor:name=\"ooSetupVersion\">\n  <value>%1</value>\n</prop>\n";
    struct Cas {
        const char* nom;
        const char* versio; // in the installation's settings; nullptr: none beside the launcher
        const char* marcada; // the version the profile gets; nullptr: none
    };
    const Cas casos[] = {
        {"installation beside the launcher", "7.4", "7.4"},
        {"no installation beside the launcher", nullptr, nullptr},
        {"not a version", "set.quatre", nullptr},
    };
    fitxer(cami(QStringLiteral("a.pps")));
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        QDir(perfil()).removeRecursively();
        QDir(cami(QStringLiteral("lo"))).removeRecursively();
        QFile::remove(bin() + QStringLiteral("/soffice"));
        if (c.versio) {
            fitxer(cami(QStringLiteral("lo/program/soffice")), "#!/bin/sh\nexec sleep 30\n", true);
            fitxer(cami(QStringLiteral("lo/share/registry/main.xcd")), QByteArray(xcd).replace("%1", c.versio));
            ASSERT_TRUE(QFile::link(cami(QStringLiteral("lo/program/soffice")), bin() + QStringLiteral("/soffice")));
        } else {
            fitxer(bin() + QStringLiteral("/soffice"), "#!/bin/sh\nexec sleep 30\n", true);
        }
        ProgramesGravats p;
        auto pr = presentacions(p);
        pr->pps_executa("a.pps");
        ASSERT_EQ(p.crides.size(), 1u);
        const QString registre = llegir_text(perfil() + QStringLiteral("/user/registrymodifications.xcu"));
        EXPECT_TRUE(registre.contains(QStringLiteral("ShowTipOfTheDay")));
        EXPECT_EQ(registre.contains(QStringLiteral("ooSetupLastVersion")), c.marcada != nullptr);
        if (c.marcada) {
            EXPECT_TRUE(registre.contains(QStringLiteral("<prop oor:name=\"ooSetupLastVersion\" oor:op=\"fuse\"><value>%1</value>")
                                              .arg(QLatin1String(c.marcada))));
        }
    }
    // The system's LibreOffice, where there is one, is read the same way.
    if (const QString soffice = prova::soffice_sistema(); !soffice.isEmpty()) {
        EXPECT_FALSE(versio_libreoffice(soffice).isEmpty()) << soffice.toStdString();
    }
}

// One show at a time: a show started while another runs (a reaction leaves its show running) closes that one
// first and takes its profile, and pps_atura closes the one left.
TEST_F(Presentacions, UnaMostraNovaTancaLAnteriorIAturaLaDarrera)
{
    fitxer(cami(QStringLiteral("u.pps")));
    fitxer(cami(QStringLiteral("dos.ppt")));
    ProgramesGravats p;
    auto pr = presentacions(p);
    pr->pps_atura(); // none started: nothing
    EXPECT_TRUE(p.crides.empty());
    pr->pps_executa("u.pps");
    pr->pps_executa("dos.ppt");
    ASSERT_EQ(p.crides.size(), 3u);
    EXPECT_EQ(p.crides[1].que, QStringLiteral("tancar"));
    EXPECT_EQ(p.crides[1].handle, 1);
    EXPECT_EQ(p.crides[2].que, QStringLiteral("programa"));
    EXPECT_EQ(p.crides[2].arguments.last(), cami(QStringLiteral("dos.ppt")));
    EXPECT_EQ(p.crides[2].arguments.first(), QStringLiteral("-env:UserInstallation=file://") + perfil(0));
    EXPECT_FALSE(p.viu(1));
    EXPECT_EQ(pr->aplicacio_pps(), std::vector<programes::Handle>{2});
    pr->pps_atura();
    ASSERT_EQ(p.crides.size(), 4u);
    EXPECT_EQ(p.crides[3].que, QStringLiteral("tancar"));
    EXPECT_EQ(p.crides[3].handle, 2);
    EXPECT_FALSE(p.viu(2));
    pr->pps_atura();
    EXPECT_EQ(p.crides.size(), 4u);
    // A refused start leaves nothing to stop.
    p.refusar = true;
    pr->pps_executa("u.pps");
    pr->pps_atura();
    EXPECT_EQ(p.crides.size(), 5u);
}

TEST_F(Presentacions, LaFiDelProgramaTancaLesMostres)
{
    fitxer(cami(QStringLiteral("u.pps")));
    // The profiles stay for the next run, unless they were a provisional folder of this run.
    for (const bool provisionals : {false, true}) {
        SCOPED_TRACE(provisionals);
        ProgramesGravats p;
        FinalGravat final;
        {
            auto pr = std::make_unique<PresentacionsLinux>(p, ini(), perfils(), nullptr, provisionals);
            pr->pps_executa("u.pps");
            acabar_programa(final, 0);
            ASSERT_EQ(p.crides.size(), 2u);
            EXPECT_EQ(p.crides[1].que, QStringLiteral("tancar"));
            pr->pps_executa("u.pps");
        }
        // ... and so does the end of main, which destroys it.
        EXPECT_EQ(p.crides.back().que, QStringLiteral("tancar"));
        EXPECT_EQ(p.crides.back().handle, 2);
        EXPECT_EQ(QFileInfo::exists(perfil() + QStringLiteral("/user/registrymodifications.xcu")), !provisionals);
        EXPECT_EQ(final.finals, std::vector<int>{0});
    }
}

// Each running copy takes the first free set of profiles under the user's folder and holds it while it runs: two
// copies never share one, and a set given up (or left by a copy that died) serves the next copy, with what
// LibreOffice kept in it.
TEST_F(Presentacions, CadaCopiaPrenElPrimerJocDePerfilsLliure)
{
    const QString carpeta = cami(QStringLiteral("cau/presentacions"));
    auto primer = std::make_unique<PerfilsPresentacions>(carpeta);
    const PerfilsPresentacions segon(carpeta);
    EXPECT_EQ(primer->cami(), carpeta + QStringLiteral("/0"));
    EXPECT_EQ(segon.cami(), carpeta + QStringLiteral("/1"));
    fitxer(primer->cami() + QStringLiteral("/0/user/guardat"));
    primer.reset();
    const PerfilsPresentacions tercer(carpeta);
    EXPECT_EQ(tercer.cami(), carpeta + QStringLiteral("/0"));
    EXPECT_TRUE(QFileInfo::exists(tercer.cami() + QStringLiteral("/0/user/guardat")));
    // A lock of a process that no longer runs.
    QFile mort(carpeta + QStringLiteral("/2.lock"));
    ASSERT_TRUE(mort.open(QIODevice::WriteOnly));
    mort.write("999999999\n\n\n");
    mort.close();
    const PerfilsPresentacions quart(carpeta);
    EXPECT_EQ(quart.cami(), carpeta + QStringLiteral("/2"));
    // Every set in use, or no folder: none.
    std::vector<std::unique_ptr<PerfilsPresentacions>> plens;
    for (int i = 3; i < PerfilsPresentacions::maxim_jocs; ++i)
        plens.push_back(std::make_unique<PerfilsPresentacions>(carpeta));
    EXPECT_EQ(plens.back()->cami(), carpeta + QLatin1Char('/') + QString::number(PerfilsPresentacions::maxim_jocs - 1));
    EXPECT_TRUE(PerfilsPresentacions(carpeta).cami().isEmpty());
    fitxer(cami(QStringLiteral("fitxer")));
    EXPECT_TRUE(PerfilsPresentacions(cami(QStringLiteral("fitxer/presentacions"))).cami().isEmpty());
}

// Another copy of the program, a process of its own, holding the first set: this one takes the next.
TEST_F(Presentacions, UnAltreProcesTeElPrimerJoc)
{
    const QString carpeta = cami(QStringLiteral("cau/presentacions"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    QProcess altre;
    // flock keeps the lock file open and locked as QLockFile does, with the holder's process number in it.
    altre.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("printf '%s\\nsh\\n%s\\n' $$ \"$(hostname)\" > '%1/0.lock'; exec flock '%1/0.lock' sleep 30")
                                           .arg(carpeta)});
    ASSERT_TRUE(altre.waitForStarted(prova::espera_ms(30000)));
    // Held once a lock of our own cannot be had.
    const QByteArray lock = QFile::encodeName(carpeta + QStringLiteral("/0.lock"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return false;
            const bool pres = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(fd); // closing lets go of a lock taken here
            return pres && QFileInfo(QString::fromLocal8Bit(lock)).size() > 0;
        },
        prova::espera_ms(5000)));
    const PerfilsPresentacions aquest(carpeta);
    EXPECT_EQ(aquest.cami(), carpeta + QStringLiteral("/1"));
    altre.kill();
    altre.waitForFinished(prova::espera_ms(30000));
}

using prova::processos_amb;

TEST_F(Presentacions, UnGuioAlPathFaDeLibreOfficeIAturaAcabaElGrup)
{
    // A launcher that writes down its arguments, starts a child of its own that does not end on request, and waits.
    // The child ends by itself only after a long while, and then leaves a note (sol.txt): a child that was ended
    // leaves none.
    const QString registre = cami(QStringLiteral("argv.txt"));
    const QString sol = cami(QStringLiteral("sol.txt"));
    fitxer(bin() + QStringLiteral("/soffice"),
           QStringLiteral("#!/bin/sh\n(trap '' TERM; i=0; while [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done; : > '%2') &\n"
                          "fill=$!\n{ echo $$; echo $fill; for a in \"$@\"; do echo \"$a\"; "
                          "done; } > '%1.tmp'\nmv '%1.tmp' '%1'\nwait\n")
               .arg(registre, sol)
               .toUtf8(),
           true);
    fitxer(cami(QStringLiteral("Mostra U.pps")));
    const auto sistema = programes::programes_sistema(); // the real one
    auto pr = presentacions(*sistema);
    pr->pps_executa("mostra u.pps");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(registre); }, prova::espera_ms(10000)));
    const QStringList linies = llegir_text(registre).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(linies.size(), 7);
    EXPECT_EQ(linies.mid(2), (QStringList{QStringLiteral("-env:UserInstallation=file://") + perfil(),
                                          QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                                          QStringLiteral("--show"), cami(QStringLiteral("Mostra U.pps"))}));
    const pid_t shell = linies[0].toInt(), fill = linies[1].toInt();
    ASSERT_TRUE(prova::proces_viu(shell) && prova::proces_viu(fill));
    pr->pps_atura();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prova::proces_viu(shell) && !prova::proces_viu(fill); },
                                prova::espera_ms(60000)));
    EXPECT_FALSE(QFile::exists(sol)) << "the child was left to end by itself";
    EXPECT_TRUE(pr->aplicacio_pps().empty());
}

// LibreOffice removes its temporary folder only when it quits by itself, and a show is ended by a signal: each show's
// LibreOffice has a folder of the program's own beside its profile as its TMPDIR, made afresh (one left by a run that
// was killed goes first) and removed when the show is closed, also when its LibreOffice was killed before. The
// launcher plays LibreOffice: it makes its folder there, then runs on or is killed.
TEST_F(Presentacions, CadaMostraTeLaSevaCarpetaTemporalIAturaLaTreu)
{
    const QString registre = cami(QStringLiteral("tmpdir.txt"));
    const QString temporal = perfil() + QStringLiteral(".tmp");
    fitxer(cami(QStringLiteral("a.pps")));
    struct Cas {
        const char* nom;
        const char* despres; // what the launcher does once its folder is made
        bool mor;
    };
    for (const Cas& c : {Cas{"running when closed", "exec sleep 30", false},
                         Cas{"killed before the close", "kill -KILL $$", true}}) {
        SCOPED_TRACE(c.nom);
        QFile::remove(registre);
        fitxer(temporal + QStringLiteral("/lu1vell.tmp/f")); // left by a run that was killed
        fitxer(bin() + QStringLiteral("/soffice"),
               QStringLiteral("#!/bin/sh\n[ -n \"$TMPDIR\" ] && mkdir \"$TMPDIR/lu$$.tmp\" &&\n"
                              ": > \"$TMPDIR/lu$$.tmp/f\"\nprintf '%s' \"$TMPDIR\" > '%1.tmp'\nmv '%1.tmp' '%1'\n%2\n")
                   .arg(registre, QLatin1String(c.despres))
                   .toUtf8(),
               true);
        const auto sistema = programes::programes_sistema();
        auto pr = presentacions(*sistema);
        pr->pps_executa("a.pps");
        ASSERT_EQ(pr->aplicacio_pps().size(), 1u);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(registre); }, prova::espera_ms(10000)));
        EXPECT_EQ(llegir_text(registre).toStdString(), temporal.toStdString());
        EXPECT_FALSE(QFileInfo::exists(temporal + QStringLiteral("/lu1vell.tmp")))
            << "the folder left by a run that was killed is still there";
        const programes::Handle h = pr->aplicacio_pps().front();
        if (c.mor) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !sistema->viu(h); }, prova::espera_ms(10000)));
        }
        pr->pps_atura();
        EXPECT_FALSE(QFileInfo::exists(temporal)) << "the show's temporary folder is left";
    }
}

// A launcher that is there but cannot run (its interpreter is missing): the show is skipped, the item goes on at
// once, and the reason is told.
std::vector<QString> avisos_presentacio;
void recollir_avis(QtMsgType, const QMessageLogContext&, const QString& m) { avisos_presentacio.push_back(m); }

TEST_F(Presentacions, UnLlancadorQueNoEsPotExecutarEsDiu)
{
    fitxer(bin() + QStringLiteral("/soffice"), "#!/no/hi/es/interpret\n", true);
    fitxer(cami(QStringLiteral("a.pps")));
    const auto sistema = programes::programes_sistema();
    auto pr = presentacions(*sistema);
    avisos_presentacio.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(recollir_avis);
    pr->pps_executa("a.pps");
    qInstallMessageHandler(anterior);
    EXPECT_TRUE(pr->aplicacio_pps().empty());
    EXPECT_TRUE(pr->pps_mostrada());
    ASSERT_EQ(avisos_presentacio.size(), 1u);
    EXPECT_TRUE(avisos_presentacio[0].contains(QStringLiteral("could not be started"))) << avisos_presentacio[0].toStdString();
    EXPECT_TRUE(avisos_presentacio[0].contains(bin() + QStringLiteral("/soffice")));
}

TEST_F(Presentacions, LibreOfficeDeVeritatPresentaLaMostraIAturaLAcaba)
{
    const QString soffice = prova::soffice_sistema();
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"), {QStringLiteral("/usr/bin")});
    if (soffice.isEmpty() || xdotool.isEmpty())
        GTEST_SKIP() << "LibreOffice or xdotool is not installed";
#ifdef __SANITIZE_ADDRESS__
    // LibreOffice is not ours to check, and its cold start is slow enough next to the sanitizer build's tests.
    GTEST_SKIP() << "run in the normal build";
#endif
    XvfbProva x;
    if (!x.engegar())
        GTEST_SKIP() << "no Xvfb";
    qputenv("DISPLAY", x.display().toUtf8());
    const QString fixture =
        prova::fer_presentacions(soffice, dir.path(), {{QStringLiteral("dues"), QColor(0xff, 0x80, 0)}});
    ASSERT_TRUE(fixture.isEmpty()) << "fixture: the show could not be made: " << fixture.toStdString();
    ASSERT_TRUE(ini::escriure(ini(), "presentacions", "programa", cp1252::de_qstring(soffice)));
    const auto sistema = programes::programes_sistema();
    auto pr = presentacions(*sistema);
    pr->pps_executa("DUES.PPS");
    ASSERT_EQ(pr->aplicacio_pps().size(), 1u);
    // The show's own window appears.
    auto finestra_presentacio = [&] {
        QProcess cerca;
        cerca.start(xdotool, {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Presenting: dues")});
        cerca.waitForFinished(prova::espera_ms(5000));
        return !cerca.readAllStandardOutput().trimmed().isEmpty();
    };
    EXPECT_TRUE(QTest::qWaitFor(finestra_presentacio, prova::espera_ms(60000)));
    const QImage captura = x.captura(cami(QStringLiteral("mostra.png")));
    if (qEnvironmentVariableIsSet("QUIBOLET_CAPTURES"))
        captura.save(QString::fromUtf8(qgetenv("QUIBOLET_CAPTURES")) + QStringLiteral("/presentacio-mostra.png"));
    ASSERT_FALSE(processos_amb(perfil()).empty());
    pr->pps_atura();
    EXPECT_TRUE(QTest::qWaitFor([&] { return processos_amb(perfil()).empty(); }, prova::espera_ms(3000)));
}

// The Flash window alone, with a main window of the program's that counts its activations.
class FinestraFlash : public Presentacions {
protected:
    void SetUp() override
    {
        Presentacions::SetUp();
        principal = std::make_unique<QWidget>();
        principal->show();
        RegistreFinestres::actual().posar_principal(principal.get(), activacio);
    }
    void TearDown() override { principal.reset(); }

    std::unique_ptr<QWidget> principal;
    ActivacioComptada activacio;
    int& activacions = activacio.activacions;
    int& carregades_en_activar = activacio.carregades_en_activar;
};

TEST_F(FinestraFlash, CobreixLaPantallaEsReutilitzaIEnDescarregarActivaLaPrincipal)
{
    struct Cas {
        const char* nom;
        bool reproductor, pot_reproduir;
    };
    for (const Cas& c : {Cas{"web player", true, true}, Cas{"player that cannot play", true, false},
                         Cas{"no player", false, false}}) {
        SCOPED_TRACE(c.nom);
        activacions = 0;
        ReproductorFlashFals r;
        r.pot_reproduir = c.pot_reproduir;
        ProgramesGravats p;
        auto pr = presentacions(p, c.reproductor ? &r : nullptr);
        fitxer(cami(QStringLiteral("pelis/film.swf")));
        pr->flash_obrir("Pelis\\FILM.SWF");
        QPointer<Flash> f = pr->finestra_flash();
        ASSERT_TRUE(f);
        EXPECT_TRUE(RegistreFinestres::actual().esta_carregada(f));
        EXPECT_EQ(RegistreFinestres::actual().comptar(), 2);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->isFullScreen());
        const QRect pantalla = f->screen()->geometry();
        EXPECT_EQ(f->geometry(), pantalla);
        EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(f->peli()->text(), cami(QStringLiteral("pelis/film.swf")));
        EXPECT_FALSE(f->peli()->isVisible());
        if (c.pot_reproduir) {
            ASSERT_TRUE(f->vista());
            EXPECT_EQ(f->vista()->geometry(), QRect(QPoint(0, 0), pantalla.size()));
            EXPECT_TRUE(f->vista()->isVisible());
            EXPECT_EQ(r.films, QStringList{cami(QStringLiteral("pelis/film.swf"))});
        } else {
            EXPECT_FALSE(f->vista());
            const QImage im = f->grab().toImage();
            EXPECT_EQ(im.pixelColor(im.width() / 2, im.height() / 2), QColor(Qt::black));
            EXPECT_EQ(im.pixelColor(0, 0), QColor(Qt::black));
        }

        // A second film while it is loaded: the same window, the new film.
        pr->flash_obrir("altra.swf");
        EXPECT_EQ(pr->finestra_flash(), f.data());
        EXPECT_EQ(RegistreFinestres::actual().comptar(), 2);
        EXPECT_EQ(f->peli()->text(), cami(QStringLiteral("altra.swf")));
        EXPECT_EQ(r.vistes, c.reproductor ? 1 : 0);
        if (c.pot_reproduir) {
            EXPECT_EQ(r.films.size(), 2);
        }
        EXPECT_EQ(activacions, 0);

        // The unload: the main window's activation step, once, with the film's window already gone; the film
        // stops and the window hides, kept with its view for the next film.
        pr->flash_tancar();
        EXPECT_EQ(activacions, 1);
        EXPECT_EQ(carregades_en_activar, 1);
        EXPECT_FALSE(RegistreFinestres::actual().esta_carregada(f));
        EXPECT_FALSE(pr->finestra_flash());
        EXPECT_EQ(r.aturades, c.pot_reproduir ? 1 : 0);
        ASSERT_TRUE(f);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f || !f->isVisible(); }, prova::espera_ms(5000)));
        ASSERT_TRUE(f);
        pr->flash_tancar(); // nothing loaded: nothing
        EXPECT_EQ(activacions, 1);

        // The next film: the same window and view, loaded and shown again.
        pr->flash_obrir("film.swf");
        EXPECT_EQ(pr->finestra_flash(), f.data());
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(RegistreFinestres::actual().comptar(), 2);
        EXPECT_EQ(r.vistes, c.reproductor ? 1 : 0);
        EXPECT_EQ(r.films.size(), c.pot_reproduir ? 3 : 0);
        pr->flash_tancar();
        EXPECT_EQ(activacions, 2);
    }
}

// Made ahead, the window holds its view hidden, with the first film loaded ahead in it; the first film uses that
// view. The next run's start loads its own first film ahead in the same view.
TEST_F(FinestraFlash, PreparadaAbansDelPrimerFilmSenseMostrarRes)
{
    ReproductorFlashFals r;
    ProgramesGravats p;
    auto pr = presentacions(p, &r);
    pr->flash_preparar("film.swf:1");
    EXPECT_EQ(r.vistes, 1);
    EXPECT_EQ(r.avancats, QStringList{cami_absolut("film.swf")});
    EXPECT_TRUE(r.films.isEmpty());
    EXPECT_TRUE(pr->flash_preparada());
    EXPECT_FALSE(pr->finestra_flash());
    EXPECT_EQ(RegistreFinestres::actual().comptar(), 1);
    EXPECT_EQ(activacions, 0);
    pr->flash_preparar("");
    EXPECT_EQ(r.vistes, 1);
    EXPECT_EQ(r.avancats.size(), 1);
    pr->flash_obrir("film.swf");
    ASSERT_TRUE(pr->finestra_flash());
    EXPECT_TRUE(pr->finestra_flash()->isVisible());
    EXPECT_EQ(r.vistes, 1);
    EXPECT_EQ(r.films, QStringList{cami_absolut("film.swf")});
    pr->flash_tancar();
    pr->flash_preparar("dos.swf");
    EXPECT_EQ(r.vistes, 1);
    EXPECT_EQ(r.avancats.size(), 2);
}

// On the real main window: while a film is loaded the pupil's keys and clicks reach the run, and its unload runs
// the main window's activation step; a film stimulus without a film player is black for its time and the run
// goes on.
class FlashForm1 : public Form1Prova {
protected:
    void SetUp() override
    {
        Form1Prova::SetUp();
        pr = std::make_unique<PresentacionsLinux>(programes, "", cami("perfil"), nullptr);
        presentacions = pr.get();
    }
    void TearDown() override
    {
        Form1Prova::TearDown();
        pr.reset();
    }
    Form1& en_joc()
    {
        Form1& w = jugador();
        m.items.assign(2, ItemExercici{});
        m.items[1].opcions_teclat[0] = 1;
        m.items[1].opcions_ratoli[1] = 1;
        estat_execucio().item_actual = 1;
        // The stimuli shown after an answer last until the clock moves on.
        rellotge_en_marxa();
        // Past the first activation, which would show the menus of an exercise without good reactions.
        w.estat().mode_inici = 1;
        w.menus().mostrar_menus(false);
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, prova::espera_ms(5000)));
        return w;
    }
    void tecla() { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f.get(), Qt::Key_A); }
    void clic() { QTest::mouseClick(f->controls().llenc, Qt::LeftButton, Qt::NoModifier, {10, 10}); }
    int respostes() { return f->partida().torn().informe.n_respostes; }

    programes::ProgramesGravats programes;
    std::unique_ptr<PresentacionsLinux> pr;
};

TEST_F(FlashForm1, TeclesIClicsArribenALaPartidaMentreEsCarregadaIDescarregarActiva)
{
    Form1& w = en_joc();
    pr->flash_obrir("film.swf");
    ASSERT_EQ(RegistreFinestres::actual().comptar(), 2);
    // Nor does it hold back the answers the run's timers poll (joystick, sound level, webcam).
    EXPECT_FALSE(w.ocupada());
    // The film's window takes no keyboard: the key stays with the main window, and is answered.
    tecla();
    EXPECT_TRUE(QTest::qWaitFor([&] { return respostes() == 1; }, prova::espera_ms(5000)));
    // A click on the film's window is handed to the main window, at the same place on the screen.
    Flash* film = pr->finestra_flash();
    ASSERT_TRUE(film);
    const QPoint sobre_el_llenc = film->mapFromGlobal(w.controls().llenc->mapToGlobal(QPoint(10, 10)));
    // Through the window system, as a click on the screen comes.
    QTest::mouseClick(film->windowHandle(), Qt::LeftButton, Qt::NoModifier, sobre_el_llenc);
    EXPECT_TRUE(QTest::qWaitFor([&] { return respostes() == 2; }, prova::espera_ms(5000)));
    // The activation step shows the hidden text box again.
    w.controls().forat->hide();
    pr->flash_tancar();
    EXPECT_TRUE(w.controls().forat->isVisibleTo(&w));
    EXPECT_EQ(RegistreFinestres::actual().comptar(), 1);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, prova::espera_ms(5000)));
    tecla();
    EXPECT_EQ(respostes(), 3);
    clic();
    EXPECT_EQ(respostes(), 4);
}

TEST_F(FlashForm1, UnEstimulDeFilmSenseReproductorEsNegreDuranteElSeuTempsIContinua)
{
    en_joc();
    m.items[1].estimuls = prova::llista("1»film.swf");
    m.items[1].durada_estimul = 2;
    // The run's clock moves on only once the film window has been looked at (or after about two seconds without
    // one), so that a busy machine cannot let the film's time run out before the look.
    int carregades = 0;
    QColor centre;
    bool vista = false;
    int sense_finestra = 0;
    QTimer rellotge;
    QObject::connect(&rellotge, &QTimer::timeout, [&] {
        if (!vista) {
            if (Flash* fl = pr->finestra_flash()) {
                carregades = RegistreFinestres::actual().comptar();
                const QImage im = fl->grab().toImage();
                centre = im.pixelColor(im.width() / 2, im.height() / 2);
                vista = true;
            } else if (++sense_finestra < 1000) {
                return;
            }
        }
        ara += 0.1;
    });
    rellotge.start(2);
    const double inici = ara;
    f->partida().escenari().estimuls().presentar_estimul(1, 0);
    EXPECT_EQ(carregades, 2);
    EXPECT_EQ(centre, QColor(Qt::black));
    EXPECT_GE(ara - inici, 2);
    EXPECT_FALSE(pr->finestra_flash());
    EXPECT_EQ(RegistreFinestres::actual().comptar(), 1);
    // The pupil's next key is an answer again.
    tecla();
    EXPECT_EQ(respostes(), 1);
}

// An item's question, then a film: once the film is gone (played, unable to play, or without a player) the main
// window is activated again, and the pupil still reads the question, in a box that fits it; so after any other
// window of ours that closes (a dialog, the planning window).
TEST_F(FlashForm1, ElTextDeLItemEsQuedaDespresDelFilm)
{
    struct Cas {
        const char* nom;
        bool reproductor, pot_reproduir;
    };
    const Cas casos[] = {{"film played", true, true}, {"player that cannot play", true, false},
                         {"no player", false, false}};
    const QString pregunta = QString::fromUtf8("On és la casa?");
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        ReproductorFlashFals r;
        r.pot_reproduir = c.pot_reproduir;
        f.reset();
        pr = std::make_unique<PresentacionsLinux>(programes, "", cami("perfil"), c.reproductor ? &r : nullptr);
        presentacions = pr.get();
        Form1& w = en_joc();
        m.items[1].estimuls = prova::llista("1»CAPÇALERA_On és la casa?»film.swf");
        // No display time, as a new item has: the question stays up after the film.
        m.items[1].durada_estimul = 0;
        QLabel* text = w.controls().Label_par;
        auto mida = [](QSize s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); };
        auto llegible = [&](const char* despres) {
            EXPECT_EQ(text->text().toStdString(), pregunta.toStdString()) << despres;
            EXPECT_TRUE(text->isVisibleTo(&w)) << despres;
            EXPECT_EQ(mida(text->size()), mida(text->sizeHint())) << despres << ": the box does not fit its text";
        };
        // The activation step shows the hidden text box again: seen, it ran.
        w.controls().forat->hide();
        w.partida().escenari().estimuls().presentar_estimul(1, 0);
        EXPECT_TRUE(w.controls().forat->isVisibleTo(&w)) << "no activation after the film";
        EXPECT_FALSE(pr->finestra_flash());
        llegible("after the film");

        w.controls().forat->hide();
        QDialog altra;
        RegistreFinestres::actual().registrar(&altra);
        altra.show();
        altra.hide();
        RegistreFinestres::actual().descarregar(&altra);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.controls().forat->isVisibleTo(&w); }, prova::espera_ms(5000)));
        llegible("after a dialog");
        // The window goes before the player it plays films with.
        f.reset();
        pr.reset();
        presentacions = nullptr;
    }
}

} // namespace
