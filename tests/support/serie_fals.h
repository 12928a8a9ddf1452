#pragma once
// A recording serial link: every call is logged by name (with its argument), opening fails for the paths the
// test names, writes answer what the test set, and the test hands bytes to the receiver as the device would.
#include "platform/serie.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class EnllacSerieFals : public serie::EnllacSerie {
public:
    explicit EnllacSerieFals(std::vector<std::string>& registre) : registre_(registre) {}

    std::set<std::string> camins_absents; // opening them fails with ENOENT
    bool falla_configurar = false;
    int64_t resultat_escriure = -2;       // -2: the count of bytes written
    std::string escrit;                   // every byte written, in order

    bool obrir(const QString& cami) override
    {
        registre_.push_back("obrir " + cami.toStdString());
        if (obert_ || camins_absents.count(cami.toStdString())) {
            error_ = obert_ ? serie::ErrorSerie{16, "Device or resource busy"}
                            : serie::ErrorSerie{2, "No such file or directory"};
            return false;
        }
        obert_ = true;
        return true;
    }
    bool configurar(const serie::AjustosSerie& a) override
    {
        registre_.push_back("configurar " + std::to_string(a.baud) + "," + a.paritat + "," +
                            std::to_string(a.bits) + "," + std::to_string(a.stop));
        if (falla_configurar) {
            error_ = {22, "Invalid argument"};
            return false;
        }
        ajustos_ = a;
        return true;
    }
    serie::AjustosSerie ajustos() const override { return ajustos_; }
    bool purgar() override
    {
        registre_.push_back("purgar");
        return true;
    }
    void tancar() override
    {
        registre_.push_back("tancar");
        obert_ = false;
    }
    bool obert() const override { return obert_; }
    int64_t escriure(std::string_view bytes, int) override
    {
        registre_.push_back("escriure " + std::to_string(bytes.size()));
        if (!obert_ || resultat_escriure == -1) {
            error_ = {5, "Input/output error"};
            return -1;
        }
        escrit.append(bytes);
        return resultat_escriure == -2 ? static_cast<int64_t>(bytes.size()) : resultat_escriure;
    }
    serie::ErrorSerie error() const override { return error_; }

    // The device sends these bytes (handed over at once, as the real link's queued call would).
    void rebre(const std::string& bytes) { lliurar(bytes); }

private:
    std::vector<std::string>& registre_;
    bool obert_ = false;
    serie::AjustosSerie ajustos_;
    serie::ErrorSerie error_;
};

// A factory that makes recording links and keeps a pointer to each (the owner holds the link itself).
struct FabricaSerieFalsa {
    std::vector<std::string> registre;
    std::vector<EnllacSerieFals*> fets;
    std::set<std::string> camins_absents;

    serie::FabricaEnllac fabrica()
    {
        return [this] {
            auto e = std::make_unique<EnllacSerieFals>(registre);
            e->camins_absents = camins_absents;
            fets.push_back(e.get());
            return std::unique_ptr<serie::EnllacSerie>(std::move(e));
        };
    }
};
