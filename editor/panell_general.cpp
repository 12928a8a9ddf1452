/*
 * Builds the panel for the settings that belong to the whole exercise and keeps it in step with
 * the model. mostrar fills the controls from the model; most clicks then write their choice to the
 * model at once, while the font and the time limit wait for desar. lletra_ is the working copy of
 * the font between those two calls, and its colour is the one part also written straight away.
 * Sound and picture names appear in one shared label, driven by the mouse events that eventFilter
 * receives. ajustar_zones is a separate step that rescales the zones to the background's size.
 */
#include "editor/panell_general.h"

#include "core/llistes.h"
#include "core/reproduir.h"
#include "core/serveis.h"
#include "core/textos/avisos.h"
#include "core/textos/textos.h"
#include "dialogs/dialegs_comuns.h"
#include "dialogs/triar_fitxer.h"
#include "editor/edicio_ordres.h"
#include "editor/emergents.h"
#include "editor/regles_planificar.h"
#include "platform/encabir_textos.h"
#include "platform/formularis.h"
#include "platform/imatges.h"
#include "platform/mci.h"
#include "text/vbtext.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <tuple>

using namespace disseny;

// The panel starts hidden. The time boxes and bars made here are children of the panel, but they
// are filed in the caller's retard and barres arrays, so code outside the panel can reach them by
// number.
PanellGeneral::PanellGeneral(Model& m, const FinestraExercici& finestra_exercici, const Serveis& serveis, mci::Mci& mci,
                             EmergentsEditor& emergents, QWidget* finestra, const Twips& twips,
                             formularis::RegistreFormulari& registre, MatriuControls<QLineEdit>& retard,
                             MatriuControls<BarraDesplacament>& barres)
    : m_(m), finestra_exercici_(finestra_exercici), serveis_(serveis), mci_(mci), emergents_(emergents),
      finestra_(finestra), twips_(twips)
{
    panell_ = new QFrame(finestra);
    panell_->setObjectName(QStringLiteral("Frame0"));
    panell_->setGeometry(twips.rect(0, dalt_panells, ample_finestra, alt_panells));
    panell_->hide();
    QFrame* f = panell_;
    // Mouse tracking makes the button send move events with no button pressed, which eventFilter
    // needs to show the file name. Buttons 0 and 7 are made further down without this helper and
    // so have no such label.
    auto boto = [&](int i, const char* text, int x, int y, int ample) {
        auto* b = buto_.afegir(i, new QPushButton(q(text), f));
        b->setGeometry(twips.rect(x, y, ample, 360));
        b->setAutoDefault(false);
        b->setMouseTracking(true);
        b->installEventFilter(this);
        registre.afegir("buto", i, b);
        connect(b, &QPushButton::clicked, this, [this, i] { buto_Click(i); });
        return b;
    };
    // Colours, font and sounds, with the font's preview.
    boto(1, "Color fons", 120, 120, 1500);
    boto(2, "Tipus de lletra", 1680, 120, 1500);
    boto(4, "Color lletres", 3240, 120, 1500);
    boto(9, "So be", 120, 540, 1500);
    boto(8, "So mal", 1680, 540, 1500);
    boto(5, "So de fons", 3240, 540, 1500);
    so_ = new QPushButton(f);
    so_->setObjectName(QStringLiteral("so_0"));
    so_->setGeometry(twips.rect(4800, 540, 420, 360));
    so_->setAutoDefault(false);
    connect(so_, &QPushButton::clicked, this, [this] { so_Click(); });
    Text2_ = new QLabel(f);
    Text2_->setObjectName(QStringLiteral("Text2"));
    Text2_->setFrameStyle(QFrame::Box | QFrame::Plain);
    Text2_->setAlignment(Qt::AlignCenter);
    Text2_->setAutoFillBackground(true);
    Text2_->setGeometry(twips.rect(5340, 120, 1900, 780));
    Text2_->setProperty(encabir::propi, true); // the preview scales its font to fit
    // The background picture, how it fits the window, and the player's window.
    boto(6, "Fitxer fons", 120, 1000, 1500);
    IMG_fons_ = new QLabel(f);
    IMG_fons_->setObjectName(QStringLiteral("IMG_fons"));
    IMG_fons_->setFrameStyle(QFrame::Box | QFrame::Plain);
    IMG_fons_->setScaledContents(true);
    IMG_fons_->setMouseTracking(true);
    IMG_fons_->installEventFilter(this);
    IMG_fons_->setGeometry(twips.rect(1680, 1000, 1200, 900));
    auto grup = [&](const char* nom, const char* titol, int x) {
        auto* g = new QFrame(f);
        g->setObjectName(QString::fromLatin1(nom));
        g->setFrameStyle(QFrame::Box | QFrame::Plain);
        g->setGeometry(twips.rect(x, 1000, 2000, 900));
        auto* t = new QLabel(q(titol), g);
        t->setGeometry(twips.rect(60, 30, 1880, 270));
        registre.afegir(nom, t);
        return g;
    };
    QFrame* ajust = grup("Frame11", "Ajustar Finestra", 3000);
    QFrame* finestres_grup = grup("Frame5", "Finestra", 5160);
    static const char* const ajustos[] = {"Pantalla", "Original"};
    static const char* const finestres[] = {"Maximitzar", "Minimitzar"};
    for (int i = 0; i < 2; ++i) {
        auto* a = ajustar_finestre_.afegir(i, new QRadioButton(q(ajustos[i]), ajust));
        a->setGeometry(twips.rect(120, 300 + i * 270, 1800, 270));
        registre.afegir("ajustar_finestre", i, a);
        connect(a, &QRadioButton::clicked, this, [this, i] { ajustar_finestre_Click(i); });
        auto* o = Option1_.afegir(i, new QRadioButton(q(finestres[i]), finestres_grup));
        o->setGeometry(twips.rect(120, 300 + i * 270, 1800, 270));
        registre.afegir("Option1", i, o);
        connect(o, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    // Item order, the run's time limit, and the time panel's button.
    atzar_ = new QCheckBox(q("Estímul Atzar"), f);
    atzar_->setObjectName(QStringLiteral("atzar"));
    atzar_->setGeometry(twips.rect(120, 2000, 2000, 330));
    registre.afegir("atzar", atzar_);
    connect(atzar_, &QCheckBox::clicked, this, [this] { atzar_Click(); });
    auto* et_total = new QLabel(q("Temps total"), f);
    et_total->setObjectName(QStringLiteral("Label1_9"));
    et_total->setGeometry(twips.rect(2200, 2000, 1200, 330));
    et_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    registre.afegir("Label1", 9, et_total);
    t_total_ = new QLineEdit(f);
    t_total_->setObjectName(QStringLiteral("t_total"));
    t_total_->setGeometry(twips.rect(3480, 2000, 700, 330));
    // textEdited fires for typing but not for setText, so filling the box in mostrar does not mark
    // the exercise as changed.
    connect(t_total_, &QLineEdit::textEdited, this, [this] { m_.modificat = -1; });
    auto* temps = frame6_t_.afegir(1, new QPushButton(q("Gestió dels Temps"), f));
    temps->setGeometry(twips.rect(4800, 1990, 2400, 360));
    temps->setAutoDefault(false);
    registre.afegir("frame6_t", 1, temps);
    connect(temps, &QPushButton::clicked, this, [this] { frame6_t_Click(1); });
    // What follows the exercise.
    auto* serie = new QFrame(f);
    serie->setObjectName(QStringLiteral("Frame7"));
    serie->setFrameStyle(QFrame::Box | QFrame::Plain);
    serie->setGeometry(twips.rect(120, 2440, 7100, 720));
    auto* tit_serie = new QLabel(q("SÈRIE D'EXERCICIS"), serie);
    tit_serie->setGeometry(twips.rect(60, 30, 3000, 270));
    registre.afegir("Label1", 10, tit_serie);
    static const char* const seguents[] = {"Següent", "Atzar", "Fitxer"};
    for (int i = 0; i < 3; ++i) {
        auto* o = Exer_seg_.afegir(i, new QRadioButton(q(seguents[i]), serie));
        o->setGeometry(twips.rect(120 + i * 1100, 330, 1050, 300));
        // With automatic exclusion on, Qt would not let the last ticked button be cleared. Having
        // none ticked is a valid state here, set by mostrar and by button 7, so Exer_seg_Click
        // does the excluding by hand.
        o->setAutoExclusive(false);
        registre.afegir("Exer_seg", i, o);
        connect(o, &QRadioButton::clicked, this, [this, i] { Exer_seg_Click(i); });
    }
    fit_exer_ = new QLineEdit(serie);
    fit_exer_->setObjectName(QStringLiteral("fit_exer"));
    fit_exer_->setGeometry(twips.rect(3480, 330, 1300, 300));
    // Leaving the box is noticed through eventFilter, which calls fit_exer_LostFocus on FocusOut.
    fit_exer_->installEventFilter(this);
    for (auto [i, text, x] : {std::tuple{0, "Tria exercici", 4840}, std::tuple{7, "Esborrar", 6180}}) {
        auto* b = buto_.afegir(i, new QPushButton(q(text), serie));
        b->setGeometry(twips.rect(x, 300, i == 0 ? 1300 : 860, 360));
        b->setAutoDefault(false);
        registre.afegir("buto", i, b);
        // i = i makes a plain copy, because a structured binding cannot be captured directly
        // before C++20.
        connect(b, &QPushButton::clicked, this, [this, i = i] { buto_Click(i); });
    }

    // The exercise's initial instruction: one row of seven cells under its black title.
    auto* titol = new QLabel(QStringLiteral("CONSIGNA"), f);
    titol->setObjectName(QStringLiteral("tit_consigna"));
    titol->setGeometry(twips.rect(660, 3220, 3000, 300));
    QFont negreta = titol->font();
    negreta.setBold(true);
    titol->setFont(negreta);
    // Cell 0 only fills the index: it is hidden, gets no place and is skipped when the cells are
    // connected. The instruction's cells are numbered from 1.
    cel_les_.afegir(0, new CasellaIcona(f))->hide();
    for (int c = 1; c <= 7; ++c) {
        auto* cel_la = cel_les_.afegir(c, new CasellaIcona(f));
        // Cell 1 stands at 660 and each next one a step further, so cell 3 is at 660 + 2 *
        // pas_cel_la.
        cel_la->setGeometry(twips.rect(660 + pas_cel_la * (c - 1), 3520, costat_cel_la, costat_cel_la));
        cel_la->hide();
    }
    consigna_estimul_ = new QCheckBox(q("CONSIGNA com Estimul"), f);
    consigna_estimul_->setObjectName(QStringLiteral("consigna_estimul"));
    consigna_estimul_->setGeometry(twips.rect(120, 4420, 2800, 330));
    registre.afegir("consigna_estimul", consigna_estimul_);
    consigna_estimul_->setChecked(m_.consigna_estimul == 1);
    // clicked comes from the user's press and not from setChecked, so setting the box from code
    // does not write back to the model.
    connect(consigna_estimul_, &QCheckBox::clicked, this, [this] { consigna_estimul_Click(); });
    auto* et = new QLabel(q("Temps CONSIGNA"), f);
    et->setObjectName(QStringLiteral("et_temps_8"));
    et->setGeometry(twips.rect(2950, 4420, 1700, 330));
    et->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    registre.afegir("et_temps", 8, et);
    auto* r = retard.afegir(8, new QLineEdit(f));
    r->setGeometry(twips.rect(4700, 4420, 700, 330));
    auto* barra8 = barres.afegir(8, new BarraDesplacament(Qt::Horizontal, f));
    barra8->setGeometry(twips.rect(5450, 4420, 1700, 330));
    barra8->posar_max(600);
    barra8->posar_min(0);
    construir_temps(registre, retard, barres);

    // The label that shows a file's name beside its button or picture.
    inf_con_ = etiqueta_informacio(f, QStringLiteral("inf_con"));

    for (const auto& [i, c] : cel_les_)
        if (i > 0 && c)
            connectar(i, c);
}

// Makes the time panel as a child of the general one, so hiding the general panel hides it too. It
// adds boxes 1, 2, 0 and 6 to the arrays that already hold box 8.
void PanellGeneral::construir_temps(formularis::RegistreFormulari& registre, MatriuControls<QLineEdit>& retard,
                                    MatriuControls<BarraDesplacament>& barres)
{
    // The time panel, over the general panel while it is open: the default times and applying them to every item.
    Frame6_ = new QFrame(panell_);
    Frame6_->setObjectName(QStringLiteral("Frame6"));
    Frame6_->setFrameStyle(QFrame::Box | QFrame::Raised);
    Frame6_->setGeometry(twips_.rect(120, 120, 7100, 2300));
    pintar_fons(Frame6_, QColor(192, 224, 255));
    Frame6_->hide();
    static const struct {
        int caixa;
        const char* text;
    } temps_defecte[] = {{1, "Temps Acció"}, {2, "Temps Estímul"}, {0, "Temps Si be"}, {6, "Temps Si malament"}};
    // The row comes from i and the box number from the table, and the two differ: row 2 holds box
    // 0 and stands at 150 + 2 * 420 = 990.
    for (int i = 0; i < 4; ++i) {
        const int k = temps_defecte[i].caixa;
        auto* e = new QLabel(q(temps_defecte[i].text), Frame6_);
        e->setObjectName(QStringLiteral("et_temps_%1").arg(k));
        e->setGeometry(twips_.rect(120, 150 + i * 420, 2100, 330));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        registre.afegir("et_temps", k, e);
        auto* caixa = retard.afegir(k, new QLineEdit(Frame6_));
        caixa->setGeometry(twips_.rect(2300, 150 + i * 420, 800, 330));
        auto* barra = barres.afegir(k, new BarraDesplacament(Qt::Horizontal, Frame6_));
        barra->setGeometry(twips_.rect(3200, 150 + i * 420, 3000, 330));
        // Box 1 runs from 1 to 9999, so its bar cannot reach zero; the other three run from 0 to
        // 32767, the largest 16-bit signed value.
        barra->posar_max(k == 1 ? 9999 : 32767);
        barra->posar_min(k == 1 ? 1 : 0);
    }
    tots_temps_ = new QCheckBox(q("Modificar Temps Totes"), Frame6_);
    tots_temps_->setObjectName(QStringLiteral("tots_temps"));
    tots_temps_->setGeometry(twips_.rect(120, 1860, 3600, 330));
    registre.afegir("tots_temps", tots_temps_);
    // The tick is only passed on through tots_temps_clicat; nothing in this panel's code applies
    // it to the items.
    connect(tots_temps_, &QCheckBox::clicked, this, &PanellGeneral::tots_temps_clicat);
    auto* tancar = frame6_t_.afegir(0, new QPushButton(QStringLiteral("x"), Frame6_));
    tancar->setGeometry(twips_.rect(6600, 60, 420, 360));
    tancar->setAutoDefault(false);
    connect(tancar, &QPushButton::clicked, this, [this] { frame6_t_Click(0); });
}

// Watches the next-exercise box for loss of focus, and the picture and the buttons for the mouse.
// Each event still goes on to CelLesRatoli, whose result is returned, so nothing is swallowed
// here.
bool PanellGeneral::eventFilter(QObject* objecte, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && objecte == fit_exer_) {
        fit_exer_LostFocus();
    } else if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        // Having an index property is not enough, since another control may carry the same number.
        // The lookup in buto_ must give back this very object before its index is used.
        if (objecte == IMG_fons_)
            IMG_fons_MouseMove();
        else if (const QVariant index = objecte->property("index");
                 index.isValid() && buto_(index.toInt()) == objecte)
            buto_MouseMove(index.toInt());
    }
    return CelLesRatoli::eventFilter(objecte, event);
}

