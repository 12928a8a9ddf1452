#include "dialogs/accions.h"

#include "core/ajustos.h"
#include "core/fitxer_rfid.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/formulari.h"
#include "core/textos/textos.h"
#include "devices/lector_rfid.h"
#include "devices/motor_sons.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/dialegs_comuns.h"
#include "dialogs/editor_zones.h"
#include "dialogs/item_editat.h"
#include "dialogs/icones.h"
#include "dialogs/triar_fitxer.h"
#include "platform/caixes.h"
#include "platform/camins.h"
#include "platform/espera.h"
#include "platform/finestres.h"
#include "platform/imatges.h"
#include "platform/mesura_pantalla.h"
#include "platform/obridors.h"
#include "platform/punter.h"
#include "platform/serie.h"
#include "platform/teclat.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

QString q(std::string_view bytes) { return cp1252::a_qstring(bytes); }
QString qu(std::string_view utf8) { return cp1252::a_qstring(cp1252::de_utf8(utf8)); }
std::string b(const QString& s) { return cp1252::de_qstring(s); }
std::string paraula(const char* clau_utf8) { return traduir(cp1252::de_utf8(clau_utf8)); }

// The design's sizes of the frames, in twips.
constexpr int ample_marc[10] = {8565, 6885, 7035, 6885, 3525, 4605, 6945, 6525, 7005, 6915};
constexpr int alt_marc[10] = {2745, 4215, 2985, 4335, 2775, 2415, 4215, 2745, 3465, 5025};

// The kind buttons 2..8: caption, frame, kind word of the caption.
struct BotoTipus {
    const char* caption;
    int marc;
    const char* paraula;
};
constexpr BotoTipus botons_tipus[] = {{"Teclat", 1, "Teclat"},   {"Ratolí", 0, "Ratolí"}, {"Joystick", 2, "Joystick"},
                                      {"So", 3, "VEU"},          {"Web", 6, "Web"},       {"Escaneig", 7, "Escaneig"},
                                      {"", 8, ""}};

// The key buttons: caption, token, translated.
struct BotoTecla {
    const char* caption;
    const char* token;
    bool traduit;
};
constexpr BotoTecla botons_tecla[37] = {
    {"F12", "{F12}", false},         {"Ins", "{INS}", false},         {"Inici", "{INICI}", true},
    {"Re.Pg", "{Re.Pg}", false},     {"F2", "{F2}", false},           {"Supr", "{Supr}", false},
    {"Fi", "{Fi}", true},            {"Av.Pg", "{Av.Pg}", false},     {"F3", "{F3}", false},
    {"Tab", "{Tab}", false},         {"Retr", "{Retrocedir}", true},  {"ALT", "{ALT}", false},
    {"F4", "{F4}", false},           {"Bloq. Mayús", "{Bloq.May}", false}, {"Bloq. Núm", "{Bloq.Num}", false},
    {"Bloc. Despl", "{Bloq.Desp}", false}, {"F5", "{F5}", false},     {"←", "{Cur.Esque}", true},
    {"↑", "{Cur.Amunt}", true},      {"→", "{Cur.Dreta}", true},      {"Control", "{CTRL}", false},
    {"Pausa", "{Pausa}", false},     {"↓", "{Cur.Avall}", true},      {"↵", "{ENTER}", false},
    {"F6", "{F6}", false},           {"⇧", "{SHIFT}", false},         {"F11", "{F11}", false},
    {"F10", "{F10}", false},         {"F9", "{F9}", false},           {"F8", "{F8}", false},
    {"F1", "{F1}", false},           {"F7", "{F7}", false},           {"AltGr", "{AltGr}", false},
    {"Win. Esqu", "{Win Esqu}", true}, {"Win. Dret", "{Win Dreta}", true}, {"Win. Menú", "{Win Menú}", false},
    {"ESPAI", "{ESPAI}", true},
};

// The special keys that are flags, in the order tests take them: Catalan token and flag.
struct TeclaEspecial {
    const char* token;
    int flag;
};
constexpr TeclaEspecial tecles_especials[] = {{"{Cur.Amunt}", 6}, {"{Cur.Avall}", 7}, {"{Cur.Dreta}", 8},
                                              {"{Cur.Esque}", 9}, {"{ENTER}", 1},     {"{ESPAI}", 2}};

// The token of a special key in the current language ("{ENTER}" is the same in all).
std::string token_especial(const TeclaEspecial& t)
{
    const std::string catala(t.token);
    return catala == "{ENTER}" ? catala : traduir(catala);
}

// The flag of a special-key token, or -1.
int flag_especial(const std::string& token)
{
    for (const auto& t : tecles_especials)
        if (token == token_especial(t))
            return t.flag;
    return -1;
}

// The three zone frames: 0 mouse, 6 webcam, 7 scan.
struct TipusZona {
    int marc;
    int missatge;
    char lletra;
};
constexpr TipusZona tipus_zona[3] = {{0, 35, 'H'}, {6, 71, 'W'}, {7, 87, 'N'}};

int index_zona(int marc)
{
    for (int i = 0; i < 3; ++i)
        if (tipus_zona[i].marc == marc)
            return i;
    return -1;
}

std::string& zones_de(ItemExercici& it, int marc)
{
    return marc == 0 ? it.zones_ratoli : marc == 6 ? it.zones_webcam : it.zones_escaneig;
}

void pintar_fons(QWidget* w, QColor color)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
}

bool te_element(std::string_view e) { return !e.empty(); }

std::string element(const std::vector<std::string>& elements, int k)
{
    return k >= 1 && k <= static_cast<int>(elements.size()) ? elements[static_cast<size_t>(k - 1)] : std::string();
}

constexpr int vk_tecla_esborrar[] = {teclat::VK_DELETE, teclat::VK_DECIMAL, teclat::VK_BACK};
bool es_esborrar(int tecla) { return std::find(std::begin(vk_tecla_esborrar), std::end(vk_tecla_esborrar), tecla) != std::end(vk_tecla_esborrar); }

} // namespace

// ---- Decisions ----

std::string grup_zona(char lletra, int n)
{
    char t[8];
    std::snprintf(t, sizeof t, "%c%02X", lletra, static_cast<unsigned>(n) & 0xFFu);
    return t;
}

std::string entrada_numerada(std::string_view missatge, int n)
{
    char t[16];
    std::snprintf(t, sizeof t, "%03d", n);
    return std::string(missatge) + t;
}

int numero_entrada(std::string_view entrada, std::string_view missatge)
{
    if (missatge.empty())
        return 0;
    const size_t p = entrada.find(missatge);
    if (p == std::string_view::npos)
        return 0;
    return vb::cint_sat(vb::val(entrada.substr(p + missatge.size())));
}

std::vector<int> numeros_grups(std::string_view grups)
{
    std::vector<int> v;
    for (size_t p = 0; p + 3 <= grups.size(); p += 3)
        v.push_back(static_cast<int>(vb::val("&H" + std::string(grups.substr(p + 1, 2)))));
    return v;
}

std::string treure_grup(std::string_view grups, std::string_view grup)
{
    std::string r(grups);
    if (const size_t p = r.find(grup); !grup.empty() && p != std::string::npos)
        r.erase(p, grup.size());
    return r;
}

InsercioSerie inserir_token(std::string_view text, int cursor, int longitud_seleccio, std::string_view token)
{
    const int n = static_cast<int>(text.size());
    int inici = std::clamp(cursor, 0, n);
    int longitud = std::clamp(longitud_seleccio, 0, n - inici);
    if (inici == 0) {
        inici = n;
        longitud = 0;
    }
    InsercioSerie r;
    r.text = std::string(text.substr(0, static_cast<size_t>(inici))) + std::string(token) +
             std::string(text.substr(static_cast<size_t>(inici + longitud)));
    r.cursor = inici + static_cast<int>(token.size());
    return r;
}

std::string escriure_element(std::string_view element)
{
    if (!element.empty() && element.front() == separador_text) {
        std::string_view run = element.substr(1);
        if (!run.empty() && run.back() == separador_text)
            run.remove_suffix(1);
        return std::string(run);
    }
    return "{" + std::string(element) + "}";
}

std::vector<std::string> elements_serie(std::string_view serie_interna)
{
    std::vector<std::string> v;
    if (serie_interna.empty())
        return v;
    size_t inici = 0;
    while (inici < serie_interna.size()) {
        const size_t p = serie_interna.find(separador_element, inici);
        if (p == std::string_view::npos) {
            v.emplace_back(serie_interna.substr(inici));
            break;
        }
        v.emplace_back(serie_interna.substr(inici, p - inici));
        inici = p + 1;
    }
    return v;
}

std::string escriure_serie(const std::vector<std::string>& elements)
{
    std::string r;
    for (const auto& e : elements)
        r += escriure_element(e);
    return r;
}

std::vector<int> finals_elements(std::string_view serie)
{
    std::vector<int> fins;
    size_t p = 0;
    while (p < serie.size()) {
        if (serie[p] == '{') {
            const size_t tanca = serie.find('}', p + 1);
            p = tanca == std::string_view::npos ? serie.size() : tanca + 1;
        } else {
            const size_t obre = serie.find('{', p);
            const size_t tanca = serie.find('}', p);
            p = std::min({obre, tanca + 1, serie.size()});
            if (tanca != std::string_view::npos && tanca < obre)
                p = tanca + 1;
        }
        fins.push_back(static_cast<int>(p));
    }
    return fins;
}

int16_t decimes_de_text(std::string_view text)
{
    const double v = std::nearbyint(vb::val(text));
    return vb::cint_sat(v);
}

std::string limitar_nivell(std::string_view text)
{
    const double v = vb::val(text);
    if (v < 1)
        return "0";
    if (v > 128)
        return "128";
    return std::string(text);
}

std::string token_nivell(std::string_view baix, std::string_view alt)
{
    return "{" + traduir("Soroll entre ") + std::string(baix) + " " + std::string(alt) + " }";
}

// ---- Registration ----

