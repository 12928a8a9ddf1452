// The program ended by SIGKILL while a slide show is up leaves the show's LibreOffice running, its slide over the
// whole screen; started again, the program's first show comes up as a show. The real program and the real
// LibreOffice on a real X server without a window manager, the screen read from the X server.
#include "core/llistes.h"
#include "player/diapositives_prova.h"
#include "support/apilament_x.h"
#include "support/espera_carrega.h"
#include "support/exercici_targeta.h"
#include "support/pantalla_x.h"
#include "support/processos.h"
#include "support/xvfb.h"
#include "text/cp1252.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>

namespace {

using prova::lila;
using prova::taronja;

class MostraDeixadaProces : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(arrel.isValid());
        ASSERT_TRUE(prova::preparar_carpetes_programa(arrel.path(), entorn));
        // The program's temporary folders and its cache (its shows' profiles) under the test's own.
        ASSERT_TRUE(QDir(arrel.path()).mkpath(QStringLiteral("tmp")));
        entorn.insert(QStringLiteral("TMPDIR"), cami("tmp"));
        entorn.insert(QStringLiteral("XDG_CACHE_HOME"), cami("cau"));
        ASSERT_NO_FATAL_FAILURE(prova::mostres_dues_i_tres(cami("ex")));
        if (IsSkipped())
            return;
        ASSERT_TRUE(x.engegar(entorn));
        apilament.emplace(x.display());
        ASSERT_TRUE(apilament->connectat());
    }
    void TearDown() override { prova::acabar_programa(q, arrel.path()); }
    QString cami(const char* nom) const { return QDir(arrel.path()).filePath(QString::fromUtf8(nom)); }

    // ex/<nom>.qbl, whose first item's stimulus is the show ex/<nom>.pps for ten minutes.
    QString exercici(const char* nom)
    {
        const QString fitxer = cami("ex/") + QString::fromUtf8(nom) + QStringLiteral(".qbl");
        const std::string mostra = cp1252::de_qstring(cami("ex/")) + nom + ".pps";
        EXPECT_NO_FATAL_FAILURE(prova::escriure_exercici(fitxer, "", [&](Model& m) {
            ItemExercici& it = m.items[1];
            it.estimuls = "1" + std::string(1, separador_element) + mostra;
            it.reaccions_be.clear();
            it.durada_estimul = 600;
            it.temps_accio = 600;
        }));
        return fitxer;
    }
    // Waits until the show `nom` is in front at the screen's middle and its slide's colour is seen there; false,
    // with what was seen last, when it did not come.
    ::testing::AssertionResult mostrada(const QString& nom, const QColor& color)
    {
        QString davant;
        QColor centre;
        const bool vista = QTest::qWaitFor(
            [&] {
                davant = apilament->davant(512, 384);
                centre = apilament->color(512, 384);
                return davant == QStringLiteral("Presenting: ") + nom && prop(centre, color);
            },
            prova::espera_ms(120000));
        if (vista)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the show " << nom.toStdString() << " never came up as a show; in front last \""
               << davant.toStdString() << "\", the centre " << centre.name().toStdString() << " (its slide "
               << color.name().toStdString() << ")";
    }

    QTemporaryDir arrel;
    QProcessEnvironment entorn;
    XvfbProva x;
    std::optional<prova::ApilamentX> apilament;
    QProcess q;
};

// A LibreOffice left running on the show profile takes the next show handed to the same profile and opens it in its
// editor: the program started again ends it first, and the new show is presented, in front, its own slide seen.
TEST_F(MostraDeixadaProces, DespresDUnSIGKILLLaMostraSeguentEsPresenta)
{
    ASSERT_TRUE(prova::engegar_programa(q, entorn, {exercici("dues")}, cami("ex")));
    ASSERT_TRUE(mostrada(QStringLiteral("dues"), taronja));
    const QString perfils = QStringLiteral("UserInstallation=file://") + arrel.path();
    const std::vector<pid_t> vells = prova::processos_amb(perfils);
    ASSERT_FALSE(vells.empty());
    ::kill(static_cast<pid_t>(q.processId()), SIGKILL);
    ASSERT_TRUE(prova::acaba_a_temps(q, prova::espera_ms(15000)));
    // What a killed program leaves: its show's LibreOffice, still up.
    ASSERT_TRUE(std::any_of(vells.begin(), vells.end(), prova::proces_viu)) << "nothing of the show was left";

    ASSERT_TRUE(prova::engegar_programa(q, entorn, {exercici("tres")}, cami("ex")));
    EXPECT_TRUE(mostrada(QStringLiteral("tres"), lila));
    if (qEnvironmentVariableIsSet("QUIBOLET_CAPTURES"))
        x.captura(qEnvironmentVariable("QUIBOLET_CAPTURES") + QStringLiteral("/mostra-despres-sigkill.png"));
    for (const pid_t pid : vells)
        EXPECT_FALSE(prova::proces_viu(pid)) << "the LibreOffice left by the killed run (process " << pid
                                             << ") runs on";
    EXPECT_EQ(q.state(), QProcess::Running) << q.readAllStandardError().toStdString();
}

} // namespace
