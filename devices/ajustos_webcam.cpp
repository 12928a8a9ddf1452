/*
 * Moves the webcam's settings and the four calibration points between the settings file and their
 * structs, and turns the points into the coefficients of a perspective transform.
 * calcular_calibratge runs the whole path: it checks the stored date, reads points and settings,
 * and has the points made into an 8 x 8 system, inverted and multiplied by the corner coordinates.
 * Nothing is kept here between calls; results go into the caller's objects, and a number that is
 * missing in the file leaves its target as it was.
 */
#include "devices/ajustos_webcam.h"

#include "core/model.h"
#include "platform/caixes.h"
#include "platform/ini.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QDate>
#include <QLocale>

#include <cmath>
#include <utility>

namespace {

constexpr const char* seccio = "WEBCAM";

void llegir_numero(const std::string& fitxer, const char* clau, int16_t& desti)
{
    const std::string v = ini::llegir(fitxer, seccio, clau);
    // Empty text stops before the conversion, so a default already in desti stands. Otherwise
    // "2.5" gives 2, and "40000" does not fit 16 bits and changes nothing.
    if (v.empty())
        return;
    if (const auto n = vb::cint(vb::val(v)))
        desti = *n;
}

} // namespace

void llegir_config_webcam(const std::string& fitxer, AjustosWebcam& w)
{
    llegir_numero(fitxer, "web_inv_v", w.web_inv_v);
    llegir_numero(fitxer, "web_inv_h", w.web_inv_h);
    llegir_numero(fitxer, "wc_modus", w.wc_modus);
    llegir_numero(fitxer, "wc_retard", w.wc_retard);
    if (std::string t = ini::llegir(fitxer, seccio, "wc_tipus"); !t.empty())
        w.motor_webcam = std::move(t);
    llegir_numero(fitxer, "zeb_sensi", w.zeb_sensi);
    llegir_numero(fitxer, "zeb_retard", w.zeb_retard);
    llegir_numero(fitxer, "zeb_precis", w.zeb_precis);
}

bool desar_config_webcam(const std::string& fitxer, const AjustosWebcam& w)
{
    const std::pair<const char*, std::string> valors[] = {
        {"web_inv_v", std::to_string(w.web_inv_v)},   {"web_inv_h", std::to_string(w.web_inv_h)},
        {"wc_modus", std::to_string(w.wc_modus)},     {"wc_retard", std::to_string(w.wc_retard)},
        {"wc_tipus", w.motor_webcam},                 {"zeb_sensi", std::to_string(w.zeb_sensi)},
        {"zeb_retard", std::to_string(w.zeb_retard)}, {"zeb_precis", std::to_string(w.zeb_precis)},
    };
    bool ok = true;
    // The write stands to the left of && so that it runs even after a failure: if the first key
    // fails, the other seven are still tried and the result is false.
    for (const auto& [clau, valor] : valors)
        ok = ini::escriure(fitxer, seccio, clau, valor) && ok;
    return ok;
}

