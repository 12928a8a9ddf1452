/*
 * Builds one cell entry as text in the hidden Text1 and writes it into the editor's target list
 * when accepted. A handler asks the user, posar_text stores the answer, and Canc_Click(1) inserts
 * it and closes the dialog. Text1_DblClick goes the other way, taking a stored entry apart to
 * reopen the fitting chooser. The row and cell labels must be set before accepting. Order words
 * are written and recognised through the same missatge numbers, so a change on one side needs the
 * same change on the other.
 */
#include "editor/finestra2.h"

#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/formulari.h"
#include "core/textos/textos.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/dialegs_comuns.h"
#include "dialogs/icones.h"
#include "editor/emergents.h"
#include "dialogs/paraules.h"
#include "editor/edicio_ordres.h"
#include "platform/finestres.h"
#include "platform/mesura_pantalla.h"
#include "platform/punter.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Program text is Windows-1252 bytes and goes through q. Literals in this source, such as
// "Cancel·lar", are UTF-8 and need q_utf8, or a character outside ASCII would show as two wrong
// ones.
QString q(std::string_view bytes) { return cp1252::a_qstring(bytes); }
QString q_utf8(std::string_view utf8) { return cp1252::a_qstring(cp1252::de_utf8(utf8)); }

// The window-colour keyword: message 10 upper-cased.
std::string paraula_color() { return vb::ucase(missatge(10)); }

} // namespace

// Keeps the last three characters of the padded number: 7 makes "0007" and gives "007". Above 999
// the leading digits are lost, so 1234 gives "234". The fixed width lets a reader cut the number
// off the end of an entry.
std::string tres_xifres(int n) { return vb::right("000" + std::to_string(n), 3); }

std::string ordre_espera(std::string_view resposta)
{
    if (resposta.empty())
        return {};
    std::string r(resposta);
    // The number is parsed with a decimal point whatever the user's locale, so a typed comma has
    // to be turned into one first.
    if (const auto coma = r.find(','); coma != std::string::npos)
        r[coma] = '.';
    // Tenths of a second as a Single: 0.3 x 10 writes 3, not 3.0000000000000004.
    const float t = static_cast<float>(vb::val(r) * 10);
    return missatge(65) + "_" + vb::num_single(t);
}

QString defecte_espera(std::string_view dades)
{
    // "3" tenths becomes 0.3 as a float, which widens to about 0.300000012; seven significant
    // digits print it as 0.3 again. Group separators are off because ordre_espera would take the
    // comma of "12,345" for a decimal point.
    const float v = static_cast<float>(vb::val(dades) / 10);
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(static_cast<double>(v), 'g', 7);
}

bool es_entrada_media(std::string_view text)
{
    static const char* const extensions[] = {"BMP", "WMF", "GIF", "JPG", "QBL", "WAV",
                                             "SCR", "MID", "MP3", "SWF", "AVI", "EXE"};
    // Upper-casing makes the match ignore case: "so.wav" gives "WAV" and is found in the table.
    const std::string ext = vb::ucase(vb::right(part_fitxer(text, 0), 3));
    for (const char* e : extensions)
        if (ext == e)
            return true;
    return false;
}

