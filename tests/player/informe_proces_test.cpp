// The report and the help page as the teacher views them after a run: the real program on a real X server with a
// window manager (openbox), Opcions > Informe > Veure Informe > D'acord or Ajuda > Ajuda, and the file opened in a
// viewer of one colour (the command QUIBOLET_EDITOR names, or the browser xdg-open is told to use). What the
// teacher sees is read from the X server's stacking order and pixels.
#include "support/apilament_x.h"
#include "support/espera_carrega.h"
#include "support/gestor_finestres.h"
#include "support/informe_menu.h"
#include "support/pantalla_x.h"
#include "support/processos.h"
#include "support/xvfb.h"

#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

const QColor morat(0x80, 0x00, 0xff);
// The demo's pictures, one of which a run shows at the screen's centre.
const QColor sol(250, 200, 40), casa(220, 80, 70);

// True when the window (an id as xdotool gives it) is in the state a window manager keeps on top of the others.
bool a_dalt(const QString& display, const QByteArray& finestra)
{
    xcb_connection_t* c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    bool r = false;
    if (xcb_connection_has_error(c) == 0) {
        auto atom = [c](const char* nom) {
            xcb_intern_atom_reply_t* a =
                xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(nom)), nom), nullptr);
            const xcb_atom_t id = a ? a->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
            std::free(a);
            return id;
        };
        const xcb_atom_t dalt = atom("_NET_WM_STATE_ABOVE");
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            c, xcb_get_property(c, 0, finestra.toUInt(), atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32), nullptr);
        if (p && p->format == 32) {
            const auto* estats = static_cast<const xcb_atom_t*>(xcb_get_property_value(p));
            const auto* fi = estats + xcb_get_property_value_length(p) / 4;
            r = std::find(estats, fi, dalt) != fi;
        }
        std::free(p);
    }
    xcb_disconnect(c);
    return r;
}

