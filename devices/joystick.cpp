/*
 * Turns joystick readings into short text codes. A reading is compared with the stick's rest
 * position to give letters and button numbers, which are then replaced through a table built from
 * the settings file. JoysticksSdl opens sticks when they are first read and polls them through
 * SDL. A stick must be registered, which records its rest position, before joystick_estat can
 * report on it; the table and the sensitivities live in the shared state objects passed to the
 * constructor.
 */
#include "devices/joystick.h"

#include "core/model.h"
#include "devices/serveis_dispositius.h"
#include "platform/camins.h"
#include "platform/ini.h"
#include "text/vbtext.h"

#include <QFileInfo>
#include <SDL.h>

#include <algorithm>

std::string joystick_text(const PosicioJoystick& c, int16_t sensibilitat, const PosicioJoystick& p)
{
    // With sensitivity 3 and a rest of 32768, X gives "D" above 42598.4, "E" below 22937.6 and
    // nothing between. The dead zone scales with the rest value, and the two axes are independent,
    // so a diagonal gives two letters, X first.
    const double s = sensibilitat / 10.0;
    std::string text;
    if (p.x > (1 + s) * c.x)
        text += 'D';
    else if ((1 - s) * c.x > p.x)
        text += 'E';
    if (p.y > (1 + s) * c.y)
        text += 'R';
    else if ((1 - s) * c.y > p.y)
        text += 'A';
    // Walks the mask from the lowest bit: 5 is binary 101, so buttons 1 and 3 add "13".
    int k = 1;
    for (uint32_t botons = p.botons; botons != 0; botons /= 2, ++k)
        if (botons % 2 == 1)
            text += std::to_string(k);
    return text;
}

std::string joystick_remapar(std::string_view text, std::string_view taula)
{
    std::string r;
    for (char ch : text) {
        // Builds the three-character code as the table writes it: '3' becomes "003=", so with
        // "#003=1#" in the table it is replaced by "1".
        const std::string clau = "00" + std::string(1, ch) + "=";
        const size_t p = taula.find(clau);
        if (p == std::string_view::npos) {
            r += ch;
            continue;
        }
        const size_t inici = p + clau.size();
        const size_t fi = taula.find('#', inici);
        r += taula.substr(inici, fi == std::string_view::npos ? std::string_view::npos : fi - inici);
    }
    return r;
}

// "3" gives "003", "12" gives "012" and an empty value gives "000".
std::string codi_joystick_ajust(std::string_view valor) { return vb::right("000" + vb::trim(valor), 3); }

void joystick_configuracio(const std::string& fitxer, int16_t& num_joy_button, std::vector<std::string>& taula_joystick)
{
    if (!QFileInfo::exists(camins::resoldre(fitxer)))
        return;
    const std::string_view seccio = "Joystick";
    const std::string n = ini::llegir(fitxer, seccio, "num_joy_button");
    if (!n.empty())
        if (const auto v = vb::cint(vb::val(n)))
            num_joy_button = std::max<int16_t>(*v, 0); // it sizes the table: a negative count reads as none
    // One element more than the buttons, because element 0 holds the remap text. Button values
    // from before are discarded here.
    taula_joystick.assign(size_t(num_joy_button) + 1, std::string());
    std::string& taula = taula_joystick[0];
    for (int k = 1; k <= num_joy_button; ++k) {
        const std::string v = ini::llegir(fitxer, seccio, std::to_string(k));
        if (!v.empty())
            taula_joystick[size_t(k)] = v;
        taula += "#" + codi_joystick_ajust(taula_joystick[size_t(k)]) + "=" + std::to_string(k);
    }
    // Directions are added after the buttons, so where both share a code the button wins, the
    // lookup taking the first match. Unlike a button, a direction without a value adds no entry.
    const std::pair<const char*, const char*> direccions[] = {{"UP", "A"}, {"DOWN", "R"}, {"LEFT", "D"}, {"RIGHT", "E"}};
    for (const auto& [clau, simbol] : direccions) {
        const std::string v = ini::llegir(fitxer, seccio, clau);
        if (!v.empty())
            taula += "#" + codi_joystick_ajust(v) + "=" + simbol;
    }
    // Each entry's leading '#' ends the symbol before it; the last symbol needs this one.
    if (!taula.empty())
        taula += "#";
}