// The font is copied first because mostrar_lletra draws from lletra_ and not from the model.
// Calling this again drops font changes that desar has not stored yet.
void PanellGeneral::mostrar()
{
    lletra_ = m_.lletra_exercici;
    mostrar_lletra();
    mostrar_fons();
    if (QRadioButton* o = Option1_(m_.modus_finestra == 1 ? 1 : 0))
        o->setChecked(true);
    if (QRadioButton* o = ajustar_finestre_(m_.ajust_fons == 1 ? 1 : 0))
        o->setChecked(true);
    t_total_->setText(cp1252::a_qstring(vb::str(m_.temps_total)));
    // What follows the exercise.
    for (int i = 0; i < 3; ++i)
        Exer_seg_(i)->setChecked(false);
    fit_exer_->clear();
    // The choice is kept as text: a value of 1 ticks button 0 and 2 ticks button 1, while other
    // non-empty text is taken as a file name, shown in the box with button 2 ticked. Empty text
    // leaves all three clear.
    const double v = vb::val(m_.exercici_seguent);
    if (v == 1 || v == 2)
        Exer_seg_(static_cast<int>(v) - 1)->setChecked(true);
    else if (!m_.exercici_seguent.empty()) {
        fit_exer_->setText(cp1252::a_qstring(m_.exercici_seguent));
        Exer_seg_(2)->setChecked(true);
    }
}