class InformeProces : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* eina : {"Xvfb", "xdotool", "import"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(eina)).isEmpty())
                << eina << " is installed by scripts/install-deps.sh";
        ASSERT_TRUE(arrel.isValid());
        const QDir d(arrel.path());
        for (const char* c : {"prog", "xdg", "tmp"})
            ASSERT_TRUE(d.mkpath(QString::fromLatin1(c)));
        QFile::setPermissions(cami("xdg"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcess demo;
        demo.start(prova::programa(), {QStringLiteral("--demo"), cami("ex")});
        ASSERT_TRUE(prova::acaba_a_temps(demo, prova::espera_ms(60000)));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
        entorn = QProcessEnvironment::systemEnvironment();
        entorn.insert(QStringLiteral("QUIBOLET_CARPETA"), cami("prog"));
        // The program's own boxes on the screen: the teacher answers the log's box.
        entorn.remove(QStringLiteral("QUIBOLET_CAIXES"));
        entorn.insert(QStringLiteral("XDG_RUNTIME_DIR"), cami("xdg"));
        entorn.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + cami("cap"));
        entorn.insert(QStringLiteral("TMPDIR"), cami("tmp"));
        entorn.insert(QStringLiteral("XDG_CACHE_HOME"), cami("cau"));
        entorn.remove(QStringLiteral("QUIBOLET_MESURA"));
        entorn.insert(QStringLiteral("QUIBOLET_EDITOR"), QStringLiteral(VISOR_COLOR " ") + morat.name());
        ASSERT_TRUE(x.engegar(entorn));
        ASSERT_NO_FATAL_FAILURE(prova::engegar_openbox(gestor, entorn));
    }
    void TearDown() override
    {
        for (const QByteArray& w : finestres(QStringLiteral("^Visor ")))
            if (const pid_t pid = eina({QStringLiteral("getwindowpid"), QString::fromLatin1(w)}).trimmed().toInt();
                pid > 0)
                ::kill(pid, SIGKILL);
        prova::acabar_programa(q, arrel.path());
        gestor.kill();
        gestor.waitForFinished(5000);
    }
    QString cami(const char* nom) const { return QDir(arrel.path()).filePath(QString::fromUtf8(nom)); }

    // xdotool on the test's X server; its output.
    QByteArray eina(const QStringList& args)
    {
        QProcess p;
        p.setProcessEnvironment(entorn);
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(20000);
        return p.readAllStandardOutput();
    }
    void tecla(const char* nom)
    {
        ASSERT_TRUE(prova::xdotool(entorn, {QStringLiteral("key"), QString::fromLatin1(nom)}));
    }
    // The shown windows whose names match.
    QList<QByteArray> finestres(const QString& nom)
    {
        QList<QByteArray> r;
        const QStringList args = {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                  nom};
        for (const QByteArray& w : eina(args).split('\n'))
            if (!w.trimmed().isEmpty())
                r << w.trimmed();
        return r;
    }
    // Where the window is on the screen, as xdotool tells.
    QRect geometria(const QByteArray& finestra)
    {
        QRect r;
        const QStringList args = {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                                  QString::fromLatin1(finestra)};
        for (const QByteArray& l : eina(args).split('\n')) {
            const QList<QByteArray> kv = l.split('=');
            if (kv.size() != 2)
                continue;
            const int v = kv[1].toInt();
            if (kv[0] == "X") r.moveLeft(v);
            if (kv[0] == "Y") r.moveTop(v);
            if (kv[0] == "WIDTH") r.setWidth(v);
            if (kv[0] == "HEIGHT") r.setHeight(v);
        }
        return r;
    }
    // The name of the window that has the keyboard.
    QString focus()
    {
        return QString::fromUtf8(
            eina({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")}).trimmed());
    }
    // The program started on the demo, until its first item shows.
    void engegar(prova::ApilamentX& apilament)
    {
        ASSERT_TRUE(prova::engegar_programa(q, entorn, {cami("ex/demo.qbl")}, arrel.path()))
            << q.errorString().toStdString();
        ASSERT_TRUE(apilament.connectat());
        ASSERT_TRUE(QTest::qWaitFor([&] { return partida_al_centre(apilament); }, prova::espera_ms(30000)))
            << "the first item never showed";
    }
    // The main window between runs, named after its exercise.
    static bool principal(const QString& nom) { return nom.startsWith(QStringLiteral("QUIBOLET - ")); }
    bool partida_al_centre(prova::ApilamentX& a)
    {
        const QColor c = a.color(512, 384);
        return !a.davant(512, 384).startsWith(QStringLiteral("Visor ")) && (prop(c, sol) || prop(c, casa));
    }

    // The run stopped, and Opcions > Informe > Veure Informe from the keyboard, then D'acord on the log's box: the
    // viewer's window, once shown.
    QByteArray veure_informe()
    {
        obrir_informe();
        const QByteArray visor = esperar_finestra(QStringLiteral("^Visor quibolet-informe-"));
        EXPECT_FALSE(visor.isEmpty()) << "the viewer never showed";
        return visor;
    }
    // The run stopped, and Opcions > Informe > Veure Informe from the keyboard, then D'acord on the log's box.
    void obrir_informe()
    {
        EXPECT_TRUE(prova::triar_veure_informe(entorn));
        const QString pid = QString::number(q.processId());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return eina({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid})
                           .trimmed()
                           .split('\n')
                           .size() > 1;
            },
            prova::espera_ms(20000)))
            << "no log box";
        tecla("Return");
    }
    // The first shown window whose name matches, once there is one; empty if none comes.
    QByteArray esperar_finestra(const QString& nom)
    {
        QList<QByteArray> w;
        (void)QTest::qWaitFor(
            [&] {
                w = finestres(nom);
                return !w.isEmpty();
            },
            prova::espera_ms(30000));
        return w.value(0);
    }
    // The viewer closed from the keyboard; then whether the main window came back (tornat).
    void tancar_visor_i_tornar(prova::ApilamentX& apilament, QPoint c, QString& davant, bool& tornada)
    {
        tecla("q");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return finestres(QStringLiteral("^Visor ")).isEmpty(); }, prova::espera_ms(10000)))
            << "the viewer did not end";
        tornada = tornat(apilament, c, davant);
    }
    // Whether the main window comes in front at `c` (what is there given in `davant`), kept on top, with the
    // keyboard, within a while.
    bool tornat(prova::ApilamentX& apilament, QPoint c, QString& davant)
    {
        const QByteArray principal_x = finestres(QStringLiteral("^QUIBOLET - ")).value(0);
        return QTest::qWaitFor(
            [&] {
                davant = apilament.davant(c.x(), c.y());
                return principal(davant) && principal(focus()) && a_dalt(x.display(), principal_x);
            },
            prova::espera_ms(10000));
    }

    QTemporaryDir arrel;
    QProcessEnvironment entorn;
    XvfbProva x;
    QProcess gestor, q;
};

