#pragma once
// The report of a run of the real program, as the teacher asks for it from the keyboard: Esc, then Opcions > Informe
// > Veure Informe. The program was started with its boxes written down (QUIBOLET_CAIXES: the log's box takes no
// answer) and with an editor that copies the report into a folder (editor_que_copia).
#include "support/espera_carrega.h"
#include "support/xvfb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>

namespace prova {

// QUIBOLET_EDITOR's command that copies the report file into `carpeta`.
inline QString editor_que_copia(const QString& carpeta) { return QStringLiteral("/bin/cp -t ") + carpeta; }

// The run stopped and the report asked for: its text once the editor has copied it into `carpeta` ("" when none
// came). Keys paced by a fixed pause can outrun the menus on a busy machine: the whole way is taken again, from Esc
// (which also closes a menu left open), until the report comes.
inline QString informe_des_del_menu(const QProcessEnvironment& entorn, const QString& carpeta)
{
    QString text;
    const auto llegir = [&] {
        const QStringList f = QDir(carpeta).entryList(QDir::Files);
        QFile fitxer(carpeta + QLatin1Char('/') + f.value(0));
        text = !f.isEmpty() && fitxer.open(QIODevice::ReadOnly) ? QString::fromUtf8(fitxer.readAll()) : QString();
        return !text.isEmpty();
    };
    for (int intent = 0; intent < 4 && !llegir(); ++intent) {
        xdotool(entorn, {QStringLiteral("key"), QStringLiteral("Escape")});
        // The menus are there once the window is named after its exercise again.
        (void)QTest::qWaitFor(
            [&] {
                QProcess p;
                p.setProcessEnvironment(entorn);
                p.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                    QStringLiteral("--name"), QStringLiteral("^QUIBOLET - ")});
                return p.waitForFinished(espera_ms(10000)) && !p.readAllStandardOutput().trimmed().isEmpty();
            },
            espera_ms(20000));
        for (const char* tecla : {"alt", "Down", "Down", "Down", "Down", "Down", "Right", "Return"}) {
            xdotool(entorn, {QStringLiteral("key"), QString::fromLatin1(tecla)});
            QTest::qWait(300);
        }
        (void)QTest::qWaitFor(llegir, espera_ms(10000));
    }
    return text;
}

} // namespace prova