// Stores what the controls hold. The whole font is overwritten with lletra_, so its colour must
// match the model's beforehand; buttons 2 and 4 see to that, or an older colour would come back
// here.
void PanellGeneral::desar()
{
    m_.lletra_exercici = lletra_;
    m_.modus_finestra = Option1_(1)->isChecked() ? 1 : 0;
    m_.ajust_fons = ajustar_finestre_(1)->isChecked() ? 1 : 0;
    // Typing in the box only set modificat; the number itself reaches the model here.
    m_.temps_total = vb::cint_sat(vb::val(cp1252::de_qstring(t_total_->text())));
}

// Draws the sample from lletra_, but takes the background from the model's color_fons. It
// therefore has to run again after either of them changes.
void PanellGeneral::mostrar_lletra()
{
    const TipusLletra& l = lletra_;
    Text2_->setText(cp1252::a_qstring(l.nom + vb::str(l.mida)));
    QFont f(cp1252::a_qstring(l.nom));
    // mida counts half points, so 24 gives a 12-point font. The floor of 1 is there because Qt
    // does not accept a size of zero or less.
    f.setPointSizeF(std::max(1.0, l.mida / 2.0));
    f.setBold(l.negreta != 0);
    f.setItalic(l.cursiva != 0);
    // A large size is previewed smaller, so that the whole name and size show in the box.
    const QSize lloc = Text2_->contentsRect().size() - QSize(4, 2);
    // Each step takes off a tenth until name and size fit: 40 points goes to 36, then 32.4. It
    // stops at 1 point or after 64 steps. Only the preview's font shrinks; lletra_ keeps the
    // chosen size.
    for (int pas = 0; pas < 64 && f.pointSizeF() > 1.0; ++pas) {
        const QFontMetricsF fm(f);
        if (fm.horizontalAdvance(Text2_->text()) <= lloc.width() && fm.height() <= lloc.height())
            break;
        f.setPointSizeF(std::max(1.0, f.pointSizeF() * 0.9));
    }
    Text2_->setFont(f);
    // Red sits in the lowest byte, then green, then blue: 255 is pure red and 16711680 pure blue.
    // Reading the number as the usual RRGGBB would swap red and blue.
    auto color = [](int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); };
    QPalette p = Text2_->palette();
    p.setColor(QPalette::WindowText, color(l.color));
    p.setColor(QPalette::Window, color(m_.color_fons));
    Text2_->setPalette(p);
}

