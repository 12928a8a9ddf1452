// Quibolet: the program. The main window is its only entry point; with --demo <folder> it writes the demo
// exercise into that folder and ends, and with --help it says how it is started.
#include "core/ajustos.h"
#include "core/model.h"
#include "core/textos/avisos.h"
#include "devices/finestra_xarxa.h"
#include "devices/joystick.h"
#include "devices/lector_rfid.h"
#include "devices/marcador_color.h"
#include "devices/mdll_calib.h"
#include "devices/motor_sons_biblioteca.h"
#include "devices/placa_control.h"
#include "devices/seguidor_zeb.h"
#include "devices/serveis_dispositius.h"
#include "devices/sons_motor.h"
#include "devices/xarxa.h"
#include "platform/caixes.h"
#include "platform/camins.h"
#include "platform/final.h"
#include "platform/mci.h"
#include "platform/programes.h"
#include "platform/punter.h"
#include "platform/registre.h"
#include "platform/servidor_x.h"
#include "player/demo.h"
#include "player/form1.h"
#include "player/perfils_presentacions.h"
#include "player/presentacions.h"
#include "player/reproductor_web.h"
#include "rfid/frmkrd13mv2.h"
#include "text/cp1252.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <string_view>

namespace {

std::string memoria_maxima_kb()
{
    QFile estat(QStringLiteral("/proc/self/status"));
    if (!estat.open(QIODevice::ReadOnly))
        return "0";
    for (const QByteArray& linia : estat.readAll().split('\n'))
        if (linia.startsWith("VmHWM:"))
            return linia.mid(6).trimmed().split(' ').value(0).toStdString();
    return "0";
}

// The processor time of the whole process so far (user and system), in ms.
double temps_processador_ms()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000.0 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000.0;
}

void ajuda(std::FILE* sortida)
{
    std::fputs("Usage: quibolet [EXERCISE.qbl]   starts the program: that exercise's run at once, or else the start"
               " window\n"
               "       quibolet --demo FOLDER    writes the demo exercise (FOLDER/demo.qbl and its media) and ends\n"
               "       quibolet --help           prints this and ends\n"
               "The whole command line after the program's name is one exercise path, spaces included. The"
               " program's\nwindows need an X display.\n",
               sortida);
}

