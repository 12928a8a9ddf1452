// Pattern-set files and recorded words as WAV files, as the engine's exports and windows use them.
#include "engine/motor.h"

#include "engine/engine_ui.h"
#include "engine/espectre.h"
#include "engine/finestres.h"
#include "engine/fitxer_patrons.h"
#include "engine/platform/desament_motor.h"
#include "engine/platform/espera_motor.h"
#include "engine/platform/sortida_ona.h"
#include "engine/text8.h"
#include "engine/wave.h"

#include <QFile>
#include <QFileInfo>
#include <QSlider>
#include <QTemporaryDir>

#include <algorithm>
#include <array>

namespace sorvin {

namespace {

const char kTitolAvis[] = "Reconeixement de paraules - Informació";
const char kMotorCitat[] = "\"Sorvin Speech Recognition Engine\"";

std::string& filtre_anterior()
{
    static std::string f = *filtre_per_tipus(0);
    return f;
}

std::string filtre_del_tipus(int32_t tipus)
{
    if (auto f = filtre_per_tipus(tipus))
        filtre_anterior() = *f;
    return filtre_anterior();
}

// The playback buffer: the word's samples as unsigned bytes.
std::array<uint8_t, 65535>& buffer_reproduccio()
{
    static std::array<uint8_t, 65535> b = [] {
        std::array<uint8_t, 65535> x;
        x.fill(127);
        return x;
    }();
    return b;
}

} // namespace

void Motor::GuardarFitxerReconeixementDeParaules()
{
    auto avis = [this](const std::string& text) {
        ui().missatge(finestra_host(), Icona::Informacio, text8::de_utf8(kTitolAvis), text);
    };
    if (!d_->Entrenat) {
        avis("Per guardar cal prèviament haver realitzat l'entrenament"_w);
        return;
    }
    PararReconeixement();
    const auto triat = ui().dialeg_guardar(finestra_host(), "Guardar - "_w + kMotorCitat,
                                           filtre_del_tipus(d_->TipusDeReconeixement));
    if (!triat || triat->empty())
        return;
    FitxerActual = *triat;
    if (FitxerActual.find('.') == std::string::npos)
        FitxerActual += extensio_per_tipus(d_->TipusDeReconeixement, *d_);
    // A longer path would be cut into another name: refused instead.
    if (FitxerActual.size() > 255) {
        avis("No puc crear el fitxer");
        return;
    }
    const QByteArray b = escriure_patrons(*d_, ValorMinimAGrabar);
    // The old file stays whole unless every byte was written.
    const ResultatDesament r = desar_atomic(FitxerActual, b.constData(), size_t(b.size()));
    if (r.estat == ResultatDesament::NoCreat)
        avis("No puc crear el fitxer");
    else if (r.estat == ResultatDesament::NoEscrit)
        ui().missatge(finestra_host(), Icona::Exclamacio, "", "File access error " + std::to_string(r.error));
}

bool Motor::ObrirFitxerReconeixementDeParaules(const std::string& cami)
{
    PararReconeixement();
    FitxerActual = cami;
    if (FitxerActual.empty()) {
        const auto triat = ui().dialeg_obrir(finestra_host(), "Obrir - "_w + kMotorCitat,
                                             filtre_del_tipus(d_->TipusDeReconeixement));
        if (!triat || triat->empty())
            return false;
        FitxerActual = *triat;
    }
    auto avis = [this](const char* cua) {
        ui().missatge(finestra_host(), Icona::Informacio, text8::de_utf8(kTitolAvis), FitxerActual + cua);
    };
    const char kSenseDades[] = ". Aquest fitxer no conte dades corresponents al: Sorvin Speech Recognition Format";
    QFile f(text8::a_qstring(FitxerActual));
    if (FitxerActual.size() > 255 || !f.open(QIODevice::ReadOnly)) {
        // A folder is there but holds no set: it is not a missing file.
        const bool carpeta = FitxerActual.size() <= 255 && QFileInfo(f).isDir();
        avis(carpeta ? kSenseDades : ". No hi ha cap fitxer amb aquest nom");
        return false;
    }
    // The whole file is read and checked before anything of the current set changes (at most 64 MiB: a larger
    // one is no set; only what the file holds is allocated).
    const QByteArray b = f.read(std::min<int64_t>(f.size(), int64_t(64) << 20));
    f.close();
    const auto s = llegir_patrons(b, d_->NumeroDeBins * 2);
    if (!s) {
        avis(kSenseDades);
        return false;
    }
    auto& d = *d_;
    const int n = int(s->noms.size());
    const ConfiguracioMotor& c = s->configuracio;
    {
        const QSignalBlocker bloqueig(nivell_->TrackBar1);
        nivell_->TrackBar1->setValue(s->ValorMinimAGrabar);
    }
    // An application that is quitting cuts the pause short: the set is then not taken over at all.
    if (!Esperar(500)) {
        const QSignalBlocker bloqueig(nivell_->TrackBar1);
        nivell_->TrackBar1->setValue(ValorMinimAGrabar);
        return false;
    }
    d.Nom = s->Nom;
    d.NumeroDeParaules = n;
    for (int k = 1; k <= n; ++k)
        d.ParaulesAReconeixer[size_t(k)] = s->noms[size_t(k - 1)];
    ValorMinimAGrabar = s->ValorMinimAGrabar;
    d.Configuracio = c;
    for (int k = 1; k <= n; ++k) {
        const auto& m = s->mostres[size_t(k - 1)];
        d.LongitudParaula[size_t(k)] = s->longituds[size_t(k - 1)];
        for (size_t i = 0; i < m.size(); ++i)
            d.Ona[size_t(k)][i] = m[i];
        // A constant-increment set recomputes its patterns over F * N samples, which can run past the stored ones:
        // they read as silence, never as what an earlier set left in the slot.
        std::fill(d.Ona[size_t(k)].begin() + std::ptrdiff_t(m.size()), d.Ona[size_t(k)].end(), 0);
    }
    for (int k = 1; k <= n; ++k)
        CalcularPatro(d, k, d.Ona[size_t(k)], d.LongitudParaula[size_t(k)]);
    d.Entrenat = true;
    return true;
}

namespace {
size_t copiar_paraula(const DadesReconeixement& d, int32_t n)
{
    auto& b = buffer_reproduccio();
    if (n < 0 || n > kMaxParaules)
        return 0;
    const int32_t l = std::clamp(d.LongitudParaula[size_t(n)], -1, kMostresSlot - 1);
    for (int32_t k = 0; k <= l; ++k)
        b[size_t(k)] = uint8_t((d.Ona[size_t(n)][size_t(k)] & 0xFF) + 127);
    return size_t(l + 1);
}
} // namespace

void Motor::ReproduirParaula(int32_t n)
{
    const size_t longitud = copiar_paraula(*d_, n);
    // The temporary WAV lives in a private folder, never beside the user's files.
    QTemporaryDir dir;
    const std::string cami = text8::de_qstring(dir.filePath(QStringLiteral("temp%1.wav").arg(n)));
    const std::string wav = bytes_wav(0, buffer_reproduccio().data(), longitud);
    QFile f(text8::a_qstring(cami));
    if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write(wav.data(), qint64(wav.size())) != qint64(wav.size())) {
        ui().missatge(nullptr, Icona::Informacio, "", "Reproducir. Imposible crear el archivo indicado");
        return;
    }
    f.close();
    reproduir_sincron(buffer_reproduccio().data(), longitud);
}

int Motor::GuardarParaulaComAWav(int32_t n, const std::string& cami)
{
    const size_t longitud = copiar_paraula(*d_, n);
    return GravarFitxerWav(nullptr, cami, 0, buffer_reproduccio().data(), longitud);
}

} // namespace sorvin