void registrar_accions(ObridorsFinestres& obridors, Model& model, ServeisDispositius& dispositius, Caixes& caixes,
                       Punter& punter, mci::Mci& mci, GanxosAccions ganxos)
{
    obridors.registrar("ACCIONS", [&model, &dispositius, &caixes, &punter, &mci, ganxos](QWidget* propietari, bool) {
        const QVariant mode = propietari ? propietari->property("mode_accions") : QVariant();
        const int m = mode.isValid() ? mode.toInt() : 0;
        const QVariant item = propietari ? propietari->property("item_accions") : QVariant();
        auto* editat = static_cast<ItemEditat*>(item.value<void*>());
        if (m == 1 || m == 2) {
            // The card library and the zone editor are shown with no owner.
            auto* d = new ACCIONS(model, dispositius, caixes, punter, mci, ganxos, nullptr, editat);
            if (m == 1) {
                d->Form_Activate();
                d->Canc_Click(8);
                d->Command3_Click();
            } else {
                d->posar_finestra_editor(propietari);
                d->CREAR_ZONES_Click(1);
                d->setWindowTitle(q(missatge(78)));
                d->Frame1(5)->hide();
                d->Form_Activate();
            }
            d->exec();
            return;
        }
        auto* d = new ACCIONS(model, dispositius, caixes, punter, mci, ganxos, propietari, editat);
        const QVariant tipus = propietari ? propietari->property("tipus_accio") : QVariant();
        const QVariant titol = propietari ? propietari->property("titol_accions") : QVariant();
        d->mostrar_tipus(tipus.isValid() ? tipus.toInt() : 5, titol.isValid() ? titol.toString() : QString(),
                         propietari);
        d->exec();
    });
}

void obrir_accions(ObridorsFinestres& obridors, QWidget* propietari, const ObrirAccions& obrir)
{
    static const char* const noms[] = {"mode_accions", "tipus_accio", "titol_accions", "item_accions"};
    if (propietari) {
        propietari->setProperty(noms[0], obrir.mode);
        propietari->setProperty(noms[1], obrir.tipus);
        propietari->setProperty(noms[2], obrir.titol);
        propietari->setProperty(noms[3], QVariant::fromValue(static_cast<void*>(obrir.item)));
    }
    obridors.obrir("ACCIONS", propietari, true);
    if (propietari)
        for (const char* nom : noms)
            propietari->setProperty(nom, QVariant());
}

// ---- The dialog ----

int ACCIONS::px(int twips) const { return static_cast<int>(std::lround(twips / twips_px_)); }

QRect ACCIONS::rect_twips(int esquerra, int dalt, int ample, int alt) const
{
    return {px(esquerra), px(dalt), px(ample), px(alt)};
}

ItemExercici& ACCIONS::item() { return editat_.item; }

const ItemExercici& ACCIONS::copia_item() const { return *copia_; }

