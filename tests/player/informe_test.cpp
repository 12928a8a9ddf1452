// The run report: its exact text, the detail box, the clipboard and the file the editor command receives.
#include "player/form1_prova.h"

#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/textos/textos.h"
#include "player/informe.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/finestra_exercici_gravada.h"
#include "support/modal.h"
#include "support/espera_carrega.h"
#include "text/cp1252.h"

#include <QClipboard>
#include <QDir>
#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QGuiApplication>
#include <QTest>

namespace {

const std::string crlf = "\r\n";

DadesInforme informe_fix()
{
    DadesInforme i;
    i.data_hora = "14/03/2024   10:05:00";
    i.nom_exercici = "/classe/prova.qbl";
    i.durada = 42;
    i.n_preguntes = 3;
    i.n_respostes = 4;
    i.n_be = 2;
    i.n_mal = -3;
    i.n_no_respostes = 0;
    return i;
}

const std::string detall_fix = "\r\n10:05:01|************ NOU ESTIMUL ************\r\n10:05:01| ESTIMUL 1\xBB"
                               "a.bmp\r\n10:05:03| BE 1\xBBok.wav";

class InformeProva : public ::testing::Test {
protected:
    void SetUp() override { idioma() = idioma_catala; }
    void TearDown() override { idioma() = idioma_catala; }
};

TEST_F(InformeProva, TextExacteEnCatala)
{
    const std::string esperat =
        "INFORME QUIBOLET" + crlf + "14/03/2024   10:05:00" + crlf + crlf + crlf +
        "********************************" + crlf + "**      DETALL RESPOSTES      **" + crlf +
        "********************************" + detall_fix + crlf +
        "******************************" + crlf + "**     RESUM EXERCICI       **" + crlf +
        "******************************" + crlf +
        "Nom de l'exercici = \t/classe/prova.qbl" + crlf + "Temps de l'exercici =\t 42" + crlf +
        "Nombre de Preguntes =\t 3" + crlf + "Nombre de Respostes =\t 4" + crlf + "Respostes BE =\t\t 2" + crlf +
        "Respostes malament =\t-3" + crlf + "Preguntes no respostes = 0" + crlf + crlf;
    EXPECT_EQ(text_informe(informe_fix(), cos_informe(informe_fix(), detall_fix)), esperat);
}

TEST_F(InformeProva, TextEnGallecIDetallBuit)
{
    idioma() = idioma_galego;
    const DadesInforme i{};
    const std::string text = text_informe(i, cos_informe(i, ""));
    const std::string esperat =
        missatges_galego(20) + crlf + crlf + crlf + crlf + std::string(32, '*') + crlf + "**      " +
        missatges_galego(22) + "      **" + crlf + std::string(32, '*') + crlf + std::string(30, '*') + crlf +
        "**     " + missatges_galego(21) + "       **" + crlf + std::string(30, '*') + crlf + missatges_galego(28) +
        " = \t" + crlf + missatges_galego(23) + " =\t 0" + crlf + missatges_galego(24) + " =\t 0" + crlf +
        missatges_galego(25) + " =\t 0" + crlf + missatges_galego(26) + " =\t\t 0" + crlf + missatges_galego(27) +
        " =\t 0" + crlf + missatges_galego(29) + " = 0" + crlf + crlf;
    EXPECT_EQ(text, esperat);
    EXPECT_NE(missatges_galego(21), missatges_catala(21));
}

// The log box of "Veure Informe" on the program's real boxes and the fixed 1024x768 screen: a short log shows as
// it is; the log of a long run scrolls inside a box that lies within the screen, and a click on its OK closes it.
TEST_F(InformeProva, LaCaixaDelDetallCapALaPantallaIOKEsTancaAmbUnClic)
{
    std::string llarg;
    for (int n = 1; n <= 480; ++n)
        llarg += "\r\n10:" + std::to_string(10 + n / 60) + ":" + std::to_string(10 + n % 50) + "| ESTIMUL " +
                 std::to_string(n) + "\xBB" + "a.bmp";
    llarg += "\r\n10:20:00| DARRERA ENTRADA";
    // A line with no blank wider than the box: a reaction's entries joined by their separator.
    std::string ample = detall_fix + "\r\n10:21:00| mal ";
    for (int n = 1; n <= 12; ++n)
        ample += "CENTRAT_Torna-hi_" + std::to_string(n) + "\xBB" + "be.bmp:P030";
    ample += "\r\n10:22:00| FINAL";
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(pantalla.height(), 768);
    struct Cas {
        const char* nom;
        std::string detall;
        const char* ultima; // the log's last entry: the box holds the whole log
        bool desplaca;
    } casos[] = {{"short", detall_fix, "BE 1", false},
                 {"long", llarg, "DARRERA ENTRADA", true},
                 {"wide", ample, "FINAL", false}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const std::unique_ptr<Caixes> caixes = caixes_qt();
        QRect caixa, ok;
        bool tancada = false, desplacable = false, text_sencer = false, res_tallat = false;
        const QPointer<QTimer> vigilant = en_modal<QMessageBox>([&](QMessageBox* b) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(b, prova::espera_ms(5000)));
            caixa = b->frameGeometry();
            QAbstractButton* boto = b->button(QMessageBox::Ok);
            ASSERT_NE(boto, nullptr);
            ok = QRect(boto->mapToGlobal(QPoint(0, 0)), boto->size());
            for (const QScrollArea* a : b->findChildren<QScrollArea*>())
                desplacable |= a->isVisible() && a->verticalScrollBar()->maximum() > 0;
            for (const QLabel* l : b->findChildren<QLabel*>()) {
                if (!l->isVisible() || !l->text().contains(QStringLiteral("ESTIMUL 1")))
                    continue;
                text_sencer |= l->text().contains(QLatin1String(c.ultima));
                // No line cut at the right edge: the label is as wide as its widest run without a blank, and what
                // the box does not show of it is reached by a scroll bar.
                int paraula = 0;
                for (const QString& p : l->text().split(QRegularExpression(QStringLiteral("\\s+"))))
                    paraula = std::max(paraula, l->fontMetrics().horizontalAdvance(p));
                const QWidget* vista = l->parentWidget();
                const auto* a = vista ? qobject_cast<const QScrollArea*>(vista->parentWidget()) : nullptr;
                const int visible = a ? vista->width() + a->horizontalScrollBar()->maximum()
                                      : QRect(QPoint(0, 0), b->size()).intersected(l->geometry()).width();
                res_tallat = l->contentsRect().width() >= paraula && visible >= l->width();
                EXPECT_TRUE(res_tallat) << l->width() << " " << paraula << " " << visible;
            }
            QTest::mouseClick(boto, Qt::LeftButton);
            tancada = !b->isVisible();
        });
        EXPECT_EQ(prep_informe(informe_fix(), c.detall, *caixes), cos_informe(informe_fix(), c.detall));
        acabar_modal(vigilant);
        EXPECT_TRUE(pantalla.contains(caixa)) << caixa.width() << "x" << caixa.height() << "+" << caixa.x() << "+"
                                              << caixa.y();
        EXPECT_TRUE(pantalla.contains(ok));
        EXPECT_TRUE(tancada);
        EXPECT_EQ(desplacable, c.desplaca);
        EXPECT_TRUE(text_sencer);
        EXPECT_TRUE(res_tallat);
    }
}

