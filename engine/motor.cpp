/*
 * Learns up to kMaxParaules spoken words from the microphone and then reports to a host window
 * which one it heard. Device bytes enter through rebre_bytes, are cut into fixed buffers and pass
 * through ProcessarBufferDeSo, which reports the level and hands the sound to EntrenarParaula or
 * ReconeixerParaula. Those two close the device once a word is complete, compute its pattern and
 * start capture again for the next one. A unit must be started before training, and trained before
 * recognition. Since the host, the windows and the pauses can stop or restart capture in the
 * middle of a call, generacio_ and aturades_ are counters that callers compare before and after.
 */
#include "engine/motor.h"

#include "engine/engine_ui.h"
#include "engine/espectre.h"
#include "engine/experimentacio.h"
#include "engine/finestres.h"
#include "engine/grafiques.h"
#include "engine/missatge_motor.h"
#include "engine/platform/entrada_ona.h"
#include "engine/platform/espera_motor.h"
#include "engine/text8.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

namespace sorvin {

namespace {

const std::string& titol_motor()
{
    static const std::string t = "Sorvin Speech Recognition Engine";
    return t;
}

// Cuts by bytes, not characters, and returns shorter strings whole.
std::string tallar(const std::string& s, size_t n) { return s.substr(0, std::min(n, s.size())); }

class AleatoriGlobal : public FontAleatoria {
public:
    // bounded(n) gives 0..n-1, so adding one yields a word number in 1..n; n must be positive.
    int32_t triar(int32_t n) override { return int32_t(QRandomGenerator::global()->bounded(n)) + 1; }
};

} // namespace

FontAleatoria& aleatori_global()
{
    static AleatoriGlobal a;
    return a;
}

// Returns null while there is no QApplication, because the constructor creates widgets. Nothing is
// remembered from such a call, so a later one can still succeed.
Motor* Motor::instancia()
{
    static Motor* motor = nullptr;
    if (!motor) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return nullptr;
        motor = new Motor; // lives for the whole load; its buffers are never released
        // The shutdown runs while the application object still exists, never from a static destructor.
        qAddPostRoutine([] {
            if (!motor)
                return;
            // Does nothing if the unit was already finished; the argument skips the half-second
            // wait.
            motor->FinalitzarUnitReconeixementDeParaules(true);
            // The input goes before the windows, because its callback leads to rebre_bytes and
            // from there to nivell_ and prompt_.
            motor->entrada_.reset();
            delete motor->prompt_;
            delete motor->nivell_;
            delete motor->about_;
            delete motor->condicions_;
            // The graphs window must be deleted before the experimentation window. While an
            // experiment runs it is a child of that window, which would otherwise delete it first
            // and leave this pointer dangling.
            delete motor->grafiques_;
            delete motor->experimentacio_;
            // The Motor object outlives its windows, so the pointers are cleared for later tests
            // such as experimentant() and the nivell_ check in aturar_dispositiu.
            motor->grafiques_ = nullptr;
            motor->experimentacio_ = nullptr;
            motor->prompt_ = nullptr;
            motor->nivell_ = nullptr;
            motor->about_ = nullptr;
            motor->condicions_ = nullptr;
        });
    }
    return motor;
}

Motor::Motor(int durada_splash, FontAleatoria& aleatori)
    : d_(std::make_unique<DadesReconeixement>()), aleatori_(aleatori)
{
    d_->Configuracio.TamanyBufferFFT = 0;
    d_->Configuracio.NumeroMitjanaMobil = 0;
    pendents_.reserve(2 * 65536);
    CarregarLlibreria(durada_splash);
}

void Motor::CarregarLlibreria(int durada_splash)
{
    // Set before the level window is built, since that window receives the value in its
    // constructor.
    ValorMinimAGrabar = 20;
    prompt_ = new FormDiguesParaula([this] { LabelParaulaClick(); });
    about_ = new TAboutBox;
    nivell_ = new FormNivellEntradaDAudio(ValorMinimAGrabar);
    condicions_ = new FormInformacioCopyRight([this] { QuadreAboutBox(); });
    if (durada_splash > 0)
        about_->splash(durada_splash);
}

// QWidget::find knows only widgets of this process, so a foreign or destroyed window gives null
// and enviar then sends nothing.
QWidget* Motor::finestra_host() const { return FinestraDestinacio ? QWidget::find(WId(FinestraDestinacio)) : nullptr; }

