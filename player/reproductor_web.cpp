#include "player/reproductor_web.h"

#include "player/web/flash_web.h"
#include "text/cp1252.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QUrl>
#include <QWidget>

#include <unistd.h>

// Qt GUI's setter of the context that every GL context of the application shares.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

using VistaFn = decltype(&quibolet_flash_vista);
using CarregarFn = decltype(&quibolet_flash_carregar);
using PrecarregarFn = decltype(&quibolet_flash_precarregar);
using AturarFn = decltype(&quibolet_flash_aturar);
using EstatFn = decltype(&quibolet_flash_estat);
using MostratFn = decltype(&quibolet_flash_mostrat);

// The module takes a film as a file URL in UTF-8; a film loaded ahead is known again by it.
QByteArray url_film(const QString& film) { return QUrl::fromLocalFile(film).toString(QUrl::FullyEncoded).toUtf8(); }

// The web engine, as it loads with the module, looks for the context every GL context shares, and warns that it is
// loaded too late when there is none. Made just before the module loads, not at the program's start: asking Qt for
// it then would map the GL driver into every run, films or not.
void compartir_contextos_gl()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext(qApp);
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

std::string motiu_sense_vista_web(bool root, const QByteArray& sense_sandbox, const QByteArray& opcions_chromium)
{
    if (!root || sense_sandbox == "1" || opcions_chromium.split(' ').contains("--no-sandbox"))
        return {};
    return "the web engine does not run as root with its sandbox (QTWEBENGINE_DISABLE_SANDBOX=1 turns the sandbox "
           "off)";
}

ReproductorWeb::ReproductorWeb(const QString& carpeta)
    : carpeta_(carpeta), modul_(cp1252::de_qstring(carpeta), nom_modul_flash,
                                {"quibolet_flash_vista", "quibolet_flash_carregar", "quibolet_flash_precarregar",
                                 "quibolet_flash_aturar", "quibolet_flash_estat", "quibolet_flash_mostrat"})
{
}

QString ReproductorWeb::carpeta_instal_lada() { return QCoreApplication::applicationDirPath(); }

void ReproductorWeb::avisar(const std::string& per_que)
{
    if (!avisat_)
        qWarning("Flash: %s; films stay black", per_que.c_str());
    avisat_ = true;
}

QWidget* ReproductorWeb::crear_vista(QWidget* finestra)
{
    const std::string motiu = motiu_sense_vista_web(geteuid() == 0, qgetenv("QTWEBENGINE_DISABLE_SANDBOX"),
                                                    qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
    if (!motiu.empty()) {
        avisar(motiu);
        return nullptr;
    }
    // Only for a module that is there to load: without it no film plays, and nothing needs GL.
    if (QFileInfo::exists(carpeta_ + QLatin1Char('/') + QLatin1String(nom_modul_flash)))
        compartir_contextos_gl();
    const auto vista = modul_.funcio<VistaFn>("quibolet_flash_vista");
    if (!vista) {
        avisar("the film player cannot load (" + cp1252::a_utf8(modul_.error()) + ")");
        return nullptr;
    }
    const QByteArray ruffle = (carpeta_ + QStringLiteral("/ruffle")).toUtf8();
    return static_cast<QWidget*>(vista(finestra, ruffle.constData()));
}

void ReproductorWeb::carregar(QWidget* vista, const QString& film)
{
    if (const auto f = modul_.funcio<CarregarFn>("quibolet_flash_carregar"); f && vista)
        f(vista, url_film(film).constData());
}

void ReproductorWeb::precarregar(QWidget* vista, const QString& film)
{
    if (const auto f = modul_.funcio<PrecarregarFn>("quibolet_flash_precarregar"); f && vista)
        f(vista, url_film(film).constData());
}

void ReproductorWeb::aturar(QWidget* vista)
{
    if (const auto f = modul_.funcio<AturarFn>("quibolet_flash_aturar"); f && vista)
        f(vista);
}

bool ReproductorWeb::preparada(QWidget* vista)
{
    const auto f = modul_.funcio<EstatFn>("quibolet_flash_estat");
    return f && vista && f(vista) != 0;
}

bool ReproductorWeb::mostrant(QWidget* vista)
{
    const auto f = modul_.funcio<MostratFn>("quibolet_flash_mostrat");
    return !f || !vista || f(vista) != 0;
}
