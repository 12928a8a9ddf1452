#include "player/form1_prova.h"

#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/menu_general.h"
#include "core/model.h"
#include "core/rellotge.h"
#include "core/textos/textos.h"
#include "platform/caixes.h"
#include "platform/final.h"
#include "platform/finestres.h"
#include "platform/dialegs_qt.h"
#include "platform/punter.h"
#include "platform/traduccions_qt.h"
#include "player/form1.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/dispositius_fals.h"
#include "support/finestra_exercici_gravada.h"
#include "support/modal.h"
#include "support/espera_carrega.h"
#include "support/processos.h"

#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST_F(Form1Prova, EstatInicialSenseAjustos)
{
    EstatMenu& menu = finestra().menus().menu_general();
    menu.menu_general.assign(3, EntradaMenu{"a.wav", "a.bmp", "a.qbl"});
    ASSERT_TRUE(finestra().carregar(""));
    EXPECT_EQ(menu.menu_general, std::vector<EntradaMenu>(1)); // the general-menu table back to element 0
    EXPECT_EQ(idioma(), "catala");
    EXPECT_TRUE(f->menus().accio("mn_idioma", 0)->isChecked());
    EXPECT_FALSE(f->menus().accio("mn_idioma", 1)->isChecked());
    EXPECT_EQ(f->estat().informe_flag, 0);
    EXPECT_FALSE(f->menus().accio("mn_informe", 1)->isChecked());
    EXPECT_EQ(f->geometry(), QRect(51, 38, 921, 691));
    EXPECT_EQ(QDir::currentPath(), QDir(carpeta.path()).canonicalPath());
    EXPECT_EQ(f->controls().ImaTge_fons->pos(), QPoint(5, 5));
    EXPECT_EQ(dispositius.estat().taula_joystick[0], "1234");
    // The settings sections are read in the designed order, the joystick table after them.
    const RegistreCrides esperat{"llegir_config_webcam", "llegir_placa_control", "llegir_config_xarxa",
                                 "joystick_configuracio"};
    ASSERT_GE(dispositius.registre.size(), esperat.size());
    EXPECT_EQ(RegistreCrides(dispositius.registre.begin(), dispositius.registre.begin() + 4), esperat);
    EXPECT_TRUE(finals.empty());
}

TEST_F(Form1Prova, AjustosIdiomaIInforme)
{
    escriure(cami("quibolet.ini"), "[inici]\r\nidioma=galego\r\ninforme_flag=3\r\n");
    ASSERT_TRUE(finestra().carregar(""));
    EXPECT_EQ(idioma(), "galego");
    EXPECT_TRUE(f->menus().accio("mn_idioma", 2)->isChecked());
    EXPECT_FALSE(f->menus().accio("mn_idioma", 0)->isChecked());
    EXPECT_EQ(f->estat().informe_flag, 3);
    EXPECT_TRUE(f->menus().accio("mn_informe", 1)->isChecked());
}

// Qt's own texts follow the program's language from the start and on every change: the standard buttons of a
// question and the file dialog's labels, on the real windows.
TEST_F(Form1Prova, TextosDeQtEnLIdiomaDelPrograma)
{
    escriure(cami("quibolet.ini"), "[inici]\r\nidioma=galego\r\n");
    ASSERT_TRUE(finestra().carregar(""));
    auto textos = [] {
        QStringList t;
        en_modal<QMessageBox>([&](QMessageBox* b) {
            t << b->button(QMessageBox::Cancel)->text();
            b->reject();
        });
        QMessageBox pregunta(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                             QMessageBox::Ok | QMessageBox::Cancel);
        pregunta.exec();
        en_modal<QFileDialog>([&](QFileDialog* d) {
            t << d->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
            t << d->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
            d->reject();
        });
        DialegsQt().obrir(nullptr, "t", "", "", true);
        return t;
    };
    const QStringList galec = textos();
    ASSERT_EQ(galec.size(), 3);
    EXPECT_EQ(galec[0], QStringLiteral("Cancelar"));
    EXPECT_EQ(galec[1], QStringLiteral("&Nome do ficheiro:"));
    f->menus().accio("mn_idioma", 0)->trigger();
    const QStringList catala = textos();
    ASSERT_EQ(catala.size(), 3);
    EXPECT_EQ(catala[0], QString::fromUtf8("Cancel·la"));
    EXPECT_NE(catala[2], QStringLiteral("Look in:"));
    f->menus().accio("mn_idioma", 1)->trigger();
    const QStringList castella = textos();
    ASSERT_EQ(castella.size(), 3);
    EXPECT_EQ(castella[0], QStringLiteral("Cancelar"));
    EXPECT_EQ(castella[2], QStringLiteral("Ver en:"));
    posar_traduccions_qt("");
}

