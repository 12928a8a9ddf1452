/*
 * Lets a test drive code that talks to devices without hardware: the test sets public result
 * fields, runs the code, then reads back a list of strings. The service at the end builds one fake
 * per device and hands them all a reference to its own log, so entries from different devices
 * stand in the order they were made. Each override appends its entry first and then returns its
 * preset field, a constant or nothing. The fakes hold little state beyond that: joystick states
 * are used up as they are read, and a successful sound-level start marks the connection state
 * shared with the service.
 */
#pragma once
// Recording fakes of the devices: every call is logged by name (with its arguments) into one log shared by the
// whole service, and answers what the test set beforehand. DispositiusFals is the device service with a
// fake of each device installed.
#include "devices/sense_dispositius.h"
#include "devices/serveis_dispositius.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using RegistreCrides = std::vector<std::string>;

namespace dispositius_fals {

// Puts a space before each number, so the result is appended straight to a method name:
// "ZEBCaptureFrame" with {1, 640, 480} gives "ZEBCaptureFrame 1 640 480". An empty list gives an
// empty string. Inline because several test sources may include this header.
inline std::string args(std::initializer_list<int64_t> valors)
{
    std::string s;
    for (int64_t v : valors)
        s += " " + std::to_string(v);
    return s;
}

} // namespace dispositius_fals

// Calls that are not overridden here keep the behaviour of SenseMotorSons and leave nothing in the
// log. The optional results are returned as they stand, so a test can also make a call answer with
// an empty optional.
class MotorSonsFals : public SenseMotorSons {
public:
    explicit MotorSonsFals(RegistreCrides& registre) : registre_(registre) {}

    // Shared by both IniciarUnit methods; the log entry, not the answer, tells which of the two
    // was called.
    std::optional<int16_t> resultat_unitat = 0;
    float versio = 100;
    std::optional<int16_t> resultat_reconeixement = 0;
    std::optional<int16_t> resultat_nivell = 0;
    std::optional<int16_t> resultat_entrenament = 0;
    std::optional<int16_t> resultat_obrir = 1;
    bool resultat_obrir_carpeta = true;
    bool resultat_copiar_sons = true;

    std::optional<int16_t> IniciarUnitReconeixementDeSonsSenseQuadreInicial(QObject*, int32_t nombre,
                                                                            const std::string& sons) override
    {
        // With an empty sons the entry still ends in the separating space, "... 3 " for a nombre
        // of 3, and a search for it has to include that space.
        registre_.push_back("IniciarUnitReconeixementDeSonsSenseQuadreInicial " + std::to_string(nombre) + " " + sons);
        return resultat_unitat;
    }
    std::optional<int16_t> IniciarUnitReconeixementDeSons(QObject*, int32_t nombre, const std::string& sons) override
    {
        registre_.push_back("IniciarUnitReconeixementDeSons " + std::to_string(nombre) + " " + sons);
        return resultat_unitat;
    }
    float NumeroVersio() override
    {
        registre_.push_back("NumeroVersio");
        return versio;
    }
    std::optional<int32_t> AssignarNumeroDeDecimesDeSegonDereconeixement(int32_t decimes) override
    {
        registre_.push_back("AssignarNumeroDeDecimesDeSegonDereconeixement " + std::to_string(decimes));
        // A fixed answer with no field behind it: a test can check the value passed in decimes but
        // cannot make this call answer anything else.
        return 0;
    }
    std::optional<int16_t> IniciarCapturaNivellDeSo(QObject*) override
    {
        registre_.push_back("IniciarCapturaNivellDeSo");
        return resultat_nivell;
    }
    void FinalitzarCapturaNivellDeSo() override { registre_.push_back("FinalitzarCapturaNivellDeSo"); }
    bool ObrirFitxerReconeixementDeParaulesDeLaCarpeta() override
    {
        registre_.push_back("ObrirFitxerReconeixementDeParaulesDeLaCarpeta");
        return resultat_obrir_carpeta;
    }
    bool CopiarSonsQueSeReconeixerALaCarpeta() override
    {
        registre_.push_back("CopiarSonsQueSeReconeixerALaCarpeta");
        return resultat_copiar_sons;
    }
    std::optional<int16_t> IniciarReconeixement() override
    {
        registre_.push_back("IniciarReconeixement");
        return resultat_reconeixement;
    }
    void PararReconeixement() override { registre_.push_back("PararReconeixement"); }
    std::optional<int16_t> IniciarEntrenament() override
    {
        registre_.push_back("IniciarEntrenament");
        return resultat_entrenament;
    }
    void GuardarFitxerReconeixementDeParaules() override { registre_.push_back("GuardarFitxerReconeixementDeParaules"); }
    std::optional<int16_t> ObrirFitxer() override
    {
        registre_.push_back("ObrirFitxer");
        return resultat_obrir;
    }
    void VeureFinestraGrafiques() override { registre_.push_back("VeureFinestraGrafiques"); }
    void VeureNivellDeSo() override { registre_.push_back("VeureNivellDeSo"); }
    void QuadreAboutBox() override { registre_.push_back("QuadreAboutBox"); }
    std::optional<int32_t> Experimentacio() override
    {
        registre_.push_back("Experimentacio");
        return 0;
    }

private:
    RegistreCrides& registre_;
};

