#include "player/informe.h"

#include "core/textos/textos.h"
#include "platform/caixes.h"
#include "platform/camins.h"
#include "platform/ini.h"
#include "platform/programes.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
const std::string crlf = "\r\n";
} // namespace

std::string resum_informe(const DadesInforme& i)
{
    std::string r;
    r.reserve(512);
    r += std::string(30, '*') + crlf;
    r += "**     " + missatge(21) + "       **" + crlf;
    r += std::string(30, '*') + crlf;
    r += missatge(28) + " = \t" + i.nom_exercici + crlf;
    r += missatge(23) + " =\t" + vb::str(i.durada) + crlf;
    r += missatge(24) + " =\t" + vb::str(i.n_preguntes) + crlf;
    r += missatge(25) + " =\t" + vb::str(i.n_respostes) + crlf;
    r += missatge(26) + " =\t\t" + vb::str(i.n_be) + crlf;
    r += missatge(27) + " =\t" + vb::str(i.n_mal) + crlf;
    r += missatge(29) + " =" + vb::str(i.n_no_respostes) + crlf;
    r += crlf;
    return r;
}

std::string cos_informe(const DadesInforme& informe, const std::string& informe_detall)
{
    std::string r;
    r.reserve(informe_detall.size() + 600);
    r += informe_detall;
    r += crlf;
    r += resum_informe(informe);
    return r;
}

std::string text_informe(const DadesInforme& informe, const std::string& cos)
{
    std::string r;
    r.reserve(cos.size() + 200);
    r += missatge(20) + crlf + informe.data_hora + crlf + crlf + crlf;
    r += std::string(32, '*') + crlf;
    r += "**      " + missatge(22) + "      **" + crlf;
    // No line end here: every record of the log starts with one.
    r += std::string(32, '*');
    r += cos;
    return r;
}

std::string prep_informe(const DadesInforme& informe, const std::string& informe_detall, Caixes& caixes)
{
    caixes.mostrar(informe_detall, Caixes::Botons::ok, Caixes::Icona::cap);
    return cos_informe(informe, informe_detall);
}

InformeObert obrir_informe_editor(programes::Programes& programes, const std::string& text)
{
    QTemporaryFile fitxer(QDir::tempPath() + QStringLiteral("/quibolet-informe-XXXXXX.txt"));
    // The editor opens it after we are gone from this call; the system's temporary folder clears it later.
    fitxer.setAutoRemove(false);
    if (!fitxer.open())
        return {};
    fitxer.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString contingut = cp1252::a_qstring(text);
    contingut.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QByteArray bytes = contingut.toUtf8();
    if (fitxer.write(bytes) != bytes.size() || !fitxer.flush()) {
        fitxer.remove();
        return {};
    }
    const QString cami = fitxer.fileName();
    fitxer.close();

    QStringList ordre = QProcess::splitCommand(qEnvironmentVariable("QUIBOLET_EDITOR"));
    // A bare name is looked for on PATH, as a shell would (the start itself searches nowhere); a name with a
    // '/' is a path as it is, and a name found nowhere is left to fail to start.
    if (!ordre.isEmpty() && !ordre.first().contains(QLatin1Char('/')))
        if (const QString trobat = QStandardPaths::findExecutable(ordre.first()); !trobat.isEmpty())
            ordre.first() = trobat;
    const programes::Handle h = !ordre.isEmpty()
                                    ? programes.iniciar_programa(ordre.first(), ordre.mid(1) << cami, {})
                                    : programes.obrir_document(cami);
    return {cami, h};
}

bool desar_informe_flag(int16_t informe_flag)
{
    return ini::escriure(camins::carpeta_programa() + "/quibolet.ini", "inici", "informe_flag",
                         informe_flag != 0 ? "-1" : "0");
}
