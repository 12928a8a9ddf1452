#include "dialogs/icones.h"

#include "core/llistes.h"
#include "core/textos/textos.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVariant>

#include <map>

namespace {

struct Figura {
    const char* tema;   // freedesktop icon name
    const char* lletres;
    QRgb color;
};

// Each palette picture: the theme icon that fits it, and our own drawing when the theme has none.
const std::map<std::string, Figura>& figures()
{
    static const std::map<std::string, Figura> f = {
        {"mod_teclat", {"input-keyboard", "Tec", 0x3465a4}},
        {"mod_ratoli", {"input-mouse", "Rat", 0x4e9a06}},
        {"mod_web", {"camera-web", "Web", 0x75507b}},
        {"MOD_SCAN", {"view-grid", "Esc", 0x5c3566}},
        {"MOD_RFID", {"network-wireless", "RFID", 0x204a87}},
        {"mod_joy", {"input-gaming", "Joy", 0xce5c00}},
        {"mod_veu", {"audio-input-microphone", "Veu", 0xc4a000}},
        {"MOD_seg", {"go-next", ">>", 0x555753}},
        {"MOD_ant", {"go-previous", "<<", 0x555753}},
        {"MOD_dib", {"image-x-generic", "Img", 0x73d216}},
        {"MOD_QBL", {"text-x-generic", "QBL", 0xcc0000}},
        {"MOD_So", {"audio-x-generic", "So", 0xedd400}},
        {"MOD_ANIM", {"video-x-generic", "Anim", 0xf57900}},
        {"MOD_flahS", {"video-display", "Fla", 0xa40000}},
        {"MOD_EXE", {"application-x-executable", "Exe", 0x2e3436}},
        {"MOD_CTFONS", {"format-fill-color", "CTF", 0x8f5902}},
        {"MOD_FONT", {"preferences-desktop-font", "Font", 0x3465a4}},
        {"MOD_CFONT", {"format-text-color", "CF", 0x729fcf}},
        {"MOD_GF", {"insert-image", "GF", 0x4e9a06}},
        {"MOD_text", {"format-justify-left", "Txt", 0x888a85}},
        {"MOD_ESP", {"alarm", "Esp", 0xc17d11}},
        {"MOD_TANC", {"window-close", "X", 0xa40000}},
        {"MOD_COLOR", {"color-select", "Col", 0xad7fa8}},
        {"MOD_CONTROL", {"system-run", "Ctl", 0x2e3436}},
        {"mod_serie", {"view-more", "\xC2\xB1", 0x555753}},
    };
    return f;
}

QPixmap dibuix_propi(const Figura& f, int costat)
{
    QPixmap p(costat, costat);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    QPainterPath fons;
    fons.addRoundedRect(QRectF(1, 1, costat - 2, costat - 2), costat / 6.0, costat / 6.0);
    pintor.fillPath(fons, QColor::fromRgb(f.color));
    pintor.setPen(Qt::white);
    QFont lletra = pintor.font();
    lletra.setPixelSize(std::max(6, costat / 3));
    lletra.setBold(true);
    pintor.setFont(lletra);
    pintor.drawText(QRect(0, 0, costat, costat), Qt::AlignCenter, QString::fromUtf8(f.lletres));
    return p;
}

ClasseIcona cap() { return {}; }

} // namespace

QPixmap imatge_paleta(const std::string& nom, int costat)
{
    const auto& f = figures();
    auto it = f.find(nom);
    if (it == f.end())
        return {};
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    const QIcon tema = QIcon::fromTheme(QString::fromLatin1(it->second.tema));
    if (!tema.isNull()) {
        QPixmap p = tema.pixmap(costat, costat);
        if (!p.isNull())
            return p;
    }
    return dibuix_propi(it->second, costat);
}

ClasseIcona classificar_fitxer(std::string_view entrada)
{
    const std::string fitxer = part_fitxer(entrada, 0);
    if (fitxer.empty())
        return cap();
    const std::string ext = vb::ucase(vb::right(fitxer, 3));
    struct Extensio {
        const char* ext;
        const char* tipus;
        const char* paleta;
    };
    static const Extensio extensions[] = {
        {"BMP", "GRAF", "MOD_dib"}, {"WMF", "GRAF", "MOD_dib"}, {"GIF", "GRAF", "MOD_dib"},
        {"JPG", "GRAF", "MOD_dib"}, {"QBL", "QBL", "MOD_QBL"},  {"WAV", "SO", "MOD_So"},
        {"MID", "SO", "MOD_So"},    {"MP3", "SO", "MOD_So"},    {"SCR", "ANIM", "MOD_ANIM"},
        {"AVI", "ANIM", "MOD_ANIM"}, {"SWF", "FLASH", "MOD_flahS"}, {"EXE", "EXE", "MOD_EXE"},
        {"COM", "EXE", "MOD_EXE"},  {"BAT", "EXE", "MOD_EXE"},  {"CMD", "EXE", "MOD_EXE"},
    };
    for (const auto& e : extensions)
        if (ext == e.ext)
            return {e.tipus, e.paleta};

    std::string paraula, argument;
    if (auto ratlla = fitxer.find('_'); ratlla != std::string::npos) {
        paraula = fitxer.substr(0, ratlla);
        argument = fitxer.substr(ratlla + 1);
    } else {
        argument = fitxer;
    }
    struct Ordre {
        int missatge;
        const char* paleta;
    };
    static const Ordre ordres[] = {
        {69, "MOD_CTFONS"}, {62, "MOD_FONT"}, {63, "MOD_CFONT"}, {64, "MOD_GF"}, {76, "MOD_GF"},
        {91, "MOD_text"},   {79, "MOD_QBL"},  {65, "MOD_ESP"},   {66, "MOD_TANC"}, {59, "MOD_seg"},
        {60, "MOD_ant"},    {10, "MOD_COLOR"}, {85, "MOD_CONTROL"}, {86, "MOD_CONTROL"},
    };
    if (!paraula.empty())
        for (const auto& o : ordres) {
            const std::string text = missatge(o.missatge);
            const std::string comparat = o.missatge == 10 ? vb::ucase(text) : text;
            if (!comparat.empty() && paraula == comparat)
                return {text, o.paleta};
        }
    if (argument.size() == 1 && argument[0] == separador_serie)
        return {"separar_serie", "mod_serie"};
    return {"TEXT", "MOD_text"};
}