// The handle received is logged but never compared with the one given out, and no call depends on
// an earlier one. A wrong handle or a wrong order therefore shows only in the log.
class SeguidorFals : public Seguidor {
public:
    explicit SeguidorFals(RegistreCrides& registre) : registre_(registre) {}

    // Given out by ZEBCreate alone. The other calls log the handle their caller passes, so setting
    // an unusual value here shows whether that value is carried through.
    TrackerHandle handle = 1;
    int32_t resultat_webcam = 0;
    int32_t pixels = 0;
    int32_t resultat_moviment = -1; // ZEBCalculateMovement: 0 when the motion was computed
    // The frame size reported by ZEBGetFrameSize and the size of the picture ZEBGetWindowsPicture
    // makes, so the two agree.
    int32_t amplada = 640, alcada = 480;
    // resultat_color answers both ZEBGetColorPosition and ZEBCalculateColorBackground; changing it
    // for one changes the other too.
    int32_t color_x = 0, color_y = 0, resultat_color = -1;

    TrackerHandle ZEBCreate() override
    {
        registre_.push_back("ZEBCreate");
        return handle;
    }
    int32_t ZEBInitializeWebcam(TrackerHandle t, int32_t a, int32_t b, int32_t c) override
    {
        registre_.push_back("ZEBInitializeWebcam" + dispositius_fals::args({t, a, b, c}));
        return resultat_webcam;
    }
    void ZEBDestroy(TrackerHandle t) override { registre_.push_back("ZEBDestroy " + std::to_string(t)); }
    int32_t ZEBCaptureFrame(TrackerHandle t, int32_t w, int32_t h) override
    {
        // The requested size is only logged: it does not alter amplada or alcada, which keep what
        // the test set.
        registre_.push_back("ZEBCaptureFrame" + dispositius_fals::args({t, w, h}));
        return 0;
    }
    void ZEBGetFrameSize(TrackerHandle t, int32_t& w, int32_t& h) override
    {
        // w and h are outputs here, so their incoming values stay out of the entry.
        registre_.push_back("ZEBGetFrameSize " + std::to_string(t));
        w = amplada;
        h = alcada;
    }
    QImage ZEBGetWindowsPicture(TrackerHandle t, int32_t kind, int32_t slot) override
    {
        registre_.push_back("ZEBGetWindowsPicture" + dispositius_fals::args({t, kind, slot}));
        // A new plain grey picture at each call, whatever the kind and slot. With amplada or
        // alcada at 0 the QImage is null and the fill does nothing.
        QImage imatge(amplada, alcada, QImage::Format_RGB888);
        imatge.fill(Qt::gray);
        return imatge;
    }
    int32_t ZEBCalculateMovement(TrackerHandle t) override
    {
        registre_.push_back("ZEBCalculateMovement " + std::to_string(t));
        return resultat_moviment;
    }
    int32_t ZEBGetPixelsNoZero(TrackerHandle t, int32_t x, int32_t y, int32_t w, int32_t h) override
    {
        registre_.push_back("ZEBGetPixelsNoZero" + dispositius_fals::args({t, x, y, w, h}));
        return pixels;
    }
    int32_t ZEBSetMoveThreshold(TrackerHandle t, int32_t llindar) override
    {
        registre_.push_back("ZEBSetMoveThreshold" + dispositius_fals::args({t, llindar}));
        return 0;
    }
    void ZEBSourceDlgProperties(TrackerHandle t) override { registre_.push_back("ZEBSourceDlgProperties " + std::to_string(t)); }
    void ZEBFormatDlgProperties(TrackerHandle t) override { registre_.push_back("ZEBFormatDlgProperties " + std::to_string(t)); }
    int32_t ZEBGetColorPosition(TrackerHandle t, int32_t slot, int32_t& x, int32_t& y) override
    {
        registre_.push_back("ZEBGetColorPosition" + dispositius_fals::args({t, slot}));
        // The position is written even when resultat_color reports -1, unlike the marker calls of
        // MarcadorColorFals, which leave their outputs alone on a zero status.
        x = color_x;
        y = color_y;
        return resultat_color;
    }
    int32_t ZEBCalculateColorBackground(TrackerHandle t, const std::string& fitxer, int32_t slot, int32_t a, int32_t b,
                                        int32_t c, int32_t d, int32_t e, int32_t f) override
    {
        // The file name sits between the handle and the seven numbers, so the entry is built in
        // two parts: handle 1, file "f" and slot 2 begin it as "ZEBCalculateColorBackground 1 f
        // 2".
        registre_.push_back("ZEBCalculateColorBackground " + std::to_string(t) + " " + fitxer +
                            dispositius_fals::args({slot, a, b, c, d, e, f}));
        return resultat_color;
    }
    int32_t ZEBCreateHistogram(TrackerHandle t, int32_t x, int32_t y, int32_t slot) override
    {
        registre_.push_back("ZEBCreateHistogram" + dispositius_fals::args({t, x, y, slot}));
        return 0;
    }
    int32_t ZEBSaveHistFile(TrackerHandle t, const std::string& cami, int32_t slot) override
    {
        registre_.push_back("ZEBSaveHistFile " + std::to_string(t) + " " + cami + " " + std::to_string(slot));
        return 0;
    }
    void ZEBManipulateImage(TrackerHandle t, int32_t op) override
    {
        registre_.push_back("ZEBManipulateImage" + dispositius_fals::args({t, op}));
    }

private:
    RegistreCrides& registre_;
};