// The number indexes the table directly and must be 1..8; entry 0 is a filler so that messages
// count from one.
void Motor::avis_motor(int numero)
{
    static const char* const textos[] = {
        "",
        "No es pot iniciar l'unitat de reconeixement de paraules a causa de que no he pogut iniciar l'unitat de "
        "dades.",
        "No es pot iniciar l'unitat de reconeixement de paraules a causa de que el nombre de paraules a reconeixer "
        "és més gran que el nombre màxim permès, qué és de 32 paraules.",
        "No es possible realitzar l'entrenament perquè no s'ha inicialitzat la unitat correctament. Cal cridar a la "
        "funció \"IniciarUnitReconeixementDeParaules\" i aquesta ha de retornar 0.",
        "No és possible efectuar el reconeixement de paraules sense haver prèviament realitzat l'entrenament",
        "No és possible obrir el dispositiu d'entrada de so. O no hi ha tarja de so o hi ha una altre aplicació que "
        "la fa servir. Si és així pareu aquesta aplicació i torneu-ho a provar.",
        "No és possible obrir el dispositiu d'entrada de so. Probablement hi ha una altre aplicació que el fa "
        "servir. Pareu aquesta aplicació i torneu-ho a provar.",
        "Abans de poder experimentar cal haver fet l'entrenament",
        "Coma màxim: 15 dècimes de segon",
    };
    ui().missatge(nullptr, numero == 2 ? Icona::Informacio : Icona::Exclamacio, titol_motor(),
                  text8::de_utf8(textos[numero]));
}

// sendEvent returns only after the host has handled the event, and the host may call back into the
// engine meanwhile. Callers must therefore check the counters again before they go on with
// capture.
void Motor::enviar(int32_t w, int32_t l)
{
    if (QWidget* host = finestra_host()) {
        MissatgeDelMotorEvent ev(w, l);
        QCoreApplication::sendEvent(host, &ev);
    }
}

// ---- Start and stop ----

int16_t Motor::IniciarUnitReconeixementDeParaules(quintptr finestra, const std::string& nom, int32_t nombre,
                                                  const std::vector<std::string>& paraules)
{
    // A start under a running capture would move its buffers: stop it first.
    if (DispositiuObert || !CapturaAturada)
        AturarGravacio();
    FinestraDestinacio = finestra;
    UnitatIniciada = false;
    // Runs before the count is checked, so a refused start has also dropped the previous words and
    // patterns, and UnitatIniciada stays false.
    IniciarDades(*d_);
    if (nombre > kMaxParaules) {
        avis_motor(2);
        return 2;
    }
    if (nombre < 1)
        return 2; // no word to learn: refused like an over-long list, the data already reset
    BlocDeMostres.fill(0);
    d_->Nom = tallar(nom, 128);
    d_->ParaulesAReconeixer[0].clear();
    d_->NumeroDeParaules = nombre;
    // Word k is read from index k and entry 0 of the list is ignored. Missing entries become empty
    // words, and longer ones are cut to 32 bytes.
    for (int k = 1; k <= nombre; ++k)
        d_->ParaulesAReconeixer[size_t(k)] = size_t(k) < paraules.size() ? tallar(paraules[size_t(k)], 32) : "";
    UnitatIniciada = true;
    DispositiuObert = false;
    UnitatFinalitzada = false;
    return 0;
}