ACCIONS::ACCIONS(Model& model, ServeisDispositius& dispositius, Caixes& caixes, Punter& punter, mci::Mci& mci,
                 GanxosAccions ganxos, QWidget* propietari, ItemEditat* editat)
    : QDialog(propietari), m_(model), propi_(editat ? nullptr : std::make_unique<ItemEditat>()),
      editat_(editat ? *editat : *propi_), d_(dispositius), caixes_(caixes), punter_(punter), mci_(mci),
      ganxos_(std::move(ganxos)), registre_(this),
      copia_(std::make_unique<ItemExercici>())
{
    setObjectName(QStringLiteral("ACCIONS"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral(" "));
    twips_px_ = twips_per_pixel(*this);
    pintar_fons(this, QColor(0, 128, 128));
    QFont lletra(QStringLiteral("MS Sans Serif"));
    lletra.setPointSizeF(8.25);
    lletra.setBold(true);
    setFont(lletra);
    construir();
    RegistreFinestres::actual().registrar(this);
    carregar();
}

ACCIONS::~ACCIONS()
{
    if (ctlCom1_ && ctlCom1_->obert())
        protocol_rfid().tancar_lector_rfid(*ctlCom1_);
    RegistreFinestres::actual().descarregar(this);
}

void ACCIONS::construir()
{
    for (int i = 0; i < 10; ++i) {
        auto* f = new QGroupBox(this);
        f->setObjectName(QStringLiteral("Frame1_%1").arg(i));
        f->setProperty("index", i);
        f->setGeometry(rect_twips(0, 0, ample_marc[i], alt_marc[i]));
        pintar_fons(f, QColor(0, 255, 255));
        f->hide();
        Frame1_[static_cast<size_t>(i)] = f;
    }
    Frame1(3)->setTitle(QStringLiteral("RECONEIXEMENT DE SONS"));
    registre_.afegir("Frame1", 3, Frame1(3));
    construir_tipus();
    construir_teclat();
    construir_ratoli();
    construir_web();
    construir_escaneig();
    construir_joystick();
    construir_sons();
    construir_serie();
    construir_rfid();

    auto* cancel = Canc_.afegir(0, new QPushButton(qu("Cancel·lar"), this));
    auto* accepta = Canc_.afegir(1, new QPushButton(qu("Acceptar"), this));
    for (int i : {0, 1}) {
        QPushButton* c = Canc(i);
        c->setAutoDefault(false);
        c->resize(px(1300), px(420));
        registre_.afegir("Canc", i, c);
        connect(c, &QPushButton::clicked, this, [this, i] { Canc_Click(i); });
    }
    (void)cancel, (void)accepta;
    // At load only the kind chooser shows, the closing buttons just under it.
    Frame1(5)->show();
    const int w = px(ample_marc[5]), h = px(alt_marc[5]);
    Canc(0)->move(w / 3 - Canc(0)->width() / 2, h + 5);
    Canc(1)->move(w * 2 / 3 - Canc(1)->width() / 2, h + 5);
    resize(w, h + 5 + Canc(0)->height() + 10);
}

void ACCIONS::construir_tipus()
{
    QGroupBox* f = Frame1(5);
    for (int i = 2; i <= 9; ++i) {
        const int r = (i - 2) / 2, c = (i - 2) % 2;
        QString text = i == 9 ? QStringLiteral("control") : qu(botons_tipus[i - 2].caption);
        auto* boto = Canc_.afegir(i, new QPushButton(text, f));
        boto->setGeometry(rect_twips(240 + c * 2160, 300 + r * 500, 1980, 420));
        boto->setAutoDefault(false);
        if (i == 8)
            boto->setIcon(QIcon(imatge_paleta("MOD_RFID", 24)));
        if (i == 9)
            boto->setEnabled(false);
        registre_.afegir("Canc", i, boto);
        connect(boto, &QPushButton::clicked, this, [this, i] { Canc_Click(i); });
    }
}

void ACCIONS::construir_teclat()
{
    QGroupBox* f = Frame1(1);
    for (int k = 0; k < 37; ++k) {
        // The arrow, return and shift glyphs are no Windows-1252 characters: constant captions go to the widget
        // as they are written.
        auto* boto = Command1_.afegir(k, new QPushButton(QString::fromUtf8(botons_tecla[k].caption), f));
        boto->setGeometry(rect_twips(120 + (k % 8) * 825, 240 + (k / 8) * 420, 780, 375));
        QFont petita = boto->font();
        petita.setPointSizeF(7);
        petita.setBold(false);
        boto->setFont(petita);
        boto->setAutoDefault(false);
        boto->setFocusPolicy(Qt::NoFocus);
        registre_.afegir("Command1", k, boto);
        connect(boto, &QPushButton::clicked, this, [this, k] { Command1_Click(k); });
    }
    tecles_ = new QListWidget(f);
    tecles_->setObjectName(QStringLiteral("tecles"));
    tecles_->setGeometry(rect_twips(120, 2400, 3000, 1680));
    tecles_->installEventFilter(this);
    llista_tecles_ = new QLineEdit(f);
    llista_tecles_->setObjectName(QStringLiteral("llista_tecles"));
    llista_tecles_->setGeometry(rect_twips(3300, 2400, 2100, 330));
    llista_tecles_->installEventFilter(this);
    ok_text_ = new QPushButton(QStringLiteral("acceptar"), f);
    ok_text_->setObjectName(QStringLiteral("ok_text"));
    ok_text_->setGeometry(rect_twips(5500, 2400, 1200, 330));
    ok_text_->setEnabled(false);
    ok_text_->setAutoDefault(false);
    registre_.afegir("ok_text", ok_text_);
    connect(ok_text_, &QPushButton::clicked, this, [this] { ok_text_Click(); });
    connect(llista_tecles_, &QLineEdit::textChanged, this,
            [this](const QString& t) { ok_text_->setEnabled(!t.isEmpty()); });

    static const char* const captions[11] = {"Qualsevol tecla", "Tecla {ENTER}", "Tecla {ESPAI}", "Llista",
                                             "Tecles de funció", "Bloc Numèric", "Cursor {Amunt}", "Cursor {Avall}",
                                             "Cursor {Dreta}", "Cursor {Esquerra}", "Sèrie"};
    int visible = 0;
    for (int i = 0; i <= 10; ++i) {
        // "Sèrie" lies under the frame, with the series row; the special keys beyond the frame's right edge.
        QWidget* pare = i == 10 ? static_cast<QWidget*>(this) : f;
        auto* caixa = teclat_.afegir(i, new QCheckBox(qu(captions[i]), pare));
        if (i == 10)
            caixa->setGeometry(rect_twips(120, 0, 1500, 300));
        else if (i == 0 || i == 4 || i == 5)
            caixa->setGeometry(rect_twips(3300, 2880 + 390 * visible++, 3450, 330));
        else
            caixa->setGeometry(rect_twips(7200, 240 + 330 * i, 2400, 300));
        registre_.afegir("teclat", i, caixa);
        connect(caixa, &QCheckBox::toggled, this,
                [this, i](bool v) { item().opcions_teclat[static_cast<size_t>(i)] = v ? 1 : 0; });
    }
}

void ACCIONS::construir_ratoli()
{
    QGroupBox* f = Frame1(0);
    static const char* const captions[3] = {"Moure el ratolí", "Clic esquerre", "Clic dret"};
    for (int i = 0; i < 3; ++i) {
        auto* caixa = ratoli_.afegir(i, new QCheckBox(qu(captions[i]), f));
        caixa->setGeometry(rect_twips(120, 360 + i * 450, 2400, 330));
        registre_.afegir("ratoli", i, caixa);
        connect(caixa, &QCheckBox::toggled, this,
                [this, i](bool v) { item().opcions_ratoli[static_cast<size_t>(i)] = v ? 1 : 0; });
        if (i == 0)
            continue;
        // The option button lies over the check box's caption.
        auto* boto = mouse_.afegir(i, new QPushButton(qu(captions[i]), f));
        boto->setGeometry(rect_twips(420, 360 + i * 450, 2100, 330));
        boto->setAutoDefault(false);
        registre_.afegir("mouse", i, boto);
        connect(boto, &QPushButton::clicked, this, [this, i] { mouse_Click(i); });
    }
}

void ACCIONS::construir_web()
{
    QGroupBox* f = Frame1(6);
    static const char* const captions[11] = {"Moure web cam", "Clic web cam", "Fora web cam", "Amunt Esquerra",
                                             "Amunt", "Amunt Dreta", "Dreta", "Avall Dreta", "Avall",
                                             "Avall Esquerra", "Esquerra"};
    for (int i = 0; i <= 10; ++i) {
        auto* caixa = web_.afegir(i, new QCheckBox(qu(captions[i]), f));
        caixa->setGeometry(rect_twips(120, 360 + std::min(i, 3) * 450, 2600, 330));
        registre_.afegir("web", i, caixa);
        connect(caixa, &QCheckBox::toggled, this,
                [this, i](bool v) { item().opcions_webcam[static_cast<size_t>(i)] = v ? 1 : 0; });
        if (i == 0) {
            caixa->setEnabled(false);
            continue;
        }
        if (i >= 3)
            caixa->hide();
        auto* boto = B_web_.afegir(i, new QPushButton(qu(i <= 2 ? captions[i] : ""), f));
        boto->setGeometry(rect_twips(420, 360 + std::min(i, 3) * 450, 2300, 330));
        boto->setAutoDefault(false);
        if (i >= 3)
            boto->hide();
        registre_.afegir("B_web", i, boto);
        connect(boto, &QPushButton::clicked, this, [this, i] { B_web_Click(i); });
    }
}

void ACCIONS::construir_escaneig()
{
    // One zone chooser, list and viewer in each of the three zone frames.
    for (int z = 0; z < 3; ++z) {
        const int marc = tipus_zona[z].marc;
        QGroupBox* f = Frame1(marc);
        const int x = marc == 7 ? 120 : marc == 0 ? 2700 : 120;
        const int y = marc == 6 ? 1800 : 300;
        auto* tria = new QComboBox(f);
        static const char* const noms_tria[3] = {"tria_zones_mouse", "tria_zones_web", "tria_zones_scan"};
        static const char* const noms_llista[3] = {"Llista_zones_mouse", "Llista_zones_web", "Llista_zones_scan"};
        tria->setObjectName(QString::fromLatin1(noms_tria[z]));
        tria->setGeometry(rect_twips(x, y, 2300, 330));
        connect(tria, &QComboBox::activated, this, [this, marc](int) { tria_zones_Click(marc); });
        tria_zones_[static_cast<size_t>(z)] = tria;
        auto* llista = new QListWidget(f);
        llista->setObjectName(QString::fromLatin1(noms_llista[z]));
        llista->setGeometry(rect_twips(x, y + 420, 2300, marc == 6 ? 1900 : 1900));
        llista->setSortingEnabled(true);
        llista->installEventFilter(this);
        Llista_zones_[static_cast<size_t>(z)] = llista;

        const bool gran = marc == 6;
        const int vx = marc == 0 ? 5160 : marc == 6 ? 3900 : 2600;
        auto* visor = new QFrame(f);
        visor->setObjectName(QStringLiteral("visor_zones_%1").arg(marc));
        visor->setFrameStyle(QFrame::Box | QFrame::Plain);
        visor->setGeometry(rect_twips(vx, 300, gran ? 2800 : 2236, gran ? 2100 : 1677));
        pintar_fons(visor, QColor(255, 255, 255));
        visors_[static_cast<size_t>(z)] = visor;
        if (marc != 6) {
            auto* fons = new QLabel(visor);
            fons->setObjectName(QStringLiteral("i_fons_%1").arg(marc == 0 ? 0 : 1));
            fons->setScaledContents(true);
            fons->hide();
            i_fons_[marc == 0 ? 0 : 1] = fons;
        }
        const int ci = marc == 0 ? 0 : marc == 6 ? 1 : 2;
        auto* crea = CREAR_ZONES_.afegir(ci, new QPushButton(QStringLiteral("Crea Zones"), f));
        crea->setGeometry(rect_twips(vx, gran ? 2550 : 2100, gran ? 2800 : 2236, 420));
        crea->setAutoDefault(false);
        registre_.afegir("CREAR_ZONES", ci, crea);
        connect(crea, &QPushButton::clicked, this, [this, ci] { CREAR_ZONES_Click(ci); });
    }
}

void ACCIONS::construir_joystick()
{
    QGroupBox* f = Frame1(2);
    static const char* const captions[8] = {"Amunt", "Avall", "Dreta", "Esquerra", "Botó 1", "Botó 2", "Botó 3", "Botó 4"};
    static const char* const botons[8] = {"↑", "↓", "→", "←", "1", "2", "3", "4"};
    static const int llocs[8][2] = {{1020, 360}, {1020, 1560}, {1620, 960}, {420, 960},
                                    {2700, 360}, {2700, 960}, {2700, 1560}, {2700, 2160}};
    for (int k = 0; k < 8; ++k) {
        auto* caixa = jostick_.afegir(k, new QCheckBox(qu(captions[k]), f));
        caixa->setGeometry(rect_twips(4200, 300 + k * 315, 2700, 300));
        registre_.afegir("jostick", k, caixa);
        connect(caixa, &QCheckBox::toggled, this,
                [this, k](bool v) { item().opcions_joystick[static_cast<size_t>(k)] = v ? 1 : 0; });
        auto* boto = joy_.afegir(k, new QPushButton(QString::fromUtf8(botons[k]), f));
        boto->setGeometry(rect_twips(llocs[k][0], llocs[k][1], 540, 540));
        boto->setAutoDefault(false);
        connect(boto, &QPushButton::clicked, this, [this, k] { joy_Click(k); });
    }
}

void ACCIONS::construir_sons()
{
    QGroupBox* f = Frame1(3);
    niv_so_ = new QCheckBox(qu("Nivell de so (0-128)"), f);
    niv_so_->setObjectName(QStringLiteral("niv_so"));
    niv_so_->setGeometry(rect_twips(120, 360, 2900, 330));
    registre_.afegir("niv_so", niv_so_);
    connect(niv_so_, &QCheckBox::toggled, this, [this] { niv_so_Click(); });
    Command2_ = new QPushButton(qu("Intensitat de so (0-128)"), f);
    Command2_->setObjectName(QStringLiteral("Command2"));
    Command2_->setGeometry(rect_twips(420, 360, 2600, 330));
    Command2_->setAutoDefault(false);
    registre_.afegir("Command2", Command2_);
    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    for (int i = 0; i < 2; ++i) {
        auto* caixa = new QLineEdit(i == 0 ? QStringLiteral("0") : QStringLiteral("128"), f);
        caixa->setObjectName(QStringLiteral("nivell_so_%1").arg(i));
        caixa->setGeometry(rect_twips(3200 + i * 800, 360, 700, 330));
        caixa->installEventFilter(this);
        connect(caixa, &QLineEdit::textChanged, this, [this, i] { nivell_so_Change(i); });
        nivell_so_[static_cast<size_t>(i)] = caixa;
    }
    veu1_ = new QComboBox(f);
    veu1_->setObjectName(QStringLiteral("veu1"));
    veu1_->setGeometry(rect_twips(120, 900, 2000, 330));
    connect(veu1_, &QComboBox::activated, this, [this](int) { veu1_Click(); });
    llista_veu_ = new QListWidget(f);
    llista_veu_->setObjectName(QStringLiteral("llista_veu"));
    llista_veu_->setGeometry(rect_twips(120, 1320, 2000, 2800));
    llista_veu_->setSortingEnabled(true);
    llista_veu_->installEventFilter(this);
    sons_ = new QLabel(f);
    sons_->setObjectName(QStringLiteral("sons"));
    sons_->setGeometry(rect_twips(2300, 900, 4400, 330));
    sons_->setFrameStyle(QFrame::Box | QFrame::Plain);
    pintar_fons(sons_, QColor(255, 255, 255));
    sons_->setEnabled(false);
    Label1_6_ = new QLabel(qu("Dècimes"), f);
    Label1_6_->setObjectName(QStringLiteral("Label1_6"));
    Label1_6_->setGeometry(rect_twips(2300, 1320, 1100, 330));
    Label1_6_->setEnabled(false);
    registre_.afegir("Label1", 6, Label1_6_);
    decimes_ = new QLineEdit(f);
    decimes_->setObjectName(QStringLiteral("decimes"));
    decimes_->setGeometry(rect_twips(3500, 1320, 700, 330));
    decimes_->setEnabled(false);
    fitxer_so_ = new QLineEdit(f);
    fitxer_so_->setObjectName(QStringLiteral("fitxer_so"));
    fitxer_so_->setGeometry(rect_twips(2300, 1740, 4400, 330));
    fitxer_so_->setEnabled(false);
    static const struct {
        const char* nom;
        const char* caption;
        int x, y;
        void (ACCIONS::*accio)();
    } botons[] = {{"CommandEntrenament", "&Crear Patrons", 2300, 2220, &ACCIONS::CommandEntrenament_Click},
                  {"CommandObrir", "&Obrir...", 4550, 2220, &ACCIONS::CommandObrir_Click},
                  {"CommandGuardar", "&Guardar...", 2300, 2700, &ACCIONS::CommandGuardar_Click},
                  {"CommandVeureLesFuncions", " &Millorar Patrons", 4550, 2700,
                   &ACCIONS::CommandVeureLesFuncions_Click},
                  {"CommandControlDelVolum", "Control del &volum", 2300, 3180,
                   &ACCIONS::CommandControlDelVolum_Click}};
    for (const auto& d : botons) {
        auto* boto = new QPushButton(qu(d.caption), f);
        boto->setObjectName(QString::fromLatin1(d.nom));
        boto->setGeometry(rect_twips(d.x, d.y, 2150, 420));
        boto->setAutoDefault(false);
        boto->setEnabled(false);
        registre_.afegir(d.nom, boto);
        auto accio = d.accio;
        connect(boto, &QPushButton::clicked, this, [this, accio] { (this->*accio)(); });
    }
}

void ACCIONS::construir_serie()
{
    Paraula_ = new QLineEdit(this);
    Paraula_->setObjectName(QStringLiteral("Paraula"));
    Paraula_->setGeometry(rect_twips(120, 0, 6600, 330));
    Paraula_->hide();
    connect(Paraula_, &QLineEdit::textChanged, this, [this] { Paraula_Change(); });
    for (int k = 0; k <= 9; ++k) {
        auto* icona = ICO_SER_.afegir(k, new CasellaIcona(this));
        icona->setScaledContents(true);
        icona->setMouseTracking(true);
        pintar_fons(icona, QColor(255, 255, 255));
        if (k >= 1 && k <= 7)
            icona->setGeometry(rect_twips(420 + (k - 1) * 870, 0, 855, 855));
        else
            icona->setGeometry(rect_twips(k == 8 ? 60 : 6540, 0, 300, 855));
        if (k == 8 || k == 9) {
            icona->setAlignment(Qt::AlignCenter);
            icona->setText(k == 8 ? QStringLiteral("\u25C0") : QStringLiteral("\u25B6"));
        }
        icona->setVisible(k >= 1 && k <= 7);
        connect(icona, &CasellaIcona::MouseDown, this,
                [this, k](Qt::MouseButton boto, Qt::KeyboardModifiers, QPoint) { ICO_SER_MouseDown(k, boto); });
        connect(icona, &CasellaIcona::MouseMove, this,
                [this, k](Qt::MouseButtons botons, Qt::KeyboardModifiers, QPoint) { ICO_SER_MouseMove(k, botons); });
        connect(icona, &CasellaIcona::MouseUp, this, [this, k](Qt::MouseButton, Qt::KeyboardModifiers, QPoint p) {
            if (arrossegant_ == 0)
                return;
            const int origen = arrossegant_;
            arrossegant_ = 0;
            // The icon under the pointer where the button went up takes the drop.
            const QPoint on = ICO_SER(k)->mapTo(this, p);
            for (int desti = 1; desti <= 9; ++desti)
                if (CasellaIcona* c = ICO_SER(desti); c && c->isVisible() && c->geometry().contains(on)) {
                    ICO_SER_DragDrop(desti, origen);
                    return;
                }
        });
    }
    INFORMACIO_ = new QLabel(this);
    INFORMACIO_->setObjectName(QStringLiteral("INFORMACIO"));
    pintar_fons(INFORMACIO_, QColor(255, 255, 225));
    INFORMACIO_->setFrameStyle(QFrame::Box | QFrame::Plain);
    INFORMACIO_->hide();
    mn_accio_amaga_ = new QMenu(this);
    mn_accio_amaga_->setObjectName(QStringLiteral("mn_accio_amaga"));
    static const char* const entrades[2] = {"Esborrar", "Cancelar"};
    for (int i = 0; i < 2; ++i) {
        QAction* a = mn_accio_amaga_->addAction(qu(entrades[i]));
        a->setObjectName(QStringLiteral("menu2_%1").arg(i));
        registre_.afegir("menu2", i, a);
        connect(a, &QAction::triggered, this, [this, i] { menu2_Click(i); });
    }
}

QComboBox* ACCIONS::tria_zones(int marc) const
{
    const int i = index_zona(marc);
    return i < 0 ? nullptr : tria_zones_[static_cast<size_t>(i)];
}

QListWidget* ACCIONS::Llista_zones(int marc) const
{
    const int i = index_zona(marc);
    return i < 0 ? nullptr : Llista_zones_[static_cast<size_t>(i)];
}

QFrame* ACCIONS::visor_zones(int marc) const
{
    const int i = index_zona(marc);
    return i < 0 ? nullptr : visors_[static_cast<size_t>(i)];
}

QLabel* ACCIONS::etiqueta_zona(int marc, int zona) const
{
    QFrame* v = visor_zones(marc);
    if (!v)
        return nullptr;
    return v->findChild<QLabel*>(QStringLiteral("zona_%1").arg(zona), Qt::FindDirectChildrenOnly);
}

QPushButton* ACCIONS::boto(const char* nom) const { return findChild<QPushButton*>(QString::fromLatin1(nom)); }

// ---- Load, layout, closing ----

void ACCIONS::carregar()
{
    carregant_ = true;
    marc_zona = {64, 64, 217, 145};
    punters_nansa = {8, 7, 6, 9, 8, 7, 6, 9, 5, 1};
    tecles_->clear();
    veu1_->addItem(q(missatge(48)));
    veu1_->setCurrentIndex(0);
    ultima_zona_usada = calcula_zones_ultim();
    for (int k = 1; k <= 15; ++k) {
        char t[8];
        std::snprintf(t, sizeof t, "%02d", k);
        veu1_->addItem(q(missatge(32) + t));
    }
    tria_zones_omplir();
    tria_zones_mouse_Change();
    rfid_actualitza();
    // A reader that types its codes fills the code box as typed text: nothing to read or stop here.
    if (vb::ucase(ajustos_rfid().rfid_lector) == "KEYBOARDUSB") {
        RFID_acceptar(2)->setEnabled(false);
        RFID_acceptar(3)->setEnabled(false);
    }
    fitxer_so_->setText(q(m_.fitxer_patrons));
    const std::string motor = camins::carpeta_programa() + "/" + nom_biblioteca_motor;
    if (QFileInfo::exists(camins::resoldre(motor))) {
        for (const char* nom : {"CommandEntrenament", "CommandObrir"})
            boto(nom)->setEnabled(true);
        sons_->setEnabled(true);
        decimes_->setEnabled(true);
        Label1_6_->setEnabled(true);
    }
    if (m_.dispositius.patrons_preparats == -1)
        for (const char* nom : {"CommandGuardar", "CommandObrir", "CommandVeureLesFuncions", "CommandControlDelVolum"})
            boto(nom)->setEnabled(true);
    traduir_formulari(registre_);
    tria_zones_mouse_Change();
    accio_carregar();
    visors_zones_omplir(0);
    carregant_ = false;
}

void ACCIONS::accio_carregar()
{
    *copia_ = item();
    posar_sons(m_.llista_sons);
    decimes_->setText(QString::number(m_.decimes_reconeixement));
    tecles_actualitzar();
    serie_interna_.clear();
    Paraula_->setText(q(item().serie));
    const ItemExercici it = item();
    for (int k = 0; k <= 10; ++k)
        web(k)->setChecked(it.opcions_webcam[static_cast<size_t>(k)] == 1);
    for (int k = 0; k <= 7; ++k)
        jostick(k)->setChecked(it.opcions_joystick[static_cast<size_t>(k)] == 1);
    // Sounds 1..15, as the chooser sets them.
    for (int k = 1; k <= 15; ++k)
        if (it.veus[static_cast<size_t>(k)] == 1) {
            char t[8];
            std::snprintf(t, sizeof t, "%02d", k);
            llista_veu_->addItem(q(missatge(32) + t));
        }
    if (it.nivell_so[0] == 1) {
        nivell_so(0)->setText(q(vb::str(it.nivell_so[1])));
        nivell_so(1)->setText(q(vb::str(it.nivell_so[2])));
        niv_so_->setChecked(true);
    }
    for (int k = 0; k <= 2; ++k)
        ratoli(k)->setChecked(it.opcions_ratoli[static_cast<size_t>(k)] == 1);
    for (int z = 0; z < 3; ++z) {
        const int marc = tipus_zona[z].marc;
        const std::string& grups = marc == 0 ? it.zones_ratoli : marc == 6 ? it.zones_webcam : it.zones_escaneig;
        for (int n : numeros_grups(grups))
            Llista_zones(marc)->addItem(q(entrada_numerada(missatge(tipus_zona[z].missatge), n)));
    }
    for (int n : numeros_grups(it.targetes))
        Llista_RFID_->addItem(q(entrada_numerada(missatge(88), n)));
    controlveu_so();
}

void ACCIONS::tria_zones_omplir()
{
    for (int z = 0; z < 3; ++z) {
        QComboBox* tria = tria_zones_[static_cast<size_t>(z)];
        const QString text = tria->count() > 0 ? tria->currentText() : QString();
        tria->clear();
        tria->addItem(q(missatge(48)));
        // A code carries two hex digits: zones above 255 are drawn in the zone editor but never chosen here.
        const int ultima = std::min(m_.n_zones(), 255);
        for (int k = 1; k <= ultima; ++k) {
            const Zona& zona = m_.zones[static_cast<size_t>(k)];
            if (static_cast<int64_t>(zona.esquerra) + zona.dalt + zona.dreta + zona.baix == 0)
                continue;
            tria->addItem(q(entrada_numerada(missatge(tipus_zona[z].missatge), k)));
        }
        tria->setCurrentIndex(std::max(tria->findText(text), 0));
    }
}

void ACCIONS::mostrar_tipus(int tipus, const QString& titol, const QWidget* centre)
{
    if (tipus < 0 || tipus > 8 || tipus == 4)
        return;
    Frame1(5)->hide();
    Frame1(tipus)->show();
    if (!titol.isEmpty())
        setWindowTitle(titol);
    else if (tipus == 5)
        setWindowTitle(QStringLiteral(" "));
    else
        for (const auto& t : botons_tipus)
            if (t.marc == tipus)
                setWindowTitle(q(missatge(33) + " " + (tipus == 8 ? missatge(88) : paraula(t.paraula))));
    disposar(tipus);
    if (centre) {
        const QRect e = centre->frameGeometry();
        move(e.left() + (e.width() - frameGeometry().width()) / 2, e.top() + (e.height() - frameGeometry().height()) / 2);
    }
}

void ACCIONS::disposar(int marc)
{
    const int vora_ample = frameGeometry().width() - width();
    const int vora_alt = frameGeometry().height() - height();
    (void)vora_ample, (void)vora_alt; // the client area is sized directly
    const QGroupBox* f = Frame1(marc);
    const int w = f->width(), h = f->height();
    QCheckBox* serie = teclat(10);
    serie->move(serie->x(), h + 5);
    const int dalt_icones = serie->y() + serie->height() + 5;
    for (int k = 1; k <= 9; ++k)
        ICO_SER(k)->move(ICO_SER(k)->x(), dalt_icones);
    Paraula_->move(Paraula_->x(), ICO_SER(1)->y() + ICO_SER(1)->height() + 10);
    const int dalt_botons = Paraula_->y() + Paraula_->height() + 10;
    Canc(0)->move(w / 3 - Canc(0)->width() / 2, dalt_botons);
    Canc(1)->move(w * 2 / 3 - Canc(1)->width() / 2, dalt_botons);
    setFixedSize(w, Canc(1)->y() + Canc(0)->height() + 10);
}

void ACCIONS::Canc_Click(int index)
{
    if (index == 0) {
        item() = *copia_;
        descarregar(QDialog::Rejected);
        return;
    }
    if (index == 1) {
        if (Frame1(9)->isVisibleTo(this)) {
            if (!rfid_0_->text().isEmpty() && !rfid_1_->text().isEmpty())
                RFID_acceptar_Click(0);
            RFID_acceptar_Click(4);
        }
        if (llista_tecles_->isVisibleTo(this) && !llista_tecles_->text().isEmpty())
            ok_text_Click();
        if (!claus_equilibrades(b(llista_tecles_->text()))) {
            caixes_.mostrar(missatge(49), Caixes::Botons::ok, Caixes::Icona::cap);
            return;
        }
        if (!claus_equilibrades(b(Paraula_->text()))) {
            caixes_.mostrar(missatge(50), Caixes::Botons::ok, Caixes::Icona::cap);
            return;
        }
        descarregar(QDialog::Accepted);
        return;
    }
    if (index < 2 || index > 8)
        return;
    const BotoTipus& t = botons_tipus[index - 2];
    setWindowTitle(q(missatge(33) + " " + (index == 8 ? missatge(88) : paraula(t.paraula))));
    for (int i = 0; i <= 8; ++i)
        Frame1(i)->setVisible(i == t.marc);
    if (t.marc == 1)
        llista_tecles_->setFocus();
    disposar(t.marc);
}

void ACCIONS::reject()
{
    // Esc and the window manager's close act as "Cancel·lar".
    if (tancant_) {
        QDialog::reject();
        return;
    }
    Canc_Click(0);
}

void ACCIONS::descarregar(int resultat)
{
    if (tancant_)
        return;
    tancant_ = true;
    aturar_lectura = 1; // a card wait under way ends
    m_.decimes_reconeixement = decimes_de_text(b(decimes_->text()));
    RegistreFinestres::actual().descarregar(this);
    QDialog::done(resultat);
}

void ACCIONS::Form_Activate()
{
    if (Frame1(1)->isVisibleTo(this))
        llista_tecles_->setFocus();
    if (windowTitle() == q(missatge(78))) {
        // The surface measures the design screen in this mode.
        if (editor_zones_)
            editor_zones_->posar_escala_disseny(true);
        dibuixar_zones();
    }
}


void ACCIONS::CREAR_ZONES_Click(int)
{
    if (!editor_zones_)
        editor_zones_ = new EditorZones(m_, mci_, *this);
    editor_zones_->CREAR_ZONES_Click();
}

void ACCIONS::dibuixar_zones()
{
    if (editor_zones_ && editor_zones_->estat_zones != 0)
        editor_zones_->dibuixar_zones();
}

void ACCIONS::fons_Click()
{
    if (ganxos_.buto_fons) {
        ganxos_.buto_fons(*this);
        return;
    }
    // The editor window is reached by name, as the window opener reaches this dialog.
    QWidget* editor = finestra_editor_ ? finestra_editor_.data() : parentWidget();
    if (editor && editor->metaObject()->indexOfMethod("buto_Click(int)") >= 0 &&
        QMetaObject::invokeMethod(editor, "buto_Click", Qt::DirectConnection, Q_ARG(int, 6)))
        return;
    m_.fitxer_fons = triar_fitxer(m_, mci_, m_.fitxer_fons, this, missatge(34));
}

void ACCIONS::tornar_de_zones()
{
    for (int i : {0, 1})
        Canc(i)->show();
    for (int i : {3, 10})
        teclat(i)->show();
    llista_tecles_->show();
    const std::string titol = b(windowTitle());
    const int marc = titol.find(paraula("Web")) != std::string::npos      ? 6
                     : titol.find(paraula("Ratolí")) != std::string::npos ? 0
                     : titol.find(paraula("Escaneig")) != std::string::npos ? 7
                                                                            : -1;
    if (marc >= 0) {
        Frame1(marc)->show();
        disposar(marc);
    }
    for (int i = 1; i <= 7; ++i)
        ICO_SER(i)->show();
    tria_zones_omplir();
    visors_zones_omplir(0);
}


int16_t ACCIONS::calcula_zones_ultim() { return ::calcula_zones_ultim(m_, item()); }

bool ACCIONS::eventFilter(QObject* objecte, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = teclat::de_qt(*static_cast<QKeyEvent*>(event)).vk;
        if (objecte == tecles_)
            tecles_KeyDown(tecla);
        else if (objecte == llista_tecles_)
            llista_tecles_KeyDown(tecla);
        else if (objecte == llista_veu_)
            llista_veu_KeyDown(tecla);
        else if (objecte == Llista_RFID_)
            Llista_RFID_KeyDown(tecla);
        else if (objecte == biblio_rfid_)
            biblio_rfid_KeyDown(tecla);
        else
            for (int z = 0; z < 3; ++z)
                if (objecte == Llista_zones_[static_cast<size_t>(z)])
                    Llista_zones_KeyDown(tipus_zona[z].marc, tecla);
        // Enter in the typed-key box is its own: the dialog has no default button.
        if (objecte == llista_tecles_ && tecla == teclat::VK_RETURN)
            return true;
    } else if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 2; ++i)
            if (objecte == nivell_so_[static_cast<size_t>(i)])
                nivell_so_LostFocus(i);
        if (objecte == rfid_0_)
            rfid_0_LostFocus();
    } else if (event->type() == QEvent::MouseButtonPress) {
        const QVariant zona = objecte->property("zona");
        const QVariant marc = objecte->property("marc");
        if (zona.isValid() && marc.isValid())
            zona_Click(marc.toInt(), zona.toInt());
    }
    return QDialog::eventFilter(objecte, event);
}

