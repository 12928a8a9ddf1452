#include "platform/finestres.h"
#include "platform/punter.h"
#include "support/activacio_comptada.h"

#include <QDialog>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

Qt::CursorShape forma_actual()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

} // namespace

TEST(Punter, ComptadorIForma)
{
    Punter p;
    EXPECT_EQ(p.amagar(), -1);
    EXPECT_EQ(p.amagar(), -2);
    EXPECT_EQ(forma_actual(), Qt::BlankCursor);
    // Hidden wins over the busy shape.
    p.forma(Punter::Forma::ocupat);
    EXPECT_EQ(forma_actual(), Qt::BlankCursor);
    p.mostrar_del_tot();
    EXPECT_EQ(p.comptador(), 0);
    EXPECT_EQ(forma_actual(), Qt::BusyCursor);
    p.forma(Punter::Forma::defecte);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    p.situar(QPoint(40, 30));
    EXPECT_EQ(p.posicio(), QPoint(40, 30));
}

// A pointer that ends gives the cursor back: the next one starts from the screen's own.
TEST(Punter, EnAcabarTornaElCursor)
{
    {
        Punter p;
        p.amagar();
        EXPECT_EQ(forma_actual(), Qt::BlankCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Punter altre;
    altre.forma(Punter::Forma::ocupat);
    EXPECT_EQ(forma_actual(), Qt::BusyCursor);
    altre.forma(Punter::Forma::defecte);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(RegistreFinestres, ActivaLaPrincipalQuanUnaAltraEsTanca)
{
    auto& r = RegistreFinestres::actual();
    QWidget principal;
    ActivacioComptada activacio;
    int& activacions = activacio.activacions;
    r.posar_principal(&principal, activacio);
    auto* altra = new QDialog;
    r.registrar(altra);
    EXPECT_EQ(r.comptar(), 2);
    altra->show();
    altra->hide();
    EXPECT_EQ(activacions, 1);
    delete altra;
    EXPECT_EQ(r.comptar(), 1);
    EXPECT_EQ(activacions, 1);
    // Message boxes and menus are not ours: they are never counted.
    QDialog caixa;
    caixa.show();
    caixa.hide();
    EXPECT_EQ(activacions, 1);
    EXPECT_EQ(r.comptar(), 1);
}
