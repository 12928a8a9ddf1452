#include "platform/dialegs.h"

#include "text/cp1252.h"

#include <QRegularExpression>

namespace dialegs {

QList<ParellFiltre> parells_filtre(std::string_view filtre)
{
    QList<ParellFiltre> parells;
    QStringList parts;
    size_t inici = 0;
    while (inici <= filtre.size()) {
        auto fi = filtre.find('\0', inici);
        if (fi == std::string_view::npos)
            fi = filtre.size();
        parts.append(cp1252::a_qstring(filtre.substr(inici, fi - inici)));
        inici = fi + 1;
    }
    // A trailing NUL (or the double one that ends a classic filter) leaves empty parts behind.
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        ParellFiltre p;
        p.descripcio = parts[i];
        const QString patrons = i + 1 < parts.size() ? parts[i + 1] : QStringLiteral("*");
        for (const QString& patro : patrons.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString net = patro.trimmed();
            // "*.*" means every file, also those without a dot.
            p.patrons.append(net == QStringLiteral("*.*") ? QStringLiteral("*") : net);
        }
        if (p.patrons.isEmpty())
            p.patrons.append(QStringLiteral("*"));
        parells.append(p);
    }
    return parells;
}

namespace {

// A description that already ends with its own patterns in brackets ("Ficheros s19 (*.s19)"), without them:
// the dialog shows the patterns once.
QString sense_patrons_propis(const QString& descripcio, const QStringList& patrons)
{
    const QString d = descripcio.trimmed();
    const qsizetype obre = d.lastIndexOf(QLatin1Char('('));
    if (!d.endsWith(QLatin1Char(')')) || obre < 0)
        return descripcio;
    QStringList propis;
    for (const QString& patro : d.mid(obre + 1, d.size() - obre - 2).split(QRegularExpression(QStringLiteral("[; ]")),
                                                                         Qt::SkipEmptyParts))
        propis.append(patro == QStringLiteral("*.*") ? QStringLiteral("*") : patro);
    if (propis.size() != patrons.size())
        return descripcio;
    for (qsizetype i = 0; i < propis.size(); ++i)
        if (propis[i].compare(patrons[i], Qt::CaseInsensitive) != 0)
            return descripcio;
    return d.left(obre).trimmed();
}

} // namespace

QString filtre_qt(std::string_view filtre)
{
    QStringList sortida;
    for (const auto& p : parells_filtre(filtre))
        sortida.append(sense_patrons_propis(p.descripcio, p.patrons) + QStringLiteral(" (") +
                       p.patrons.join(QLatin1Char(' ')) + QLatin1Char(')'));
    return sortida.join(QStringLiteral(";;"));
}

} // namespace dialegs