TEST_F(InformeProva, PrepInformeMostraElDetallAbans)
{
    CaixesEnregistrades caixes;
    EXPECT_EQ(prep_informe(informe_fix(), detall_fix, caixes), cos_informe(informe_fix(), detall_fix));
    ASSERT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_EQ(caixes.mostrades[0].text, detall_fix);
    EXPECT_EQ(caixes.mostrades[0].botons, Caixes::Botons::ok);
}

// A scripted run on a fake clock, then "Veure Informe" with an editor command that keeps what it was given.
TEST_F(Form1Prova, VeureInformeDUnTorn)
{
    idioma() = idioma_catala;
    const QString rebut = cami("rebut.txt");
    const QString editor = cami("editor.sh");
    escriure(editor, QByteArray("#!/bin/sh\nstat -c %a \"$1\" > \"") + cami("permisos").toUtf8() + "\"\nmv \"$1\" \"" +
                         rebut.toUtf8() + "\"\n");
    QFile::setPermissions(editor, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("QUIBOLET_EDITOR", editor.toUtf8());
    {
        Model ex;
        nou_exercici(ex, prova::cap_finestra(), prova::cap_dispositiu());
        ASSERT_TRUE(desar_qbl(ex, prova::cap_finestra(), prova::cap_servei(), cp1252::de_qstring(cami("prova.qbl")),
                              carpeta_treball()));
    }
    Form1& w = jugador();
    ASSERT_TRUE(llegir_qbl(m, prova::cap_finestra(), prova::cap_dispositiu(), w.serveis(),
                           cp1252::de_qstring(cami("prova.qbl"))));
    ara = 36000.4;
    w.execucio().engegar_exercici();
    EstatJugador& e = w.estat();
    // What the stimulus choice and the answers write during the run.
    e.informe_detall += "\r\n10:00:00|************ NOU ESTIMUL ************\r\n10:00:00| ESTIMUL 1\xBB" "a.bmp";
    e.informe.n_preguntes = 1;
    e.informe.n_respostes = 2;
    e.informe.n_be = 1;
    e.informe.n_mal = 1;
    ara = 36042.6;
    w.execucio().exercici_atura();
    EXPECT_EQ(e.informe.durada, 43);

    const std::string esperat =
        "INFORME QUIBOLET" + crlf + e.informe.data_hora + crlf + crlf + crlf + std::string(32, '*') + crlf +
        "**      DETALL RESPOSTES      **" + crlf + std::string(32, '*') + e.informe_detall + crlf +
        std::string(30, '*') + crlf + "**     RESUM EXERCICI       **" + crlf + std::string(30, '*') + crlf +
        "Nom de l'exercici = \t" + cp1252::de_qstring(cami("prova.qbl")) + crlf + "Temps de l'exercici =\t 43" +
        crlf + "Nombre de Preguntes =\t 1" + crlf + "Nombre de Respostes =\t 2" + crlf + "Respostes BE =\t\t 1" +
        crlf + "Respostes malament =\t 1" + crlf + "Preguntes no respostes = 0" + crlf + crlf;
    EXPECT_FALSE(e.informe.data_hora.empty());

    caixes.mostrades.clear();
    w.menus().accio("mn_informe", 0)->trigger();
    ASSERT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_EQ(caixes.mostrades[0].text, e.informe_detall);
    EXPECT_EQ(cp1252::de_qstring(QGuiApplication::clipboard()->text()), esperat);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QFile::exists(rebut) && QFile(rebut).size() > 0; }, prova::espera_ms(10000)));
    QFile f(rebut);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString a_fitxer = cp1252::a_qstring(esperat);
    a_fitxer.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), a_fitxer);
    QFile permisos(cami("permisos"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return permisos.exists(); }, prova::espera_ms(5000)));
    ASSERT_TRUE(permisos.open(QIODevice::ReadOnly));
    EXPECT_EQ(permisos.readAll().trimmed(), QByteArray("600"));
    qunsetenv("QUIBOLET_EDITOR");
}