void desar_punts_calibratge(const std::string& fitxer, const PuntsCalibratge& p)
{
    const std::string data =
        cp1252::de_qstring(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    ini::escriure(fitxer, seccio, "data", data);
    const std::pair<const char*, int16_t> valors[] = {{"x1", p.x1}, {"y1", p.y1}, {"x2", p.x2}, {"y2", p.y2},
                                                      {"x3", p.x3}, {"y3", p.y3}, {"x4", p.x4}, {"y4", p.y4}};
    for (const auto& [clau, valor] : valors)
        ini::escriure(fitxer, seccio, clau, std::to_string(valor));
}

void llegir_punts_calibratge(const std::string& fitxer, PuntsCalibratge& p)
{
    llegir_numero(fitxer, "x1", p.x1);
    llegir_numero(fitxer, "y1", p.y1);
    llegir_numero(fitxer, "x2", p.x2);
    llegir_numero(fitxer, "y2", p.y2);
    llegir_numero(fitxer, "x3", p.x3);
    llegir_numero(fitxer, "y3", p.y3);
    llegir_numero(fitxer, "x4", p.x4);
    llegir_numero(fitxer, "y4", p.y4);
}

MatriuCalibratge matriu_calibratge(const PuntsCalibratge& p)
{
    // The zeros matter: an equation sets just five of its eight coefficients, and the other three
    // must be 0.
    MatriuCalibratge m{};
    // Equation q for a point (x, y) going to u = U: a x + b y + c - U x g - U y h = U; for v = V the same over
    // d, e, f.
    const auto equacio_u = [&m](int q, double x, double y, double u) {
        // For a point (600, 20) going to u = 640 this stores 600, 20, 1, -384000 and -12800.
        m[1][q] = x, m[2][q] = y, m[3][q] = 1, m[7][q] = -u * x, m[8][q] = -u * y;
    };
    const auto equacio_v = [&m](int q, double x, double y, double v) {
        m[4][q] = x, m[5][q] = y, m[6][q] = 1, m[7][q] = -v * x, m[8][q] = -v * y;
    };
    // Odd equations are for u and even ones for v, two per point. The corner values here must
    // agree with dreta in coeficients_calibratge, which repeats them by equation number.
    equacio_u(1, p.x1, p.y1, 0);
    equacio_v(2, p.x1, p.y1, 0);
    equacio_u(3, p.x2, p.y2, 640);
    equacio_v(4, p.x2, p.y2, 0);
    equacio_u(5, p.x3, p.y3, 640);
    equacio_v(6, p.x3, p.y3, 480);
    equacio_u(7, p.x4, p.y4, 0);
    equacio_v(8, p.x4, p.y4, 480);
    return m;
}

std::optional<MatriuCalibratge> invertir_matriu(const MatriuCalibratge& sistema)
{
    MatriuCalibratge t{};
    for (int i = 1; i <= 8; ++i) {
        for (int j = 1; j <= 8; ++j)
            t[i][j] = sistema[i][j];
        t[i][8 + i] = 1;
    }
    for (int p = 1; p <= 8; ++p) {
        // This happens with ordinary points too: equation 2 has no a, b or c, so when x1 is not 0,
        // t[2][2] is still 0 and row 4, which holds x1, is swapped in.
        if (t[p][p] == 0) {
            int r = 0;
            for (int i = p; i <= 8 && r == 0; ++i)
                if (t[i][p] != 0)
                    r = i;
            // With all eight coordinates 0, columns 1 and 2 find a pivot but column 3 does not,
            // and the inversion ends here.
            if (r == 0)
                return std::nullopt;
            std::swap(t[p], t[r]);
        }
        // Copied first, because the loop's first step turns t[p][p] itself into 1. Columns left of
        // p are already 0 in this row.
        const double pivot = t[p][p];
        for (int k = p; k <= 16; ++k)
            t[p][k] /= pivot;
        // Clears the column above and below the pivot, so no back substitution is needed
        // afterwards.
        for (int l = 1; l <= 8; ++l) {
            if (l == p)
                continue;
            const double f = t[l][p];
            for (int m = 1; m <= 16; ++m)
                t[l][m] -= f * t[p][m];
        }
    }
    for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= 16; ++j)
            if (!std::isfinite(t[i][j]))
                return std::nullopt;
    return t;
}

std::optional<CoeficientsCalibratge> coeficients_calibratge(const PuntsCalibratge& p)
{
    const auto t = invertir_matriu(matriu_calibratge(p));
    if (!t)
        return std::nullopt;
    // The system is stored with the variable as first index, so the inverse's rows run over the equations.
    static constexpr double dreta[9] = {0, 0, 0, 640, 0, 640, 480, 0, 480};
    // Only equations 3, 5, 6 and 8 have a non-zero right side, so c[i] is 640 times the sum of
    // rows 3 and 5 plus 480 times the sum of rows 6 and 8, in column 8 + i.
    CoeficientsCalibratge c{};
    for (int i = 1; i <= 8; ++i)
        for (int r = 1; r <= 8; ++r)
            if (dreta[r] != 0)
                c[i] += dreta[r] * (*t)[r][8 + i];
    return c;
}

bool calcular_calibratge(const std::string& fitxer, AjustosWebcam& w, CoeficientsCalibratge& coeficients,
                         Caixes& caixes)
{
    if (ini::llegir(fitxer, seccio, "DATA").empty())
        return false;
    PuntsCalibratge p;
    llegir_punts_calibratge(fitxer, p);
    // This comes before the points are tested, so w is refreshed even when the result is false for
    // points without a transform.
    llegir_config_webcam(fitxer, w);
    const auto c = coeficients_calibratge(p);
    if (!c) {
        caixes.mostrar(missatge_calibratge, Caixes::Botons::ok, Caixes::Icona::cap);
        return false;
    }
    coeficients = *c;
    return true;
}
