/*
 * Turns the engine's word set into the bytes of a pattern file and back, and supplies the file
 * extension and dialog filter for each set type. Writer and reader follow one fixed order: marker,
 * ten header bytes, set name, word count, word names, eight integers, eight flags, word lengths,
 * samples. A field added or moved on one side must change on the other. The reader fills a
 * separate ConjuntDePatrons and returns it only when its checks have passed.
 */
#include "engine/fitxer_patrons.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace sorvin {

namespace {

const char kMagic[] = "Sorvin Speech Recognition Format"; // 32 characters

void i32(QByteArray& b, int32_t v)
{
    char x[4];
    qToLittleEndian<int32_t>(v, x);
    b.append(x, 4);
}

void i16(QByteArray& b, int16_t v)
{
    char x[2];
    qToLittleEndian<int16_t>(v, x);
    b.append(x, 2);
}

// Writes a length byte and then exactly capacitat bytes, padded with zeros, so later fields keep
// their place. Longer text is cut: a 40-byte word in a 32-byte field keeps its first 32. A
// capacity above 255 would not fit the length byte.
void curt(QByteArray& b, const std::string& s, int capacitat)
{
    const int n = std::min<int>(int(s.size()), capacitat);
    b.append(char(n));
    b.append(s.data(), n);
    b.append(capacitat - n, '\0');
}

// Bounds-checked cursor over the file's bytes. The first failure sticks: queden then answers
// false, so later reads give 0 or empty text without moving, and a caller may do several reads
// before testing ok once. It holds a reference, so the byte array must outlive it.
class Lector {
public:
    explicit Lector(const QByteArray& b) : b_(b) {}
    bool ok() const { return ok_; }
    bool queden(qsizetype n) const { return ok_ && n >= 0 && pos_ + n <= b_.size(); }
    int32_t i32()
    {
        if (!queden(4))
            return fallar();
        const int32_t v = qFromLittleEndian<int32_t>(b_.constData() + pos_);
        pos_ += 4;
        return v;
    }
    uint8_t byte()
    {
        if (!queden(1))
            return uint8_t(fallar());
        return uint8_t(b_[pos_++]);
    }
    std::string curt(int capacitat)
    {
        if (!queden(1 + capacitat)) {
            fallar();
            return {};
        }
        // Read as unsigned: a stored length of 128 would come out as -128 where char is signed.
        const int n = uint8_t(b_[pos_]);
        if (n > capacitat)
            fallar();
        std::string s(b_.constData() + pos_ + 1, size_t(std::min(n, capacitat)));
        pos_ += 1 + capacitat;
        return s;
    }
    void saltar(qsizetype n)
    {
        if (!queden(n))
            fallar();
        else
            pos_ += n;
    }
    const char* ara() const { return b_.constData() + pos_; }
    int32_t fallar()
    {
        ok_ = false;
        return 0;
    }

private:
    const QByteArray& b_;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

} // namespace

// Words sit in slots 1 to n; slot 0 is not written. The length clamp appears twice and must stay
// the same in both places, because the reader takes each word's sample count from the stored
// length.
QByteArray escriure_patrons(const DadesReconeixement& d, int32_t valor_minim)
{
    const ConfiguracioMotor& c = d.Configuracio;
    const int n = std::clamp(d.NumeroDeParaules, 0, kMaxParaules);
    QByteArray b;
    b.append(char(32));
    b.append(kMagic, 32);
    const float versio = 1.1f;
    char x[4];
    qToLittleEndian<float>(versio, x);
    b.append(x, 4);
    i16(b, 11);
    i16(b, 1);
    i16(b, 1999);
    curt(b, d.Nom, 128);
    i32(b, n);
    for (int k = 1; k <= n; ++k)
        curt(b, d.ParaulesAReconeixer[size_t(k)], 32);
    for (int32_t v : {c.NumeroDeBuffersDeEntrada, c.TamanyBufferEntrada, c.NumeroDeBuffersDeFFT, c.TamanyBufferFFT,
                      valor_minim, c.NumeroMitjanaMobil, c.LlindarNormalitzacio, c.PasFFT})
        i32(b, v);
    for (bool f : {c.Logaritme, c.CalAdapatarALOida, c.CalMitjanaMobil, c.CalSegonaMitjanaMobil,
                   c.NormalitzarElSenyalFFT, c.NormalitzarTotElSenyalFFT, c.IncremetBufferFFTConstant,
                   c.DetectemNomesSons})
        b.append(char(f ? 1 : 0));
    for (int k = 1; k <= n; ++k)
        i32(b, std::clamp(d.LongitudParaula[size_t(k)], 0, kMostresSlot - 1));
    for (int k = 1; k <= n; ++k) {
        const int l = std::clamp(d.LongitudParaula[size_t(k)], 0, kMostresSlot - 1);
        // A length l stands for l + 1 samples. Only the low eight bits are kept: -3 is stored as
        // 0xFD and comes back as -3 through int8_t.
        for (int i = 0; i <= l; ++i)
            b.append(char(uint8_t(d.Ona[size_t(k)][size_t(i)] & 0xFF)));
    }
    return b;
}

bool te_magic(const QByteArray& dades)
{
    return dades.size() >= 33 && uint8_t(dades[0]) == 32 && std::memcmp(dades.constData() + 1, kMagic, 32) == 0;
}

std::optional<ConjuntDePatrons> llegir_patrons(const QByteArray& dades, int32_t mida_fft)
{
    if (!te_magic(dades))
        return std::nullopt;
    Lector r(dades);
    r.saltar(33 + 10);
    ConjuntDePatrons s;
    s.Nom = r.curt(128);
    const int32_t n = r.i32();
    if (!r.ok() || n < 1 || n > kMaxParaules)
        return std::nullopt;
    for (int k = 0; k < n; ++k)
        s.noms.push_back(r.curt(32));
    ConfiguracioMotor& c = s.configuracio;
    c.NumeroDeBuffersDeEntrada = r.i32();
    c.TamanyBufferEntrada = r.i32();
    c.NumeroDeBuffersDeFFT = r.i32();
    c.TamanyBufferFFT = r.i32();
    s.ValorMinimAGrabar = r.i32();
    c.NumeroMitjanaMobil = r.i32();
    c.LlindarNormalitzacio = r.i32();
    c.PasFFT = r.i32();
    bool* flags[] = {&c.Logaritme, &c.CalAdapatarALOida, &c.CalMitjanaMobil, &c.CalSegonaMitjanaMobil,
                     &c.NormalitzarElSenyalFFT, &c.NormalitzarTotElSenyalFFT, &c.IncremetBufferFFTConstant,
                     &c.DetectemNomesSons};
    for (bool* f : flags)
        *f = r.byte() != 0;
    if (!r.ok())
        return std::nullopt;
    // Values outside the engine's model would overrun its arrays or disagree with the bins in use.
    const int32_t t = c.TamanyBufferEntrada, nb = c.NumeroDeBuffersDeEntrada, fft = c.TamanyBufferFFT;
    const bool fft_ok = (fft == 128 || fft == 256 || fft == 512 || fft == 1024) && fft == mida_fft;
    // The averaging width may reach half the FFT size, so 128 for an FFT of 256. The ranges of nb
    // and t are tested before their product is used.
    if (!fft_ok || c.NumeroMitjanaMobil < 1 || c.NumeroMitjanaMobil > fft / 2 || c.NumeroDeBuffersDeFFT < 1 ||
        c.NumeroDeBuffersDeFFT > 10 || nb < 2 || nb > 16 || t < 1 || t > kMaxTamanyBufferEntrada ||
        int64_t(nb + 1) * t > kMostresSlot - 1 || s.ValorMinimAGrabar < 0 || s.ValorMinimAGrabar > 128)
        return std::nullopt;
    for (int k = 0; k < n; ++k) {
        const int32_t l = r.i32();
        if (!r.ok() || l < 0 || l > kMostresSlot - 1)
            return std::nullopt;
        s.longituds.push_back(l);
    }
    for (int k = 0; k < n; ++k) {
        const qsizetype l = s.longituds[size_t(k)] + 1;
        // Tested before the pointer range is formed, so a file cut short inside a word is refused,
        // not read past its end.
        if (!r.queden(l))
            return std::nullopt;
        const auto* p = reinterpret_cast<const int8_t*>(r.ara());
        s.mostres.emplace_back(p, p + l);
        r.saltar(l);
    }
    return s;
}

std::string extensio_per_tipus(int32_t tipus, const DadesReconeixement& d)
{
    switch (tipus) {
    case 0: return ".SvrSR02";
    case 1: {
        // The words themselves form the name: "si" and "no" give "sino.SonsSvrSR02". The cut to
        // 255 bytes comes before the extension is added.
        std::string noms;
        for (int k = 1; k <= std::clamp(d.NumeroDeParaules, 0, kMaxParaules); ++k)
            noms += d.ParaulesAReconeixer[size_t(k)];
        noms = noms.substr(0, std::min<size_t>(255, noms.size()));
        // Word names come from exercises: they must not move the file to another folder.
        for (char& ch : noms)
            if (ch == '/' || ch == '\\' || ch == '\0')
                ch = '_';
        return noms + ".SonsSvrSR02";
    }
    case 2: return ".RataSvrSR02";
    case 3: return ".CalcSvrSR02";
    case 4: return ".QualSvrSR02";
    default: return "";
    }
}

// Builds pairs of label and pattern separated by bars. A type outside 0 to 4 gives nothing, which
// lets the caller keep its previous filter.
std::optional<std::string> filtre_per_tipus(int32_t tipus)
{
    static const char* const ext[] = {"SvrSR02", "SonsSvrSR02", "RataSvrSR02", "CalcSvrSR02", "QualSvrSR02"};
    if (tipus < 0 || tipus > 4)
        return std::nullopt;
    const std::string e = ext[tipus];
    return "Sorvin Speech Recognition (*." + e + ")|*." + e + "|Tot tipus de fitxers (*.*)|*.*";
}

} // namespace sorvin