// "Veure Informe" with QUIBOLET_EDITOR naming a command by its bare name, as a shell would find it on PATH: the
// report opens in it, its words kept, and no box says it could not.
TEST_F(Form1Prova, VeureInformeAmbUnEditorPelNom)
{
    idioma() = idioma_catala;
    QDir().mkpath(cami("bin"));
    const QString editor = cami("bin/editor-quibolet-prova");
    escriure(editor, QByteArray("#!/bin/sh\nprintf '%s' \"$1\" > \"") + cami("opcio").toUtf8() + "\"\nmv \"$2\" \"" +
                         cami("rebut.txt").toUtf8() + "\"\n");
    ASSERT_TRUE(QFile::setPermissions(editor, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    struct Tornar {
        QByteArray path;
        ~Tornar()
        {
            qputenv("PATH", path);
            qunsetenv("QUIBOLET_EDITOR");
        }
    } tornar{path};
    qputenv("PATH", cami("bin").toUtf8() + ":" + path);
    qputenv("QUIBOLET_EDITOR", "editor-quibolet-prova --nou");
    Form1& w = jugador();
    caixes.mostrades.clear();
    w.menus().accio("mn_informe", 0)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return llegir(cami("rebut.txt")).contains("INFORME QUIBOLET"); },
                                prova::espera_ms(10000)));
    EXPECT_EQ(llegir(cami("opcio")), QByteArray("--nou"));
    ASSERT_EQ(caixes.mostrades.size(), 1u); // the log only
    EXPECT_EQ(caixes.mostrades[0].text, w.estat().informe_detall);
}

} // namespace