Finestra2::Finestra2(Model& model, const Serveis& serveis, EdicioLlistes& editor, EmergentsEditor& emergents,
                     mci::Mci& mci, QWidget* propietari)
    : QDialog(propietari), m_(model), serveis_(serveis), editor_(editor), emergents_(emergents), mci_(mci),
      registre_(this)
{
    setObjectName(QStringLiteral("Finestra2"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const double twips_px = twips_per_pixel(*this);
    // Positions and sizes are given in twips and rounded to the nearest pixel. At 15 twips per
    // pixel the window is 3165 / 15 = 211 by 2490 / 15 = 166 pixels.
    auto px = [twips_px](int t) { return static_cast<int>(std::lround(t / twips_px)); };
    setFixedSize(px(3165), px(2490));

    // The buttons: six pictures in two rows of three, then accept and cancel.
    static const struct {
        // The index is the number Canc_Click switches on, not a place on screen. A paleta name
        // makes a picture button; nullptr makes a smaller one with text alone.
        int index;
        const char* text;
        int x, y;
        const char* paleta;
    } botons[] = {{2, "Ordres", 70, 150, "MOD_ESP"},     {3, "Fitxers", 1100, 120, "MOD_dib"},
                  {7, "Fitxers", 2160, 120, "MOD_So"},   {4, "Paraules", 70, 1110, "MOD_text"},
                  {5, "Colors", 1100, 1080, "MOD_COLOR"}, {8, "Fitxers", 2160, 1080, "MOD_EXE"},
                  {1, "Acceptar", 70, 2040, nullptr},     {0, "Cancel·lar", 1680, 2040, nullptr},
                  {6, "Colors", 0, 0, nullptr}};
    for (const auto& b : botons) {
        auto* boto = Canc_.afegir(b.index, new QToolButton(this));
        boto->setText(q_utf8(b.text));
        if (b.paleta) {
            boto->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            boto->setIcon(QIcon(imatge_paleta(b.paleta, 32)));
            boto->setIconSize(QSize(32, 32));
            boto->setGeometry(px(b.x), px(b.y), px(975), px(900));
            boto->setAutoFillBackground(true);
            QPalette p = boto->palette();
            p.setColor(QPalette::Button, Qt::white);
            boto->setPalette(p);
        } else {
            boto->setToolButtonStyle(Qt::ToolButtonTextOnly);
            boto->setGeometry(px(b.x), px(b.y), px(1455), px(420));
        }
        // Buttons 7 and 8 stay out of the registry that traduir_formulari receives.
        if (b.index <= 6)
            registre_.afegir("Canc", b.index, boto);
        connect(boto, &QToolButton::clicked, this, [this, i = b.index] { Canc_Click(i); });
    }
    // Button 6 fills its index but is never offered, and Canc_Click does nothing for it.
    Canc_(6)->hide();
    // Text1 starts empty, so there is nothing to accept yet; the textChanged handler below enables
    // the button once Text1 holds more than blanks. This holds back user clicks only, since the
    // other handlers call Canc_Click(1) directly.
    Canc_(1)->setEnabled(false);

    // Row and cell of the grid, and the cell text: never seen.
    for (int i = 0; i < 2; ++i)
        dada_.afegir(i, new QLabel(this))->hide();
    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setGeometry(px(70), px(2600), px(3000), px(300));
    Text1_->hide();
    connect(Text1_, &QLineEdit::textChanged, this,
            [this] { Canc_(1)->setEnabled(!vb::trim(text()).empty()); });

    // The order matters: the menu must exist before translation so that its entries are in the
    // registry, and the submenus are filled after it so that their numbered texts are the ones
    // that remain.
    construir_menu();
    traduir_formulari(registre_);
    // The submenus follow the exercise's counts; their words stay untranslated.
    omplir_submenu(mn_item_, "mn_item", "Item", m_.n_items(), {});
    omplir_submenu(mn_zona_, "mn_zona", "Zona", m_.n_zones(), missatge(75));
    omplir_submenu(mn_zona_text_, "mn_zona_text", "Zona", m_.n_zones(), missatge(75));
    const int16_t sortides_placa = editor_.sortides_placa();
    omplir_submenu(mn_control_on_, "mn_control_on", "Engegar", sortides_placa, {});
    omplir_submenu(mn_control_off_, "mn_control_off", "Aturar", sortides_placa, {});

    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    mantenir_a_la_pantalla(*this);
    // Registered once the window is fully built; the destructor makes the matching descarregar
    // call.
    RegistreFinestres::actual().registrar(this);
}

Finestra2::~Finestra2() { RegistreFinestres::actual().descarregar(this); }

// Entries that can be chosen carry a "menu" property naming their handler, which emergent reads
// after the popup closes. A new submenu needs its name both here and there.
void Finestra2::construir_menu()
{
    // The order menu: shown only as a popup.
    mn_op_ = new QMenu(QStringLiteral("opcions"), this);
    mn_op_->setObjectName(QStringLiteral("mn_op"));
    registre_.afegir("mn_op", mn_op_);
    static const char* const textos[] = {"Canviar fitxer de  fons", "Canviar tipus de lletra",
                                         "Canviar color de la lletra", "Canvia color de fons del text",
                                         "Esperar un temps", "Tancar el programa", "Saltar a l'item",
                                         "Canviar imatge zona", "Canviar text zona", "Separa serie",
                                         "Placa control"};
    auto submenu = [this](const QString& titol, const char* nom) {
        auto* s = new QMenu(titol, this);
        s->setObjectName(QString::fromLatin1(nom));
        return s;
    };
    mn_item_ = submenu({}, "mn_item");
    mn_zona_ = submenu({}, "mn_zona");
    mn_zona_text_ = submenu({}, "mn_zona_text");
    mn_control_on_ = submenu(QStringLiteral("engegar"), "mn_control_on");
    mn_control_off_ = submenu(QStringLiteral("aturar"), "mn_control_off");
    // Each submenu starts with one placeholder entry; the load numbers them.
    static const struct {
        // The pointer to member lets one loop serve five fields. clau decides whether the
        // placeholder enters the registry; the zone text one does not.
        QMenu* Finestra2::*menu;
        const char* nom;
        const char* text;
        bool clau;
    } primeres[] = {{&Finestra2::mn_item_, "mn_item", "Item 1", true},
                    {&Finestra2::mn_zona_, "mn_zona", "Zona 1", true},
                    {&Finestra2::mn_zona_text_, "mn_zona_text", "Zona 1", false},
                    {&Finestra2::mn_control_on_, "mn_control_on", "engegar", true},
                    {&Finestra2::mn_control_off_, "mn_control_off", "aturar", true}};
    for (const auto& p : primeres) {
        auto* a = new QAction(QString::fromLatin1(p.text), this);
        a->setProperty("menu", QString::fromLatin1(p.nom));
        a->setProperty("index", 0);
        a->setObjectName(QString::fromLatin1(p.nom) + QStringLiteral("_0"));
        (this->*p.menu)->addAction(a);
        if (p.clau)
            registre_.afegir(p.nom, 0, a);
    }
    // i is at once the position in textos and the key in mn_ord_. Entries 6, 7 and 8 open the
    // submenus made above, 10 nests the two output submenus, and the rest are plain actions.
    for (int i = 0; i <= 10; ++i) {
        QAction* a = nullptr;
        QMenu* s = nullptr;
        switch (i) {
        case 6: s = mn_item_; break;
        case 7: s = mn_zona_; break;
        case 8: s = mn_zona_text_; break;
        default: break;
        }
        if (i == 10) {
            auto* placa = submenu(q_utf8(textos[i]), "mn_ord_10");
            a = placa->menuAction();
            // "Engegar" holds the outputs to switch on, "Aturar" those to switch off.
            mn_control_on_->setTitle(QStringLiteral("Engegar"));
            mn_control_off_->setTitle(QStringLiteral("Aturar"));
            placa->addMenu(mn_control_on_);
            placa->addMenu(mn_control_off_);
            registre_.afegir("mn_pcontrol", 0, mn_control_on_);
            registre_.afegir("mn_pcontrol", 2, mn_control_off_);
        } else if (s) {
            s->setTitle(q_utf8(textos[i]));
            a = s->menuAction();
        } else {
            a = new QAction(q_utf8(textos[i]), this);
            a->setProperty("menu", QStringLiteral("mn_ord"));
        }
        mn_ord_.afegir(i, a);
        a->setProperty("menu", QStringLiteral("mn_ord"));
        mn_op_->addAction(a);
        registre_.afegir("mn_ord", i, a);
    }
    // Entry 1 is hidden rather than left out, so the entries after it keep their numbers.
    mn_ord_(1)->setVisible(false);
}

// The first entry is reused, so the action already registered stays in place. With n = 3 and
// "Item" the menu reads "Item 1" to "Item 3", with indexes 0 to 2. Nothing is cleared beforehand,
// so a second call on the same menu would append the later entries again.
void Finestra2::omplir_submenu(QMenu* menu, const char* nom, const char* paraula, int n, const std::string& sense)
{
    // Entry k is "word k+1"; with none, the placeholder entry stays, disabled.
    QAction* primera = menu->actions().value(0);
    if (!primera)
        return;
    // An empty sense keeps the placeholder's current text. Disabling the entry matters beyond its
    // look, because emergent ignores disabled entries.
    if (n < 1) {
        if (!sense.empty())
            primera->setText(q(sense));
        primera->setEnabled(false);
        return;
    }
    for (int k = 0; k < n; ++k) {
        QAction* a = k == 0 ? primera : new QAction(this);
        a->setText(QStringLiteral("%1 %2").arg(QString::fromLatin1(paraula)).arg(k + 1));
        a->setProperty("menu", QString::fromLatin1(nom));
        a->setProperty("index", k);
        a->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(nom)).arg(k));
        if (k > 0)
            menu->addAction(a);
    }
}