// Why the program cannot show its windows, or "" when it can: Qt would only abort. The platform is X11 unless
// another is chosen by hand (QT_QPA_PLATFORM=offscreen, vnc, ..., or Qt's own -platform argument).
std::string sense_pantalla(int argc, char** argv)
{
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    if (!plataforma.isEmpty() && !plataforma.startsWith("xcb"))
        return {};
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "-platform")
            return {};
    if (servidor_x::pantalla_respon())
        return {};
    std::string motiu;
    if (const QByteArray pantalla = qgetenv("DISPLAY"); !pantalla.isEmpty())
        motiu = "the display " + pantalla.toStdString() + " does not answer, and the program shows its windows on one.";
    else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        motiu = "no X display (DISPLAY is not set): the program shows its windows on X11, under Wayland on XWayland.";
    else
        motiu = "no display (DISPLAY is not set), and the program shows its windows on one.";
    return "quibolet: " + motiu +
           "\nStart it from a terminal of a desktop session, or try it on a virtual display (xvfb-run, in the"
           " package xvfb):\n    xvfb-run -a " +
           argv[0] + "\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        ajuda(stdout);
        return 0;
    }
    if (argc >= 2 && std::string_view(argv[1]) == "--demo" && argc != 3) {
        ajuda(stderr);
        return 2;
    }
    if (argc == 3 && std::string_view(argv[1]) == "--demo") {
        // No window is needed to write the demo.
        QCoreApplication app(argc, argv);
        const std::string error = escriure_demo(cp1252::de_qstring(QCoreApplication::arguments().at(2)));
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", cp1252::a_utf8(error).c_str());
            return 1;
        }
        return 0;
    }
    if (const std::string motiu = sense_pantalla(argc, argv); !motiu.empty()) {
        std::fputs(motiu.c_str(), stderr);
        return 1;
    }
    // The program places the pointer and keeps its window on top: X11 allows both where Wayland is offered too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quibolet"));

    // A signal that ends the program ends its slide shows and outside programs with it.
    Final& final = final_proces();
    acabar_amb_senyals(final);

    QStringList args = QApplication::arguments();
    args.removeFirst();

    // The program's one model (the exercise and the state around it), shared by every window and device.
    const auto model = std::make_unique<Model>();
    // Every message box of the program goes through this one.
    const std::unique_ptr<Caixes> caixes = caixes_programa();
    // The registry the settings consult (the store in the program folder, the serial ports).
    const std::unique_ptr<registre::Registre> registre = registre::registre_programa();
    // Outside programs and documents start, and are closed, through this one.
    const std::unique_ptr<programes::Programes> programes = programes::programes_sistema();
    // The mouse pointer: its show/hide counter and shape are the program's, one for every window.
    Punter punter;
    // Every sound, MIDI file and video of the program plays through this one multimedia layer. Made before anything
    // else reaches the sound server: a server that does not answer is hidden from the whole process there.
    const std::unique_ptr<mci::Mci> mci = mci::mci_programa();
    // The devices that are here; the others answer "nothing connected".
    ServeisDispositius dispositius;
    dispositius.instal_lar(std::make_unique<MarcadorColorMorix>(dispositius.webcam(), fitxer_ajustos()));
    dispositius.instal_lar(std::make_unique<SeguidorZEB>());
    dispositius.instal_lar(std::make_unique<MotorSonsBiblioteca>());
    dispositius.instal_lar(std::make_unique<NivellSoMotor>(dispositius, *model));
    dispositius.instal_lar(std::make_unique<JoysticksSdl>(dispositius.estat(), dispositius.dispositius()));
    dispositius.instal_lar(
        std::make_unique<LectorRfidSerie>(dispositius, dispositius.dispositius().codi_targeta, ajustos_rfid()));
    dispositius.instal_lar(std::make_unique<PlacaControlSerie>(dispositius, dispositius.dispositius()));
    auto company_xarxa = std::make_unique<CompanyXarxaUdp>(dispositius, *model, fitxer_ajustos(), *caixes);
    const CompanyXarxaUdp* xarxa = company_xarxa.get();
    dispositius.instal_lar(std::move(company_xarxa));
    // Slide shows in LibreOffice with a profile of ours; films in the web player module, loaded at the first film
    // (black where it is missing).
    ReproductorWeb reproductor_flash(ReproductorWeb::carpeta_instal_lada());
    // The shows' profiles are kept in the user's cache folder, a set for each running copy of the program, so
    // that only the first show on a machine pays LibreOffice's first start; without a cache folder (or with every
    // set in use), a temporary folder of this run's, removed at the end.
    const PerfilsPresentacions perfils(carpeta_perfils_usuari());
    QString carpeta_perfils = perfils.cami();
    const bool provisionals = carpeta_perfils.isEmpty();
    if (provisionals) {
        QTemporaryDir temporal(QDir::tempPath() + QStringLiteral("/quibolet-presentacions-XXXXXX"));
        temporal.setAutoRemove(false);
        if (temporal.isValid())
            carpeta_perfils = temporal.path();
    }
    PresentacionsLinux presentacions(*programes, fitxer_ajustos(), carpeta_perfils, &reproductor_flash, provisionals);
    Form1 finestra(*model, dispositius, *caixes, *registre, *programes, punter, *mci, final, &presentacions);
    registrar_mdll_calib(finestra.obridors(), *model, dispositius, *caixes, punter, *registre, *programes,
                         fitxer_ajustos());
    registrar_fxarxa(finestra.obridors(), dispositius, *model, [xarxa] { return xarxa->transport(); });
    dispositius.instal_lar(std::make_unique<ReconeixementSonsMotor>(dispositius, *model, *caixes, &finestra));
    registrar_frmKRD13Mv2(finestra.obridors(), dispositius, dispositius.dispositius().codi_targeta, *caixes,
                          *programes);
    // The whole command line is one exercise path. One the exercise files cannot keep is refused by name (never
    // looked up as '?'), and the program starts as without one.
    QString linia = args.join(QLatin1Char(' '));
    if (const std::string refus = refus_nom(linia); !refus.empty()) {
        caixes->mostrar(refus, Caixes::Botons::ok, Caixes::Icona::critica);
        linia.clear();
    }
    if (!finestra.carregar(cp1252::de_qstring(linia)))
        return 0;
    if (qEnvironmentVariableIsSet("QUIBOLET_MESURA")) {
        // For the benchmarks: say when the window is up and when the first stimulus is asked for (with the
        // peak memory so far), then end; with QUIBOLET_MESURA_SEGONS, stay that many seconds more and say the
        // processor time they took (ms) at their half and at their end, and the peak memory then.
        const int segons = qEnvironmentVariableIntValue("QUIBOLET_MESURA_SEGONS");
        auto primer = std::make_shared<bool>(true);
        QObject::connect(&finestra, &Form1::estimul_buscat, [segons, primer, &final] {
            if (!*primer)
                return;
            *primer = false;
            std::printf("estimul %s\n", memoria_maxima_kb().c_str());
            std::fflush(stdout);
            if (segons <= 0) {
                acabar_programa(final, 0);
                return;
            }
            const double inici = temps_processador_ms();
            QTimer::singleShot(segons * 500, [inici] {
                std::printf("mig %.0f\n", temps_processador_ms() - inici);
                std::fflush(stdout);
            });
            QTimer::singleShot(segons * 1000, [inici, &final] {
                std::printf("inactiu %.0f %s\n", temps_processador_ms() - inici, memoria_maxima_kb().c_str());
                std::fflush(stdout);
                acabar_programa(final, 0);
            });
        });
        QTimer::singleShot(0, &finestra, [] {
            std::printf("finestra\n");
            std::fflush(stdout);
        });
    }
    finestra.mostrar_i_activar();
    return app.exec();
}
