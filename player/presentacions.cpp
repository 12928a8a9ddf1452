#include "player/presentacions.h"

#include "core/llistes.h"
#include "platform/camins.h"
#include "platform/desament.h"
#include "platform/espera.h"
#include "platform/final.h"
#include "platform/finestres.h"
#include "platform/finestres_sense_marc.h"
#include "platform/ini.h"
#include "player/perfils_presentacions.h"
#include "text/cp1252.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Said once per run of the program: the same film or show failing again adds nothing.
void avisar_un_cop(bool& dit, const char* text)
{
    if (!dit)
        qWarning("%s", text);
    dit = true;
}

bool sense_reproductor_dit = false;
bool sense_programa_dit = false;
bool sense_perfils_dit = false;

// How long a closed show's windows are given to leave the screen.
constexpr int espera_finestres_fora_ms = 2000;
// How often a show that is not in front yet is activated again.
constexpr int interval_cedir_ms = 250;
// The keyboard's hand-offs to a show's window not drawn yet. After each move its program is seen waiting for events
// (it has handled the move: it waits only once it has handled what came in) at a few looks: a moment after the
// leave the keyboard comes back, and a while after the return, the show not drawn, it leaves again. Where that
// cannot be seen, times stand for it: the main window holds the keyboard twice as long at each next hand-off, and
// the drawing is waited for a few seconds after each.
constexpr int vistes_quieta = 2;
constexpr int pausa_quieta_ms = 100;
constexpr int espera_quieta_ms = 500;
constexpr int pausa_traspas_ms = 250;
constexpr int espera_dibuix_ms = 3000;

// The temporary folder of a show's LibreOffice (its TMPDIR), beside the show's profile. LibreOffice removes the
// folder it makes there only when it quits by itself, and a show is always ended by a signal.
QString carpeta_temporal(const QString& perfil) { return perfil + QStringLiteral(".tmp"); }

} // namespace

DecisioMostra pas_mostra(EstatMostra e, const VistaMostra& v)
{
    if (v.finestra == 0)
        return {PasMostra::esperar, e};
    if (v.finestra != e.finestra) {
        // Activated and raised once found, in front already or not: a window manager may stack a window that maps
        // without being activated below the run's.
        e = {};
        e.finestra = v.finestra;
        e.cedida_ms = e.pas_ms = v.ara_ms;
        return {PasMostra::cedir, e};
    }
    if (v.quieta.value_or(false))
        ++e.quieta;
    const bool sabuda = v.quieta.has_value();
    const int64_t des_del_pas = v.ara_ms - e.pas_ms;
    auto moure = [&](PasMostra pas, bool fora) {
        e.teclat_fora = fora;
        e.pas_ms = v.ara_ms;
        e.quieta = 0;
        return DecisioMostra{pas, e};
    };
    if (e.teclat_fora) {
        // Given back by another (the window manager, or the show's own program) before its time: a return all the
        // same, after which the drawing is waited for.
        if (v.teclat)
            return moure(PasMostra::esperar, false);
        const bool llegida = sabuda ? e.quieta >= vistes_quieta && des_del_pas >= pausa_quieta_ms
                                    : des_del_pas >= int64_t{pausa_traspas_ms} << std::min(e.traspassos - 1, 3);
        if (v.dibuixada || llegida)
            return moure(PasMostra::teclat_dins, false);
        return {PasMostra::esperar, e};
    }
    // Kept in front: now and then activated again while it is not (that also gives it the keyboard back).
    if (!v.al_davant) {
        if (v.ara_ms - e.cedida_ms < interval_cedir_ms)
            return {PasMostra::esperar, e};
        e.cedida_ms = v.ara_ms;
        return moure(PasMostra::cedir, false);
    }
    if (v.dibuixada || (!v.dibuix_conegut && e.traspassos > 0))
        return {PasMostra::mostrada, e};
    if (sabuda ? e.quieta < vistes_quieta || des_del_pas < espera_quieta_ms : des_del_pas < espera_dibuix_ms)
        return {PasMostra::esperar, e};
    // Nobody gave it the keyboard: it is given it. Else it leaves, to come back.
    if (!v.teclat)
        return moure(PasMostra::teclat_dins, false);
    ++e.traspassos;
    return moure(PasMostra::teclat_fora, true);
}

Flash::Flash(ReproductorFlash* reproductor) : reproductor_(reproductor)
{
    setObjectName(QStringLiteral("Flash"));
    setWindowTitle(QStringLiteral("Flash"));
    // Above the player's window, which stays on top during a run. It never takes the keyboard (a window manager,
    // or a window shown without one, would give it to the newest window): the pupil's keys stay with the main
    // window, and its clicks go there too (PresentacionsLinux hands them on).
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    peli_ = new QLabel(QStringLiteral("Label1"), this);
    peli_->setObjectName(QStringLiteral("peli"));
    peli_->hide();
}