QMenu* Finestra2::submenu(std::string_view nom) const
{
    if (nom == "mn_item")
        return mn_item_;
    if (nom == "mn_zona")
        return mn_zona_;
    if (nom == "mn_zona_text")
        return mn_zona_text_;
    if (nom == "mn_control_on")
        return mn_control_on_;
    if (nom == "mn_control_off")
        return mn_control_off_;
    return nullptr;
}

// The result has one byte per character, so the code that cuts or tests the last three characters
// of an entry can count bytes.
std::string Finestra2::text() const { return cp1252::de_qstring(Text1_->text()); }
void Finestra2::posar_text(std::string_view text) { Text1_->setText(q(text)); }
std::string Finestra2::caption() const { return cp1252::de_qstring(windowTitle()); }

// Closing the popup without a choice, or a disabled entry, leaves Text1 and the dialog as they
// were. Otherwise "menu" selects the handler and "index" is passed to it unchanged.
void Finestra2::emergent(QMenu* menu)
{
    QAction* a = emergents_.menu(*menu, editor_.punter().posicio());
    if (!a || !a->isEnabled())
        return;
    const QString nom = a->property("menu").toString();
    const int k = a->property("index").toInt();
    if (nom == QStringLiteral("mn_ord"))
        mn_ord_Click(k);
    else if (nom == QStringLiteral("mn_item"))
        mn_item_Click(k);
    else if (nom == QStringLiteral("mn_zona"))
        mn_zona_Click(k);
    else if (nom == QStringLiteral("mn_zona_text"))
        mn_zona_text_Click(k);
    else if (nom == QStringLiteral("mn_control_on"))
        mn_control_on_Click(k);
    else if (nom == QStringLiteral("mn_control_off"))
        mn_control_off_Click(k);
}