TEST_F(Form1Prova, IdiomaDesconegutEsQuedaEnCatala)
{
    escriure(cami("quibolet.ini"), "[inici]\r\nidioma=klingon\r\n");
    ASSERT_TRUE(finestra().carregar(""));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f->menus().accio("mn_idioma", i)->isChecked(), i == 0);
    EXPECT_FALSE(missatge(31).empty());
    EXPECT_EQ(missatge(31), missatges_catala(31));
}

TEST_F(Form1Prova, ActivacioTitolIVelocitats)
{
    ASSERT_TRUE(finestra().carregar(""));
    f->cicle().pas_activacio();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("QUIBOLET - Sense nom"));
    EXPECT_EQ(f->menus().accio("mn_velocitat", 0)->text(), QStringLiteral("+ Ràpid 125"));
    EXPECT_EQ(f->menus().accio("mn_velocitat", 1)->text(), QStringLiteral("Normal 100"));
    EXPECT_EQ(f->menus().accio("mn_velocitat", 2)->text(), QStringLiteral("- Ràpid 80"));
    // Without a command line the start window opens (modally) with the menus shown.
    EXPECT_EQ(inicis, 1);
    EXPECT_TRUE(f->menus().menus_visibles());
    EXPECT_EQ(f->estat().mode_inici, 1);
    // Without the engine library in the program folder the pattern menus keep their design state.
    EXPECT_TRUE(f->menus().accio("mn_nafuro", 0)->isEnabled());
    EXPECT_FALSE(f->menus().accio("mn_nafuro", 1)->isEnabled());
}

// A new exercise asks the main window itself: its caption (kept while the window is maximised, during a run) and
// the desktop of its screen, which becomes the design screen.
TEST_F(Form1Prova, UnExerciciNouPreguntaALaFinestra)
{
    Form1& w = finestra();
    w.setWindowTitle(QStringLiteral("QUIBOLET - abans.qbl"));
    nou_exercici(m, w, dispositius);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QUIBOLET - Sense nom"));
    ASSERT_NE(w.screen(), nullptr);
    const QRect g = w.screen()->geometry();
    EXPECT_EQ(m.zones[0].esquerra, g.left());
    EXPECT_EQ(m.zones[0].dalt, g.top());
    EXPECT_EQ(m.zones[0].dreta, g.left() + g.width());
    EXPECT_EQ(m.zones[0].baix, g.top() + g.height());

    w.showMaximized();
    w.setWindowTitle(QStringLiteral("QUIBOLET - abans.qbl"));
    nou_exercici(m, w, dispositius);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QUIBOLET - abans.qbl"));
}

TEST_F(Form1Prova, MenusDePatronsAmbElMotor)
{
    escriure(cami(nom_biblioteca_motor), "");
    ASSERT_TRUE(finestra().carregar(""));
    m.llista_sons = "A,I";
    f->cicle().pas_activacio();
    EXPECT_TRUE(f->menus().accio("mn_nafuro", 0)->isEnabled());
    EXPECT_TRUE(f->menus().accio("mn_nafuro", 1)->isEnabled());
    EXPECT_FALSE(f->menus().accio("mn_nafuro", 2)->isEnabled());
    dispositius.dispositius().patrons_preparats = -1;
    f->cicle().pas_activacio();
    EXPECT_TRUE(f->menus().accio("mn_nafuro", 4)->isEnabled());
}

