/*
 * Shows Flash films in a Qt WebEngine view by running Ruffle inside a page built here as a string.
 * Creating the view checks for ruffle.js, sets up the page and starts its load, which ends later
 * in the event loop. A film asked for meanwhile waits as a property on the view, and the load
 * handler starts it. After that, each request goes straight to the page's quibolet_carregar
 * through runJavaScript. That state lives on the view, not in the class, which keeps just the
 * folder.
 */
#include "player/web/reproductor_ruffle.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// The page's errors go to the program's log.
class PaginaFlash : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel nivell, const QString& missatge, int linia,
                                  const QString& font) override
    {
        // Errors are logged in every run. The other levels need the variable to be set, and an
        // empty value counts as set.
        if (nivell == ErrorMessageLevel || qEnvironmentVariableIsSet("QUIBOLET_FLASH_REGISTRE"))
            qWarning("Flash: %s (%s:%d)", qUtf8Printable(missatge), qUtf8Printable(font), linia);
    }
};

// A text as a JavaScript string literal.
QString literal_js(const QString& text)
{
    // JSON does the escaping: the text a"b becomes ["a\"b"], and dropping the first and last
    // character leaves the quoted literal.
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// The page: black, one player over the whole view, no overlays (the film starts at once, sound too), and
// fetch() of file URLs answered by file reads.
QString pagina(const QUrl& carpeta)
{
    // The text goes through arg(), so a new % followed by a digit in it would be taken as a
    // placeholder; the CSS "100%" is followed by ; or } and stays as it is. The fetch()
    // replacement labels .wasm as application/wasm because streaming compilation refuses other
    // types. The player is created at the first film and reused for later ones.
    return QStringLiteral(R"(<!doctype html>
<html><head><meta charset="utf-8">
<style>html,body{margin:0;width:100%;height:100%;background:#000;overflow:hidden}
ruffle-player{display:block;width:100%;height:100%}</style>
<script>
(function () {
  const original = window.fetch.bind(window);
  window.fetch = function (recurs, opcions) {
    const url = new URL(recurs instanceof Request ? recurs.url : String(recurs), document.baseURI);
    if (url.protocol !== "file:")
      return original(recurs, opcions);
    return new Promise(function (resol, rebutja) {
      const x = new XMLHttpRequest();
      x.open("GET", url.href);
      x.responseType = "arraybuffer";
      x.onload = function () {
        if (!x.response) { rebutja(new TypeError("cannot read " + url.href)); return; }
        const tipus = url.pathname.endsWith(".wasm") ? "application/wasm"
                    : url.pathname.endsWith(".js") ? "text/javascript" : "application/x-shockwave-flash";
        resol(new Response(x.response, {status: 200, headers: {"Content-Type": tipus}}));
      };
      x.onerror = function () { rebutja(new TypeError("cannot read " + url.href)); };
      x.send();
    });
  };
})();
window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = {
  publicPath: %1, polyfills: false, autoplay: "on", unmuteOverlay: "hidden", splashScreen: false,
  letterbox: "on", contextMenu: "off", showSwfDownload: false, warnOnUnsupportedContent: false
};
window.quibolet_peli = null;
window.quibolet_estat = "";
function quibolet_carregar(url) {
  if (!window.quibolet_peli) {
    window.quibolet_peli = window.RufflePlayer.newest().createPlayer();
    document.body.appendChild(window.quibolet_peli);
  }
  window.quibolet_estat = "carregant";
  window.quibolet_peli.load({url: url}).then(function () { window.quibolet_estat = "carregada"; },
                                             function (e) { window.quibolet_estat = "error: " + e; });
}
</script>
<script src="ruffle.js"></script>
</head><body></body></html>
)")
        .arg(literal_js(carpeta.toString(QUrl::FullyEncoded)));
}

} // namespace

ReproductorRuffle::ReproductorRuffle(QString carpeta) : carpeta_(std::move(carpeta)) {}

QString ReproductorRuffle::carpeta_instal_lada()
{
    // Needs the application object to exist, as the path comes from it.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ruffle");
}

QWidget* ReproductorRuffle::crear_vista(QWidget* finestra)
{
    if (!QFileInfo(carpeta_ + QStringLiteral("/ruffle.js")).isFile()) {
        qWarning("Flash: Ruffle is not in %s", qUtf8Printable(carpeta_));
        return nullptr;
    }
    auto* vista = new QWebEngineView(finestra);
    // Set before settings() is called below, because the view hands out the settings of its
    // current page. The view is the page's parent and deletes it.
    vista->setPage(new PaginaFlash(vista));
    vista->setObjectName(QStringLiteral("vista_flash"));
    QWebEngineSettings* s = vista->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // Lets a film start with its sound before any click or key press.
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    vista->page()->setBackgroundColor(Qt::black);
    vista->setContextMenuPolicy(Qt::NoContextMenu);
    // The final slash makes "ruffle.js" resolve inside the folder: from /x/ruffle/ it gives
    // /x/ruffle/ruffle.js, but from /x/ruffle it would give /x/ruffle.js.
    const QUrl base = QUrl::fromLocalFile(QFileInfo(carpeta_).absoluteFilePath() + QStringLiteral("/"));
    vista->setProperty("quibolet_carregada", false);
    QObject::connect(vista, &QWebEngineView::loadFinished, vista, [vista](bool) {
        vista->setProperty("quibolet_carregada", true);
        const QString pendent = vista->property("quibolet_pendent").toString();
        // Empty when no film was asked for before the load ended.
        if (!pendent.isEmpty())
            vista->page()->runJavaScript(QStringLiteral("quibolet_carregar(%1)").arg(literal_js(pendent)));
    });
    vista->setHtml(pagina(base), base);
    return vista;
}

void ReproductorRuffle::carregar(QWidget* vista, const QString& film)
{
    // Null for a null pointer or another kind of widget, and the request is then dropped.
    auto* v = qobject_cast<QWebEngineView*>(vista);
    if (!v)
        return;
    const QString url = QUrl::fromLocalFile(film).toString(QUrl::FullyEncoded);
    // Stored before the readiness test so that the load handler finds it. There is one slot: of
    // several films asked for during the load, the last one plays.
    v->setProperty("quibolet_pendent", url);
    if (v->property("quibolet_carregada").toBool())
        v->page()->runJavaScript(QStringLiteral("quibolet_carregar(%1)").arg(literal_js(url)));
}