// ---- Keyboard ----

void ACCIONS::Command1_Click(int index)
{
    if (index < 0 || index > 36)
        return;
    const BotoTecla& t = botons_tecla[index];
    const std::string token = t.traduit ? traduir(cp1252::de_utf8(t.token)) : cp1252::de_utf8(t.token);
    const bool serie = teclat(10)->isChecked();
    if (!serie) {
        if (index == 23)
            item().opcions_teclat[1] = 1;
        if (index == 36)
            item().opcions_teclat[2] = 1;
    }
    if (serie)
        series_afagir(token);
    else
        tecles_afagir(token);
}

void ACCIONS::ok_text_Click()
{
    const std::string text = b(llista_tecles_->text());
    llista_tecles_->clear();
    if (text.empty())
        return;
    if (teclat(10)->isChecked())
        series_afagir(text);
    else
        tecles_afagir(text);
}

void ACCIONS::llista_tecles_KeyDown(int tecla)
{
    if (tecla == teclat::VK_RETURN)
        ok_text_Click();
}

void ACCIONS::tecles_afagir(const std::string& token)
{
    const QString t = q(token);
    for (int i = 0; i < tecles_->count(); ++i)
        if (tecles_->item(i)->text() == t)
            return;
    if (const int flag = flag_especial(token); flag >= 0) {
        item().opcions_teclat[static_cast<size_t>(flag)] = 1;
        teclat(flag)->setChecked(true);
    } else {
        item().llista_codis += token;
        item().opcions_teclat[3] = 1;
    }
    tecles_->addItem(t);
    tecles_->setCurrentRow(tecles_->count() - 1);
}

