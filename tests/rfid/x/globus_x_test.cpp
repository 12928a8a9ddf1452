// The reader window's balloons on a real X server, under the real pointer (xdotool), without a window manager and
// with one (openbox): the teacher ticks Increment/Decrement, chooses "Decremento" in the operation's list, and
// the operation's balloon hides once the pointer has left the list's box, not 30 s later; a click where it
// stood, over the Value box, reaches the box and what is typed goes into it. A click on a balloon still shown
// reaches the control under it.
#include "../banc_finestra_lector.h"

#include "support/gestor_finestres.h"
#include "support/xvfb.h"

#include <QAbstractItemView>
#include <QProcessEnvironment>
#include <QTimer>

namespace {

class GlobusLectorX : public FinestraLectorTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prova::exigir_x_amb_eines());
        if (IsSkipped())
            return;
        FinestraLectorTest::SetUp();
    }
    void TearDown() override
    {
        FinestraLectorTest::TearDown();
        if (gestor.state() != QProcess::NotRunning) {
            gestor.terminate();
            if (!gestor.waitForFinished(prova::espera_ms(5000)))
                gestor.kill();
            gestor.waitForFinished(prova::espera_ms(5000));
        }
    }

    // xdotool's commands, chained in one call: the test's event loop stands still until they are all done.
    static bool xdotool(const QStringList& ordres) { return prova::xdotool(entorn_x(), ordres); }
    static QProcessEnvironment entorn_x() { return QProcessEnvironment::systemEnvironment(); }
    static QStringList moure(QPoint p)
    {
        return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())};
    }
    static QStringList clic() { return {QStringLiteral("click"), QStringLiteral("1")}; }
    static QRect al_global(const QWidget* c) { return QRect(c->mapToGlobal(QPoint(0, 0)), c->size()); }

    // The reader window shown, with the operation's row in view.
    frmKRD13Mv2& finestra()
    {
        frmKRD13Mv2& f = obrir_finestra();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f, prova::espera_ms(10000)));
        f.findChild<QScrollArea*>(QStringLiteral("desplacament"))->ensureWidgetVisible(f.txtIncrValue);
        return f;
    }
    // The balloon of the operation's box.
    static QWidget* globus_operacio(frmKRD13Mv2& f)
    {
        for (int i = 0; i < f.tooltips().comptar(); ++i)
            if (QWidget* g = f.tooltips().globus(i); g && g->parentWidget() == f.selIncDec)
                return g;
        return nullptr;
    }

    QProcess gestor;
};

TEST_F(GlobusLectorX, TriantDecrementIMarxantElGlobusSAmagaIElClicArribaALaCaixaDelValor)
{
    for (const bool amb_gestor : {false, true}) {
        SCOPED_TRACE(amb_gestor ? "openbox" : "no window manager");
        if (amb_gestor) {
            ASSERT_NO_FATAL_FAILURE(prova::engegar_openbox(gestor, entorn_x()));
        }
        frmKRD13Mv2& f = finestra();
        QWidget* globus = globus_operacio(f);
        ASSERT_NE(globus, nullptr);

        ASSERT_TRUE(xdotool(moure(al_global(f.chkIncDec).center()) + clic()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.chkIncDec->isChecked(); }, prova::espera_ms(5000)));
        // The list opens under a click on the box, with the pointer resting on it: the balloon shows.
        ASSERT_TRUE(xdotool(moure(al_global(f.selIncDec).center()) + clic()));
        QAbstractItemView* llista = f.selIncDec->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return llista->isVisible() && globus->isVisible(); },
                                    prova::espera_ms(5000)));
        const QRect lloc = globus->geometry();
        const QRect sota = lloc.intersected(al_global(f.txtIncrValue));
        ASSERT_FALSE(sota.isEmpty()) << "the balloon no longer covers the Value box: the case is not the teacher's";
        const QRect decrement = llista->visualRect(llista->model()->index(1, 0));
        ASSERT_TRUE(xdotool(moure(llista->viewport()->mapToGlobal(decrement.center())) + clic()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.selIncDec->currentIndex() == 1 && !llista->isVisible(); },
                                    prova::espera_ms(5000)));

        // Off the window: the balloon goes, not at the end of its 30 s, which are stopped here so that only the
        // pointer's leaving can hide it, however long a busy machine takes to get there.
        for (QTimer* t : globus->findChildren<QTimer*>())
            if (t->interval() == Tooltip::ocultar_ms)
                t->stop();
        const QRect marc = f.frameGeometry();
        ASSERT_TRUE(xdotool(moure(QPoint(marc.right() + 20, marc.bottom() / 2))));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !globus->isVisible(); }, prova::espera_ms(5000)))
            << "the balloon stays over the Value box";

        // Where it stood: the click selects the Value box, and the teacher's value replaces the default.
        ASSERT_TRUE(xdotool(moure(sota.center()) + clic() +
                            QStringList{QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"),
                                        QStringLiteral("0000000a")}));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return f.txtIncrValue->text() == QStringLiteral("0000000a"); }, prova::espera_ms(5000)))
            << "the Value box holds " << f.txtIncrValue->text().toStdString();

        f.close();
        delete w.data();
    }
}

TEST_F(GlobusLectorX, UnClicSobreUnGlobusArribaAlControlDeSota)
{
    frmKRD13Mv2& f = finestra();
    QWidget* globus = globus_operacio(f);
    ASSERT_NE(globus, nullptr);
    ASSERT_TRUE(xdotool(moure(al_global(f.selIncDec).center())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return globus->isVisible(); }, prova::espera_ms(5000)));
    const QRect sota = globus->geometry().intersected(al_global(f.txtIncrValue));
    ASSERT_FALSE(sota.isEmpty());
    ASSERT_FALSE(f.txtIncrValue->hasFocus());
    // The pointer moves and clicks before the program sees it leave the box: the click meets the balloon still
    // on the screen.
    ASSERT_TRUE(xdotool(moure(sota.center()) + clic()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.txtIncrValue->hasFocus(); }, prova::espera_ms(5000)))
        << "the click did not reach the Value box";
}

} // namespace
