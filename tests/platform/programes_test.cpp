// The environment of a program started on this system, as the started process holds it.
#include "platform/programes.h"
#include "support/espera_carrega.h"

#include <QFile>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The entries given for one program take the place of the program's own of the same name, or join them; the rest
// of the program's environment goes along; each name once.
TEST(Programes, UnProgramaIniciatRepLesSevesVariablesSobreLesDelPrograma)
{
    qputenv("QUIBOLET_PROVA_CANVIADA", "del programa");
    qputenv("QUIBOLET_PROVA_MANTINGUDA", "del programa");
    qunsetenv("QUIBOLET_PROVA_NOVA");
    const std::unique_ptr<programes::Programes> sistema = programes::programes_sistema();
    const programes::Handle h = sistema->iniciar_programa(
        QStringLiteral("/bin/sleep"), {QStringLiteral("30")},
        {QStringLiteral("QUIBOLET_PROVA_CANVIADA=seva"), QStringLiteral("QUIBOLET_PROVA_NOVA=nova")});
    ASSERT_NE(h, 0);
    // The started program lays its environment out a moment after the start returns (it reads empty until then).
    QByteArray entorn;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile f(QStringLiteral("/proc/%1/environ").arg(sistema->grup(h)));
            entorn = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            return !entorn.isEmpty();
        },
        prova::espera_ms(5000)));
    QStringList rebudes;
    for (const QByteArray& e : entorn.split('\0'))
        if (e.startsWith("QUIBOLET_PROVA_"))
            rebudes << QString::fromUtf8(e);
    rebudes.sort();
    EXPECT_EQ(rebudes.join(QLatin1Char('|')).toStdString(),
              "QUIBOLET_PROVA_CANVIADA=seva|QUIBOLET_PROVA_MANTINGUDA=del programa|QUIBOLET_PROVA_NOVA=nova");
    sistema->tancar(h);
}

} // namespace