// A missing name or a picture that does not load sets an empty pixmap, so the previous picture
// does not linger. It also refreshes the icon on so_, which is why button 5 calls it after
// choosing a sound.
void PanellGeneral::mostrar_fons()
{
    const std::string fitxer = part_fitxer(m_.fitxer_fons, 0);
    const QImage imatge = fitxer.empty() ? QImage() : imatges::carregar(fitxer);
    IMG_fons_->setPixmap(imatge.isNull() ? QPixmap() : QPixmap::fromImage(imatge));
    so_->setIcon(m_.so_fons.empty() ? QIcon() : finestra_->style()->standardIcon(QStyle::SP_MediaVolume));
}

void PanellGeneral::buto_Click(int index)
{
    QWidget* w = finestra_;
    switch (index) {
    case 0: {
        const std::string triat = emergents_.triar_fitxer(m_, serveis_, mci_, "", w, missatge(37));
        // setText also clears the box's modified flag, so leaving the box later does not treat
        // this name as a typed edit.
        fit_exer_->setText(cp1252::a_qstring(triat));
        canviar(m_.exercici_seguent, triat);
        if (!triat.empty()) {
            Exer_seg_(0)->setChecked(false);
            Exer_seg_(1)->setChecked(false);
            Exer_seg_(2)->setChecked(true);
            m_.modificat = -1;
        }
        break;
    }
    case 1: {
        const std::string c = triar_color(dialegs_de(serveis_), w, std::to_string(m_.color_fons));
        // Both "-1" and an empty answer leave the colour alone. "0" passes the test, so black can
        // be chosen as background.
        if (c != "-1" && !c.empty())
            canviar(m_.color_fons, static_cast<int32_t>(vb::val(c)));
        // The font sample is painted on the background colour, so it is drawn again here.
        mostrar_lletra();
        break;
    }
    case 2: {
        // triar_font changes lletra_ in place, so a copy taken beforehand is the way to tell
        // whether anything was altered.
        const TipusLletra abans = lletra_;
        triar_font(dialegs_de(serveis_), w, lletra_);
        if (!(lletra_ == abans))
            m_.modificat = -1;
        // Only the colour goes to the model now; the rest of the font waits for desar. Button 4
        // starts its dialog from the model's colour, so it must already be the new one.
        canviar(m_.lletra_exercici.color, lletra_.color);
        mostrar_lletra();
        break;
    }
    case 4: {
        const std::string c = triar_color(dialegs_de(serveis_), w, std::to_string(m_.lletra_exercici.color));
        if (!c.empty() && vb::val(c) > 0) {
            canviar(m_.lletra_exercici.color, static_cast<int32_t>(vb::val(c)));
            // The working copy follows the model, otherwise the preview would show the old colour
            // and desar would write it back.
            canviar(lletra_.color, m_.lletra_exercici.color);
        }
        mostrar_lletra();
        break;
    }
    case 5:
        reproduir_fitxer(mci_, "");
        canviar(m_.so_fons, emergents_.triar_fitxer(m_, serveis_, mci_, m_.so_fons, w, missatge(40)));
        mostrar_fons();
        break;
    case 6:
        canviar(m_.fitxer_fons, emergents_.triar_fitxer(m_, serveis_, mci_, m_.fitxer_fons, w, missatge(34)));
        // Raised whenever a picture name remains after the dialog, even if it is the same one as
        // before. ajustar_zones lowers it again.
        if (!m_.fitxer_fons.empty())
            fons_canviat_ = 1;
        mostrar_fons();
        break;
    case 7:
        // Marks the exercise as changed even if there was nothing to clear. fit_exer_LostFocus
        // also comes here when the box has been emptied by typing.
        m_.modificat = -1;
        fit_exer_->clear();
        m_.exercici_seguent.clear();
        for (int i = 0; i < 3; ++i)
            Exer_seg_(i)->setChecked(false);
        break;
    case 8:
        reproduir_fitxer(mci_, "");
        canviar(m_.so_mal, emergents_.triar_fitxer(m_, serveis_, mci_, m_.so_mal, w, missatge(40)));
        break;
    case 9:
        reproduir_fitxer(mci_, "");
        canviar(m_.so_be, emergents_.triar_fitxer(m_, serveis_, mci_, m_.so_be, w, missatge(40)));
        break;
    default: break;
    }
    finestra_->update();
}