int16_t Motor::IniciarUnitReconeixementDeSons(quintptr finestra, int32_t nombre_arg, const std::string& sons,
                                              bool quadre)
{
    // Only the low 16 bits count: 65537 becomes 1, while 40000 becomes -25536 and is refused
    // below.
    const int32_t nombre = int16_t(nombre_arg); // an Integer in a 32-bit slot
    if (nombre < 1)
        return 1;
    // The empty first entry makes the words start at index 1, as
    // IniciarUnitReconeixementDeParaules expects.
    std::vector<std::string> noms(1);
    // An over-long count skips the parsing; the start below then refuses it with its message, and
    // the caller gets 4.
    if (nombre <= kMaxParaules) {
        std::string resta = sons;
        for (int k = 1; k < nombre; ++k) {
            const size_t coma = resta.find(',');
            if (coma == std::string::npos)
                return 2;
            std::string nom = tallar(resta.substr(0, coma), 255);
            if (nom.empty())
                return 3;
            noms.push_back(std::move(nom));
            resta.erase(0, coma + 1);
        }
        // The last word takes all that is left, commas included: with a count of 2, "a,b,c" gives
        // "a" and "b,c". Unlike the earlier words it may be empty.
        noms.push_back(tallar(resta, 255));
    }
    int16_t r = IniciarUnitReconeixementDeParaules(finestra, "SorvinSpeechRecognitionEngineSDK", nombre, noms);
    if (r != 0) {
        r = 4;
    } else {
        // These settings come after the start, which resets the data block they live in.
        auto& c = d_->Configuracio;
        c.IncremetBufferFFTConstant = true;
        c.NumeroDeBuffersDeEntrada = 3;
        c.NumeroDeBuffersDeFFT = 2;
        c.DetectemNomesSons = true;
        d_->TipusDeReconeixement = 1;
    }
    // Shown at most once per load, and also when the start failed. A first call with quadre false
    // marks it as shown too.
    if (quadre && !CondicionsMostrades)
        ui().modal(*condicions_);
    CondicionsMostrades = true;
    return r;
}

int16_t Motor::IniciarCapturaNivellDeSo(quintptr finestra)
{
    // In this mode ProcessarBufferDeSo stops after the level report, so no word is ever cut out or
    // compared.
    NomesNivell = true;
    if (IniciarUnitReconeixementDeSons(finestra, 1, "A", true) != 0)
        return 1;
    // Nothing was trained; the flag only lets IniciarReconeixement pass its check and keeps
    // EngegarGravacio from prompting for a word. The single word "A" is there to satisfy the list
    // check.
    d_->Entrenat = true;
    return IniciarReconeixement();
}

void Motor::FinalitzarCapturaNivellDeSo()
{
    FinalitzarUnitReconeixementDeParaules();
    NomesNivell = false;
}

void Motor::FinalitzarUnitReconeixementDeParaules(bool descarrega)
{
    // Makes a second finish harmless; only a successful start clears the flag.
    if (UnitatFinalitzada)
        return;
    UnitatFinalitzada = true;
    PararReconeixement();
    // At unload nothing is captured any more, and the application is going away: no wait then.
    if (!descarrega)
        Esperar(500);
    // The sample block and the frame buffers live as long as the library: nothing to release.
}

// ---- Capture ----

int Motor::mida_buffer() const { return std::clamp(d_->Configuracio.TamanyBufferEntrada, 1, kMaxTamanyBufferEntrada); }

// The sample block is a ring of ten slots spaced kMidaBufferCaptura apart, whatever the configured
// buffer size.
const uint8_t* Motor::buffer_actual() const
{
    return BlocDeMostres.data() + size_t(std::clamp(BufferActual, 0, 9)) * kMidaBufferCaptura;
}

// Opens the device if needed, chooses the word to prompt and resets the capture state. Returns 0
// on success, 1 when the device can't be opened and 2 when it can't be started, each failure after
// its own message.
int32_t Motor::EngegarGravacio()
{
    if (!DispositiuObert) {
        if (!entrada_) {
            entrada_ = crear_entrada();
            entrada_->en_dades([this](const uint8_t* b, size_t n) { rebre_bytes(b, n); });
        }
        engegat_ = false;
        if (!entrada_->obrir()) {
            avis_motor(5);
            return 1;
        }
        DispositiuObert = true;
    }
    if (!d_->Entrenat || Regravant) {
        // Advances first and prompts after, so callers leave ParaulaEnCurs one below the word they
        // want: training sets 0 to begin with word 1.
        d_->ParaulaEnCurs += 1;
        prompt_->mostrar_paraula(d_->ParaulesAReconeixer[size_t(std::clamp(d_->ParaulaEnCurs, 0, kMaxParaules))]);
    }
    if (experimentant()) {
        const int32_t n = std::clamp(d_->NumeroDeParaules, 1, kMaxParaules);
        // Each start during an experiment draws a new word, kept as the expected answer against
        // which the result is booked.
        const int32_t triada = aleatori_.triar(n);
        experimentacio_->estat.ParaulaEsperada = std::clamp(triada, 1, n);
        prompt_->mostrar_paraula(d_->ParaulesAReconeixer[size_t(experimentacio_->estat.ParaulaEsperada)]);
    }
    seg_.reiniciar(mida_buffer());
    CapturaAturada = false;
    pendents_.clear();
    // Tells a rebre_bytes or ProcessarBufferDeSo still on the call stack that its buffers belong
    // to an earlier capture.
    ++generacio_;
    BufferActual = 0;
    // A running device is reused: its stream goes on, only what was staged is dropped.
    if (!engegat_) {
        if (!entrada_->engegar()) {
            avis_motor(6);
            return 2;
        }
        engegat_ = true;
    }
    // Recording waits until ProcessarBufferDeSo has seen a buffer below the threshold, so a sound
    // already going on at the start is not taken as a word.
    Armat = false;
    return 0;
}

