// The machine's processes as the system lists them, and the end of some: a real child, listed with its arguments and
// its user, and never signalled when the number given comes with another start (the number gone to another process).
#include "platform/processos_sistema.h"
#include "support/espera_carrega.h"
#include "support/processos.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <optional>

namespace {

using programes::ProcesSistema;

class ProcessosSistema : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ready once it has said so: its command line is its own by then.
        fill.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo; read l"), QStringLiteral("sh"),
                                               QStringLiteral("un argument, amb espais")});
        ASSERT_TRUE(fill.waitForReadyRead(prova::espera_ms(10000))) << fill.errorString().toStdString();
    }
    void TearDown() override
    {
        fill.kill();
        fill.waitForFinished(prova::espera_ms(5000));
    }
    std::optional<ProcesSistema> llistat(uint32_t uid)
    {
        for (ProcesSistema& p : programes::llistar_processos(uid))
            if (p.pid == fill.processId())
                return p;
        return std::nullopt;
    }
    QProcess fill;
};

TEST_F(ProcessosSistema, UnFillLlistatAmbElsSeusArgumentsIElSeuUsuari)
{
    const uint32_t jo = programes::usuari_propi();
    const std::optional<ProcesSistema> p = llistat(jo);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->arguments, (QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("echo; read l"),
                                         QStringLiteral("sh"), QStringLiteral("un argument, amb espais")}));
    EXPECT_EQ(p->uid_real, jo);
    EXPECT_EQ(p->uid_efectiu, jo);
    EXPECT_GT(p->inici, 0u);
    EXPECT_FALSE(llistat(jo + 1).has_value()) << "listed as another user's";
}

TEST_F(ProcessosSistema, UnNumeroAmbUnAltreIniciNoEsToca)
{
    std::optional<ProcesSistema> p = llistat(programes::usuari_propi());
    ASSERT_TRUE(p.has_value());
    ProcesSistema altre = *p;
    altre.inici += 1;
    // Not the process listed: gone, and the process that has its number now is left alone.
    EXPECT_TRUE(programes::acabar_processos({altre}).empty());
    EXPECT_TRUE(prova::proces_viu(static_cast<pid_t>(fill.processId())));
    // The process listed itself is ended.
    EXPECT_TRUE(programes::acabar_processos({*p}).empty());
    EXPECT_FALSE(prova::proces_viu(static_cast<pid_t>(fill.processId())));
}

} // namespace