// A null posicio or text leaves that part of the dialog unfilled. The dialog works on Text1
// directly, and the callers here go by what Text1 holds afterwards, not by the returned value.
bool Finestra2::dialeg_paraules(QWidget* propietari, bool centrat, const std::string* posicio,
                                const std::string* text)
{
    paraules d(m_, Text1_, propietari);
    if (posicio)
        d.posar_posicio(*posicio);
    if (text)
        d.posar_text(*text);
    if (centrat) {
        // Centres over the editor's frame: left 100, width 800 and a dialog 300 wide give 100 +
        // 500 / 2 = 350. The position is then corrected to stay on the screen.
        const QRect e = editor_.finestra().frameGeometry();
        d.move(e.left() + (e.width() - d.width()) / 2, e.top() + (e.height() - d.height()) / 2);
        mantenir_a_la_pantalla(d);
    }
    return d.exec() == QDialog::Accepted;
}

// descarregada_ lets just one accept or close through. Several paths reach case 1 twice, for
// example Text1_DblClick through ord and then at its own end, and without the flag the entry would
// be inserted twice.
void Finestra2::Canc_Click(int index)
{
    switch (index) {
    case 0:
        if (!descarregada_) {
            descarregada_ = true;
            done(QDialog::Rejected);
        }
        break;
    case 1: {
        if (descarregada_)
            return;
        descarregada_ = true;
        const int l = editor_.ordres().llista_objectiu;
        std::string t = text();
        // Row and cell come from the hidden labels the caller fills. Outside rows 1 to 4 or cells
        // 1 to 7, with an empty Text1 or for another list, nothing is written and the dialog ends
        // as rejected.
        const int fila = static_cast<int>(vb::val(cp1252::de_qstring(dada_(0)->text())));
        const int cel_la = static_cast<int>(vb::val(cp1252::de_qstring(dada_(1)->text())));
        // The action list is never written here: its grid opens the action dialog.
        const bool llista = l == llista_estimuls || l == llista_be || l == llista_mal || l == llista_consigna;
        if (!t.empty() && llista && fila >= 1 && fila <= 4 && cel_la >= 1 && cel_la <= 7) {
            const std::string tipus = paraula_llista(l);
            editor_.ord_afagir(fila, cel_la, tipus, t);
            // The row is filled again after the insertion, so that it is built from the list with
            // the new entry in it.
            editor_.ord_omplir_fila(fila, tipus);
            inserit_ = true;
        }
        done(inserit_ ? QDialog::Accepted : QDialog::Rejected);
        break;
    }
    case 2: emergent(mn_op_); break;
    case 3:
    case 7:
    case 8: {
        // The three file buttons differ only in the pattern that seeds the chooser. An empty
        // answer keeps the window open for another attempt.
        const char* llavor = index == 3 ? ":*.GIF" : index == 7 ? ":*.WAV" : ":*.*";
        const std::string r = emergents_.triar_fitxer(m_, serveis_, mci_, llavor, &editor_.finestra(), caption());
        if (!r.empty()) {
            posar_text(r);
            Canc_Click(1);
        }
        break;
    }
    case 4:
        dialeg_paraules(this, true, nullptr, nullptr);
        if (!text().empty())
            Canc_Click(1);
        break;
    case 5: {
        // "0" is the starting colour, and "-1" is the answer that means none was chosen; the
        // window then stays open.
        const std::string c = triar_color(dialegs_de(serveis_), this, "0");
        if (c != "-1") {
            posar_text(paraula_color() + "_" + c);
            Canc_Click(1);
        }
        break;
    }
    default: break;
    }
}