// The engine's own stop between words. It leaves aturades_ alone, so that a changed count always
// means a stop asked from elsewhere.
void Motor::aturar_dispositiu()
{
    CapturaAturada = true;
    if (entrada_)
        entrada_->tancar();
    engegat_ = false;
    DispositiuObert = false;
    pendents_.clear();
    ++generacio_;
    if (nivell_)
        nivell_->mostrar_nivell(0);
    despatxar();
}

// The counted stop: a pause or host call in progress sees aturades_ change and does not start
// capture again.
void Motor::AturarGravacio()
{
    ++aturades_;
    aturar_dispositiu();
}

void Motor::PararReconeixement()
{
    DispositiuObert = false;
    AturarGravacio();
}

// Deliveries may have any size. If the buffer size is 1000, a delivery of 2500 bytes is processed
// as two buffers and 500 bytes stay staged for the next one.
void Motor::rebre_bytes(const uint8_t* bytes, size_t n)
{
    if (CapturaAturada)
        return;
    pendents_.insert(pendents_.end(), bytes, bytes + n);
    const uint64_t generacio = generacio_;
    size_t usats = 0;
    for (;;) {
        const size_t t = size_t(mida_buffer());
        if (pendents_.size() - usats < t)
            break;
        uint8_t* desti = BlocDeMostres.data() + size_t(std::clamp(BufferActual, 0, 9)) * kMidaBufferCaptura;
        std::memcpy(desti, pendents_.data() + usats, t);
        usats += t;
        ProcessarBufferDeSo();
        // A stop or restart has already emptied pendents_, so usats no longer fits it and the
        // erase below would run past its end.
        if (generacio != generacio_ || CapturaAturada)
            return; // stopped or restarted meanwhile: what was staged belongs to the old capture
    }
    pendents_.erase(pendents_.begin(), pendents_.begin() + std::ptrdiff_t(usats));
}

// Reports the level of the current buffer, then feeds it to training or recognition. The level
// goes out first, as the host may stop capture in reply.
int32_t Motor::ProcessarBufferDeSo()
{
    if (CapturaAturada)
        return 0;
    const uint64_t generacio = generacio_;
    const int32_t nivell = CalcularNivellDeSo(buffer_actual(), mida_buffer());
    UltimNivell = nivell;
    nivell_->mostrar_nivell(nivell);
    if (experimentant())
        experimentacio_->mostrar_nivell(nivell);
    else
        enviar(kInformeDeNivell, nivell);
    UltimResultat = kInformeDeNivell;
    if (generacio != generacio_ || CapturaAturada)
        return nivell; // the host stopped or restarted capture while handling the level
    if (!NomesNivell) {
        // Once a quiet buffer has armed it, it stays armed until the next EngegarGravacio.
        if (nivell < ValorMinimAGrabar)
            Armat = true;
        // Regravant sends the sound to training even though the engine already counts as trained.
        if (Armat) {
            const bool complet = (d_->Entrenat && !Regravant) ? ReconeixerParaula() : EntrenarParaula();
            // The word was complete and capture has been closed or restarted, so the slot index is
            // left as that set it.
            if (complet)
                return nivell;
        }
    }
    BufferActual = (BufferActual + 1) % 10;
    return nivell;
}

// ---- Training and recognition ----

int16_t Motor::IniciarEntrenament()
{
    d_->Entrenat = false;
    if (!UnitatIniciada) {
        avis_motor(3);
        return 1;
    }
    // EngegarGravacio adds one before prompting, so the first word asked for is number 1.
    d_->ParaulaEnCurs = 0;
    for (int k = 0; k <= std::clamp(d_->NumeroDeParaules, 0, kMaxParaules); ++k) {
        d_->Ona[size_t(k)].fill(0);
        d_->LongitudParaula[size_t(k)] = 0;
    }
    Regravant = false;
    PararReconeixement();
    return int16_t(EngegarGravacio());
}