// Besides the log it holds a reference to the connection state of the service, so code that reads
// that state sees the effect of a successful start.
class NivellSoFals : public NivellSo {
public:
    NivellSoFals(RegistreCrides& registre, EstatConnexions& estat) : registre_(registre), estat_(estat) {}

    // Any string, even an empty one, counts as a successful start; only an empty optional leaves
    // the connection state untouched.
    std::optional<std::string> resultat_nivell_so = std::string("ok");

    std::optional<std::string> engegar_nivell_so(QObject*) override
    {
        registre_.push_back("engegar_nivell_so");
        // Tests whether the optional holds a value, not what the string says. The mark set here
        // stays at 1 afterwards: aturar_nivell_so and restaurar_procediments only log.
        if (resultat_nivell_so)
            estat_.proc_anterior_nivell = 1;
        return resultat_nivell_so;
    }
    void aturar_nivell_so() override { registre_.push_back("aturar_nivell_so"); }
    void restaurar_procediments() override { registre_.push_back("restaurar_procediments"); }

private:
    RegistreCrides& registre_;
    EstatConnexions& estat_;
};

class JoysticksFals : public Joysticks {
public:
    explicit JoysticksFals(RegistreCrides& registre) : registre_(registre) {}

    // One answer for every joystick number passed to joystick_registrar; it is independent of the
    // states queued below.
    bool joysticks = false;
    // Joystick states by number (1-based), read once each: a state is taken off the front at each poll.
    std::vector<std::vector<std::string>> estats_joystick;

    void joystick_configuracio() override { registre_.push_back("joystick_configuracio"); }
    bool joystick_registrar(int n) override
    {
        registre_.push_back("joystick_registrar " + std::to_string(n));
        return joysticks;
    }
    std::string joystick_estat(int n) override
    {
        registre_.push_back("joystick_estat " + std::to_string(n));
        // Numbers start at 1, so 1 reads estats_joystick[0]. The check for n < 1 is needed for 0,
        // which would pass the size check and then wrap round to a huge index.
        if (n < 1 || static_cast<size_t>(n) > estats_joystick.size())
            return {};
        auto& cua = estats_joystick[static_cast<size_t>(n) - 1];
        // A joystick whose states are used up answers "" from then on: with {"a", "b"} queued,
        // four polls give "a", "b", "" and "".
        if (cua.empty())
            return {};
        // Copied before the erase, which removes the element that front() refers to.
        std::string s = cua.front();
        cua.erase(cua.begin());
        return s;
    }

private:
    RegistreCrides& registre_;
};