// Only the three sound buttons have a name to show. For the others the text stays empty, which
// hides the label, so moving from a sound button to a colour button removes the old name.
void PanellGeneral::buto_MouseMove(int index)
{
    std::string text;
    if (index == 5)
        text = camins_relatius(m_.so_fons);
    else if (index == 8)
        text = camins_relatius(m_.so_mal);
    else if (index == 9)
        text = camins_relatius(m_.so_be);
    // The label goes just right of the atzar_ box, in the panel's own coordinates, whichever sound
    // button the mouse is on.
    const QPoint p = atzar_->mapTo(panell_, QPoint(0, 0));
    mostrar_inf_con(text, {p.x() + atzar_->width() + twips_.px(50), p.y()});
}

void PanellGeneral::IMG_fons_MouseMove() { mostrar_inf_con(camins_relatius(m_.fitxer_fons), IMG_fons_->pos()); }

// Shared by the buttons and the picture, so a new text replaces the last one. The size is adjusted
// after the text is set, and raise keeps the label above controls it would otherwise slip under.
void PanellGeneral::mostrar_inf_con(const std::string& text, QPoint lloc)
{
    if (text.empty()) {
        inf_con_->hide();
        return;
    }
    inf_con_->setText(cp1252::a_qstring(text));
    inf_con_->adjustSize();
    inf_con_->move(lloc);
    inf_con_->show();
    inf_con_->raise();
}

