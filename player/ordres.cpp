// The order interpreter: colours, fonts, backgrounds, zone pictures and texts, jumps, waits, the closing order,
// texts placed on the window and the general menu's paging.
#include "player/escenari.h"
#include "player/pantalla.h"

#include "core/menu_general.h"
#include "core/rellotge.h"
#include "core/textos/textos.h"
#include "platform/espera.h"
#include "platform/final.h"
#include "platform/imatges.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QPixmap>
#include <QTimer>

Ordre partir_ordre(const std::string& entrada)
{
    const auto p = entrada.find('_');
    if (p == std::string::npos)
        return {{}, entrada};
    return {entrada.substr(0, p), entrada.substr(p + 1)};
}

int pagina_anterior(int pagina_menu) { return pagina_menu == 11 ? 0 : pagina_menu - 10; }
int pagina_seguent(int pagina_menu) { return pagina_menu == 0 ? 11 : pagina_menu + 10; }

namespace {

enum Lloc_text { dalt, centre, peu, atzar };

// The argument's last three characters name a zone; the rest is the order's own argument.
int zona_argument(const std::string& arg) { return vb::cint_sat(vb::val(vb::right(arg, 3))); }
std::string sense_zona(const std::string& arg) { return arg.size() >= 3 ? arg.substr(0, arg.size() - 3) : ""; }

} // namespace

OrdresEscena::OrdresEscena(PantallaEscena& p, const EstatMenu& estat_menu)
    : p_(p), m_(p.m_), t_(p.t_), pantalla_(p.pantalla_), s_(p.s_), estat_menu_(estat_menu)
{
}

void OrdresEscena::final_comu()
{
    p_.posar_fons_etiqueta(p_.color_finestra());
    pantalla_.mostrar_text();
    p_.repintar();
}

void OrdresEscena::text_ordre(int lloc, const std::string& argument)
{
    {
        // The wrap width is the window's outer width in twips, in 32 bits: wide screens keep their texts.
        const int32_t twips =
            static_cast<int32_t>(static_cast<int64_t>(pantalla_.marc_finestra().width()) * 1440 / pantalla_.dpi_x());
        const std::string text = s_.finestra.ajustar_text(argument, twips);
        const QSize mida = pantalla_.posar_text(text, p_.label_autosize);
        const int sw = p_.amplada(), sh = p_.alcada(), lw = mida.width(), lh = mida.height();
        int x = arrodonir((sw - lw) / 2.0), y = 0;
        switch (lloc) {
        case dalt: y = arrodonir(sh * 0.1); break;
        case centre: y = arrodonir((sh - lh) / 2.0); break;
        case peu: y = arrodonir((sh - lh) * 0.9); break;
        default: {
            const double r1 = Atzar::actual().treure();
            const double r2 = Atzar::actual().treure();
            x = arrodonir((sw - lw) * r1);
            y = arrodonir((sh - lh) * r2);
        }
        }
        pantalla_.moure_text(QPoint(x, y));
    }
    final_comu();
}

void OrdresEscena::executar_ordre(const std::string& entrada)
{
    if (entrada.empty())
        return;
    p_.label_autosize = true;
    const Ordre o = partir_ordre(entrada);
    const std::string& p = o.paraula;
    const std::string& arg = o.argument;
    auto es = [&](int n) { return p == cp1252::majuscules(missatge(n)); };

    if (es(10)) {
        pantalla_.mostrar_fons(false);
        const QColor c = color_windows(vb::clng_sat(vb::val(arg)));
        p_.posar_color_finestra(c);
        p_.posar_fons_etiqueta(c);
        p_.repintar();
    } else if (es(62)) {
        // The font order is recognised and changes nothing.
    } else if (es(63)) {
        pantalla_.posar_color_text(color_windows(vb::clng_sat(vb::val(arg))));
    } else if (es(69)) {
        p_.posar_fons_etiqueta(color_windows(vb::clng_sat(vb::val(arg))));
        p_.repintar();
    } else if (es(64)) {
        const QImage im = imatges::carregar(sense_zona(arg));
        if (im.isNull())
            return;
        pantalla_.posar_fons(QPixmap::fromImage(im), QRect(0, 0, p_.amplada(), p_.alcada()));
        pantalla_.mostrar_fons(true);
        p_.repintar();
    } else if (es(76)) {
        const int z = zona_argument(arg);
        if (z < 1 || z > m_.n_zones())
            return;
        p_.imatge_zona(z, sense_zona(arg));
        p_.repintar();
    } else if (es(91)) {
        const int z = zona_argument(arg);
        if (z < 1 || z > m_.n_zones())
            return;
        Zona& zona = m_.zones[static_cast<size_t>(z)];
        const std::string propi = zona.text;
        zona.text = sense_zona(arg);
        s_.finestra.situar_text_zona(z);
        m_.zones[static_cast<size_t>(z)].text = propi;
        p_.repintar();
    } else if (p == missatge(79)) {
        t_.salt_pendent = vb::right(arg, 3);
    } else if (es(65)) {
        const int interval = s_.t_estimular.interval();
        const float final = static_cast<float>(p_.ara() + interval * vb::val(arg) / 1000.0);
        espera::esperar_despatxant_fins([&] { return !(static_cast<float>(p_.ara()) < final); }, -1);
    } else if (es(66)) {
        s_.cicle.exercici_atura();
        acabar_programa(s_.final, 0);
    } else if (es(5) || p.empty()) {
        text_ordre(dalt, arg);
    } else if (es(6)) {
        text_ordre(centre, arg);
    } else if (es(7)) {
        text_ordre(peu, arg);
    } else if (es(8)) {
        text_ordre(atzar, arg);
    } else if (p == "MENU-ANT") {
        s_.menu.menu_engegar(pagina_anterior(estat_menu_.pagina_menu));
    } else if (p == "MENU-SEG") {
        s_.menu.menu_engegar(pagina_seguent(estat_menu_.pagina_menu));
    }
    // A word that is no order (a misspelt one, letters an editor re-saved as UTF-8, a board order) changes
    // nothing: showing the text label would bring back whatever text it last held.
}
