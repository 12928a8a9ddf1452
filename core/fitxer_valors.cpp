#include "core/fitxer_valors.h"

#include "platform/camins.h"
#include "platform/desament.h"
#include "text/vbtext.h"

#include <QFile>

#include <charconv>
#include <cmath>

void EscriptorValors::text(std::string_view t)
{
    dades_ += '"';
    dades_ += t;
    dades_ += "\"\r\n";
}

void EscriptorValors::enter(int64_t v)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    dades_.append(buf, r.ptr);
    dades_ += "\r\n";
}

void EscriptorValors::senzill(float v)
{
    dades_ += format_senzill(v);
    dades_ += "\r\n";
}

std::string format_senzill(float v)
{
    if (v == 0 || !std::isfinite(v))
        return "0";
    // to_chars never looks at the locale. The shortest form that reads back to the same Single: the classic
    // runtime's 7 digits for every value a teacher types, and never a value that comes back different.
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general);
    return vb::forma_classica(std::string(buf, r.ptr));
}

std::optional<LectorValors::Valor> LectorValors::seguent()
{
    const std::size_t n = dades_.size();
    while (pos_ < n && (dades_[pos_] == ' ' || dades_[pos_] == '\t'))
        ++pos_;
    if (pos_ >= n)
        return std::nullopt;
    Valor v;
    if (dades_[pos_] == '"') {
        v.entre_cometes = true;
        std::size_t fi = dades_.find('"', pos_ + 1);
        if (fi == std::string::npos)
            fi = n;
        v.text.assign(dades_, pos_ + 1, fi - pos_ - 1);
        pos_ = fi < n ? fi + 1 : n;
        // Whatever stands between the closing quote and the delimiter is not part of the value.
        while (pos_ < n && dades_[pos_] != ',' && dades_[pos_] != '\r' && dades_[pos_] != '\n')
            ++pos_;
    } else {
        std::size_t fi = pos_;
        while (fi < n && dades_[fi] != ',' && dades_[fi] != '\r' && dades_[fi] != '\n')
            ++fi;
        v.text = vb::rtrim(std::string_view(dades_).substr(pos_, fi - pos_));
        pos_ = fi;
    }
    if (pos_ < n) {
        if (dades_[pos_] == ',')
            ++pos_;
        else if (dades_[pos_] == '\r') {
            ++pos_;
            if (pos_ < n && dades_[pos_] == '\n')
                ++pos_;
        } else if (dades_[pos_] == '\n')
            ++pos_;
    }
    return v;
}

std::optional<double> valor_numeric(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    if (t.empty())
        return 0.0;
    bool negatiu = false;
    if (t.front() == '+' || t.front() == '-') {
        negatiu = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty() || t.front() == '+' || t.front() == '-')
        return std::nullopt;
    // The classic runtime also writes "D" for a double exponent.
    std::string s(t);
    for (char& c : s)
        if (c == 'D' || c == 'd')
            c = 'e';
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return negatiu ? -v : v;
}

namespace {

// The next value that is not a comment; nullopt past the end.
std::optional<LectorValors::Valor> seguent_valor(LectorValors& f, bool comentaris)
{
    for (;;) {
        auto v = f.seguent();
        if (!v || !comentaris || !v->entre_cometes || v->text.empty() || v->text[0] != '#')
            return v;
    }
}

template <typename T, typename Conv> void llegir_numero(LectorValors& f, T& desti, bool comentaris, Conv conv)
{
    auto v = seguent_valor(f, comentaris);
    if (!v) {
        desti = 0;
        return;
    }
    auto n = valor_numeric(v->text);
    if (!n)
        return;
    if (auto r = conv(*n))
        desti = *r;
}

} // namespace

void llegir_valor(LectorValors& f, std::string& desti, bool comentaris)
{
    auto v = seguent_valor(f, comentaris);
    desti = v ? std::move(v->text) : std::string();
}

void llegir_valor(LectorValors& f, int16_t& desti, bool comentaris)
{
    llegir_numero(f, desti, comentaris, [](double d) { return vb::cint(d); });
}

void llegir_valor(LectorValors& f, int32_t& desti, bool comentaris)
{
    llegir_numero(f, desti, comentaris, [](double d) { return vb::clng(d); });
}

void llegir_valor(LectorValors& f, float& desti, bool comentaris)
{
    llegir_numero(f, desti, comentaris, [](double d) -> std::optional<float> {
        if (std::fabs(d) > 3.4028234663852886e38)
            return std::nullopt;
        return static_cast<float>(d);
    });
}

void llegir_compte(LectorValors& f, int16_t& desti, bool comentaris)
{
    desti = 0;
    auto v = seguent_valor(f, comentaris);
    if (!v)
        return;
    const auto n = valor_numeric(v->text);
    const auto r = n ? vb::cint(*n) : std::nullopt;
    if (!r || *r < 0) {
        f.marcar_malmes();
        return;
    }
    desti = *r;
}

std::optional<std::string> llegir_bytes(const std::string& cami)
{
    if (cami.empty())
        return std::nullopt;
    QFile f(camins::resoldre(cami));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray b = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

bool desar_bytes(const std::string& cami, const std::string& dades)
{
    if (cami.empty())
        return false;
    return desament::desar_atomic(camins::resoldre(cami), dades.data(), static_cast<qint64>(dades.size()));
}

std::string forma_decimal(std::string_view text)
{
    const double v = vb::val(text);
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
        return std::string(buf, r.ptr);
    }
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    if (s.rfind("0.", 0) == 0)
        s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0)
        s.erase(1, 1);
    return s;
}
