// Windows over a run: a window the program opens while its main window keeps itself on top is kept on top too,
// and raising the main window (as a run does at each stimulus) leaves the modal box in front with the keyboard.
#include "platform/finestres.h"
#include "support/activacio_comptada.h"
#include "support/espera_carrega.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(FinestresAlDavant, LesObertesSobreUnaPartidaEsQuedenAlDavant)
{
    auto principal = std::make_unique<QWidget>();
    ActivacioComptada activacio;
    RegistreFinestres::actual().posar_principal(principal.get(), activacio);
    principal->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get(), prova::espera_ms(5000)));

    struct Cas {
        const char* nom;
        bool principal_al_davant;
    };
    for (const Cas& c : {Cas{"no run", false}, Cas{"a run on top", true}}) {
        SCOPED_TRACE(c.nom);
        principal->setWindowFlag(Qt::WindowStaysOnTopHint, c.principal_al_davant);
        principal->show();
        QDialog triador; // no owner, as the general menu's media chooser
        triador.show();
        ASSERT_TRUE(triador.windowHandle());
        EXPECT_EQ(bool(triador.windowHandle()->flags() & Qt::WindowStaysOnTopHint), c.principal_al_davant);
        triador.hide();
    }

    // A modal box open over the run: the run's raise keeps it in front, with the keyboard.
    QDialog caixa(principal.get());
    caixa.setWindowModality(Qt::ApplicationModal);
    caixa.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == &caixa; }, prova::espera_ms(5000)));
    portar_al_davant(principal.get(), true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &caixa; }, prova::espera_ms(2000)));
    caixa.hide();
    portar_al_davant(principal.get(), true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == principal.get(); },
                                prova::espera_ms(2000)));
    RegistreFinestres::actual().posar_principal(nullptr, activacio);
}

} // namespace