TEST_F(Form1Prova, LiniaOrdresEngegaUnSolCop)
{
    {
        Model ex;
        nou_exercici(ex, prova::cap_finestra(), prova::cap_dispositiu());
        ex.temps_total = 30;
        amb_estimul(ex, 1);
        ASSERT_TRUE(desar_qbl(ex, prova::cap_finestra(), prova::cap_servei(), cami("a.qbl").toStdString(),
                              carpeta_treball()));
    }
    ASSERT_TRUE(finestra().carregar("\\a.qbl"));
    rellotge_en_marxa();
    f->mostrar_i_activar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->execucio().engegades() == 1; }, prova::espera_ms(5000)));
    EXPECT_EQ(m.fitxer_actual, cami("a.qbl").toStdString());
    EXPECT_EQ(m.temps_total, 30);
    EXPECT_EQ(estimuls(), 1);
    EXPECT_EQ(f->estat().mode_inici, 1);
    // Another window of the program closes: the main window is activated again, the exercise is not restarted.
    // The activation shows the corner mark again: hidden here, seen again once the activation has run.
    f->controls().forat->setVisible(false);
    QDialog altra;
    RegistreFinestres::actual().registrar(&altra);
    altra.show();
    altra.hide();
    RegistreFinestres::actual().descarregar(&altra);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->controls().forat->isVisible(); }, prova::espera_ms(5000)));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->execucio().engegades(), 1);
}

TEST_F(Form1Prova, LaPrimeraEngegadaNoEsRepeteixDinsDeSiMateixa)
{
    // The exercise's one stimulus is a sound; a window that closes as it starts playing, during the first
    // presentation, activates the main window again, nested.
    const std::string so_estimul = so("res.wav");
    {
        Model ex;
        nou_exercici(ex, prova::cap_finestra(), prova::cap_dispositiu());
        ex.items[1].estimuls = "1\xBB" + so_estimul;
        ex.items[1].durada_estimul = 0;
        ASSERT_TRUE(desar_qbl(ex, prova::cap_finestra(), prova::cap_servei(), cami("res.qbl").toStdString(),
                              carpeta_treball()));
    }
    ASSERT_TRUE(finestra().carregar("\\res.qbl"));
    rellotge_en_marxa();
    gravador_mci.en_ordre = [&](const std::string& o) {
        if (o == "play " + mci::nom_curt(so_estimul))
            RegistreFinestres::actual().activar_principal();
    };
    f->cicle().pas_activacio();
    EXPECT_EQ(medis(), std::vector<std::string>{so_estimul});
    EXPECT_EQ(f->execucio().engegades(), 1);
}

TEST_F(Form1Prova, SortidaAmbCanvisCancel_lada)
{
    ASSERT_TRUE(finestra().carregar(""));
    f->show();
    escriure(cami("qbl.tmp"), "x");
    escriure(cami("rfi.tmp"), "x");
    m.modificat = -1;
    caixes.respostes = {Caixes::Resposta::cancel};
    f->menus().accio("mn_FI")->trigger();
    ASSERT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_EQ(caixes.mostrades[0].text, missatge(30));
    EXPECT_EQ(caixes.mostrades[0].botons, Caixes::Botons::ok_cancel);
    EXPECT_EQ(caixes.mostrades[0].icona, Caixes::Icona::critica); // the one question the menus ask too
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(QFile::exists(cami("qbl.tmp")));
    EXPECT_TRUE(finals.empty());
    // Closing the window another way asks too, and a Cancel keeps it open.
    caixes.respostes = {Caixes::Resposta::cancel};
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(finals.empty());
}