void ACCIONS::tecles_KeyDown(int tecla)
{
    if (tecla != teclat::VK_DELETE)
        return;
    const int n = tecles_->currentRow();
    if (n < 0 || !tecles_->currentItem() || !tecles_->currentItem()->isSelected())
        return;
    tecles_esborrar(n);
    delete tecles_->takeItem(n);
    if (n == 0) {
        tecles_->setCurrentRow(-1);
        tecles_->clearSelection();
    } else {
        tecles_->setCurrentRow(n - 1);
    }
}

void ACCIONS::tecles_esborrar(int n)
{
    ItemExercici& it = item();
    it.llista_codis.clear();
    for (int i = 0; i < tecles_->count(); ++i) {
        const std::string entrada = b(tecles_->item(i)->text());
        if (const int flag = flag_especial(entrada); flag >= 0) {
            it.opcions_teclat[static_cast<size_t>(flag)] = i != n ? 1 : 0;
            teclat(flag)->setChecked(i != n);
        }
        if (i != n)
            it.llista_codis += entrada;
        it.opcions_teclat[3] = it.llista_codis.empty() ? 0 : 1;
    }
}

void ACCIONS::tecles_actualitzar()
{
    const ItemExercici it = item();
    auto afegir_especial = [this](int flag) {
        for (const auto& t : tecles_especials)
            if (t.flag == flag)
                tecles_->addItem(q(token_especial(t)));
    };
    for (int i = 0; i <= 9; ++i) {
        if (it.opcions_teclat[static_cast<size_t>(i)] != 1)
            continue;
        if (i == 0 || i == 4 || i == 5) {
            teclat(i)->setChecked(true);
        } else if (i == 3) {
            const std::string interna = convertir_claus(it.llista_codis, 0);
            for (const std::string& e : elements_serie(interna)) {
                if (!e.empty() && e.front() == separador_text)
                    tecles_->addItem(q(escriure_element(e)));
                else
                    tecles_->addItem(q("{" + e + "}"));
            }
        } else {
            afegir_especial(i);
        }
    }
}

// ---- Series ----

void ACCIONS::Paraula_Change()
{
    ItemExercici& it = item();
    it.serie = b(Paraula_->text());
    teclat(10)->setChecked(!it.serie.empty());
    it.opcions_teclat[10] = teclat(10)->isChecked() ? 1 : 0;
    if (it.serie.find("{" + missatge(32)) != std::string::npos)
        editat_.us_veu_item = -1;
    // A level element begins with its translated word; a bare "S" would also match {Supr} or {SHIFT}.
    if (it.serie.find("{" + traduir("Soroll entre ")) != std::string::npos)
        editat_.us_nivell_so_item = -1;
    controlveu_so();
    serie_interna_ = convertir_claus(it.serie, 0);
    n_serie = static_cast<int16_t>(elements_serie(serie_interna_).size());
    if (n_serie > 7)
        desplacament_serie = static_cast<int16_t>(n_serie - 7);
    mostrar_fletxes();
    dibuixar_icones();
}

void ACCIONS::mostrar_fletxes()
{
    ICO_SER(8)->setVisible(desplacament_serie >= 1);
    ICO_SER(9)->setVisible(desplacament_serie + 7 < n_serie);
}

void ACCIONS::dibuixar_icones()
{
    const auto elements = elements_serie(serie_interna_);
    for (int k = 1; k <= 7; ++k) {
        CasellaIcona* icona = ICO_SER(k);
        icona_accio(element(elements, desplacament_serie + k), icona);
        icona->seleccionar(false);
    }
}

