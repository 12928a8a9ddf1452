#include "player/presentacions.h"

#include "core/llistes.h"
#include "platform/camins.h"
#include "platform/desament.h"
#include "platform/espera.h"
#include "platform/final.h"
#include "platform/finestres.h"
#include "platform/ini.h"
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
#include <QUrl>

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
// The keyboard's hand-offs to a show's window not drawn yet: how long the main window first holds the keyboard
// (twice as long at each next hand-off), how long the drawing is waited for after each (a show that has started
// takes seconds to draw its first slide on a busy machine, and a hand-off meanwhile pauses it), and how many are
// made.
constexpr int pausa_traspas_ms = 250;
constexpr int espera_dibuix_ms = 3000;
constexpr int traspassos_maxims = 3;

} // namespace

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
    preparar();
    avanc_.clear();
    if (!vista_)
        return;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    vista_->setGeometry(QRect(QPoint(0, 0), s ? s->size() : size()));
    reproductor_->carregar(vista_, cami);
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
    return {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil).toString(QUrl::FullyEncoded),
            QStringLiteral("--norestore"), QStringLiteral("--nologo"), QStringLiteral("--show"), fitxer};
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

QString PresentacionsLinux::perfil_seguent() const
{
    return perfils_ + QLatin1Char('/') + QString::number(aplicacio_pps_.size());
}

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
    const programes::Handle h = programes_.iniciar_programa(programa, arguments_presentacio(perfil, fitxer));
    if (!h) {
        qWarning("slide show: %s could not be started; the show is skipped", qUtf8Printable(programa));
        return;
    }
    aplicacio_pps_.push_back(h);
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
    const std::optional<FinestresPrograma> f = finestres_programa(programes_.grup(h));
    if (!f)
        return true;
    if (!f->pantalla_completa)
        return false;
    // Shown is not seen: a window manager may still stack a show that maps without being activated below the run's
    // window. The show's window is activated and raised once found, in front already or not, and again now and
    // then until it is in front; its time counts from then, once it is drawn.
    if (f->presentacio != cedida_ || (!f->al_davant && cedida_fa_.hasExpired(interval_cedir_ms))) {
        if (f->presentacio != cedida_) {
            dibuix_ = std::make_unique<DibuixFinestra>(f->presentacio);
            trobada_fa_.start();
            traspas_fa_.invalidate();
            amb_teclat_.invalidate();
            traspassos_ = 0;
            teclat_fora_ = false;
        }
        RegistreFinestres::actual().cedir_davant(f->presentacio);
        cedida_ = f->presentacio;
        cedida_fa_.start();
    }
    return f->al_davant && dibuixada(*f);
}

bool PresentacionsLinux::dibuixada(const FinestresPrograma& f)
{
    // LibreOffice's X11 backend gives the show's window the keyboard itself as it maps it, before the show is set
    // up, and the show starts (draws at all) only when its window gets the keyboard after that, which nobody else
    // gives it then. So the keyboard leaves it for the main window (nothing moves on the screen) and comes back, a
    // moment apart (LibreOffice reads a leave and a return together as no change), once LibreOffice has given it
    // the keyboard and kept it a moment (a hand-off before that is undone by its own). Where the drawing cannot be
    // watched, one hand-off is made; else they are made until the window is drawn, a few at most (a window drawn
    // before it was found shows no drawing after).
    const bool vista = dibuix_->dibuixada();
    if (!f.teclat)
        amb_teclat_.invalidate();
    else if (!amb_teclat_.isValid())
        amb_teclat_.start();
    if (teclat_fora_) {
        if (!vista && f.teclat) {
            // Given back to it by another before the pause was over: the next hand-off once it has settled.
            teclat_fora_ = false;
            traspas_fa_.invalidate();
            return false;
        }
        if (!vista && !traspas_fa_.hasExpired(pausa_traspas_ms << (traspassos_ - 1)))
            return false;
        RegistreFinestres::actual().passar_teclat(f.presentacio);
        teclat_fora_ = false;
        traspas_fa_.start();
        return vista || !dibuix_->disponible();
    }
    if (vista || traspassos_ >= traspassos_maxims)
        return true;
    // After a hand-off, the drawing is waited for; before the first, LibreOffice's own giving the window the keyboard
    // and a moment after (for a while at most: the hand-off gives it the keyboard anyway).
    if (traspas_fa_.isValid() ? !traspas_fa_.hasExpired(espera_dibuix_ms)
                              : !(amb_teclat_.isValid() && amb_teclat_.hasExpired(pausa_traspas_ms)) &&
                                    !trobada_fa_.hasExpired(espera_dibuix_ms))
        return false;
    RegistreFinestres::actual().passar_teclat(0);
    teclat_fora_ = true;
    ++traspassos_;
    traspas_fa_.start();
    return false;
}

void PresentacionsLinux::pps_atura()
{
    const std::vector<programes::Handle> shows = std::move(aplicacio_pps_);
    aplicacio_pps_.clear();
    // The next show's window is given way to anew, though the X server may give it the id this one's had (a
    // program started again makes the same windows in the same order, and the server reuses a gone client's ids).
    cedida_ = 0;
    dibuix_.reset();
    teclat_fora_ = false;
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