ClasseIcona classificar_accio(std::string_view descripcio)
{
    const std::string d = vb::trim(descripcio);
    if (d.empty())
        return cap();
    const auto blanc = d.find(' ');
    if (blanc == std::string::npos) {
        if (d == missatge(59) + "_")
            return {missatge(59), "MOD_seg"};
        if (d == missatge(60) + "_")
            return {missatge(60), "MOD_ant"};
        return {"TECLAT", "mod_teclat"};
    }
    const std::string paraula = d.substr(0, blanc);
    // Catalan words go through the keyed texts; keys that hold a blank never equal a first word.
    struct Grup {
        const char* tipus;
        const char* paleta;
        std::vector<std::string> claus;
    };
    auto t = [](const char* clau) { return traduir(cp1252::de_utf8(clau)); };
    const Grup grups[] = {
        {"TECLAT", "mod_teclat", {t("Teclat"), t("Llista Tecles")}},
        {"RATOLI", "mod_ratoli",
         {t("Ratolí"), t("Zona"), missatge(35), t("Ratolí_Zona"), t("Clic dret"), t("Clic esquerre"), t("Clic")}},
        {"WEB", "mod_web", {"web", missatge(71), "Web", t("Web_Zona"), t("Clic_web"), t("Fora_web")}},
        {"SCAN", "MOD_SCAN", {"SCAN", vb::trim(missatge(87)), t("Escaneig")}},
        {"RFID", "MOD_RFID", {"RFID", vb::trim(missatge(88))}},
        {"JOYSTICK", "mod_joy", {t("Joystick"), t("Amunt"), t("Avall"), t("Dreta"), t("Esquerra"), t("Botó")}},
        {"VEU", "mod_veu", {missatge(32), t("Soroll_entre"), t("Soroll"), vb::trim(missatge(32))}},
    };
    for (const auto& g : grups)
        for (const auto& clau : g.claus)
            if (!clau.empty() && paraula == clau)
                return {g.tipus, g.paleta};
    return {"TECLAT", "mod_teclat"};
}

namespace {

void aplanar(QFrame* f, bool alçat)
{
    f->setFrameStyle(QFrame::Panel | (alçat ? QFrame::Raised : QFrame::Plain));
}

std::string mostrar(const ClasseIcona& c, QLabel* cel_la, bool fer_visible)
{
    if (!cel_la)
        return c.tipus;
    aplanar(cel_la, false);
    if (c.tipus.empty()) {
        cel_la->clear();
        cel_la->setProperty("paleta", QString());
        return c.tipus;
    }
    if (fer_visible)
        cel_la->setVisible(true);
    const int costat = std::max(16, std::min(cel_la->width(), cel_la->height()) - 4);
    cel_la->setPixmap(imatge_paleta(c.paleta, costat));
    cel_la->setProperty("paleta", QString::fromLatin1(c.paleta.c_str()));
    return c.tipus;
}

} // namespace

std::string icona_fitxer(std::string_view entrada, QLabel* cel_la)
{
    return mostrar(classificar_fitxer(entrada), cel_la, true);
}

std::string icona_accio(std::string_view descripcio, QLabel* cel_la)
{
    return mostrar(classificar_accio(descripcio), cel_la, false);
}

void ressaltar_control(std::span<QFrame* const> cel_les, int n, const std::function<void()>& cancel_lar_arrossegament)
{
    if (cancel_lar_arrossegament)
        cancel_lar_arrossegament();
    for (size_t i = 1; i < cel_les.size(); ++i)
        if (cel_les[i])
            aplanar(cel_les[i], false);
    if (n >= 0 && static_cast<size_t>(n) < cel_les.size() && cel_les[static_cast<size_t>(n)])
        aplanar(cel_les[static_cast<size_t>(n)], true);
}