void ACCIONS::seleccionar_icona(int index)
{
    arrossegant_ = 0;
    for (int k = 1; k <= 9; ++k)
        ICO_SER(k)->seleccionar(k == index);
}

int ACCIONS::icona_alcada() const
{
    for (int k = 1; k <= 7; ++k)
        if (ICO_SER(k)->seleccionada())
            return k;
    return 0;
}

void ACCIONS::series_afagir(const std::string& token)
{
    if (token.empty())
        return;
    int pos = 8;
    for (int k = 1; k <= 7; ++k)
        if (!ICO_SER(k)->te_imatge() || ICO_SER(k)->seleccionada()) {
            pos = k;
            break;
        }
    const int p = pos + desplacament_serie;
    const auto elements = elements_serie(serie_interna_);
    std::string text;
    for (int k = 1; k < p && k <= static_cast<int>(elements.size()); ++k)
        text += escriure_element(elements[static_cast<size_t>(k - 1)]);
    text += token;
    for (int k = p; k <= static_cast<int>(elements.size()); ++k)
        text += escriure_element(elements[static_cast<size_t>(k - 1)]);
    ++n_serie;
    if (n_serie > 7)
        desplacament_serie = static_cast<int16_t>(n_serie - 7);
    Paraula_->setText(q(text));
}

void ACCIONS::inserir_token_serie(const std::string& token)
{
    const int cursor = Paraula_->hasSelectedText() ? Paraula_->selectionStart() : Paraula_->cursorPosition();
    const int longitud = Paraula_->hasSelectedText() ? static_cast<int>(Paraula_->selectedText().size()) : 0;
    const InsercioSerie r = inserir_token(b(Paraula_->text()), cursor, longitud, token);
    Paraula_->setText(q(r.text));
    Paraula_->setCursorPosition(r.cursor);
}

void ACCIONS::boto_opcio(QCheckBox* caixa, const std::string& token)
{
    const bool llista = teclat(3)->isChecked(), serie = teclat(10)->isChecked();
    if (serie)
        inserir_token_serie(token);
    else if (!llista)
        caixa->setChecked(!caixa->isChecked());
}

void ACCIONS::ICO_SER_MouseDown(int index, Qt::MouseButton boto)
{
    if (index < 1 || index > 9)
        return;
    const auto elements = elements_serie(serie_interna_);
    if (te_element(element(elements, desplacament_serie + index))) {
        // The cursor goes after the whole element, so that a token chosen next never splits a name.
        const auto fins = finals_elements(b(Paraula_->text()));
        const int k = desplacament_serie + index;
        if (k >= 1 && k <= static_cast<int>(fins.size()))
            Paraula_->setCursorPosition(fins[static_cast<size_t>(k - 1)]);
    }
    if (te_element(element(elements, desplacament_serie + index - 1)))
        seleccionar_icona(index);
    if (boto == Qt::LeftButton) {
        if (index == 8 && desplacament_serie > 0)
            --desplacament_serie;
        if (index == 9 && desplacament_serie < n_serie)
            ++desplacament_serie;
        mostrar_fletxes();
        dibuixar_icones();
        if (index >= 1 && index <= 6 && ICO_SER(index)->te_imatge())
            ICO_SER(index)->seleccionar(true);
    } else if (boto == Qt::RightButton) {
        seleccionar_icona(index);
        if (index <= 7)
            mn_accio_amaga_->popup(ICO_SER(index)->mapToGlobal(QPoint(0, ICO_SER(index)->height())));
    }
}

void ACCIONS::ICO_SER_MouseMove(int index, Qt::MouseButtons botons)
{
    if (index < 1 || index > 9)
        return;
    if (botons == Qt::NoButton) {
        if (index > 7)
            return;
        const std::string e = element(elements_serie(serie_interna_), desplacament_serie + index);
        INFORMACIO_->setText(q(!e.empty() && e.front() == separador_text ? escriure_element(e) : "{" + e + "}"));
        INFORMACIO_->adjustSize();
        if (!e.empty()) {
            INFORMACIO_->move(ICO_SER(index)->pos());
            INFORMACIO_->raise();
            INFORMACIO_->show();
        } else {
            INFORMACIO_->hide();
        }
        return;
    }
    if (botons & Qt::LeftButton) {
        if (!ICO_SER(index)->seleccionada())
            seleccionar_icona(index);
        arrossegant_ = index;
    }
}

void ACCIONS::ICO_SER_DragDrop(int desti, int origen)
{
    const auto elements = elements_serie(serie_interna_);
    const int s = origen + desplacament_serie, t = desti + desplacament_serie;
    const std::string mogut = element(elements, s);
    std::vector<std::string> nous;
    bool posat = false;
    for (int k = 1; k <= n_serie; ++k) {
        if (k == s)
            continue;
        if (k == t && !posat) {
            nous.push_back(mogut);
            posat = true;
        }
        nous.push_back(element(elements, k));
    }
    if (!posat)
        nous.push_back(mogut);
    Paraula_->setText(q(escriure_serie(nous)));
}

void ACCIONS::menu2_Click(int index)
{
    mn_accio_amaga_->hide();
    if (index != 0)
        return;
    const int alcada = icona_alcada();
    const int treure = alcada == 0 ? 0 : desplacament_serie + alcada;
    const auto elements = elements_serie(serie_interna_);
    std::vector<std::string> resta;
    for (int k = 1; k <= static_cast<int>(elements.size()); ++k)
        if (k != treure)
            resta.push_back(elements[static_cast<size_t>(k - 1)]);
    Paraula_->setText(q(escriure_serie(resta)));
}

// ---- Zones ----

void ACCIONS::tria_zones_Click(int marc)
{
    const int z = index_zona(marc);
    if (z < 0)
        return;
    QComboBox* tria = tria_zones_[static_cast<size_t>(z)];
    if (tria->currentIndex() <= 0)
        return;
    const std::string text = b(tria->currentText());
    const std::string missatge_tipus = missatge(tipus_zona[z].missatge);
    const int n = numero_entrada(text, missatge_tipus);
    const std::string grup = grup_zona(tipus_zona[z].lletra, n);
    if (teclat(10)->isChecked()) {
        inserir_token_serie("{" + entrada_numerada(missatge_tipus, n) + "}");
        return;
    }
    std::string& zones = zones_de(item(), marc);
    // Groups start every third character: a letter never is a hex digit, so a match is always a whole group.
    if (zones.find(grup) != std::string::npos)
        return;
    QListWidget* llista = Llista_zones_[static_cast<size_t>(z)];
    llista->addItem(q(text));
    zones += grup;
    if (marc == 0)
        item().opcions_ratoli[3] = 1;
    else if (marc == 6)
        item().opcions_webcam[11] = 1;
    if (n > ultima_zona_usada)
        ultima_zona_usada = static_cast<int16_t>(n);
    llista->setCurrentRow(0);
}

void ACCIONS::Llista_zones_KeyDown(int marc, int tecla)
{
    const int z = index_zona(marc);
    if (z < 0 || !es_esborrar(tecla))
        return;
    QListWidget* llista = Llista_zones_[static_cast<size_t>(z)];
    QListWidgetItem* triat = llista->currentItem();
    if (!triat || !triat->isSelected())
        return;
    const int n = numero_entrada(b(triat->text()), missatge(tipus_zona[z].missatge));
    std::string& zones = zones_de(item(), marc);
    zones = treure_grup(zones, grup_zona(tipus_zona[z].lletra, n));
    if (marc == 0 && item().zones_ratoli.empty())
        item().opcions_ratoli[3] = 0;
    if (marc == 6 && item().zones_webcam.empty())
        item().opcions_webcam[11] = 0;
    delete llista->takeItem(llista->row(triat));
    ultima_zona_usada = calcula_zones_ultim();
}

void ACCIONS::zona_Click(int marc, int zona)
{
    QComboBox* tria = tria_zones(marc);
    if (!tria)
        return;
    const int z = index_zona(marc);
    const int i = tria->findText(q(entrada_numerada(missatge(tipus_zona[z].missatge), zona)));
    if (i <= 0)
        return;
    tria->setCurrentIndex(i);
    tria_zones_Click(marc);
}

void ACCIONS::tria_zones_mouse_Change()
{
    ItemExercici& it = item();
    if (Llista_zones(0)->count() > 1)
        it.opcions_ratoli[3] = 1;
    if (it.opcions_ratoli[3] < 0 || it.opcions_ratoli[3] > m_.n_zones())
        it.opcions_ratoli[3] = 0;
}

