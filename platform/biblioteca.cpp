/*
 * Loads a shared library on first use and hands out the addresses of its functions. carregada
 * settles the state once and fills the address table, adreca goes through it before each lookup,
 * and refusar keeps the reason for the getters.
 */
#include "platform/biblioteca.h"

#include "platform/camins.h"
#include "text/cp1252.h"

#include <QFileInfo>

#include <cstdio>

Biblioteca::Biblioteca(std::string fitxer, std::vector<std::string> noms)
    : fitxer_(std::move(fitxer)), noms_(std::move(noms))
{
}

Biblioteca::Biblioteca(std::string carpeta, std::string fitxer, std::vector<std::string> noms)
    : carpeta_(std::move(carpeta)), fitxer_(std::move(fitxer)), noms_(std::move(noms))
{
}

std::string Biblioteca::cami() const
{
    return (carpeta_.empty() ? camins::carpeta_programa() : carpeta_) + "/" + fitxer_;
}

// Returns false so that carregada can record the cause and leave in one statement. The reason
// stays in Windows-1252 and becomes UTF-8 only for the standard error.
bool Biblioteca::refusar(Refus refus, std::string motiu)
{
    refus_ = refus;
    error_ = std::move(motiu);
    std::fprintf(stderr, "%s\n", cp1252::a_utf8(error_).c_str());
    std::fflush(stderr);
    return false;
}

bool Biblioteca::carregada()
{
    if (estat_ != Estat::sense_provar)
        return estat_ == Estat::carregada;
    // Set before the attempt, so that each early return below leaves the library refused.
    estat_ = Estat::refusada;
    const QString cami_q = cp1252::a_qstring(cami());
    // By absolute path only: a bare name would let the loader search the system's folders.
    if (!QFileInfo(cami_q).isAbsolute() || !QFileInfo::exists(cami_q))
        return refusar(Refus::sense_fitxer, cami() + ": no such file");
    biblioteca_.setFileName(cami_q);
    if (!biblioteca_.load())
        return refusar(Refus::no_carregable, cp1252::de_qstring(biblioteca_.errorString()));
    // Filled aside and moved into adreces_ only when complete: a name missing midway leaves no
    // address into an unloaded library.
    std::unordered_map<std::string, void*> adreces;
    for (const std::string& nom : noms_) {
        void* a = reinterpret_cast<void*>(biblioteca_.resolve(nom.c_str()));
        if (!a) {
            biblioteca_.unload();
            nom_absent_ = nom;
            return refusar(Refus::nom_absent, cami() + ": " + nom + " is missing");
        }
        adreces.emplace(nom, a);
    }
    adreces_ = std::move(adreces);
    estat_ = Estat::carregada;
    return true;
}

void* Biblioteca::adreca(std::string_view nom)
{
    if (!carregada())
        return nullptr;
    const auto it = adreces_.find(std::string(nom));
    return it == adreces_.end() ? nullptr : it->second;
}
