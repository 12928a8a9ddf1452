/*
 * Reads serial settings from two kinds of text and drives a port through QSerialPort. Both parsers
 * hand their fields to the same posar_ helpers, so they accept the same values. In the link,
 * failures reported by Qt, by signal or by a failed call, go through anotar, which keeps them as a
 * system error number with its text. Writing depends on that path too: anotar raises the flag that
 * ends the wait in escriure.
 */
#include "platform/serie.h"

#include "platform/espera.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSerialPort>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

namespace serie {

namespace {

std::string_view retallar(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

char majuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The whole text must be the number: "12a", " 12", "+12", an empty text and a value beyond 32 bits
// all give nullopt. A minus sign is accepted, so callers check the range.
std::optional<int32_t> enter(std::string_view s)
{
    int32_t n = 0;
    const auto [fi, err] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || err != std::errc() || fi != s.data() + s.size())
        return std::nullopt;
    return n;
}

// Like the other posar_ helpers, writes to the settings only once the value has been accepted, and
// leaves them as they were on false.
bool posar_velocitat(AjustosSerie& a, std::string_view v)
{
    const auto n = enter(v);
    if (!n || *n <= 0)
        return false;
    a.baud = *n;
    return true;
}

bool posar_paritat(AjustosSerie& a, std::string_view v)
{
    if (v.size() != 1)
        return false;
    const char p = majuscula(v[0]);
    if (std::string_view("NEOMS").find(p) == std::string_view::npos)
        return false;
    a.paritat = p;
    return true;
}

bool posar_bits(AjustosSerie& a, std::string_view v)
{
    const auto n = enter(v);
    if (!n || *n < 5 || *n > 8)
        return false;
    a.bits = static_cast<int16_t>(*n);
    return true;
}

bool posar_stop(AjustosSerie& a, std::string_view v)
{
    // One and a half stop bits are kept as the code 3, which configurar translates for Qt. The
    // text "3" itself is refused below.
    if (v == "1.5") {
        a.stop = 3;
        return true;
    }
    const auto n = enter(v);
    if (!n || (*n != 1 && *n != 2))
        return false;
    a.stop = static_cast<int16_t>(*n);
    return true;
}

// Keeps empty fields: "a,,b" gives three parts, "a," two and an empty text one. ajustos_de_text
// counts on this to check the number of fields; ajustos_de_dcb skips the empty ones.
std::vector<std::string_view> partir(std::string_view s, std::string_view separadors)
{
    std::vector<std::string_view> parts;
    std::size_t inici = 0;
    while (inici <= s.size()) {
        const std::size_t fi = s.find_first_of(separadors, inici);
        parts.push_back(s.substr(inici, fi == std::string_view::npos ? std::string_view::npos : fi - inici));
        if (fi == std::string_view::npos)
            break;
        inici = fi + 1;
    }
    return parts;
}

QSerialPort::Parity paritat_qt(char p)
{
    switch (p) {
    case 'E': return QSerialPort::EvenParity;
    case 'O': return QSerialPort::OddParity;
    case 'M': return QSerialPort::MarkParity;
    case 'S': return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

// Qt reports its own error kinds; the callers speak of the system's numbers.
int numero_sistema(QSerialPort::SerialPortError e)
{
    switch (e) {
    case QSerialPort::NoError: return 0;
    case QSerialPort::DeviceNotFoundError: return ENOENT;
    case QSerialPort::PermissionError: return EACCES;
    case QSerialPort::OpenError: return EBUSY;
    case QSerialPort::NotOpenError: return EBADF;
    case QSerialPort::TimeoutError: return ETIMEDOUT;
    case QSerialPort::UnsupportedOperationError: return ENOTTY;
    default: return EIO;
    }
}

class EnllacQt : public EnllacSerie {
public:
    EnllacQt() : port_(new QSerialPort)
    {
        // The handlers use this link but are tied to port_, which can outlive it through
        // deleteLater; that is why the destructor disconnects before anything else.
        QObject::connect(port_, &QSerialPort::readyRead, port_, [this] { rebre(*port_); });
        QObject::connect(port_, &QSerialPort::errorOccurred, port_, [this](QSerialPort::SerialPortError e) {
            if (e != QSerialPort::NoError)
                anotar(e);
        });
    }

    ~EnllacQt() override
    {
        port_->disconnect();
        port_->close();
        // A hand-over still queued would find this link gone.
        QCoreApplication::removePostedEvents(port_, QEvent::MetaCall);
        // The port may still be on the stack of a nested wait (its notification dispatched it).
        if (QCoreApplication::instance())
            port_->deleteLater();
        else
            delete port_;
    }

    bool obrir(const QString& cami) override
    {
        error_ = {};
        // An open port is left as it is, with its settings and waiting bytes; only the error
        // changes.
        if (port_->isOpen()) {
            error_ = {EBUSY, std::strerror(EBUSY)};
            return false;
        }
        descartar_pendent();
        port_->setPortName(cami);
        port_->setFlowControl(QSerialPort::NoFlowControl);
        // For Qt, 0 means a read buffer without limit.
        port_->setReadBufferSize(0);
        if (!port_->open(QIODevice::ReadWrite)) {
            anotar(port_->error());
            return false;
        }
        // A pseudo-terminal has no modem lines: Qt answers "unsupported", which is no failure of the open.
        port_->setDataTerminalReady(false);
        port_->setRequestToSend(false);
        // A refused line change may have reached anotar through the signal, so both Qt's error and
        // ours are cleared before success is reported.
        port_->clearError();
        error_ = {};
        return true;
    }

    bool configurar(const AjustosSerie& a) override
    {
        static const std::pair<QSerialPort::StopBits, int16_t> stops[] = {
            {QSerialPort::OneStop, 1}, {QSerialPort::TwoStop, 2}, {QSerialPort::OneAndHalfStop, 3}};
        QSerialPort::StopBits stop = QSerialPort::OneStop;
        for (const auto& [qt, n] : stops)
            if (n == a.stop)
                stop = qt;
        // Stops at the first setting refused. ajustos_ changes only when all four were taken, so
        // after a failure it still tells the last complete set.
        const bool fet = port_->setBaudRate(a.baud) && port_->setParity(paritat_qt(a.paritat)) &&
                         port_->setDataBits(static_cast<QSerialPort::DataBits>(a.bits)) &&
                         port_->setStopBits(stop);
        if (!fet) {
            // If a setter fails without leaving an error in Qt, "unsupported" stands in, so that
            // callers never get false together with error number 0.
            anotar(port_->error() == QSerialPort::NoError ? QSerialPort::UnsupportedOperationError
                                                          : port_->error());
            return false;
        }
        ajustos_ = a;
        return true;
    }

    AjustosSerie ajustos() const override { return ajustos_; }

    bool purgar() override
    {
        descartar_pendent();
        if (!port_->clear()) {
            anotar(port_->error());
            return false;
        }
        return true;
    }

    void tancar() override
    {
        port_->close();
        descartar_pendent();
    }

    bool obert() const override { return port_->isOpen(); }

    int64_t escriure(std::string_view bytes, int temps_ms) override
    {
        if (!port_->isOpen()) {
            error_ = {EBADF, std::strerror(EBADF)};
            return -1;
        }
        // Cleared before writing, so that an error from an earlier call does not end this wait.
        error_escriptura_ = false;
        const qint64 n = port_->write(bytes.data(), static_cast<qint64>(bytes.size()));
        if (n < 0) {
            anotar(port_->error());
            return -1;
        }
        QPointer<QSerialPort> port = port_;
        // write only puts the bytes in Qt's buffer; they leave while events are handled. The wait
        // ends when the buffer is empty, on a write error, when the port closes or disappears, or
        // after temps_ms.
        espera::esperar_despatxant_fins(
            [&] { return !port || error_escriptura_ || !port->isOpen() || port->bytesToWrite() == 0; }, temps_ms);
        if (!port || error_escriptura_ || !port->isOpen())
            return -1;
        // A timeout is not an error: the result is what left the buffer. Of 10 bytes with 4 still
        // waiting, it returns 6.
        return n - port->bytesToWrite();
    }

    ErrorSerie error() const override { return error_; }

private:
    void anotar(QSerialPort::SerialPortError e)
    {
        // Only these two kinds make a write fail; others are recorded in error_ and let the wait
        // go on.
        if (e == QSerialPort::WriteError || e == QSerialPort::ResourceError)
            error_escriptura_ = true;
        const int n = numero_sistema(e);
        // Qt's own text is the system's text for most errors; the number is what callers keep.
        error_ = {n, n ? std::strerror(n) : std::string()};
    }

    QSerialPort* port_;
    AjustosSerie ajustos_;
    ErrorSerie error_;
    bool error_escriptura_ = false;
};

} // namespace

// Takes exactly four fields, with blanks allowed around each: "9600, n, 8, 1" gives 9600 baud,
// parity N, 8 bits and 1 stop bit. One bad field rejects the whole text.
std::optional<AjustosSerie> ajustos_de_text(std::string_view text)
{
    const auto parts = partir(text, ",");
    AjustosSerie a;
    if (parts.size() != 4 || !posar_velocitat(a, retallar(parts[0])) || !posar_paritat(a, retallar(parts[1])) ||
        !posar_bits(a, retallar(parts[2])) || !posar_stop(a, retallar(parts[3])))
        return std::nullopt;
    return a;
}

// Changes only the settings named: "baud=1200 parity=e" over 9600,N,8,1 gives 1200,E,8,1. A
// repeated key takes its last value. An unknown key or bad value rejects everything, and so does
// "baud = 1200", since blanks separate the parts.
std::optional<AjustosSerie> ajustos_de_dcb(std::string_view text, const AjustosSerie& base)
{
    AjustosSerie a = base;
    bool alguna = false;
    for (std::string_view part : partir(retallar(text), " \t")) {
        if (part.empty())
            continue;
        const std::size_t igual = part.find('=');
        if (igual == std::string_view::npos)
            return std::nullopt;
        std::string clau;
        for (char c : part.substr(0, igual))
            clau += majuscula(c);
        const std::string_view valor = part.substr(igual + 1);
        const bool bo = clau == "BAUD"     ? posar_velocitat(a, valor)
                        : clau == "PARITY" ? posar_paritat(a, valor)
                        : clau == "DATA"   ? posar_bits(a, valor)
                        : clau == "STOP"   ? posar_stop(a, valor)
                                           : false;
        if (!bo)
            return std::nullopt;
        alguna = true;
    }
    // A blank text names no setting and is refused, not answered with base unchanged.
    if (!alguna)
        return std::nullopt;
    return a;
}

std::unique_ptr<EnllacSerie> enllac_real() { return std::make_unique<EnllacQt>(); }

} // namespace serie
