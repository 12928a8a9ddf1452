#pragma once
// The real program's menus worked from the keyboard, and the report of a run as the teacher asks for it so: Esc,
// then Opcions > Informe > Veure Informe. The program was started with its boxes written down (QUIBOLET_CAIXES:
// the log's box takes no answer) and with an editor that takes the report into a folder (editor_que_s_endu).
#include "support/apilament_x.h"
#include "support/espera_carrega.h"
#include "support/xvfb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>

#include <initializer_list>
#include <iostream>

namespace prova {

// QUIBOLET_EDITOR's command that takes the report file into `carpeta`: the program leaves it to its editor, and
// the test's folder takes it along.
inline QString editor_que_s_endu(const QString& carpeta) { return QStringLiteral("/bin/mv -t ") + carpeta; }

// Keys that work a menu, each group sent at once once the one before had its effect: `menus` is how many menus it
// leaves shown (the bar's drop-down opened, a submenu opened, 0 once an item is chosen). A key that only moves
// within a menu or along the bar shows nothing of itself, and needs no wait: the keys reach the program in the
// order sent, and Qt hands each to the menu open then.
struct PasMenu {
    const char* tecles; // xdotool's names, separated by blanks
    int menus;
};

// The steps sent on the X server `entorn` names, each waited for; false, with the step named on the standard error,
// when one has not had its effect within the wait.
inline bool triar_del_menu(const QProcessEnvironment& entorn, std::initializer_list<PasMenu> passos)
{
    ApilamentX apilament(entorn.value(QStringLiteral("DISPLAY")));
    for (const PasMenu& pas : passos) {
        const QStringList tecles = QString::fromLatin1(pas.tecles).split(QLatin1Char(' '));
        if (!xdotool(entorn, QStringList{QStringLiteral("key")} + tecles) ||
            !QTest::qWaitFor([&] { return apilament.menus("Quibolet") == pas.menus; }, espera_ms(10000))) {
            std::cerr << "the keys " << pas.tecles << " did not leave " << pas.menus << " menus shown\n";
            return false;
        }
    }
    return true;
}

// The run stopped (Esc): true once the main window is back between runs, named after its exercise, with the
// keyboard. Its native window is made again as it leaves the run's layer, and a key sent before the new one has the
// keyboard reaches none of the program's windows.
inline bool aturar_partida(const QProcessEnvironment& entorn)
{
    xdotool(entorn, {QStringLiteral("key"), QStringLiteral("Escape")});
    const auto eina = [&](const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(entorn);
        p.start(QStringLiteral("xdotool"), args);
        return p.waitForFinished(espera_ms(10000)) ? p.readAllStandardOutput().trimmed() : QByteArray();
    };
    return QTest::qWaitFor(
        [&] {
            return !eina({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                          QStringLiteral("^QUIBOLET - ")})
                        .isEmpty() &&
                   eina({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")}).startsWith("QUIBOLET - ");
        },
        espera_ms(20000));
}

// The run stopped, and Opcions > Informe > Veure Informe from the keyboard (Opcions' fifth item opens Informe,
// whose first item is Veure Informe); false, said on the standard error, when a step had not its effect.
inline bool triar_veure_informe(const QProcessEnvironment& entorn)
{
    if (!aturar_partida(entorn)) {
        std::cerr << "the run did not stop\n";
        return false;
    }
    return triar_del_menu(entorn, {{"alt Down", 1}, {"Down Down Down Down Right", 2}, {"Return", 0}});
}

// The run stopped and the report asked for: its text once the editor has copied it into `carpeta` ("" when none
// came).
inline QString informe_des_del_menu(const QProcessEnvironment& entorn, const QString& carpeta)
{
    QString text;
    const auto llegir = [&] {
        const QStringList f = QDir(carpeta).entryList(QDir::Files);
        QFile fitxer(carpeta + QLatin1Char('/') + f.value(0));
        text = !f.isEmpty() && fitxer.open(QIODevice::ReadOnly) ? QString::fromUtf8(fitxer.readAll()) : QString();
        return !text.isEmpty();
    };
    if (triar_veure_informe(entorn))
        (void)QTest::qWaitFor(llegir, espera_ms(10000));
    return text;
}

} // namespace prova