// Each kind ends in an accept, even when its chooser was cancelled. Text1 is then unchanged: still
// empty, the dialog closes without inserting; holding an old entry, that entry is written back.
void Finestra2::ord(int index, std::string dades)
{
    switch (index) {
    case 0: {
        const std::string r = emergents_.triar_fitxer(m_, serveis_, mci_, dades, &editor_.finestra(), missatge(34));
        // The three trailing underscores fill the place of a three-character suffix. "foto.gif" is
        // stored as the order word, "_" and "foto.gif___", and Text1_DblClick drops the last three
        // characters before asking again.
        if (!r.empty())
            posar_text(missatge(64) + "_" + r + "___");
        break;
    }
    case 2:
    case 5: {
        // An empty argument, as the menu passes, opens the chooser on colour "0"; in a re-edit it
        // opens on the stored one.
        const std::string c = triar_color(dialegs_de(serveis_), &editor_.finestra(), dades.empty() ? std::string("0") : dades);
        if (c != "-1")
            posar_text(missatge(index == 2 ? 63 : 69) + "_" + c);
        break;
    }
    case 3: {
        // The argument is in tenths, but the user sees and types seconds: the menu's "10" is
        // offered as 1, and an answer of 1 is stored as 10 again.
        const std::optional<QString> r =
            emergents_.entrada(this, q(missatge(67)), q(missatge(68)), defecte_espera(dades), editor_.punter().posicio());
        if (r && !r->isEmpty())
            posar_text(ordre_espera(cp1252::de_qstring(*r)));
        break;
    }
    case 6: posar_text(std::string(1, separador_serie)); break;
    default: break;
    }
    Canc_Click(1);
}

// Menu positions and the kinds ord takes are separate numberings: entry 3 is kind 5, entry 4 is
// kind 3 and entry 9 is kind 6. Entry 5 has no argument to ask for, so it fills Text1 and leaves
// accepting to the user.
void Finestra2::mn_ord_Click(int index)
{
    switch (index) {
    case 0: ord(0, {}); break;
    case 2: ord(2, {}); break;
    case 3: ord(5, {}); break;
    case 4: ord(3, "10"); break;
    case 5: posar_text(missatge(66) + "_"); break;
    case 9: ord(6, {}); break;
    default: break; // 6, 7, 8 and 10 are submenus; 1 is never offered
    }
}

// This handler and the two after it only fill Text1. Accepting is left to the accept button, or to
// the end of Text1_DblClick when an entry is being re-edited.
void Finestra2::mn_item_Click(int k) { posar_text(missatge(79) + "_" + tres_xifres(k + 1)); }
void Finestra2::mn_control_on_Click(int k) { posar_text(missatge(85) + "_" + tres_xifres(k + 1)); }
void Finestra2::mn_control_off_Click(int k) { posar_text(missatge(86) + "_" + tres_xifres(k + 1)); }

void Finestra2::mn_zona_Click(int k)
{
    // The zone number seeds the chooser, so entry k = 1 opens it with "002".
    std::string r = emergents_.triar_fitxer(m_, serveis_, mci_, tres_xifres(k + 1), &editor_.finestra(), missatge(77));
    if (!r.empty()) {
        // A picture answered without a zone of the chooser's own list takes the zone of this entry.
        const std::string cua = vb::right(r, 3);
        // With k = 1, "foto.gif" ends in "gif" and becomes "foto.gif002", while "foto.gif005"
        // already ends in three digits and keeps its zone. An answer shorter than three characters
        // also gets the number.
        const bool amb_zona = cua.size() == 3 && std::all_of(cua.begin(), cua.end(), [](char c) {
                                  return c >= '0' && c <= '9';
                              });
        if (!amb_zona)
            r += tres_xifres(k + 1);
        posar_text(missatge(76) + "_" + r);
    }
    Canc_Click(1);
}

