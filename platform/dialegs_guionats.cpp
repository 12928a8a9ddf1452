#include "platform/dialegs_guionats.h"

namespace {
template <typename T>
T treure(std::deque<T>& cua, T si_buida)
{
    if (cua.empty())
        return si_buida;
    T v = std::move(cua.front());
    cua.pop_front();
    return v;
}
} // namespace

bool DialegsGuionats::critic_acceptar(const std::string& titol, const std::string& text)
{
    avisos.emplace_back(titol, text);
    return treure(respostes_acceptar, false);
}

std::optional<uint32_t> DialegsGuionats::color(QWidget*, std::optional<uint32_t> inicial)
{
    colors_inicials.push_back(inicial);
    return treure(respostes_color, std::optional<uint32_t>{});
}

bool DialegsGuionats::lletra(QWidget*, LletraDialeg& l)
{
    lletres_inicials.push_back(l);
    auto r = treure(respostes_lletra, std::optional<LletraDialeg>{});
    if (!r)
        return false;
    l = *r;
    return true;
}

std::string DialegsGuionats::obrir(QWidget*, const std::string& titol, const std::string& carpeta,
                                   const std::string& filtre, bool ha_d_existir)
{
    fitxers.push_back({titol, carpeta, filtre, {}, false, ha_d_existir});
    return treure(respostes_fitxer, std::string{});
}

std::string DialegsGuionats::desar(QWidget*, const std::string& titol, const std::string& carpeta,
                                   const std::string& filtre, const std::string& nom)
{
    fitxers.push_back({titol, carpeta, filtre, nom, true, false});
    return treure(respostes_fitxer, std::string{});
}