TEST_F(Form1Prova, SortidaAcceptadaEsborraLesCopiesDesfer)
{
    ASSERT_TRUE(finestra().carregar(""));
    f->show();
    escriure(cami("qbl.tmp"), "x");
    escriure(cami("rfi.tmp"), "x");
    m.modificat = -1;
    dispositius.estat().nom_xarxa = "pep";
    dispositius.estat().proc_anterior_sons = 7;
    caixes.respostes = {Caixes::Resposta::ok};
    f->menus().accio("mn_FI")->trigger();
    EXPECT_EQ(finals, std::vector<int>{0});
    EXPECT_FALSE(QFile::exists(cami("qbl.tmp")));
    EXPECT_FALSE(QFile::exists(cami("rfi.tmp")));
    EXPECT_TRUE(dispositius.ha_cridat("desconnectar_xarxa pep"));
    EXPECT_TRUE(dispositius.ha_cridat("restaurar_procediments"));
    EXPECT_GE(punter->comptador(), 0);
}

TEST_F(Form1Prova, SituarControlsEnRedimensionar)
{
    ASSERT_TRUE(finestra().carregar(""));
    f->show();
    const QWidget* llenc = f->controls().llenc;
    const QSize abans = llenc->size();
    f->resize(800, 600);
    // The canvas follows the window once the window has its new size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return llenc->size() != abans; }, prova::espera_ms(5000))) << abans.width();
    const QSize s = llenc->size();
    EXPECT_EQ(f->controls().forat->pos(), QPoint(s.width(), s.height()));
    EXPECT_EQ(f->controls().fitxa->pos(), QPoint(s.width(), s.height()));
    const QPoint centre = f->controls().Image1->geometry().center() + QPoint(1, 1);
    EXPECT_LE((QCursor::pos() - llenc->mapToGlobal(centre)).manhattanLength(), 1);
}

// The single-instance check with two real processes: the second shows message 31 in its language and ends,
// the first goes on.
TEST(Form1Processos, SegonaCopiaRefusada)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    escriure(carpeta.filePath(QStringLiteral("quibolet.ini")), "[inici]\r\nidioma=espa\xF1ol\r\n");
    // The program lies in bin/ beside the tests' folder when QUIBOLET_BIN does not say.
    QString bin = qEnvironmentVariable("QUIBOLET_BIN");
    if (bin.isEmpty())
        bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    const QString programa = bin + QStringLiteral("/quibolet");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUIBOLET_CARPETA"), carpeta.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), carpeta.path());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), carpeta.filePath(QStringLiteral("cau")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUIBOLET_CAIXES"), carpeta.filePath(QStringLiteral("caixes-a.txt")));
    QProcess a;
    a.setProcessEnvironment(env);
    a.start(programa, {});
    ASSERT_TRUE(a.waitForStarted(prova::espera_ms(10000)))
        << programa.toStdString() << " " << a.errorString().toStdString();
    // The first copy holds the lock once its lock file is there.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !QDir(carpeta.path()).entryList({QStringLiteral("quibolet-*.lock")}, QDir::Files).isEmpty();
        },
        prova::espera_ms(20000)));
    env.insert(QStringLiteral("QUIBOLET_CAIXES"), carpeta.filePath(QStringLiteral("caixes-b.txt")));
    QProcess b;
    b.setProcessEnvironment(env);
    b.start(programa, {});
    ASSERT_TRUE(prova::acaba_a_temps(b, prova::espera_ms(20000)));
    EXPECT_EQ(b.exitCode(), 0);
    QFile caixes(carpeta.filePath(QStringLiteral("caixes-b.txt")));
    ASSERT_TRUE(caixes.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(caixes.readAll()), QStringLiteral("1|Lo Quibolet ya se está ejecutando!\n"));
    EXPECT_EQ(a.state(), QProcess::Running);
    a.kill();
    a.waitForFinished(prova::espera_ms(5000));
}

} // namespace
