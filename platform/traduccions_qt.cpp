/*
 * Swaps the installed Qt translation catalogues for those of a given language. Old ones are
 * removed, then a list of names is loaded in order; for Galician the Spanish pair goes in first,
 * so qt_gl is asked before it.
 */
#include "platform/traduccions_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

// Owns the installed translators: Qt keeps only pointers to them, so they must live here until
// removed.
std::vector<std::unique_ptr<QTranslator>>& instal_lats()
{
    static std::vector<std::unique_ptr<QTranslator>> t;
    return t;
}

} // namespace

QStringList posar_traduccions_qt(const std::string& idioma)
{
    for (auto& t : instal_lats())
        QCoreApplication::removeTranslator(t.get());
    instal_lats().clear();

    // Installed later is searched first: the nearest language goes last.
    QStringList noms;
    if (idioma.empty())
        noms = {};
    else if (idioma == "espa\xF1ol")
        noms = {QStringLiteral("qtbase_es"), QStringLiteral("qtmultimedia_es")};
    else if (idioma == "galego")
        noms = {QStringLiteral("qtbase_es"), QStringLiteral("qtmultimedia_es"), QStringLiteral("qt_gl")};
    else
        noms = {QStringLiteral("qtbase_ca"), QStringLiteral("qtmultimedia_ca")};

    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QStringList posats;
    for (const QString& nom : noms) {
        auto t = std::make_unique<QTranslator>();
        // A catalogue that cannot be loaded or installed is skipped and left out of the result,
        // and the rest still go in.
        if (!t->load(nom, carpeta) || !QCoreApplication::installTranslator(t.get()))
            continue;
        posats << QDir(carpeta).filePath(nom + QStringLiteral(".qm"));
        instal_lats().push_back(std::move(t));
    }
    return posats;
}
