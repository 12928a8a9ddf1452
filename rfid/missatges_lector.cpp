/*
 * Turns message files into columns of captions and looks captions up by language and number.
 * CargaMensajes passes the bytes of the files it accepts to llegir_missatges and keeps the results
 * in Mis, from which text answers GetMis. A reload rewrites the same strings, so a reference
 * obtained earlier then shows the new text. instal_lar_missatges must run before CargaMensajes if
 * freshly written files are to be found.
 */
#include "rfid/missatges_lector.h"

#include "platform/camins.h"
#include "platform/desament.h"
#include "text/cp1252.h"

#include <QFile>
#include <QFileInfo>

namespace rfid {

namespace {

// Far more than five hundred lines of captions ever need: a bigger file is not a message file.
constexpr qint64 mida_maxima_bytes = 1 << 20;

// Returned by reference for numbers out of range, so it must outlive the calls.
const std::string buit;

// Spanish, Catalan and English.
constexpr int n_fitxers_propis = 3;

} // namespace

QString nom_fitxer_missatges(int k) { return QStringLiteral("MisI0%1.dat").arg(k); }

std::array<std::string, MissatgesLector::n_missatges> llegir_missatges(std::string_view bytes)
{
    std::array<std::string, MissatgesLector::n_missatges> m;
    std::size_t pos = 0;
    auto linia_fisica = [&](std::string& sortida) {
        // A line feed at the very end of the file does not open another, empty line.
        if (pos >= bytes.size())
            return false;
        std::size_t fi = bytes.find('\n', pos);
        if (fi == std::string_view::npos)
            fi = bytes.size();
        std::string_view l = bytes.substr(pos, fi - pos);
        if (!l.empty() && l.back() == '\r')
            l.remove_suffix(1);
        sortida.assign(l);
        pos = fi + 1;
        return true;
    };
    std::string linia;
    for (int n = 1; n <= MissatgesLector::darrer_missatge && linia_fisica(linia); ++n) {
        std::string seguent;
        // The "~" stays in place while joining: "A~" followed by "B" gives "A~B", and the loop
        // below makes it "A", CR LF, "B". The joined lines use up one message number.
        while (!linia.empty() && linia.back() == '~' && linia_fisica(seguent))
            linia += seguent;
        std::string text;
        for (char c : linia) {
            if (c == '~')
                text += "\r\n";
            else
                text += c;
        }
        m[static_cast<std::size_t>(n)] = std::move(text);
    }
    return m;
}

void MissatgesLector::CargaMensajes(const QString& carpeta)
{
    for (auto& columna : Mis)
        columna.fill(std::string());
    int trobats = 0;
    for (int k = n_fitxers; k >= 1; --k) {
        const QString cami = carpeta + QLatin1Char('/') + nom_fitxer_missatges(k);
        const QFileInfo info(cami);
        if (!info.isFile() || info.fileName() != nom_fitxer_missatges(k))
            continue;
        QFile f(cami);
        if (info.size() > mida_maxima_bytes || !f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray dades = f.readAll();
        // With files 1, 2 and 3 present, file 3 goes to column 5, file 2 to 4 and file 1 to 3; the
        // default is then 6 - 3 = 3, file 1.
        Mis[static_cast<std::size_t>(n_fitxers - trobats)] =
            llegir_missatges(std::string_view(dades.constData(), static_cast<std::size_t>(dades.size())));
        ++trobats;
    }
    idioma_finestra = static_cast<int16_t>(trobats > 0 ? 6 - trobats : 0);
}

const std::string& MissatgesLector::text(int columna, int n) const
{
    if (columna < 0 || columna >= n_columnes || n < 0 || n >= n_missatges)
        return buit;
    return Mis[static_cast<std::size_t>(columna)][static_cast<std::size_t>(n)];
}

bool instal_lar_missatges()
{
    bool tot = true;
    const QString carpeta = cp1252::a_qstring(camins::carpeta_programa());
    for (int k = 1; k <= n_fitxers_propis; ++k) {
        const QString cami = carpeta + QLatin1Char('/') + nom_fitxer_missatges(k);
        // An existing file is left as it is, whatever it holds.
        if (QFileInfo::exists(cami))
            continue;
        QFile propi(QStringLiteral(":/quibolet/rfid/") + nom_fitxer_missatges(k));
        if (!propi.open(QIODevice::ReadOnly) || !desament::desar_atomic(cami, propi.readAll()))
            tot = false;
    }
    return tot;
}

} // namespace rfid
