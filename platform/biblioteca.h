#pragma once
// Libraries of our own (the sound engine, the webcam tracker, the colour marker), bound by name. A library is
// loaded by absolute path from the program folder at the first call of any of its functions, and every name the
// program binds is resolved then: a library that lacks any of them is refused whole, exactly like a missing
// one, so that no call can reach half a library. A refused library is not tried again.
#include <QLibrary>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Biblioteca {
public:
    // Why a library was refused, for a message in the user's language.
    enum class Refus { cap, sense_fitxer, no_carregable, nom_absent };

    // fitxer: the file name in the program folder; noms: every name the program binds from it.
    Biblioteca(std::string fitxer, std::vector<std::string> noms);
    // The same from another absolute folder (a module installed with the executable).
    Biblioteca(std::string carpeta, std::string fitxer, std::vector<std::string> noms);
    Biblioteca(const Biblioteca&) = delete;
    Biblioteca& operator=(const Biblioteca&) = delete;

    // Loads at the first call; true when the library is there with every bound name.
    bool carregada();
    // The address of a bound name (loading first); nullptr when the library is refused or the name is not bound.
    void* adreca(std::string_view nom);
    template <class F>
    F funcio(std::string_view nom)
    {
        return reinterpret_cast<F>(adreca(nom));
    }
    // Why the library was refused (its file, and the missing file or name, with the loader's own words); ""
    // while it is loaded or not yet tried. The refusal is also written once to the standard error.
    const std::string& error() const { return error_; }
    // The same as a cause (Refus::cap while it is loaded or not yet tried) and, for nom_absent, the name.
    Refus refus() const { return refus_; }
    const std::string& nom_absent() const { return nom_absent_; }
    // The absolute path it is (or would be) loaded from.
    std::string cami() const;

private:
    bool refusar(Refus refus, std::string motiu);

    enum class Estat { sense_provar, carregada, refusada };

    std::string carpeta_; // empty: the program folder
    std::string fitxer_;
    std::vector<std::string> noms_;
    Estat estat_ = Estat::sense_provar;
    QLibrary biblioteca_;
    std::unordered_map<std::string, void*> adreces_;
    std::string error_;
    Refus refus_ = Refus::cap;
    std::string nom_absent_;
};
