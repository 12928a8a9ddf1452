// The film player module: Ruffle in a Qt WebEngine view. The page is a file of Ruffle's folder's origin: Ruffle
// fetches its code and the film with fetch(), which a file page cannot use, so the page answers fetches of files
// itself, through the file reads that such a page may make.
#include "player/web/flash_web.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMetaObject>
#include <QFileInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrl>
#include <QWindow>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <optional>

#define FLASH_EXPORTA extern "C" __attribute__((visibility("default")))

namespace {

// A text as a JavaScript string literal.
QString literal_js(const QString& text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// The number of the film a message of the page's ("<davant><number>") is about; none for another message.
std::optional<int> film_del_missatge(const QString& missatge, QStringView davant)
{
    if (!missatge.startsWith(davant))
        return std::nullopt;
    return QStringView(missatge).mid(davant.size()).toInt();
}

// Why a film's file cannot play, for its line on the error output.
const char* per_que_no_es_pot_reproduir(const QString& cami)
{
    QFile fitxer(cami);
    return !fitxer.exists()                      ? "no such file"
           : !fitxer.open(QIODevice::ReadOnly) ? "the file cannot be read"
                                               : "not a Flash film that Ruffle can play";
}

// The page: black, one player over the whole view, no overlays (the film starts at once, sound too), and fetch()
// of file URLs answered by file reads. quibolet_preparar plays a blank film of one black frame (25 bytes) twice,
// so that Ruffle's code is fetched and compiled, and its player made once more over the compiled code, before
// the first real film (whose load then takes less time); the page tells that, each film's first frame, and a film
// that cannot play, on its console. Where the page has no WebGL, Ruffle draws on its canvas from the start. The
// run's first film can be loaded ahead into a second, hidden player: its presentation then only uncovers it and
// plays it.
QString pagina(const QUrl& carpeta)
{
    return QStringLiteral(R"(<!doctype html>
<html><head><meta charset="utf-8">
<style>html,body{margin:0;width:100%;height:100%;background:#000;overflow:hidden}
ruffle-player{display:block;background:#000;position:absolute;left:0;top:0;width:100%;height:100%}
.amagat{visibility:hidden}.gastat{display:none}</style>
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
// Without WebGL (the engine refuses a GL drawn by the processor) Ruffle would try its GL renderers again at
// every film's load before it falls back to its canvas: the canvas is asked for at once.
(function () {
  const c = document.createElement("canvas");
  if (!c.getContext("webgl2") && !c.getContext("webgl"))
    window.RufflePlayer.config.preferredRenderer = "canvas";
})();
// Two players over the whole page, one shown: films load into quibolet_peli; the other, hidden, is where a film
// is loaded ahead, and the two swap when that film is presented. A player is never taken out of the page (Ruffle's
// instance would still be called after its end): a new load replaces its instance.
window.quibolet_peli = null;
window.quibolet_reserva = null;
window.quibolet_estat = "";
window.quibolet_film = 0;
// A film Ruffle cannot play (a file it cannot read, or not a film) makes its player show Ruffle's own error panel,
// English text and links, in place of the film, and leaves that player spent for good. The panel is hidden as it
// comes, before the page draws again; the film is told failed on the console, and a new player takes the spent
// one's place at the next film.
function quibolet_nou_player(amagat) {
  const p = window.RufflePlayer.newest().createPlayer();
  if (amagat)
    p.classList.add("amagat");
  new MutationObserver(function (canvis, observador) {
    if (p.shadowRoot.getElementById("panic")) {
      observador.disconnect();
      quibolet_gastar(p);
    }
  }).observe(p.shadowRoot, {childList: true, subtree: true});
  document.body.appendChild(p);
  return p;
}
function quibolet_gastar(p) {
  if (p.classList.contains("gastat"))
    return;
  p.classList.add("gastat");
  if (window.quibolet_reserva === p)
    window.quibolet_reserva = null;
  if (window.quibolet_peli === p) {
    window.quibolet_peli = null;
    quibolet_fallat(p.quibolet_n);
  }
  p.dispatchEvent(new CustomEvent("quibolet:gastat"));
}
function quibolet_fallat(n) {
  window.quibolet_estat = "fallada";
  console.info("quibolet:fallat " + n);
}
// Ends with true once the film loading in player p has its data in, false once the player is spent.
function quibolet_resultat(p) {
  return new Promise(function (fet) {
    const llesta = function () { p.removeEventListener("quibolet:gastat", gastat); fet(true); };
    const gastat = function () { p.removeEventListener("loadeddata", llesta); fet(false); };
    p.addEventListener("loadeddata", llesta, {once: true});
    p.addEventListener("quibolet:gastat", gastat, {once: true});
  });
}
function quibolet_player() {
  if (!window.quibolet_peli)
    window.quibolet_peli = quibolet_nou_player(false);
  return window.quibolet_peli;
}
// Loads go one after another: a film asked for while the blank one loads must not be replaced by it. Loads ahead
// go one after another too, after the loads asked for before them.
window.quibolet_cua = Promise.resolve();
window.quibolet_cua_avanc = Promise.resolve();
// The film loaded ahead and not yet presented: {url, player, llesta (its data is in), fallada (Ruffle cannot play
// it), promesa}.
window.quibolet_avanc = null;
// The film's first frame, shown in this page frame, has been drawn at the next.
function quibolet_mostrat(n) {
  window.quibolet_estat = "carregada";
  requestAnimationFrame(function () { console.info("quibolet:fotograma " + n); });
}
// Starts the film in player p, hidden and paused before its first frame, from that frame two page frames later,
// once the page shows: Ruffle's own tick in between, whichever order its frame callback and this one take, counts
// the time since its last tick (spent hidden) as paused time, which would otherwise run the film's timeline ahead
// by as much. Ruffle runs the first frame at its first tick a frame's time (at the film's rate) after play(); until
// then it draws a stage without the film's background, white. The player stays hidden till the page frame after
// that tick, so that every page frame before the film's is black, and the film is told drawn a frame later.
function quibolet_engegar(p, n) {
  requestAnimationFrame(function () {
    requestAnimationFrame(function (inici) {
      if (window.quibolet_film !== n)
        return;
      p.play();
      const periode = 1000 / ((p.metadata && p.metadata.frameRate) || 24);
      const mostrar = function (passat) {
        requestAnimationFrame(function (ara) {
          if (!passat) {
            mostrar(ara - inici >= periode);
            return;
          }
          p.classList.remove("amagat");
          quibolet_mostrat(n);
        });
      };
      mostrar(false);
    });
  });
}
function quibolet_carregar(url, n) {
  window.quibolet_estat = "carregant";
  window.quibolet_film = n;
  const a = window.quibolet_avanc && window.quibolet_avanc.url === url ? window.quibolet_avanc : null;
  if (a)
    window.quibolet_avanc = null;
  window.quibolet_cua = window.quibolet_cua.then(function () { return a ? a.promesa : null; }).then(function () {
    if (window.quibolet_film !== n)
      return;
    if (a && a.fallada) {
      if (window.quibolet_peli)
        window.quibolet_peli.pause();
      quibolet_fallat(n);
      return;
    }
    if (a && a.llesta) {
      const abans = quibolet_player();
      abans.pause();
      abans.classList.add("amagat");
      window.quibolet_reserva = abans;
      window.quibolet_peli = a.player;
      a.player.quibolet_n = n;
      quibolet_engegar(a.player, n);
      return;
    }
    // Any other film comes in as one loaded ahead does, hidden and paused before its first frame (autoplay off:
    // a stop, or another film, that comes meanwhile leaves it unplayed), and starts as such a film once its data
    // is in. The queue goes on once the load has begun.
    const p = quibolet_player();
    p.quibolet_n = n;
    p.classList.add("amagat");
    const resultat = quibolet_resultat(p);
    return p.load({url: url, autoplay: "off"}).then(function () {
      resultat.then(function (be) {
        if (be && window.quibolet_film === n)
          quibolet_engegar(p, n);
      });
    }, function () { quibolet_gastar(p); });
  }).catch(function (e) { window.quibolet_estat = "error: " + e; });
}
function quibolet_aturar(url, n) {
  window.quibolet_film = n;
  if (window.quibolet_peli)
    window.quibolet_peli.pause();
  window.quibolet_estat = "";
}
// Loads the film at url into the hidden player, paused before its first frame (autoplay off: its timeline, and
// so its sounds, start at play()); a film loaded ahead before and not presented is replaced. The promise ends
// when the film's data is in, or Ruffle cannot play it (it is told failed when presented), or the film was given
// up on (it then loads as any other).
function quibolet_precarregar(url) {
  const a = {url: url, player: null, llesta: false, fallada: false};
  window.quibolet_avanc = a;
  a.promesa = window.quibolet_cua_avanc = Promise.all([window.quibolet_cua, window.quibolet_cua_avanc]).then(function () {
    if (window.quibolet_avanc !== a)
      return;
    if (!window.quibolet_reserva)
      window.quibolet_reserva = quibolet_nou_player(true);
    const p = a.player = window.quibolet_reserva;
    return new Promise(function (fet) {
      let decidit = false;
      const acabar = function (be) {
        if (!decidit) {
          a.llesta = be === true;
          a.fallada = be === false;
        }
        decidit = true;
        fet();
      };
      quibolet_resultat(p).then(acabar);
      p.load({url: url, autoplay: "off"}).catch(function () { quibolet_gastar(p); });
      setTimeout(acabar, 10000);
    });
  }).catch(function () {});
  return a.promesa;
}
function quibolet_preparar(avanc) {
  const buida = new Uint8Array([70, 87, 83, 10, 25, 0, 0, 0, 48, 10, 0, 160, 0, 12, 1, 0, 67, 2, 0, 0, 0, 64, 0,
                                0, 0]);
  const fet = function () { console.info("quibolet:preparada"); };
  window.quibolet_cua = window.quibolet_cua.then(function () {
    return quibolet_player().load({data: buida.buffer.slice(0)}).then(function () {
      return quibolet_player().load({data: buida.buffer.slice(0)});
    }).catch(function () {});
  });
  (avanc ? quibolet_precarregar(avanc) : window.quibolet_cua).then(fet, fet);
}
</script>
<script src="ruffle.js"></script>
</head><body></body></html>
)")
        .arg(literal_js(carpeta.toString(QUrl::FullyEncoded)));
}

// The view with its page's state, and a black cover over it from a film's load (or stop) to the film's first
// frame: on its way back to the screen the page would show the last frame of the film before for a moment. The
// page's errors go to the program's log.
class VistaFlash : public QWebEngineView {
public:
    explicit VistaFlash(QWidget* pare) : QWebEngineView(pare)
    {
        setPage(new Pagina(this));
        tapa = new QWidget(this);
        tapa->setObjectName(QStringLiteral("tapa_flash"));
        tapa->setAutoFillBackground(true);
        QPalette p = tapa->palette();
        p.setColor(QPalette::Window, Qt::black);
        tapa->setPalette(p);
        tapa->setGeometry(rect());
        tapa->raise();
        window()->installEventFilter(this);
        vigilar_finestra();
    }

    int estat = 0; // as quibolet_flash_estat
    bool carregada = false;
    QString pendent;
    int film = 0; // the number of the last film asked for
    QWidget* tapa = nullptr;
    bool vist = false; // the film is on the screen: see eventFilter

    QString avanc; // the film to load ahead once the page is in
    // A call of the page's functions with a URL ("": none) and the number of the last film asked for.
    void executar(const QString& funcio, const QString& url = {})
    {
        page()->runJavaScript(funcio + QLatin1Char('(') + literal_js(url) + QStringLiteral(", %1)").arg(film));
    }
    void tapar()
    {
        quadres = 0;
        vist = false;
        tapa->show();
        tapa->raise();
    }
    bool fallat = false; // the film asked for last cannot play: it stays covered
    // The page has told the film asked for last drawn, or turned down.
    bool dit = true;
    // Told once, with the film's file and why.
    void no_es_pot_reproduir()
    {
        if (fallat)
            return;
        fallat = true;
        tapar();
        const QString cami = QUrl(pendent).toLocalFile();
        qWarning("Flash: the film %s cannot play (%s); its window stays black for its time", qUtf8Printable(cami),
                 per_que_no_es_pot_reproduir(cami));
    }
    // The film asked for last is left for another, or for none. On a busy machine Ruffle may not have decided on it
    // by the end of its time (its window stayed black): it is named all the same, as one that cannot play is.
    void deixar_film()
    {
        if (!dit && !pendent.isEmpty())
            qWarning("Flash: the film %s did not show in its time (Ruffle had neither drawn it nor turned it down "
                     "yet); its window stayed black",
                     qUtf8Printable(QUrl(pendent).toLocalFile()));
        dit = true;
    }
    // The page has drawn the film's first frame; the window shows it once the engine's render widget has drawn
    // twice more (the first of its frames after a hidden spell can still be the old one). However long those take:
    // on a loaded machine the engine's frames can come seconds apart, and lifting the cover before them shows the
    // view's last frame (the film before, or white). Only where the render widget could not be watched does the
    // cover go after a while.
    void destapar()
    {
        quadres = 2;
        if (connectat_)
            return;
        const int n = film;
        QTimer::singleShot(1500, this, [this, n] {
            if (n == film && quadres > 0)
                tapa->hide();
        });
    }
    int quadres = 0;

protected:
    // The cover's hiding only marks the window's area dirty: the window paints it into its backing store and
    // flushes that to the X server at its next sync, which a busy machine's event loop runs late, and a window not
    // yet exposed (the first film's, just shown) not at all until its first expose. The film counts as on the
    // screen once a sync has run with the cover hidden and the window mapped, that is after the window's next
    // update request (the widget's own, or its native window's) or expose; the sync paints and flushes within that
    // event, so the check comes after it.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        QWidget* w = window();
        if (o == w && e->type() == QEvent::Show)
            vigilar_finestra();
        const bool sincronitza = (o == w || (natiu_ && o == natiu_)) &&
                                 (e->type() == QEvent::UpdateRequest || e->type() == QEvent::Expose);
        if (sincronitza && !vist && tapa->isHidden() && !pendent.isEmpty())
            QMetaObject::invokeMethod(this, [this, n = film] {
                if (n == film && tapa->isHidden() && window()->testAttribute(Qt::WA_Mapped) && window()->isVisible())
                    vist = true;
            }, Qt::QueuedConnection);
        return QWebEngineView::eventFilter(o, e);
    }

    void resizeEvent(QResizeEvent* e) override
    {
        QWebEngineView::resizeEvent(e);
        tapa->setGeometry(rect());
    }
    void childEvent(QChildEvent* e) override
    {
        // The engine's own render widget comes after the cover: the cover stays above it.
        QWebEngineView::childEvent(e);
        if (e->added() && tapa && e->child() != tapa && tapa->isVisible())
            QMetaObject::invokeMethod(tapa, [t = tapa] { t->raise(); }, Qt::QueuedConnection);
        if (auto* q = qobject_cast<QQuickWidget*>(e->child()); q && e->polished() && !connectat_) {
            connectat_ = true;
            QObject::connect(q->quickWindow(), &QQuickWindow::afterRendering, this, [this] {
                if (quadres > 0 && --quadres == 0)
                    tapa->hide();
            }, Qt::QueuedConnection);
        }
    }

private:
    bool connectat_ = false;
    QPointer<QWindow> natiu_; // the window's native window watched

    // The window's native window is made at its first show.
    void vigilar_finestra()
    {
        QWindow* h = window()->windowHandle();
        if (h && h != natiu_) {
            natiu_ = h;
            h->installEventFilter(this);
        }
    }

    class Pagina : public QWebEnginePage {
    public:
        explicit Pagina(VistaFlash* vista) : QWebEnginePage(vista), vista_(vista) {}

    protected:
        // Once the page is in, it goes nowhere: a link in one of Ruffle's panels, or a film's own call to open an
        // address, would replace the player.
        bool acceptNavigationRequest(const QUrl&, NavigationType, bool principal) override
        {
            return principal && !vista_->carregada;
        }
        void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel nivell, const QString& missatge, int linia,
                                      const QString& font) override
        {
            if (missatge == QStringLiteral("quibolet:preparada")) {
                if (vista_->estat == 0)
                    vista_->estat = 1;
                return;
            }
            if (const std::optional<int> n = film_del_missatge(missatge, u"quibolet:fotograma ")) {
                if (*n == vista_->film && !vista_->pendent.isEmpty()) {
                    vista_->dit = true;
                    vista_->destapar();
                }
                return;
            }
            if (const std::optional<int> n = film_del_missatge(missatge, u"quibolet:fallat ")) {
                if (*n == vista_->film && !vista_->pendent.isEmpty()) {
                    vista_->dit = true;
                    vista_->no_es_pot_reproduir();
                }
                return;
            }
            // Ruffle's player left by a new film's load still gets a call of its own, which its code throws at
            // as an error: harmless, the new film plays.
            const bool soroll = missatge.contains(QStringLiteral("closure invoked recursively or after being dropped"));
            if ((nivell == ErrorMessageLevel && !soroll) || qEnvironmentVariableIsSet("QUIBOLET_FLASH_REGISTRE"))
                qWarning("Flash: %s (%s:%d)", qUtf8Printable(missatge), qUtf8Printable(font), linia);
        }

    private:
        VistaFlash* vista_;
    };
};

// The page that cannot play: hidden, so that the window behind it (black) shows.
void deixar_negra(VistaFlash* v, const char* per_que)
{
    if (v->estat != -1)
        qWarning("Flash: the film view cannot play (%s); the Flash window stays black", per_que);
    v->estat = -1;
    v->hide();
}

// The boundary passes a view as the address of its QWidget.
VistaFlash* vista_de(void* vista) { return static_cast<VistaFlash*>(static_cast<QWidget*>(vista)); }

// True when GL is drawn by the processor (Mesa's llvmpipe, softpipe or swrast; SwiftShader), or there is none.
bool gl_per_programari(QOpenGLContext* context)
{
    if (!context->isValid())
        return true;
    QOffscreenSurface superficie;
    superficie.setFormat(context->format());
    superficie.create();
    if (!context->makeCurrent(&superficie))
        return true;
    const auto* text = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
    const QByteArray renderer = QByteArray(text ? text : "").toLower();
    context->doneCurrent();
    for (const char* nom : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader"})
        if (renderer.contains(nom))
            return true;
    return false;
}

// The web engine hands its frames to the window through textures of the context every context shares, which the
// program makes before it loads this module (the web engine looks for it as it loads; ReproductorWeb).
// Where GL is a software rasterizer, every frame of the film would go through it twice (the engine's compositor,
// then the view's scene) on the program's main thread, and a film's first frame reached the screen seconds late:
// the view then draws with Qt Quick's own software renderer, and the engine composites in software too (it does
// so by itself under that renderer). A Qt Quick backend the user chose is kept.
void triar_renderitzador()
{
    static bool fet = false;
    if (fet)
        return;
    fet = true;
    QOpenGLContext* context = QOpenGLContext::globalShareContext();
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND") &&
        (!context || gl_per_programari(context)))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

// The web engine tells the whole of its start (its GL set-up, its Chromium switches: some twenty lines) as
// information on the error output, at every program start that prepares a film, where it buried the program's own
// lines. It is told only with the film's diagnostics asked for (QUIBOLET_FLASH_REGISTRE); its warnings always.
QLoggingCategory::CategoryFilter filtre_anterior = nullptr;

void filtrar_inici_motor(QLoggingCategory* categoria)
{
    if (filtre_anterior)
        filtre_anterior(categoria);
    if (qstrcmp(categoria->categoryName(), "qt.webenginecontext") == 0) {
        categoria->setEnabled(QtDebugMsg, false);
        categoria->setEnabled(QtInfoMsg, false);
    }
}

void callar_inici_motor()
{
    static bool fet = false;
    if (fet || qEnvironmentVariableIsSet("QUIBOLET_FLASH_REGISTRE"))
        return;
    fet = true;
    filtre_anterior = QLoggingCategory::installFilter(filtrar_inici_motor);
}

// The web engine runs a hidden page's timers and animation frames slowly or not at all: the page, and Ruffle's
// player in it, would only get ready once the window shows. Work done ahead of a film (the page's preparation, a
// film loaded ahead) is done with the page counted as shown; the window's next show and hide set it again.
void treballar_amagada(VistaFlash* v)
{
    if (!v->isVisible())
        v->page()->setVisible(true);
}

VistaFlash* nova_vista(QWidget* finestra, const QString& carpeta)
{
    if (!QFileInfo(carpeta + QStringLiteral("/ruffle.js")).isFile()) {
        qWarning("Flash: Ruffle is not in %s (scripts/install-deps.sh fetches it, and a build of the program puts it "
                 "there)",
                 qUtf8Printable(carpeta));
        return nullptr;
    }
    triar_renderitzador();
    callar_inici_motor();
    auto* vista = new VistaFlash(finestra);
    vista->setObjectName(QStringLiteral("vista_flash"));
    QWebEngineSettings* s = vista->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    vista->page()->setBackgroundColor(Qt::black);
    vista->setContextMenuPolicy(Qt::NoContextMenu);
    QObject::connect(vista, &QWebEngineView::loadFinished, vista, [vista](bool be) {
        if (!be) {
            deixar_negra(vista, "its page did not load");
            return;
        }
        vista->carregada = true;
        vista->executar(QStringLiteral("quibolet_preparar"), vista->avanc);
        if (!vista->pendent.isEmpty())
            vista->executar(QStringLiteral("quibolet_carregar"), vista->pendent);
    });
    QObject::connect(vista->page(), &QWebEnginePage::renderProcessTerminated, vista,
                     [vista](QWebEnginePage::RenderProcessTerminationStatus estat, int) {
                         if (estat != QWebEnginePage::NormalTerminationStatus)
                             deixar_negra(vista, "its renderer ended");
                     });
    const QUrl base = QUrl::fromLocalFile(QFileInfo(carpeta).absoluteFilePath() + QStringLiteral("/"));
    vista->setHtml(pagina(base), base);
    treballar_amagada(vista);
    return vista;
}

// A film's load (covered until its first frame), or its load ahead, handed to the page or kept until the page is
// in; -1 when the view cannot play.
int demanar(void* vista, const char* url, bool endavant)
{
    if (!vista || !url)
        return -1;
    VistaFlash* v = vista_de(vista);
    if (v->estat == -1)
        return -1;
    if (!endavant)
        v->deixar_film();
    QString& film = endavant ? v->avanc : v->pendent;
    film = QString::fromUtf8(url);
    if (endavant)
        treballar_amagada(v);
    if (!endavant) {
        ++v->film;
        v->fallat = false;
        v->dit = false;
        v->tapar();
    }
    if (v->carregada)
        v->executar(endavant ? QStringLiteral("quibolet_precarregar") : QStringLiteral("quibolet_carregar"), film);
    return 0;
}

} // namespace

FLASH_EXPORTA void* quibolet_flash_vista(void* finestra, const char* carpeta_ruffle)
{
    try {
        if (!finestra || !carpeta_ruffle)
            return nullptr;
        return static_cast<QWidget*>(nova_vista(static_cast<QWidget*>(finestra), QString::fromUtf8(carpeta_ruffle)));
    } catch (...) {
        return nullptr;
    }
}

FLASH_EXPORTA int quibolet_flash_carregar(void* vista, const char* url)
{
    try {
        return demanar(vista, url, false);
    } catch (...) {
        return -1;
    }
}

FLASH_EXPORTA int quibolet_flash_precarregar(void* vista, const char* url)
{
    try {
        return demanar(vista, url, true);
    } catch (...) {
        return -1;
    }
}

FLASH_EXPORTA void quibolet_flash_aturar(void* vista)
{
    try {
        if (!vista)
            return;
        VistaFlash* v = vista_de(vista);
        v->deixar_film();
        v->pendent.clear();
        ++v->film;
        v->fallat = false;
        v->tapar();
        if (v->carregada && v->estat != -1)
            v->executar(QStringLiteral("quibolet_aturar"));
    } catch (...) {
    }
}

FLASH_EXPORTA int quibolet_flash_mostrat(void* vista)
{
    try {
        if (!vista)
            return -1;
        const VistaFlash* v = vista_de(vista);
        if (v->estat == -1 || v->fallat)
            return -1;
        return !v->pendent.isEmpty() && v->vist ? 1 : 0;
    } catch (...) {
        return -1;
    }
}

FLASH_EXPORTA int quibolet_flash_estat(void* vista)
{
    try {
        return vista ? vista_de(vista)->estat : -1;
    } catch (...) {
        return -1;
    }
}