void ACCIONS::visors_zones_omplir(int imatge)
{
    int ample = 1024, alt = 768;
    if (const auto e = m_.serveis.escriptori(); e && e->dreta > e->esquerra && e->baix > e->dalt) {
        ample = e->dreta - e->esquerra;
        alt = e->baix - e->dalt;
    }
    for (int z = 0; z < 3; ++z) {
        QFrame* visor = visors_[static_cast<size_t>(z)];
        const double sx = static_cast<double>(visor->width()) / ample, sy = static_cast<double>(visor->height()) / alt;
        if (z == 0 || z == 2) {
            QLabel* fons = i_fons_[z == 0 ? 0 : 1];
            const bool aquest = (z == 0 && imatge == 0) || (z == 2 && imatge == 1);
            if (aquest) {
                QImage img = m_.fitxer_fons.empty() ? QImage() : imatges::carregar(part_fitxer(m_.fitxer_fons, 0));
                if (img.isNull()) {
                    fons->clear();
                    fons->hide();
                } else {
                    fons->setPixmap(QPixmap::fromImage(img));
                    fons->setGeometry(0, 0, visor->width(), visor->height());
                    fons->lower();
                    fons->show();
                }
            }
        }
        for (QLabel* l : visor->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
            if (l->property("zona").isValid())
                delete l;
        for (int k = 1; k <= m_.n_zones(); ++k) {
            const Zona& zona = m_.zones[static_cast<size_t>(k)];
            if (static_cast<int64_t>(zona.esquerra) + zona.dalt + zona.dreta + zona.baix == 0)
                continue;
            auto* l = new QLabel(QString::number(k), visor);
            l->setObjectName(QStringLiteral("zona_%1").arg(k));
            l->setProperty("zona", k);
            l->setProperty("marc", tipus_zona[z].marc);
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
            l->setAlignment(Qt::AlignCenter);
            l->setAttribute(Qt::WA_TranslucentBackground);
            l->setGeometry(static_cast<int>(std::lround(zona.esquerra * sx)), static_cast<int>(std::lround(zona.dalt * sy)),
                           static_cast<int>(std::lround((zona.dreta - zona.esquerra) * sx)),
                           static_cast<int>(std::lround((zona.baix - zona.dalt) * sy)));
            l->installEventFilter(this);
            l->raise();
            l->show();
        }
    }
}

void ACCIONS::mouse_Click(int index)
{
    if (index < 1 || index > 2)
        return;
    boto_opcio(ratoli(index), "{" + b(ratoli(index)->text()) + "}");
}

void ACCIONS::B_web_Click(int index)
{
    if (index < 1 || index > 10)
        return;
    boto_opcio(web(index), "{" + paraula("Web") + " " + b(web(index)->text()) + "}");
}

// ---- Joystick ----

void ACCIONS::joy_Click(int index)
{
    if (index < 0 || index > 7)
        return;
    boto_opcio(jostick(index), "{" + paraula("Joystick") + " " + b(jostick(index)->text()) + "}");
}

// ---- Sounds and sound level ----

void ACCIONS::posar_sons(const std::string& text)
{
    sons_->setText(q(text));
    editat_.us_veu_item = llista_veu_->count() >= 1 ? -1 : 0;
    controlveu_so();
}

void ACCIONS::controlveu_so()
{
    const bool nivell = editat_.us_veu_item + editat_.us_veu_altres_items == 0;
    niv_so_->setEnabled(nivell);
    nivell_so(0)->setEnabled(nivell);
    nivell_so(1)->setEnabled(nivell);
    Command2_->setEnabled(nivell);
    const bool patrons = editat_.us_nivell_so_item + m_.estat_nivell_so == 0;
    boto("CommandEntrenament")->setEnabled(patrons);
    boto("CommandObrir")->setEnabled(patrons);
}

void ACCIONS::niv_so_Click()
{
    ItemExercici& it = item();
    if (niv_so_->isChecked()) {
        it.nivell_so[0] = 1;
        it.nivell_so[1] = decimes_de_text(b(nivell_so(0)->text()));
        it.nivell_so[2] = decimes_de_text(b(nivell_so(1)->text()));
    } else {
        it.nivell_so = {0, 0, 0};
    }
    editat_.us_nivell_so_item = it.nivell_so[0] == 1 ? -1 : 0;
    controlveu_so();
}

void ACCIONS::Command2_Click()
{
    const bool llista = teclat(3)->isChecked(), serie = teclat(10)->isChecked();
    if (!llista && !serie)
        niv_so_->setChecked(!niv_so_->isChecked());
    if (serie)
        inserir_token_serie(token_nivell(b(nivell_so(0)->text()), b(nivell_so(1)->text())));
}

void ACCIONS::nivell_so_Change(int index)
{
    QLineEdit* caixa = nivell_so(index);
    if (!caixa)
        return;
    const std::string text = b(caixa->text());
    const std::string limitat = limitar_nivell(text);
    if (limitat != text) {
        caixa->setText(q(limitat));
        return; // the change of the new text stores it
    }
    if (niv_so_->isChecked())
        item().nivell_so[static_cast<size_t>(index + 1)] = decimes_de_text(text);
}

void ACCIONS::nivell_so_LostFocus(int)
{
    const std::string t0 = b(nivell_so(0)->text()), t1 = b(nivell_so(1)->text());
    if (vb::val(t1) < vb::val(t0)) {
        nivell_so(0)->setText(q(t1));
        nivell_so(1)->setText(q(t0));
    }
}

void ACCIONS::veu1_Click()
{
    const int k = veu1_->currentIndex();
    if (k <= 0 || k > 15)
        return;
    const bool llista = teclat(3)->isChecked(), serie = teclat(10)->isChecked();
    if (serie) {
        marcar_so_usat(m_, k, 1);
        const int n = numero_entrada(b(veu1_->currentText()), missatge(32));
        inserir_token_serie("{" + entrada_numerada(missatge(32), n) + "}");
        posar_sons(m_.llista_sons);
        return;
    }
    if (llista)
        return;
    const QString text = veu1_->currentText();
    if (!llista_veu_->findItems(text, Qt::MatchExactly).isEmpty())
        return;
    item().veus[static_cast<size_t>(k)] = 1;
    llista_veu_->addItem(text);
    marcar_so_usat(m_, k, 1);
    posar_sons(m_.llista_sons);
    veu1_->setCurrentIndex(0);
}

void ACCIONS::llista_veu_KeyDown(int tecla)
{
    if (!es_esborrar(tecla))
        return;
    QListWidgetItem* triat = llista_veu_->currentItem();
    if (!triat || !triat->isSelected())
        return;
    const int k = numero_entrada(b(triat->text()), missatge(32));
    if (k >= 1 && k <= 15)
        item().veus[static_cast<size_t>(k)] = 0;
    delete llista_veu_->takeItem(llista_veu_->row(triat));
    if (k >= 1 && k <= 15)
        marcar_so_usat(m_, k, 0);
    posar_sons(m_.llista_sons);
}

void ACCIONS::CommandEntrenament_Click()
{
    const std::string sons = b(sons_->text());
    m_.llista_sons = sons.empty() ? cp1252::de_utf8("A,AE,È,É,I,O,U") : sons;
    m_.decimes_reconeixement = decimes_de_text(b(decimes_->text()));
    EstatConnexions& con = d_.estat();
    if (con.estat_reconeixement == 0) {
        con.estat_reconeixement = d_.reconeixement().engegar_reconeixement_sons() ? -1 : 0;
        if (con.estat_reconeixement == 0) {
            update();
            return;
        }
    }
    boto("CommandControlDelVolum")->setEnabled(true);
    d_.motor().IniciarEntrenament();
    m_.dispositius.patrons_preparats = 0;
    update();
}

void ACCIONS::CommandObrir_Click()
{
    QWidget* propietari = parentWidget() ? parentWidget() : this;
    std::string cami = triar_fitxer(m_, mci_, "", propietari, missatge(9));
    fitxer_so_->setText(q(cami));
    if (cami.empty())
        return;
    if (!d_.reconeixement().obrir_patrons_carpeta(cami))
        return;
    m_.dispositius.patrons_preparats = -1;
    // The names come through the clipboard only when the engine put them there.
    if (d_.motor().CopiarSonsQueSeReconeixerALaCarpeta())
        posar_sons(b(QGuiApplication::clipboard()->text()));
    else
        posar_sons(m_.llista_sons);
    for (const char* nom : {"CommandVeureLesFuncions", "CommandGuardar", "CommandControlDelVolum"})
        boto(nom)->setEnabled(true);
}

void ACCIONS::CommandGuardar_Click() { d_.motor().GuardarFitxerReconeixementDeParaules(); }

void ACCIONS::CommandVeureLesFuncions_Click() { d_.motor().VeureFinestraGrafiques(); }

void ACCIONS::CommandControlDelVolum_Click() { d_.motor().VeureNivellDeSo(); }

// ---- Cards of the item and the card library ----

std::string nom_fitxer_rfi(std::string_view nom)
{
    if (nom.empty())
        return {};
    std::string t(nom);
    const std::size_t barra = t.find_last_of("/\\");
    const std::size_t inici = barra == std::string::npos ? 0 : barra + 1;
    const std::size_t punt = t.rfind('.');
    if (punt == std::string::npos || punt < inici)
        return t + ".RFI";
    if (vb::ucase(t.substr(punt + 1)) == "RFI")
        return t;
    return t.substr(0, punt + 1) + "RFI";
}

TaulaRfid taula_rfid(const std::vector<std::string>& entrades)
{
    TaulaRfid t{"#", 0};
    for (const std::string& e : entrades)
        if (!e.empty() && t.text.find("#" + e + "#") == std::string::npos) {
            t.text += e + "#";
            ++t.n;
        }
    return t;
}

bool valor_rfid_valid(std::string_view text)
{
    const double v = vb::val(text);
    if (v < 0 || v > 256)
        return false;
    return !(v == 0 && !text.empty() && text != "0");
}

int numero_targeta(std::string_view entrada)
{
    const std::size_t igual = entrada.find('=');
    if (igual == std::string_view::npos)
        return 0;
    const double v = vb::val(vb::trim(entrada.substr(igual + 1)));
    // Two hex digits name a card in an item: 256 would read as card 0.
    if (v < 1 || v > 255 || v != std::floor(v))
        return 0;
    return static_cast<int>(v);
}

void ACCIONS::construir_rfid()
{
    QGroupBox* f8 = Frame1(8);
    Escollir_RFID_ = new QComboBox(f8);
    Escollir_RFID_->setObjectName(QStringLiteral("Escollir_RFID"));
    Escollir_RFID_->setGeometry(rect_twips(240, 360, 2400, 330));
    connect(Escollir_RFID_, &QComboBox::activated, this, [this](int) { Escollir_RFID_Click(); });
    Llista_RFID_ = new QListWidget(f8);
    Llista_RFID_->setObjectName(QStringLiteral("Llista_RFID"));
    Llista_RFID_->setGeometry(rect_twips(240, 840, 2400, 2400));
    Llista_RFID_->setSortingEnabled(true);
    Llista_RFID_->installEventFilter(this);
    Command3_ = new QPushButton(qu("Crear Fitxes RFID"), f8);
    Command3_->setObjectName(QStringLiteral("Command3"));
    Command3_->setGeometry(rect_twips(3240, 840, 2400, 495));
    Command3_->setAutoDefault(false);
    registre_.afegir("Command3", Command3_);
    connect(Command3_, &QPushButton::clicked, this, [this] { Command3_Click(); });

    QGroupBox* f9 = Frame1(9);
    auto* etiqueta_fitxer = new QLabel(qu("Crear Fitxa RFID. FITXER:"), f9);
    etiqueta_fitxer->setObjectName(QStringLiteral("Label_rfid_fitxer"));
    etiqueta_fitxer->setGeometry(rect_twips(240, 300, 3000, 300));
    registre_.afegir("Label_rfid_fitxer", etiqueta_fitxer);
    fitxer_rfid_ = new QLineEdit(f9);
    fitxer_rfid_->setObjectName(QStringLiteral("fitxer_rfid"));
    fitxer_rfid_->setGeometry(rect_twips(240, 660, 5700, 330));
    connect(fitxer_rfid_, &QLineEdit::textChanged, this, [this] { fitxer_rfid_Change(); });
    Command4_ = new QPushButton(f9);
    Command4_->setObjectName(QStringLiteral("Command4"));
    Command4_->setGeometry(rect_twips(6060, 600, 600, 450));
    Command4_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Command4_->setAutoDefault(false);
    connect(Command4_, &QPushButton::clicked, this, [this] { Command4_Click(); });
    biblio_rfid_ = new QListWidget(f9);
    biblio_rfid_->setObjectName(QStringLiteral("biblio_rfid"));
    biblio_rfid_->setGeometry(rect_twips(240, 1140, 3300, 3600));
    biblio_rfid_->installEventFilter(this);
    connect(biblio_rfid_, &QListWidget::itemDoubleClicked, this, [this] { biblio_rfid_DblClick(); });
    const struct {
        const char* caption;
        int dalt;
    } etiquetes[2] = {{"Codi RFID", 1140}, {"Valor RFID", 1860}};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(qu(etiquetes[i].caption), f9);
        l->setObjectName(QStringLiteral("Label_rfid_%1").arg(i));
        l->setGeometry(rect_twips(3720, etiquetes[i].dalt, 2900, 300));
        registre_.afegir("Label_rfid", i, l);
    }
    rfid_1_ = new QLineEdit(f9);
    rfid_1_->setObjectName(QStringLiteral("rfid_1"));
    rfid_1_->setGeometry(rect_twips(3720, 1440, 2940, 330));
    rfid_0_ = new QLineEdit(f9);
    rfid_0_->setObjectName(QStringLiteral("rfid_0"));
    rfid_0_->setGeometry(rect_twips(3720, 2160, 1200, 330));
    rfid_0_->installEventFilter(this);
    static const char* const botons[5] = {"Associar", "Netejar", "Aturar", "Buscar Codi  RFID", "Tancar"};
    const QRect llocs[5] = {rect_twips(5040, 2100, 1620, 420), rect_twips(3720, 2700, 1380, 420),
                            rect_twips(5160, 2700, 1500, 420), rect_twips(3720, 3240, 2940, 420),
                            rect_twips(3720, 4320, 2940, 420)};
    for (int i = 0; i < 5; ++i) {
        auto* boto = RFID_acceptar_.afegir(i, new QPushButton(qu(botons[i]), f9));
        boto->setGeometry(llocs[i]);
        boto->setAutoDefault(false);
        registre_.afegir("RFID_acceptar", i, boto);
        connect(boto, &QPushButton::clicked, this, [this, i] { RFID_acceptar_Click(i); });
    }
}