bool Motor::RegravarParaula(int32_t n)
{
    if (!d_->Entrenat) {
        avis_motor(4);
        return false;
    }
    if (n < 1 || n > d_->NumeroDeParaules)
        return false;
    // One below the target: for word 5 this is 4, and EngegarGravacio raises it to 5 and prompts
    // that word. The other words keep their patterns.
    d_->ParaulaEnCurs = n - 1;
    Regravant = true;
    EngegarGravacio();
    return true;
}

int16_t Motor::IniciarReconeixement()
{
    if (!d_->Entrenat) {
        avis_motor(4);
        return 1;
    }
    d_->ParaulaEnCurs = 0;
    // Slot 0 holds the latest utterance; the trained words in slots 1 and up are untouched.
    d_->Ona[0].fill(0);
    d_->LongitudParaula[0] = 0;
    Regravant = false;
    return int16_t(EngegarGravacio());
}

// Collects one word in slot 0 over several calls and returns false until enough buffers are in.
// Then it stores wave and pattern under ParaulaEnCurs, and either asks for the next word or
// announces the end of training.
bool Motor::EntrenarParaula()
{
    auto& d = *d_;
    seg_.AcumularBuffer(buffer_actual(), mida_buffer(), ValorMinimAGrabar, d.Configuracio.DetectemNomesSons, d.Ona[0]);
    if (seg_.BuffersParaula < d.Configuracio.NumeroDeBuffersDeEntrada)
        return false;
    try {
        prompt_->hide();
        aturar_dispositiu();
        const int w = d.ParaulaEnCurs;
        if (w < 1 || w > kMaxParaules)
            throw std::out_of_range("ParaulaEnCurs");
        // One less than the slot size, because the copy below takes n + 1 samples.
        const int32_t n = std::min(seg_.MostresParaula, kMostresSlot - 1);
        const int32_t fi = AcotarFinalParaula(d.Ona[0], n, ValorMinimAGrabar);
        d.LongitudParaula[size_t(w)] = fi;
        d.LongitudParaula[0] = fi;
        // A word that ends within less than one input buffer counts as too short.
        const bool curt = fi < mida_buffer();
        std::copy_n(d.Ona[0].begin(), n + 1, d.Ona[size_t(w)].begin());
        CalcularPatro(d, w, d.Ona[0], d.LongitudParaula[size_t(w)]);
        // Makes the next start ask for the same word: a short word 3 goes back to 2, and
        // EngegarGravacio raises it to 3 again. This also keeps the last word below the total, so
        // training does not end on a short take.
        if (curt)
            d.ParaulaEnCurs -= 1;
        if (d.ParaulaEnCurs < d.NumeroDeParaules && !Regravant) {
            // A stop asked during the pause, or an application quitting, is honoured: the microphone stays closed.
            const uint64_t aturades = aturades_;
            if (Esperar(500) && aturades == aturades_)
                EngegarGravacio();
        } else {
            // Reached after the last word, or after a single take when re-recording. Capture stays
            // closed until the host starts recognition.
            d.Entrenat = true;
            enviar(kEntrenamentAcabat, 0);
            UltimResultat = kEntrenamentAcabat;
            UltimNivell = 0;
        }
    } catch (...) {
        ui().missatge(nullptr, Icona::Informacio, "", "Error en LlegirEntrenament");
    }
    return true;
}