// Both position calls answer from the same status and coordinates, but log under their own names.
// Their parameters come as y, then x, the reverse of the order of the fields mrx_x and mrx_y.
class MarcadorColorFals : public MarcadorColor {
public:
    explicit MarcadorColorFals(RegistreCrides& registre) : registre_(registre) {}

    int32_t resultat_captura = 1; // non-zero: a capture driver connected
    int32_t resultat_mrx = 0;
    // The marker: status, x, y.
    int16_t resultat_posicio_mrx = 0;
    int16_t mrx_x = 0, mrx_y = 0;

    void llegir_config_webcam() override { registre_.push_back("llegir_config_webcam"); }
    int32_t obrir_captura(QWidget*) override
    {
        registre_.push_back("obrir_captura");
        return resultat_captura;
    }
    void tancar_captura() override { registre_.push_back("tancar_captura"); }
    // The frame desar_captura writes; none: nothing written.
    QImage fotograma;
    bool desar_captura(const std::string& cami) override
    {
        registre_.push_back("desar_captura");
        // Written as BMP whatever the extension of cami, whose bytes are read in the local 8-bit
        // encoding. A null frame gives false before any file is touched, and a failed save gives
        // false too. The path is not in the log entry.
        return !fotograma.isNull() && fotograma.save(QString::fromLocal8Bit(cami.c_str()), "BMP");
    }
    int16_t MRXObtenirPosicio(int16_t& y, int16_t& x) override
    {
        registre_.push_back("MRXObtenirPosicio");
        // On a zero status x and y keep what the caller had in them, so a test can check that old
        // coordinates are not taken for new ones.
        if (resultat_posicio_mrx != 0) {
            x = mrx_x;
            y = mrx_y;
        }
        return resultat_posicio_mrx;
    }
    int32_t iniciar_mrx(int16_t modus) override
    {
        registre_.push_back("iniciar_mrx " + std::to_string(modus));
        return resultat_mrx;
    }
    void MRXFinalitza() override { registre_.push_back("MRXFinalitza"); }
    int16_t posicio_mrx(int16_t& y, int16_t& x) override
    {
        registre_.push_back("posicio_mrx");
        if (resultat_posicio_mrx != 0) {
            x = mrx_x;
            y = mrx_y;
        }
        return resultat_posicio_mrx;
    }

private:
    RegistreCrides& registre_;
};

// As with the sound engine, calls not overridden here fall through to the base class,
// SenseLectorRfid, and are not logged.
class LectorRfidFals : public SenseLectorRfid {
public:
    explicit LectorRfidFals(RegistreCrides& registre) : registre_(registre) {}

    int16_t resultat_lector = 0;

    int16_t obrir_lector_rfid(const std::string& port, const std::string& ajustos) override
    {
        registre_.push_back("obrir_lector_rfid " + port + " " + ajustos);
        return resultat_lector;
    }
    void tancar_lector_rfid() override { registre_.push_back("tancar_lector_rfid"); }

private:
    RegistreCrides& registre_;
};

// Nothing here returns a value, so the log is the only thing a test can check; names and texts are
// logged unchanged after the method name.
class CompanyXarxaFals : public CompanyXarxa {
public:
    explicit CompanyXarxaFals(RegistreCrides& registre) : registre_(registre) {}

    void llegir_config_xarxa() override { registre_.push_back("llegir_config_xarxa"); }
    void connectar_xarxa(const std::string& nom) override { registre_.push_back("connectar_xarxa " + nom); }
    void desconnectar_xarxa(const std::string& nom) override { registre_.push_back("desconnectar_xarxa " + nom); }
    void enviar_xarxa(const std::string& text) override { registre_.push_back("enviar_xarxa " + text); }

private:
    RegistreCrides& registre_;
};