JoysticksSdl::JoysticksSdl(EstatConnexions& connexions, EstatDispositius& dispositius)
    : con_(connexions), d_(dispositius)
{
    // Qt owns the signals and the event loop: SDL installs no handlers, and sticks are read by polling.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Qt's windows are unknown to SDL, which would otherwise hold back stick input for lack of a
    // focused window of its own. Hints like this go before the initialisation.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    iniciat_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    // With joystick events off, the state changes through SDL_JoystickUpdate, which llegir calls
    // before each read.
    if (iniciat_)
        SDL_JoystickEventState(SDL_IGNORE);
}

JoysticksSdl::~JoysticksSdl()
{
    if (!iniciat_)
        return;
    // Sticks are closed while the subsystem is still running.
    for (SDL_Joystick*& j : oberts_)
        if (j) {
            SDL_JoystickClose(j);
            j = nullptr;
        }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

bool JoysticksSdl::llegir(int index, PosicioJoystick& p)
{
    if (!iniciat_ || index < 0 || index >= max_sticks)
        return false;
    SDL_JoystickUpdate();
    SDL_Joystick*& j = oberts_[size_t(index)];
    // A detached stick's handle is dropped here, and the code below tries to open the index again,
    // so a stick plugged back in can be read without registering it anew.
    if (j && !SDL_JoystickGetAttached(j)) {
        SDL_JoystickClose(j);
        j = nullptr;
    }
    if (!j) {
        if (index >= SDL_NumJoysticks())
            return false;
        j = SDL_JoystickOpen(index);
        if (!j)
            return false;
    }
    auto eix = [j](int k) {
        // -32768 becomes 0, 0 becomes 32768 and 32767 becomes 65535. An axis the stick lacks reads
        // as the middle, 32768.
        return SDL_JoystickNumAxes(j) > k ? uint32_t(int32_t(SDL_JoystickGetAxis(j, k)) + 32768) : 32768u;
    };
    p.x = eix(0);
    p.y = eix(1);
    p.z = eix(2);
    p.botons = 0;
    const int botons = std::min(SDL_JoystickNumButtons(j), 32);
    for (int b = 0; b < botons; ++b)
        if (SDL_JoystickGetButton(j, b))
            p.botons |= 1u << b;
    return true;
}

void JoysticksSdl::joystick_configuracio()
{
    ::joystick_configuracio(camins::carpeta_programa() + "/quibolet.INI", con_.num_joy_button, con_.taula_joystick);
}

bool JoysticksSdl::joystick_registrar(int n)
{
    EstatDispositius& d = d_;
    if (n >= 0 && n < int(centre_joystick_.size()))
        centre_joystick_[size_t(n)] = {};
    // The rest goes into the next free slot, while joystick_estat looks for stick n in slot n - 1.
    // Sticks therefore have to be registered in order from 1. A failed read leaves the count
    // unchanged.
    const int slot = d.n_joysticks;
    if (slot < 0 || slot >= int(centre_joystick_.size()))
        return false;
    PosicioJoystick p;
    if (!llegir(n - 1, p))
        return false;
    centre_joystick_[size_t(slot)] = p;
    d.sensibilitat_joystick[size_t(slot)] = 3;
    ++d.n_joysticks;
    return true;
}

std::string JoysticksSdl::joystick_estat(int n)
{
    const EstatDispositius& d = d_;
    const std::string_view taula = con_.taula_joystick.empty() ? std::string_view() : con_.taula_joystick[0];
    if (n > d.n_joysticks || n < 1 || n > int(centre_joystick_.size()))
        return {};
    PosicioJoystick p;
    if (!llegir(n - 1, p))
        return joystick_remapar({}, taula);
    return joystick_remapar(joystick_text(centre_joystick_[size_t(n - 1)], d.sensibilitat_joystick[size_t(n - 1)], p),
                            taula);
}