// Wraps what the text dialog leaves in Text1: "ab_cd" with k = 1 becomes the order word, "_" and
// "ab_cd002". An empty Text1 is not wrapped, and the accept then inserts nothing.
void Finestra2::mn_zona_text_Click(int k)
{
    dialeg_paraules(this, false, nullptr, nullptr);
    if (!text().empty())
        posar_text(missatge(91) + "_" + text() + tres_xifres(k + 1));
    Canc_Click(1);
}

void Finestra2::Text1_DblClick()
{
    const std::string t = text();
    // Media entries are tested first because a file name may hold an underscore: "la_foto.gif"
    // would otherwise be split and "la" taken for an order word. An entry that is neither media
    // nor has an underscore, such as the series separator, goes straight to the accept.
    if (es_entrada_media(t)) {
        const std::string r = emergents_.triar_fitxer(m_, serveis_, mci_, t, &editor_.finestra(), caption());
        if (!r.empty())
            posar_text(r);
    } else if (const auto ratlla = t.find('_'); ratlla != std::string::npos) {
        const std::string paraula = t.substr(0, ratlla);
        const std::string argument = t.substr(ratlla + 1);
        // The words must be tested before the final else, which takes any unknown word for a text
        // position. The empty branches ask nothing and keep their entries out of that else.
        if (paraula == paraula_color()) {
            const std::string c = triar_color(dialegs_de(serveis_), this, argument);
            if (c != "-1")
                posar_text(paraula_color() + "_" + c);
        } else if (paraula == missatge(64)) {
            // max keeps the length from going below zero: an argument of two characters gives an
            // empty seed.
            ord(0, vb::left(argument, std::max<int64_t>(0, static_cast<int64_t>(argument.size()) - 3)));
        } else if (paraula == missatge(62)) {
        } else if (paraula == missatge(63)) {
            ord(2, argument);
        } else if (paraula == missatge(65)) {
            ord(3, argument);
        } else if (paraula == missatge(66)) {
        } else if (paraula == missatge(69)) {
            ord(5, argument);
        } else if (paraula == missatge(76)) {
            const std::string r = emergents_.triar_fitxer(m_, serveis_, mci_, argument, &editor_.finestra(), missatge(77));
            if (!r.empty())
                posar_text(missatge(76) + "_" + r);
        } else if (paraula == missatge(91)) {
            // Takes apart what mn_zona_text_Click wrote: "ab_cd002" gives position "ab", rest
            // "cd002" and, without the zone, text "cd". With no underscore in the argument the
            // dialog opens unfilled.
            std::string posicio, text_zona;
            const bool omplert = argument.find('_') != std::string::npos;
            if (omplert) {
                const auto p = argument.find('_');
                posicio = argument.substr(0, p);
                const std::string resta = argument.substr(p + 1);
                text_zona = vb::left(resta, std::max<int64_t>(0, static_cast<int64_t>(resta.size()) - 3));
            }
            dialeg_paraules(this, false, omplert ? &posicio : nullptr, omplert ? &text_zona : nullptr);
            // Text1 still starting with the order word means the dialog did not rewrite it, and
            // wrapping it again would double the word. A new "ab_ce" is wrapped and gets back the
            // old zone, the last three characters of t: "ab_ce002".
            const std::string ara = text();
            if (!ara.empty() && ara.rfind(missatge(91), 0) != 0)
                posar_text(missatge(91) + "_" + ara + vb::right(t, 3));
        } else if (paraula == missatge(79)) {
            emergent(mn_item_);
        } else if (paraula == missatge(85) || paraula == missatge(86)) {
        } else {
            // A positioned text: its position word and its text.
            dialeg_paraules(nullptr, false, &paraula, &argument);
        }
    }
    // Accepts also after a cancelled chooser, which puts the old entry back. After a branch that
    // went through ord the dialog has already been accepted, and this call returns at once.
    Canc_Click(1);
}