void Flash::preparar(const QString& primer_film)
{
    // One try a window: a player that cannot play here will not on the next film either (it says why itself).
    if (!vista_provada_) {
        vista_provada_ = true;
        if (!reproductor_) {
            avisar_un_cop(sense_reproductor_dit, "Flash: no film player here; the Flash window stays black");
            return;
        }
        vista_ = reproductor_->crear_vista(this);
        if (!vista_)
            return;
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        vista_->setGeometry(QRect(QPoint(0, 0), s ? s->size() : size()));
        vista_->show();
    }
    // The same film asked for ahead again (the run's start, then its presentation) is not loaded twice.
    if (vista_ && !primer_film.isEmpty() && primer_film != avanc_) {
        avanc_ = primer_film;
        reproductor_->precarregar(vista_, primer_film);
    }
}

void Flash::posar_peli(const QString& cami)
{
    peli_->setText(cami);
    negra_ = false;
    preparar();
    avanc_.clear();
    if (!vista_)
        return;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    vista_->setGeometry(QRect(QPoint(0, 0), s ? s->size() : size()));
    reproductor_->carregar(vista_, cami);
}

void Flash::deixar_negra()
{
    negra_ = true;
    // A film still in the window (a reaction's, left loaded) stops, under the view's cover.
    if (vista_)
        reproductor_->aturar(vista_);
}

void Flash::closeEvent(QCloseEvent* e)
{
    // Unloaded first, so that the main window's activation step sees it gone.
    RegistreFinestres::actual().descarregar(this);
    if (vista_)
        reproductor_->aturar(vista_);
    QWidget::closeEvent(e);
}