// Ticks the pressed button and clears the other two, even if it was already ticked, since these
// buttons do not exclude each other. Button 2 leaves exercici_seguent as it is: the file name
// comes from the box or from button 0.
void PanellGeneral::Exer_seg_Click(int index)
{
    m_.modificat = -1;
    for (int i = 0; i < 3; ++i)
        Exer_seg_(i)->setChecked(i == index);
    if (index == 0 || index == 1) {
        // Stored one higher than the button, so button 0 is kept as 1 and button 1 as 2; mostrar
        // takes the one off again.
        m_.exercici_seguent = vb::str(index + 1);
        fit_exer_->clear();
    }
}

void PanellGeneral::fit_exer_LostFocus()
{
    // Passing through the box is no change: only a typed edit is taken (an empty box that the teacher never
    // touched would otherwise clear the choice and mark the exercise as changed).
    if (!fit_exer_->isModified())
        return;
    // Cleared before anything else happens, so that if the box loses focus again, for instance
    // around the message below, the same edit is not handled twice.
    fit_exer_->setModified(false);
    // A typed name the exercise file cannot keep goes back to the one it keeps, and the box says why.
    if (const std::string refus = refus_nom(fit_exer_->text()); !refus.empty()) {
        // The kept name is put back before the message opens, so the refused one is no longer in
        // the box while the message shows.
        fit_exer_->setText(cp1252::a_qstring(m_.exercici_seguent));
        serveis_.critic(refus);
        return;
    }
    canviar(m_.exercici_seguent, cp1252::de_qstring(fit_exer_->text()));
    if (!m_.exercici_seguent.empty()) {
        for (int i = 0; i < 3; ++i)
            Exer_seg_(i)->setChecked(i == 2);
    } else {
        // An emptied box means no choice at all, so it takes the same path as the Esborrar button,
        // which also unticks the three buttons.
        buto_Click(7);
    }
}