// After a run (the main window kept on top since), the report's viewer opens in front of the main window, its
// own pixels seen at its centre, and has the keyboard; once it ends, the main window is in front again with the
// keyboard, and F5 starts the next run. Opened again, the teacher clicks the main window behind it and presses
// F5: the run is in front of the viewer, which stays open behind it.
TEST_F(InformeProces, ElVisorSObreAlDavantIElProgramaReprenLesTecles)
{
    prova::ApilamentX apilament(x.display());
    ASSERT_NO_FATAL_FAILURE(engegar(apilament));

    QByteArray visor = veure_informe();
    ASSERT_FALSE(visor.isEmpty());
    QRect v = geometria(visor);
    ASSERT_TRUE(v.isValid());
    QPoint c = v.center();
    QString davant;
    QColor color;
    bool vist = QTest::qWaitFor(
        [&] {
            davant = apilament.davant(c.x(), c.y());
            color = apilament.color(c.x(), c.y());
            return davant.startsWith(QStringLiteral("Visor ")) && prop(color, morat);
        },
        prova::espera_ms(10000));
    qInfo("viewer opened: stacking (topmost first) %s; at its centre %d,%d \"%s\" %s",
          qUtf8Printable(apilament.visibles().join(QStringLiteral(" | "))), c.x(), c.y(), qUtf8Printable(davant),
          qUtf8Printable(color.name()));
    ASSERT_TRUE(vist) << "the viewer is not in front: at its centre \"" << davant.toStdString() << "\" "
                      << color.name().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focus().startsWith(QStringLiteral("Visor ")); }, prova::espera_ms(10000)))
        << "the viewer has not the keyboard: " << focus().toStdString();

    // The teacher closes it from the keyboard; the main window is kept on top again, as since the run.
    ASSERT_NO_FATAL_FAILURE(tancar_visor_i_tornar(apilament, c, davant, vist));
    qInfo("viewer ended: stacking %s; at its centre \"%s\" %s; keyboard on \"%s\"; kept on top: %d",
          qUtf8Printable(apilament.visibles().join(QStringLiteral(" | "))), qUtf8Printable(davant),
          qUtf8Printable(apilament.color(c.x(), c.y()).name()), qUtf8Printable(focus()),
          a_dalt(x.display(), finestres(QStringLiteral("^QUIBOLET - ")).value(0)));
    EXPECT_TRUE(vist) << "the main window is not in front, kept on top, with the keyboard: \"" << davant.toStdString()
                      << "\", keyboard on \"" << focus().toStdString() << "\"";
    tecla("F5");
    ASSERT_TRUE(QTest::qWaitFor([&] { return partida_al_centre(apilament); }, prova::espera_ms(30000)))
        << "F5 started no run";

    // Again; the viewer stays open, and the teacher clicks the main window beside it.
    visor = veure_informe();
    ASSERT_FALSE(visor.isEmpty());
    v = geometria(visor);
    c = v.center();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return apilament.davant(c.x(), c.y()).startsWith(QStringLiteral("Visor ")) &&
                   prop(apilament.color(c.x(), c.y()), morat);
        },
        prova::espera_ms(10000)))
        << "the viewer is not in front the second time";
    const QList<QByteArray> principals = finestres(QStringLiteral("^QUIBOLET - "));
    ASSERT_FALSE(principals.isEmpty());
    const QRect p = geometria(principals.first());
    // Beside the viewer's frame, below the main window's menu bar.
    const QRect marc = v.adjusted(-40, -40, 40, 40);
    QPoint clic(-1, -1);
    for (const QPoint& punt : {QPoint(p.left() + 60, p.top() + 80), QPoint(p.right() - 60, p.top() + 80),
                               QPoint(p.left() + 60, p.bottom() - 60), QPoint(p.right() - 60, p.bottom() - 60)})
        if (!marc.contains(punt) && clic.x() < 0)
            clic = punt;
    ASSERT_GE(clic.x(), 0) << "the viewer covers the main window";
    ASSERT_TRUE(prova::xdotool(entorn, {QStringLiteral("mousemove"), QString::number(clic.x()),
                                        QString::number(clic.y()), QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return principal(focus()); }, prova::espera_ms(10000)))
        << "the click did not give the main window the keyboard: " << focus().toStdString();
    tecla("F5");
    vist = QTest::qWaitFor(
        [&] {
            davant = apilament.davant(c.x(), c.y());
            color = apilament.color(c.x(), c.y());
            return partida_al_centre(apilament) && !davant.startsWith(QStringLiteral("Visor ")) && !prop(color, morat);
        },
        prova::espera_ms(30000));
    qInfo("next run: stacking %s (the run's window has no name); at the viewer's centre \"%s\" %s",
          qUtf8Printable(apilament.visibles().join(QStringLiteral(" | "))), qUtf8Printable(davant),
          qUtf8Printable(color.name()));
    EXPECT_TRUE(vist) << "the run is not in front of the viewer: at its centre \"" << davant.toStdString() << "\" "
                      << color.name().toStdString();
    EXPECT_FALSE(finestres(QStringLiteral("^Visor ")).isEmpty()) << "the viewer was closed";
}