rfid::ProtocolRfid& ACCIONS::protocol_rfid()
{
    if (rfid::ProtocolRfid* p = d_.lector_rfid().protocol())
        return *p;
    if (!protocol_propi_)
        protocol_propi_ = std::make_unique<rfid::ProtocolRfid>(d_.estat().estat_lector_rfid,
                                                               m_.dispositius.codi_targeta, ajustos_rfid());
    return *protocol_propi_;
}

void ACCIONS::Command3_Click()
{
    Frame1(8)->hide();
    Frame1(9)->show();
    disposar(9);
}

void ACCIONS::rfid_actualitza()
{
    // Choosing a card file replaces the library: both lists start empty.
    Escollir_RFID_->clear();
    biblio_rfid_->clear();
    Escollir_RFID_->addItem(q(missatge(88)));
    Escollir_RFID_->setCurrentIndex(0);
    for (int i = 1; i <= m_.n_targetes; ++i) {
        const std::string e = targeta_rfid(m_, i);
        if (const int n = numero_targeta(e))
            Escollir_RFID_->addItem(q(entrada_numerada(missatge(88), n)));
        biblio_rfid_->addItem(q(e));
        fitxer_rfid_->setText(q(camins_relatius(m_.fitxer_targetes)));
    }
}

void ACCIONS::Escollir_RFID_Click()
{
    if (Escollir_RFID_->currentIndex() <= 0)
        return;
    const int n = numero_entrada(b(Escollir_RFID_->currentText()), missatge(88));
    if (n < 1 || n > 255)
        return;
    if (!teclat(10)->isChecked()) {
        const std::string grup = grup_zona('I', n);
        if (item().targetes.find(grup) != std::string::npos)
            return;
        Llista_RFID_->addItem(Escollir_RFID_->currentText());
        item().targetes += grup;
        Llista_RFID_->setCurrentRow(0);
    } else {
        inserir_token_serie("{" + entrada_numerada(missatge(88), n) + "}");
    }
}

void ACCIONS::Llista_RFID_KeyDown(int tecla)
{
    if (tecla != teclat::VK_DELETE && tecla != teclat::VK_BACK && tecla != teclat::VK_DECIMAL)
        return;
    QListWidgetItem* triat = Llista_RFID_->currentItem();
    if (!triat)
        return;
    const int n = numero_entrada(b(triat->text()), missatge(88));
    item().targetes = treure_grup(item().targetes, grup_zona('I', n));
    delete Llista_RFID_->takeItem(Llista_RFID_->row(triat));
    m_.modificat = -1;
}

void ACCIONS::Command4_Click()
{
    const std::string f =
        obrir_fitxer_dialeg(m_, this, m_.carpeta_actual, filtre_dialeg("RFID|*.RFI"), "si");
    if (f.empty()) {
        fitxer_rfid_->setText(QString());
    } else {
        fitxer_rfid_->setText(q(camins_relatius(f)));
        llegir_rfid(m_, f);
        const QString pare = QFileInfo(q(f)).absolutePath();
        if (b(pare) != carpeta_treball())
            copiar_a_carpeta(f);
    }
    rfid_actualitza();
}

void ACCIONS::fitxer_rfid_Change()
{
    const std::string t = b(fitxer_rfid_->text());
    // No name, no card file: "Tancar" then gives the exercise's own name.
    const std::string complet = t.empty() ? std::string() : completar_camins(nom_fitxer_rfi(t));
    if (complet == m_.fitxer_targetes)
        return;
    m_.fitxer_targetes = complet;
    m_.targetes_modificades = -1;
}

void ACCIONS::biblio_rfid_DblClick()
{
    QListWidgetItem* triat = biblio_rfid_->currentItem();
    if (!triat)
        return;
    const std::string e = b(triat->text());
    const std::size_t igual = e.find('=');
    rfid_1_->setText(q(vb::trim(e.substr(0, igual))));
    rfid_0_->setText(igual == std::string::npos ? QString() : q(vb::trim(e.substr(igual + 1))));
}

void ACCIONS::biblio_rfid_KeyDown(int tecla)
{
    if (tecla != teclat::VK_DELETE)
        return;
    QListWidgetItem* triat = biblio_rfid_->currentItem();
    if (!triat)
        return;
    delete biblio_rfid_->takeItem(biblio_rfid_->row(triat));
    m_.targetes_modificades = -1;
}

void ACCIONS::rfid_0_LostFocus()
{
    // It only informs: the text stays.
    if (!valor_rfid_valid(b(rfid_0_->text())))
        caixes_.mostrar(missatge(93), Caixes::Botons::ok, Caixes::Icona::cap);
}

void ACCIONS::rebre_rfid(const std::string& bytes)
{
    rfid::ProtocolRfid& p = protocol_rfid();
    int16_t& estat = d_.estat().estat_lector_rfid;
    std::string& codi = m_.dispositius.codi_targeta;
    // One byte at a time with the card code emptied before each, as the port's one-character events came; the
    // code is taken the moment a frame completes it, so the next bytes cannot wipe it before the wait looks.
    for (char c : bytes) {
        codi.clear();
        if (estat != 1)
            continue;
        p.rebre_rfid(std::string_view(&c, 1));
        if (llegint_targeta_ && codi_llegit_.empty() && !codi.empty())
            codi_llegit_ = codi;
    }
}

void ACCIONS::RFID_acceptar_Click(int index)
{
    switch (index) {
    case 0: {
        const std::string codi = b(rfid_1_->text()), numero = b(rfid_0_->text());
        if (!codi.empty() && !numero.empty()) {
            // What the table cannot keep is refused, and stays in the boxes to be mended.
            if (!codi_targeta_valid(codi) || !codi_targeta_valid(numero)) {
                caixes_.mostrar(cp1252::de_utf8("El codi RFID no es pot desar: ") + codi + "=" + numero,
                                Caixes::Botons::ok, Caixes::Icona::exclamacio);
                return;
            }
            biblio_rfid_->addItem(q(codi + "=" + numero));
            biblio_rfid_->setCurrentRow(biblio_rfid_->count() - 1);
            m_.targetes_modificades = -1;
        }
        rfid_1_->clear();
        rfid_0_->clear();
        break;
    }
    case 1:
        rfid_1_->clear();
        rfid_0_->clear();
        aturar_lectura = 0;
        break;
    case 2:
        // Asks a wait under way to stop; with none it does nothing.
        aturar_lectura = 1;
        return;
    case 3: {
        if (llegint_targeta_)
            return;
        if (!ctlCom1_) {
            ctlCom1_ = serie::enllac_real();
            ctlCom1_->posar_receptor([this](const std::string& bytes) { rebre_rfid(bytes); });
        }
        if (protocol_rfid().obrir_lector_rfid(*ctlCom1_, ajustos_rfid().rfid_port, "9600,n,8,1") != 0)
            return;
        m_.dispositius.codi_targeta.clear();
        rfid_1_->clear();
        codi_llegit_.clear();
        llegint_targeta_ = true;
        punter_.forma(Punter::Forma::ocupat);
        espera::esperar_despatxant_fins([this] { return !codi_llegit_.empty() || aturar_lectura == 1; }, -1);
        llegint_targeta_ = false;
        rfid_1_->setText(q(codi_llegit_));
        protocol_rfid().tancar_lector_rfid(*ctlCom1_);
        break;
    }
    case 4: {
        Frame1(9)->hide();
        Frame1(8)->show();
        disposar(8);
        if (m_.fitxer_targetes.empty() && m_.us_rfid == -1 && m_.fitxer_actual.size() >= 3)
            m_.fitxer_targetes = m_.fitxer_actual.substr(0, m_.fitxer_actual.size() - 3) + "rfi";
        std::vector<std::string> entrades;
        for (int i = 0; i < biblio_rfid_->count(); ++i)
            entrades.push_back(b(biblio_rfid_->item(i)->text()));
        const TaulaRfid t = taula_rfid(entrades);
        m_.n_targetes = t.n;
        m_.targetes_rfid = t.text;
        m_.modificat = -1;
        break;
    }
    default: return;
    }
    aturar_lectura = 0;
    punter_.forma(Punter::Forma::defecte);
}