// The model keeps the opposite of the box, and as text: ticked for random order gives "0", and
// unticked gives "1" for sequential.
void PanellGeneral::atzar_Click() { canviar(m_.sequencial, std::string(atzar_->isChecked() ? "0" : "1")); }

// The button's number is the stored value, 0 or 1, the same pairing that mostrar and desar use;
// reordering the buttons would change what is kept.
void PanellGeneral::ajustar_finestre_Click(int index)
{
    m_.modificat = -1;
    m_.ajust_fons = static_cast<int16_t>(index);
}

void PanellGeneral::Option1_Click(int index)
{
    m_.modificat = -1;
    m_.modus_finestra = static_cast<int16_t>(index);
}

// Works as a switch: while the multimedia layer has something open, a press plays the empty name,
// and only with nothing open does it start the background sound. Without a background sound that
// second press does nothing.
void PanellGeneral::so_Click()
{
    if (!mci_.media_obert().empty())
        reproduir_fitxer(mci_, "");
    else if (!m_.so_fons.empty())
        reproduir_fitxer(mci_, m_.so_fons);
}

void PanellGeneral::consigna_estimul_Click()
{
    canviar(m_.consigna_estimul, static_cast<int16_t>(consigna_estimul_->isChecked() ? 1 : 0));
}

// Index 1 opens the time panel and the other button, 0, closes it. raise is needed because
// controls made after it in the general panel may overlap it. Closing only hides it, so its boxes
// keep their contents.
void PanellGeneral::frame6_t_Click(int index)
{
    if (index == 1) {
        Frame6_->show();
        Frame6_->raise();
    } else {
        Frame6_->hide();
    }
}

// Fits the zones to the size that mida_disseny works out from the background picture and the
// screen. Both the screen rectangle and that size may be absent, and either one missing leaves the
// zones untouched.
void PanellGeneral::ajustar_zones()
{
    // Without a screen size, or a picture that gives none, the zones stay as they are.
    const std::optional<Rectangle> r = finestra_exercici_.escriptori();
    // The right and bottom edges serve as width and height, so a screen ending at 1920 and 1080 is
    // passed on as 1920 by 1080. An edge of zero or less counts as no screen size.
    if (r && r->dreta > 0 && r->baix > 0)
        if (const std::optional<QSize> mida = mida_disseny(m_.fitxer_fons, QSize(r->dreta, r->baix), imatges::mida))
            reescalar_zones(m_.zones, *mida);
    // Lowered on each path, even when nothing was rescaled, so one change of picture does not stay
    // pending.
    fons_canviat_ = 0;
}