// Help's page after a run, through the system's opener (xdg-open) and the browser it is told to use: the
// browser's window in front of the main window with the keyboard, and the main window in front again, kept on top
// and with the keyboard, once the browser ends.
TEST_F(InformeProces, LAjudaSObreAlDavantIElProgramaReprenLesTecles)
{
    // An opener that knows no desktop and no handler of its own: $BROWSER shows the page.
    for (const char* v : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
        entorn.insert(QString::fromLatin1(v), cami("buit"));
    for (const char* v : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        entorn.remove(QString::fromLatin1(v));
    entorn.insert(QStringLiteral("BROWSER"), QStringLiteral(VISOR_COLOR " ") + morat.name());
    prova::ApilamentX apilament(x.display());
    ASSERT_NO_FATAL_FAILURE(engegar(apilament));

    // Ajuda > Ajuda, the last menu's first item.
    ASSERT_TRUE(prova::aturar_partida(entorn)) << "the run did not stop";
    ASSERT_TRUE(prova::triar_del_menu(entorn, {{"alt Left Down", 1}, {"Return", 0}}));
    const QByteArray visor = esperar_finestra(QStringLiteral("^Visor quibolet"));
    ASSERT_FALSE(visor.isEmpty()) << "the help page never showed";
    const QPoint c = geometria(visor).center();
    QString davant;
    QColor color;
    const bool vist = QTest::qWaitFor(
        [&] {
            davant = apilament.davant(c.x(), c.y());
            color = apilament.color(c.x(), c.y());
            return davant.startsWith(QStringLiteral("Visor ")) && prop(color, morat) &&
                   focus().startsWith(QStringLiteral("Visor "));
        },
        prova::espera_ms(10000));
    qInfo("help opened: stacking (topmost first) %s; at its centre \"%s\" %s; keyboard on \"%s\"",
          qUtf8Printable(apilament.visibles().join(QStringLiteral(" | "))), qUtf8Printable(davant),
          qUtf8Printable(color.name()), qUtf8Printable(focus()));
    ASSERT_TRUE(vist) << "the help page is not in front with the keyboard: at its centre \"" << davant.toStdString()
                      << "\" " << color.name().toStdString() << ", keyboard on \"" << focus().toStdString() << "\"";

    bool tornada = false;
    ASSERT_NO_FATAL_FAILURE(tancar_visor_i_tornar(apilament, c, davant, tornada));
    EXPECT_TRUE(tornada) << "the main window is not in front, kept on top, with the keyboard: \"" << davant.toStdString()
        << "\", keyboard on \"" << focus().toStdString() << "\"";
}

// A viewer whose window shows and closes while the program is busy, and which then ends: none of the program's
// looks saw its window, and the main window takes its place back all the same, kept on top, with the keyboard.
TEST_F(InformeProces, UnVisorTancatEntreDuesMiradesTornaElLlocAlPrograma)
{
    const QString fet = cami("visor-fet");
    entorn.insert(QStringLiteral("QUIBOLET_EDITOR"), QStringLiteral(VISOR_BREU " ") + fet);
    prova::ApilamentX apilament(x.display());
    ASSERT_NO_FATAL_FAILURE(engegar(apilament));

    obrir_informe();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(fet); }, prova::espera_ms(60000)))
        << "the viewer never showed and closed its window";
    const QList<QByteArray> principals = finestres(QStringLiteral("^QUIBOLET - "));
    ASSERT_FALSE(principals.isEmpty());
    const QPoint c = geometria(principals.first()).center();
    QString davant;
    const bool tornada = tornat(apilament, c, davant);
    qInfo("viewer ended: stacking %s; at the main window's centre \"%s\"; keyboard on \"%s\"",
          qUtf8Printable(apilament.visibles().join(QStringLiteral(" | "))), qUtf8Printable(davant),
          qUtf8Printable(focus()));
    EXPECT_TRUE(tornada) << "the main window is not in front, kept on top, with the keyboard: \"" << davant.toStdString()
                         << "\", keyboard on \"" << focus().toStdString() << "\", kept on top: "
                         << a_dalt(x.display(), principals.first());
}

} // namespace