class PlacaControlFals : public PlacaControl {
public:
    explicit PlacaControlFals(RegistreCrides& registre) : registre_(registre) {}
    void llegir_placa_control() override { registre_.push_back("llegir_placa_control"); }

private:
    RegistreCrides& registre_;
};

class ReconeixementSonsFals : public ReconeixementSons {
public:
    explicit ReconeixementSonsFals(RegistreCrides& registre) : registre_(registre) {}

    bool resultat_unitat = true;
    bool resultat_obrir = false;

    bool engegar_reconeixement_sons() override
    {
        registre_.push_back("engegar_reconeixement_sons");
        return resultat_unitat;
    }
    // cami could be changed through the reference, but the fake leaves it alone: the entry and the
    // caller both keep the path that was passed in.
    bool obrir_patrons_carpeta(std::string& cami) override
    {
        registre_.push_back("obrir_patrons_carpeta " + cami);
        return resultat_obrir;
    }
    // Logged with a suffix because NivellSoFals has a method of the same name and writes to the
    // same log; without it the two calls could not be told apart.
    void restaurar_procediments() override { registre_.push_back("restaurar_procediments_sons"); }

private:
    RegistreCrides& registre_;
};

class DispositiusFals : public ServeisDispositius {
public:
    // The base class and the log are already built when this body runs, so the fakes can safely
    // bind references to registre and to the state returned by estat().
    DispositiusFals()
    {
        motor_ = instal(std::make_unique<MotorSonsFals>(registre));
        nivell_ = instal(std::make_unique<NivellSoFals>(registre, estat()));
        reconeixement_ = instal(std::make_unique<ReconeixementSonsFals>(registre));
        joysticks_ = instal(std::make_unique<JoysticksFals>(registre));
        seguidor_ = instal(std::make_unique<SeguidorFals>(registre));
        marcador_ = instal(std::make_unique<MarcadorColorFals>(registre));
        lector_ = instal(std::make_unique<LectorRfidFals>(registre));
        xarxa_ = instal(std::make_unique<CompanyXarxaFals>(registre));
        placa_ = instal(std::make_unique<PlacaControlFals>(registre));
    }

    // Public so that a test can compare the whole sequence, or clear it between two steps. The
    // fakes keep references to this very object: change its contents freely, but it must outlive
    // their calls.
    RegistreCrides registre;

    // These accessors give the concrete fakes, whose result fields the device interfaces do not
    // have. Set a field before running the code that makes the call, since it is read at the
    // moment of the call.
    MotorSonsFals& motor_fals() { return *motor_; }
    NivellSoFals& nivell_fals() { return *nivell_; }
    ReconeixementSonsFals& reconeixement_fals() { return *reconeixement_; }
    JoysticksFals& joysticks_fals() { return *joysticks_; }
    SeguidorFals& seguidor_fals() { return *seguidor_; }
    MarcadorColorFals& marcador_fals() { return *marcador_; }
    LectorRfidFals& lector_fals() { return *lector_; }
    CompanyXarxaFals& xarxa_fals() { return *xarxa_; }
    PlacaControlFals& placa_fals() { return *placa_; }

    // Compares whole entries, arguments included: "joystick_registrar" does not match
    // "joystick_registrar 1". It says nothing of order or of how often the call came; for those,
    // look at registre itself.
    bool ha_cridat(const std::string& crida) const
    {
        return std::find(registre.begin(), registre.end(), crida) != registre.end();
    }

private:
    template <class F>
    F* instal(std::unique_ptr<F> f)
    {
        // The pointer is taken before the move, since f may be empty afterwards. F stays the
        // concrete type, which lets the caller keep a typed pointer while ownership passes to
        // instal_lar.
        F* p = f.get();
        instal_lar(std::move(f));
        return p;
    }

    // Non-owning pointers, filled in by the constructor and valid only as long as the service
    // keeps the installed fakes.
    MotorSonsFals* motor_ = nullptr;
    NivellSoFals* nivell_ = nullptr;
    ReconeixementSonsFals* reconeixement_ = nullptr;
    JoysticksFals* joysticks_ = nullptr;
    SeguidorFals* seguidor_ = nullptr;
    MarcadorColorFals* marcador_ = nullptr;
    LectorRfidFals* lector_ = nullptr;
    CompanyXarxaFals* xarxa_ = nullptr;
    PlacaControlFals* placa_ = nullptr;
};