// Collects an utterance in slot 0 as training does, then compares its pattern with the trained
// words and reports the best one. Returns true once the utterance has been dealt with, even if it
// was too short.
bool Motor::ReconeixerParaula()
{
    auto& d = *d_;
    seg_.AcumularBuffer(buffer_actual(), mida_buffer(), ValorMinimAGrabar, d.Configuracio.DetectemNomesSons, d.Ona[0]);
    if (seg_.BuffersParaula < d.Configuracio.NumeroDeBuffersDeEntrada)
        return false;
    QElapsedTimer calcul;
    calcul.start();
    aturar_dispositiu();
    const int32_t n = std::min(seg_.MostresParaula, kMostresSlot - 1);
    d.LongitudParaula[0] = AcotarFinalParaula(d.Ona[0], n, ValorMinimAGrabar);
    const bool curt = d.LongitudParaula[0] < mida_buffer();
    double suma = 0;
    const bool factor_ok = CalcularPatro(d, 0, d.Ona[0], d.LongitudParaula[0], curt, &suma);
    QElapsedTimer deteccio;
    deteccio.start();
    if (experimentant())
        experimentacio_->temps_calcul(calcul.elapsed());
    if (grafiques_ && grafiques_->isVisible())
        grafiques_->dibuix()->update();
    // Too short to judge: nothing is reported and listening resumes. In an experiment the restart
    // also draws another word, and the trial is not booked.
    if (curt) {
        EngegarGravacio();
        return true;
    }
    if (!factor_ok)
        ui().missatge(nullptr, Icona::Informacio, "", "El valor de la suma és: "_w + std::to_string(suma));
    const int millor = DecidirParaula(d);
    if (experimentant()) {
        // The trial is booked instead of reported; every hundredth ends the run with capture stopped.
        if (!experimentacio_->reservar(millor, deteccio))
            return true;
        prompt_->hide();
        const uint64_t aturades = aturades_;
        const bool esperat = Esperar(1000);
        UltimResultat = int16_t(millor);
        UltimNivell = 0;
        // A stop during the pause (also one followed by a new run), or an application quitting, is honoured:
        // no second start.
        if (esperat && aturades == aturades_)
            EngegarGravacio();
        return true;
    }
    // A counter is needed here because aturar_dispositiu has already set CapturaAturada, so that
    // flag could not tell a stop by the host from the engine's own.
    const uint64_t aturades = aturades_;
    enviar(millor, 0);
    UltimResultat = int16_t(millor);
    UltimNivell = 0;
    // The host handles the word synchronously; a stop it asked for then is honoured.
    if (aturades == aturades_)
        EngegarGravacio();
    return true;
}

// ---- Words and settings ----

std::string Motor::RetornarSonsQueSeReconeixer() const
{
    if (!UnitatIniciada)
        return {};
    std::string text;
    for (int k = 1; k <= std::clamp(d_->NumeroDeParaules, 0, kMaxParaules); ++k)
        text = tallar(text + d_->ParaulesAReconeixer[size_t(k)] + ",", 255);
    if (!text.empty())
        text.pop_back();
    return text;
}

bool Motor::CopiarSonsQueSeReconeixerALaCarpeta()
{
    const std::string text = RetornarSonsQueSeReconeixer();
    // With no words the clipboard keeps what it had.
    if (text.empty())
        return false;
    QGuiApplication::clipboard()->setText(text8::a_qstring(text));
    return true;
}

int32_t Motor::AssignarNumeroDeDecimesDeSegonDereconeixement(int32_t n)
{
    // Widened to 64 bits so that adding one to the largest int32_t can't overflow.
    if (int64_t(n) + 1 > 16) {
        avis_motor(8);
        return 1;
    }
    // One input buffer more than FFT buffers: for n = 5, six and five. Each setter checks its own
    // range and leaves its setting unchanged when it refuses.
    AssignarNumeroDeBuffersDeEntrada(n + 1);
    AssignarNumeroDeBuffersDeFFT(n);
    return 1;
}

// Accepts 2..16 and returns 0; 1 means too low and 2 too high. This is the number of buffers that
// completes a word in training and recognition.
int32_t Motor::AssignarNumeroDeBuffersDeEntrada(int32_t n)
{
    if (n < 2)
        return 1;
    if (n > 16)
        return 2;
    d_->Configuracio.NumeroDeBuffersDeEntrada = n;
    return 0;
}

int32_t Motor::AssignarNumeroDeBuffersDeFFT(int32_t n)
{
    if (n < 1)
        return 1;
    if (n > 10)
        return 2;
    d_->Configuracio.NumeroDeBuffersDeFFT = n;
    return 0;
}

// The moving average width is set together with the FFT size and roughly halves with it. Sizes
// other than 512, 256 and 128 fall back to 1024 and 30.
void Motor::AssignarTamanyBufferFFT(int32_t n)
{
    auto& c = d_->Configuracio;
    switch (n) {
    case 512: c.TamanyBufferFFT = 512; c.NumeroMitjanaMobil = 15; break;
    case 256: c.TamanyBufferFFT = 256; c.NumeroMitjanaMobil = 8; break;
    case 128: c.TamanyBufferFFT = 128; c.NumeroMitjanaMobil = 4; break;
    default: c.TamanyBufferFFT = 1024; c.NumeroMitjanaMobil = 30; break;
    }
}

