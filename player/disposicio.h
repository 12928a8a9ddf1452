#pragma once
// The run screen's geometry as values: where the background picture goes, where each zone lies on the player
// window, where the fixed auxiliary controls are parked, and the exercise path named on the command line.
// Nothing here touches a window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Rect32 {
    int32_t esquerra = 0, dalt = 0, dreta = 0, baix = 0;
    bool operator==(const Rect32&) const = default;
};

// A control's place in window pixels.
struct Lloc {
    int32_t x = 0, y = 0, amplada = 0, alcada = 0;
    bool operator==(const Lloc&) const = default;
};

// Zone coordinates on the screen are kept within ±limit_coordenada_px: far beyond any screen, and small enough
// that a coordinate plus a size never overflows 32 bits, whatever zone a file gives.
inline constexpr int32_t limit_coordenada_px = 1 << 28;
// v rounded to the nearest pixel (halves to even) within ±limit_coordenada_px; 0 for a value that is no number.
int32_t coordenada_px(double v);

struct DisposicioPantalla {
    // The background picture's new place; nullopt leaves the control where it was.
    std::optional<Lloc> fons;
    float sx = 1, sy = 1;
    // Elements 0..n_zones; unset zones stay (0, 0, 0, 0).
    std::vector<Rect32> zones_pantalla;
    // The zone picture controls' places, 1..n_zones (element 0 unused); nullopt: the control is not moved.
    std::vector<std::optional<Lloc>> llocs_zona;
};

// zones: 0..n_zones as the exercise holds them (zone 0 = the design screen); fons_actual: where the background
// picture control is now; hi_ha_fons: the exercise names a background picture; sw, sh: the window's inner size.
DisposicioPantalla disposar_pantalla(const std::vector<Rect32>& zones, bool hi_ha_fons, int ajust_fons,
                                     Lloc fons_actual, int32_t sw, int32_t sh);

bool zona_definida(const Rect32& z);

// The auxiliary controls after a resize: the input traps just outside the bottom-right corner, the pointer
// picture centred, and the pointer on its centre (window pixels).
struct ControlsSituats {
    int32_t trampes_x = 0, trampes_y = 0;
    int32_t imatge1_x = 0, imatge1_y = 0; // posicio_punter
    int32_t punter_x = 0, punter_y = 0;
};
ControlsSituats situar_controls(int32_t sw, int32_t sh, int32_t amplada_imatge1, int32_t alcada_imatge1);

// The centre of the window where the pointer is put after an answer and before a stimulus.
struct Punt32 {
    int32_t x = 0, y = 0;
    bool operator==(const Punt32&) const = default;
};
Punt32 centre_finestra(int32_t sw, int32_t sh);

// The exercise path of a command line. Linux rule: "/..." is absolute, ":..." is taken from the root, anything
// else lies under the program folder ("\a.qbl" and "a.qbl" both name <folder>/a.qbl); "\" becomes "/".
// Windows rule: without ":" it lies under the program folder, and ":..." is put on the program folder's drive.
enum class ReglaCamins { linux, windows };
// Before either rule, a relative path ("a.qbl", "ex/a.qbl", "ex\\a.qbl") that names an existing file from
// `actual` (the folder the program was started in) is that file.
std::string cami_linia_ordres(const std::string& arg, const std::string& carpeta, ReglaCamins regla,
                              const std::string& actual = {});
// The file a relative path typed in a terminal names in `actual`, the folder it was typed in ("a.qbl",
// "ex/a.qbl", "ex\\a.qbl"); nothing for an absolute, drive or root path, or without a folder.
std::optional<std::string> cami_carpeta_actual(const std::string& arg, const std::string& actual);

// The numbers of the three speed captions: faster (item 0), current (item 1), slower (item 2).
struct NombresVelocitat {
    int32_t mes_rapid = 0, actual = 0, mes_lent = 0;
};
NombresVelocitat nombres_velocitat(float velocitat);