QString programa_presentacions(const std::string& ajust)
{
    const QString nom = cp1252::a_qstring(ajust).trimmed();
    if (nom.isEmpty())
        return {};
    if (nom.contains(QLatin1Char('/'))) {
        const QFileInfo fi(nom);
        return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(nom);
}

QStringList arguments_presentacio(const QString& perfil, const QString& fitxer)
{
    return {argument_perfil(perfil), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
            QStringLiteral("--show"), fitxer};
}

QString cami_absolut(const std::string& entrada)
{
    return QFileInfo(camins::resoldre(part_fitxer(entrada, 0))).absoluteFilePath();
}

QString versio_libreoffice(const QString& programa)
{
    // The launcher is a link to <installation>/program/soffice; the installation's settings sit in share/registry.
    const QString carpeta = QFileInfo(QFileInfo(programa).canonicalFilePath()).absolutePath();
    QFile f(carpeta + QStringLiteral("/../share/registry/main.xcd"));
    if (carpeta.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray xcd = f.readAll();
    const QByteArray prop = "<prop oor:name=\"ooSetupVersion\">";
    const qsizetype lloc = xcd.indexOf(prop);
    const qsizetype inici = lloc < 0 ? -1 : xcd.indexOf("<value>", lloc + prop.size());
    const qsizetype fi = inici < 0 ? -1 : xcd.indexOf("</value>", inici);
    if (fi < 0)
        return {};
    const QString versio = QString::fromLatin1(xcd.mid(inici + 7, fi - inici - 7)).trimmed();
    static const QRegularExpression numeros(QStringLiteral("^[0-9]+\\.[0-9]+$"));
    return numeros.match(versio).hasMatch() ? versio : QString();
}

QByteArray registre_perfil_nou(const QString& versio)
{
    // A new profile would greet the first show with the tip of the day. Lock files are off: a show ended by force
    // leaves its lock behind, and the next show of the same file would stop at "Document in Use".
    QByteArray r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                   "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
    for (const char* opcio : {"ShowTipOfTheDay", "FirstRun", "UseLocking"})
        r += QByteArray("<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"") + opcio +
             "\" oor:op=\"fuse\"><value>false</value></prop></item>\n";
    // A profile that no version used before makes LibreOffice run its drawing self-tests before the show: a few
    // seconds, and over half a minute on a busy machine, longer than a show is waited for. The show never stays
    // long enough for LibreOffice to note its version itself.
    if (!versio.isEmpty())
        r += "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" oor:op=\"fuse\">"
             "<value>" + versio.toLatin1() + "</value></prop></item>\n";
    return r + "</oor:items>\n";
}

PresentacionsLinux::PresentacionsLinux(programes::Programes& programes, std::string fitxer_ajustos, QString perfils,
                                       ReproductorFlash* reproductor, bool perfils_provisionals)
    : programes_(programes), fitxer_ajustos_(std::move(fitxer_ajustos)), perfils_(std::move(perfils)),
      perfils_provisionals_(perfils_provisionals), reproductor_(reproductor)
{
    rellotge_.start();
    // The program's end does not unwind: the shows are closed (and provisional profiles removed) as it ends.
    pas_final_ = afegir_pas_final([this] { acabar(); });
}

PresentacionsLinux::~PresentacionsLinux()
{
    treure_pas_final(pas_final_);
    acabar();
    delete flash_.data();
}

void PresentacionsLinux::acabar()
{
    pps_atura();
    if (perfils_provisionals_ && !perfils_.isEmpty())
        QDir(perfils_).removeRecursively();
}

QString PresentacionsLinux::perfil_mostra(std::size_t n) const
{
    return perfils_ + QLatin1Char('/') + QString::number(n);
}

QString PresentacionsLinux::perfil_seguent() const { return perfil_mostra(aplicacio_pps_.size()); }

void PresentacionsLinux::preparar_perfil(const QString& perfil, const QString& programa)
{
    const QString registre = perfil + QStringLiteral("/user/registrymodifications.xcu");
    if (QFileInfo::exists(registre) || !QDir().mkpath(perfil + QStringLiteral("/user")))
        return;
    desament::desar_atomic(registre, registre_perfil_nou(versio_libreoffice(programa)));
}

void PresentacionsLinux::pps_executa(const std::string& entrada)
{
    // One show at a time: the one still running (a reaction's) leaves the screen first, so that each item shows
    // its own show and the new one starts on the profile the last one warmed.
    pps_atura();
    // A missing launcher or file ends the start here; the run goes on.
    const QString programa =
        programa_presentacions(ini::llegir(fitxer_ajustos_, "presentacions", "programa", "soffice"));
    if (programa.isEmpty()) {
        avisar_un_cop(sense_programa_dit, "slide show: LibreOffice (soffice) was not found; shows are skipped");
        return;
    }
    const QString fitxer = cami_absolut(entrada);
    if (!QFileInfo(fitxer).isFile()) {
        qWarning("slide show: no file %s", qUtf8Printable(fitxer));
        return;
    }
    if (perfils_.isEmpty()) {
        avisar_un_cop(sense_perfils_dit, "slide show: no folder for the shows' profiles; shows are skipped");
        return;
    }
    // The profile is free again: LibreOffice would hand the show to a copy still running on it.
    const QString perfil = perfil_seguent();
    preparar_perfil(perfil, programa);
    // Made afresh: one left by a run that was killed goes first.
    const QString temporal = carpeta_temporal(perfil);
    QDir(temporal).removeRecursively();
    QDir().mkpath(temporal);
    // Under a window manager LibreOffice maps its document's window, framed and titled in English, seconds before
    // the show's: each window of the show is put over the whole screen without a frame as it maps. Watched from
    // before the start, so that no window is made unseen.
    if (!sense_marc_)
        sense_marc_ = std::make_unique<FinestresSenseMarc>();
    const programes::Handle h = programes_.iniciar_programa(programa, arguments_presentacio(perfil, fitxer),
                                                            {QStringLiteral("TMPDIR=") + temporal});
    if (!h) {
        qWarning("slide show: %s could not be started; the show is skipped", qUtf8Printable(programa));
        QDir(temporal).removeRecursively();
        return;
    }
    aplicacio_pps_.push_back(h);
    sense_marc_->vigilar(programes_.grup(h));
    // LibreOffice draws its show's window once, as it appears, and not again what was covered then: the run's
    // window gives way before it appears (it stops being raised over the window that has the keyboard, and
    // under a window manager leaves the layer kept on top), so that the show's window maps in front.
    RegistreFinestres::actual().cedir_davant(0);
}

bool PresentacionsLinux::pps_mostrada()
{
    if (aplicacio_pps_.empty())
        return true;
    const programes::Handle h = aplicacio_pps_.back();
    // A show that ended (LibreOffice could not open the file, or gave up) will never show.
    if (!programes_.viu(h))
        return true;
    // The document's window put over the whole screen here is not the show's.
    const std::optional<FinestresPrograma> f =
        finestres_programa(programes_.grup(h), sense_marc_ ? sense_marc_->posades() : std::set<uint32_t>());
    if (!f)
        return true;
    VistaMostra v;
    v.ara_ms = rellotge_.elapsed();
    if (f->pantalla_completa) {
        v.finestra = f->presentacio;
        v.al_davant = f->al_davant;
        v.teclat = f->teclat;
        if (v.finestra == mostra_.finestra && dibuix_) {
            v.dibuixada = dibuix_->dibuixada();
            v.dibuix_conegut = dibuix_->disponible();
        }
        v.quieta = programes::esperant_esdeveniments(f->proces_presentacio);
    }
    const DecisioMostra d = pas_mostra(mostra_, v);
    if (d.estat.finestra != mostra_.finestra)
        // Watched from now: the show draws nothing before the keyboard's first hand-off.
        dibuix_ = std::make_unique<DibuixFinestra>(d.estat.finestra);
    mostra_ = d.estat;
    RegistreFinestres& registre = RegistreFinestres::actual();
    switch (d.pas) {
    case PasMostra::esperar:
        return false;
    case PasMostra::cedir:
        registre.cedir_davant(mostra_.finestra);
        return false;
    case PasMostra::teclat_fora:
        registre.passar_teclat(0);
        return false;
    case PasMostra::teclat_dins:
        registre.passar_teclat(mostra_.finestra);
        return false;
    case PasMostra::mostrada:
        return true;
    }
    return false;
}

void PresentacionsLinux::pps_atura()
{
    const std::vector<programes::Handle> shows = std::move(aplicacio_pps_);
    aplicacio_pps_.clear();
    // The next show's window is given way to anew, though the X server may give it the id this one's had (a
    // program started again makes the same windows in the same order, and the server reuses a gone client's ids).
    mostra_ = {};
    dibuix_.reset();
    if (sense_marc_)
        sense_marc_->vigilar(0);
    // The shows' windows, looked up while their processes still run, to see them leave the screen.
    std::vector<uint32_t> finestres;
    for (const programes::Handle h : shows)
        if (const std::optional<FinestresPrograma> f = finestres_programa(programes_.grup(h)))
            finestres.insert(finestres.end(), f->totes.begin(), f->totes.end());
    // The show's window took the keyboard; closing it leaves the keyboard on no window (no window manager gives
    // it back), and a key the pupil presses at once would be lost: the main window holds the keys from before
    // the close until it has the keyboard again.
    if (!shows.empty())
        RegistreFinestres::actual().retenir_teclat();
    for (const programes::Handle h : shows)
        programes_.tancar(h);
    // Their processes are gone now (or were already: a LibreOffice killed by another leaves its folder too).
    for (std::size_t i = 0; i < shows.size(); ++i)
        QDir(carpeta_temporal(perfil_mostra(i))).removeRecursively();
    // The X server takes an ended program's windows away once it sees its connection close: what comes next
    // (another show, the next stimulus) is not shown under a show still on the screen. Without dispatching, as
    // the close itself: this also runs as the program ends.
    espera::esperar_sense_despatxar_fins([&] { return !alguna_visible(finestres); }, espera_finestres_fora_ms);
    if (!shows.empty())
        RegistreFinestres::actual().donar_focus_principal();
}

Flash* PresentacionsLinux::finestra()
{
    if (!flash_) {
        flash_ = new Flash(reproductor_);
        // Every key, click and pointer move on the film reaches the run as on the main window.
        RegistreFinestres::actual().passar_entrada_a_principal(flash_);
    }
    return flash_;
}

Flash* PresentacionsLinux::finestra_flash() const
{
    return RegistreFinestres::actual().esta_carregada(flash_) ? flash_.data() : nullptr;
}

void PresentacionsLinux::flash_preparar(const std::string& primer_film)
{
    finestra()->preparar(primer_film.empty() ? QString() : cami_absolut(primer_film));
}

void PresentacionsLinux::flash_obrir(const std::string& entrada)
{
    finestra();
    RegistreFinestres::actual().registrar(flash_);
    flash_->posar_peli(cami_absolut(entrada));
    mostrar_flash();
}

void PresentacionsLinux::flash_obrir_negra(const std::string& entrada)
{
    qWarning("Flash: the film %s cannot play (its player never got ready in %d s); its window stays black for its time",
             qUtf8Printable(cami_absolut(entrada)), espera_maxima_film_ms / 1000);
    finestra();
    RegistreFinestres::actual().registrar(flash_);
    flash_->deixar_negra();
    mostrar_flash();
}

void PresentacionsLinux::mostrar_flash()
{
    if (const QScreen* s = flash_->screen() ? flash_->screen() : QGuiApplication::primaryScreen())
        flash_->setGeometry(s->geometry());
    // Full screen without showFullScreen(), which also asks for the keyboard that this window never takes.
    flash_->setWindowState((flash_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) |
                           Qt::WindowFullScreen);
    flash_->show();
    RegistreFinestres::actual().posar_davant_principal(flash_);
}

void PresentacionsLinux::flash_tancar()
{
    // Closed, never deleted here: a nested wait may be on the stack, and the window is kept for the next film.
    Flash* f = finestra_flash();
    if (!f)
        return;
    const uint32_t de_dalt = f->isVisible() ? finestra_de_dalt(f) : 0;
    f->close();
    // A window manager takes the film's frame down after our request, with the film's picture in it: what comes
    // next (an answer's reaction, which handles no events for its time) would be painted under the frame and never
    // reach the screen, the film staying in its place. What follows waits, without dispatching, until it is gone.
    if (de_dalt == 0)
        return;
    espera::esperar_sense_despatxar_fins([&] { return !alguna_visible({de_dalt}); }, espera_finestres_fora_ms);
}
