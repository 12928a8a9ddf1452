// The shows' LibreOffices left running on a set of profiles by a copy of the program that was ended by force: which
// processes are such (a table), their end when the set is taken, with real processes standing for them beside others
// that must be left alone, and a set whose LibreOffice cannot be ended left for the next one.
#include "platform/processos_sistema.h"
#include "player/perfils_presentacions.h"
#include "support/espera_carrega.h"
#include "support/processos.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using programes::ProcesSistema;

class MostresDeixades : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(carpeta()));
    }
    QString carpeta() const { return dir.path() + QStringLiteral("/cau/presentacions"); }
    // A process of this user whose command line gives LibreOffice the profile `perfil`: it runs `abans`, says it is
    // ready, and waits on its input.
    void engegar(QProcess& p, const QString& perfil, const QString& abans = QStringLiteral(":"))
    {
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), abans + QStringLiteral("; echo; read l"),
                                            QStringLiteral("sh"), argument_perfil(perfil)});
        ASSERT_TRUE(p.waitForReadyRead(prova::espera_ms(10000))) << p.errorString().toStdString();
    }
    static bool viu(const QProcess& p) { return prova::proces_viu(static_cast<pid_t>(p.processId())); }

    QTemporaryDir dir;
};

TEST_F(MostresDeixades, QuinsProcessosSonMostresDelJoc)
{
    const QString joc = QStringLiteral("/home/anna/.cache/Quibolet/presentacions/0");
    const QString arg0 = QStringLiteral("-env:UserInstallation=file:///home/anna/.cache/Quibolet/presentacions/0/0");
    constexpr uint32_t anna = 1000, altre = 1001;
    const QString bin = QStringLiteral("/usr/lib/libreoffice/program/soffice.bin");
    const QString mostra = QStringLiteral("/home/anna/ex/a.pps");
    struct Cas {
        const char* nom;
        uint32_t uid_real, uid_efectiu;
        QStringList arguments;
        bool nostra;
    };
    const Cas casos[] = {
        {"a show's LibreOffice", anna, anna,
         {bin, arg0, QStringLiteral("--norestore"), QStringLiteral("--nologo"), QStringLiteral("--show"), mostra}, true},
        {"its splash launcher", anna, anna, {QStringLiteral("/usr/lib/libreoffice/program/oosplash"), arg0}, true},
        {"a launcher script of the setting's", anna, anna,
         {QStringLiteral("/bin/sh"), QStringLiteral("/opt/lo/soffice"), arg0, mostra}, true},
        {"the second show's profile", anna, anna, {bin, arg0.chopped(1) + QLatin1Char('1')}, true},
        {"another user's", altre, altre, {bin, arg0}, false},
        {"run as another user", anna, altre, {bin, arg0}, false},
        {"started as another user", altre, anna, {bin, arg0}, false},
        {"another set's profile", anna, anna,
         {bin, QStringLiteral("-env:UserInstallation=file:///home/anna/.cache/Quibolet/presentacions/1/0")}, false},
        {"the set itself", anna, anna,
         {bin, QStringLiteral("-env:UserInstallation=file:///home/anna/.cache/Quibolet/presentacions/0")}, false},
        {"a folder named like a profile", anna, anna, {bin, arg0 + QLatin1Char('x')}, false},
        {"a profile number written otherwise", anna, anna, {bin, arg0.chopped(1) + QStringLiteral("00")}, false},
        {"a folder inside the profile", anna, anna, {bin, arg0 + QStringLiteral("/user")}, false},
        {"the user's own LibreOffice", anna, anna, {bin, QStringLiteral("--writer"), mostra}, false},
        {"the user's own profile", anna, anna,
         {bin, QStringLiteral("-env:UserInstallation=file:///home/anna/.config/libreoffice")}, false},
        {"the profile inside another argument", anna, anna, {bin, QStringLiteral("--infilter=") + arg0}, false},
        {"the profile as the program's name", anna, anna, {arg0, mostra}, false},
        {"no arguments", anna, anna, {}, false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        ProcesSistema p;
        p.pid = 4242;
        p.uid_real = c.uid_real;
        p.uid_efectiu = c.uid_efectiu;
        p.arguments = c.arguments;
        EXPECT_EQ(mostra_del_joc(p, joc, anna), c.nostra);
    }
    // A folder whose name must be written out in the URL, as a show is started.
    const QString joc_espai = QStringLiteral("/home/anna/la meva cau/presentacions/0");
    ProcesSistema p;
    p.uid_real = p.uid_efectiu = anna;
    p.arguments = QStringList{bin, argument_perfil(joc_espai + QStringLiteral("/0"))};
    EXPECT_TRUE(mostra_del_joc(p, joc_espai, anna)) << p.arguments[1].toStdString();
    p.arguments[1] = QStringLiteral("-env:UserInstallation=file:///home/anna/la meva cau/presentacions/0/0");
    EXPECT_FALSE(mostra_del_joc(p, joc_espai, anna));
}

// The set taken ends this user's processes left on its profiles, one that does not end when asked too, and leaves
// alone another set's (a copy still running) and the user's own LibreOffice.
TEST_F(MostresDeixades, PrendreElJocAcabaLesQueHiHanQuedat)
{
    QProcess primera, segona_tossuda, altre_joc, propi;
    ASSERT_NO_FATAL_FAILURE(engegar(primera, carpeta() + QStringLiteral("/0/0")));
    ASSERT_NO_FATAL_FAILURE(engegar(segona_tossuda, carpeta() + QStringLiteral("/0/1"), QStringLiteral("trap '' TERM")));
    ASSERT_NO_FATAL_FAILURE(engegar(altre_joc, carpeta() + QStringLiteral("/1/0")));
    ASSERT_NO_FATAL_FAILURE(engegar(propi, dir.path() + QStringLiteral("/libreoffice")));
    const PerfilsPresentacions perfils(carpeta());
    EXPECT_EQ(perfils.cami().toStdString(), (carpeta() + QStringLiteral("/0")).toStdString());
    EXPECT_FALSE(viu(primera)) << "the show left on the set's first profile runs on";
    EXPECT_FALSE(viu(segona_tossuda)) << "the show left on the set's second profile runs on";
    EXPECT_TRUE(viu(altre_joc)) << "another set's show was ended";
    EXPECT_TRUE(viu(propi)) << "the user's own LibreOffice was ended";
    for (QProcess* p : {&primera, &segona_tossuda, &altre_joc, &propi}) {
        p->kill();
        p->waitForFinished(prova::espera_ms(5000));
    }
}

std::vector<QString> avisos;
void recollir_avis(QtMsgType, const QMessageLogContext&, const QString& m) { avisos.push_back(m); }

// A LibreOffice left on the first set that cannot be ended (a process held in the system, that even SIGKILL leaves
// running; here one a tracer holds at its exit): a show on that set would be handed to it, so the next set is
// taken, and why is told.
TEST_F(MostresDeixades, UnaQueNoEsPotAcabarDeixaElJocAlSeguent)
{
    const QByteArray argument = argument_perfil(carpeta() + QStringLiteral("/0/0")).toLocal8Bit();
    const pid_t retingut = ::fork();
    ASSERT_GE(retingut, 0);
    if (retingut == 0) {
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::execl("/bin/sh", "sh", "-c", "exit 0", "sh", argument.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int estat = 0;
    ASSERT_EQ(::waitpid(retingut, &estat, 0), retingut);
    ASSERT_TRUE(WIFSTOPPED(estat)) << "the traced child did not stop at its start";
    // Held at its exit; ended with its tracer should the test end first.
    ASSERT_EQ(::ptrace(PTRACE_SETOPTIONS, retingut, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL), 0);
    ASSERT_EQ(::ptrace(PTRACE_CONT, retingut, nullptr, nullptr), 0);
    ASSERT_EQ(::waitpid(retingut, &estat, 0), retingut);
    ASSERT_TRUE(WIFSTOPPED(estat) && (estat >> 16) == PTRACE_EVENT_EXIT) << "the child was not held at its exit";

    avisos.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(recollir_avis);
    const PerfilsPresentacions perfils(carpeta());
    qInstallMessageHandler(anterior);
    const bool aguantat = prova::proces_viu(retingut);
    ::ptrace(PTRACE_CONT, retingut, nullptr, nullptr);
    ::waitpid(retingut, &estat, 0);
    if (!aguantat)
        GTEST_SKIP() << "this system ends a process held at its exit: nothing here stands for one that cannot be ended";
    EXPECT_EQ(perfils.cami().toStdString(), (carpeta() + QStringLiteral("/1")).toStdString());
    ASSERT_FALSE(avisos.empty());
    EXPECT_TRUE(avisos.back().contains(QStringLiteral("could not be ended")) &&
                avisos.back().contains(QString::number(retingut)))
        << avisos.back().toStdString();
    // The set given up is free: with nothing left on it, the next copy takes it.
    EXPECT_EQ(PerfilsPresentacions(carpeta()).cami().toStdString(), (carpeta() + QStringLiteral("/0")).toStdString());
}

} // namespace