bool Motor::ObrirFitxerReconeixementDeParaulesDeLaCarpeta()
{
    const QString text = QGuiApplication::clipboard()->text();
    // The text passes through the edit field and is read back from it, so what is opened is what
    // the field shows.
    condicions_->EditCarpeta->setText(text);
    return ObrirFitxerReconeixementDeParaules(text8::de_qstring(condicions_->EditCarpeta->text()));
}

// ---- Windows ----

void Motor::QuadreAboutBox() { ui().modal(*about_); }

void Motor::ShowAboutBox(const std::string& producte, const std::string& versio)
{
    // The box is shared with QuadreAboutBox, so its own texts are kept and put back once the modal
    // showing ends.
    const QString p = about_->ProductName->text(), v = about_->Version->text();
    about_->ProductName->setText(text8::a_qstring(producte));
    about_->Version->setText(text8::a_qstring(versio));
    ui().modal(*about_);
    about_->ProductName->setText(p);
    about_->Version->setText(v);
}

FormGrafiques* Motor::grafiques()
{
    if (!grafiques_)
        grafiques_ = new FormGrafiques(*this);
    return grafiques_;
}

void Motor::VeureFinestraGrafiques() { grafiques()->VeureFinestraGrafiques(); }

void Motor::ActivarVeureGrafiquesFFT() { grafiques()->ActivarVeureGrafiquesFFT(); }

void Motor::parar_i_amagar_prompt()
{
    PararReconeixement();
    prompt_->hide();
}

void Motor::veure_grafiques_fft()
{
    grafiques()->mostrar_menus_fft();
    VeureFinestraGrafiques();
}

// Depends on visibility, not existence: once the experimentation window is closed, words are
// reported to the host again.
bool Motor::experimentant() const { return experimentacio_ && experimentacio_->isVisible(); }

void Motor::VeureNivellDeSo()
{
    nivell_->show();
    nivell_->raise();
}

namespace {

// Moves a top-level window under another (or back to none), keeping it a window of its own where it stood.
void posar_pare_finestra(QWidget& finestra, QWidget* pare)
{
    if (finestra.parentWidget() == pare)
        return;
    // setParent hides a widget and may move it, so visibility and place are saved first and
    // restored after.
    const bool visible = finestra.isVisible();
    const QRect lloc = finestra.geometry();
    finestra.setParent(pare, finestra.windowFlags() | Qt::Window);
    finestra.setGeometry(lloc);
    if (visible)
        finestra.show();
}

} // namespace

int32_t Motor::Experimentacio()
{
    if (!d_->Entrenat) {
        avis_motor(7);
        return 1;
    }
    if (!experimentacio_)
        experimentacio_ = new FormExperimentacio(*this);
    if (experimentacio_->isVisible()) {
        experimentacio_->raise(); // already open: no second modal showing over the first
        return 0;
    }
    experimentacio_->preparar();
    // The graphs window, opened from the experimentation window's menu, must take clicks while that window runs
    // modally: for that time it is a window of the experimentation window, and it stands alone again after.
    FormGrafiques* g = grafiques();
    posar_pare_finestra(*g, experimentacio_);
    ui().modal(*experimentacio_);
    // The modal window runs an event loop, in which the application may shut down and delete the
    // graphs window; the shutdown clears grafiques_, so this test avoids touching a dead pointer.
    if (grafiques_ == g)
        posar_pare_finestra(*g, nullptr);
    return 0;
}

// Runs when the prompted word is clicked. In an experiment it stops only the run; otherwise it
// cancels training and closes the device, and since Entrenat is cleared, recognition needs a new
// training.
void Motor::LabelParaulaClick()
{
    if (experimentant()) {
        experimentacio_->MenuExperimentacioPararClick();
        return;
    }
    // Counted as an asked stop, so a pause in EntrenarParaula that is waiting to prompt the next
    // word does not reopen the microphone.
    ++aturades_;
    d_->Entrenat = false;
    CapturaAturada = true;
    if (entrada_)
        entrada_->tancar();
    engegat_ = false;
    DispositiuObert = false;
    pendents_.clear();
    ++generacio_;
    prompt_->hide();
}

} // namespace sorvin
