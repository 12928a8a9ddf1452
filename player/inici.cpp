/*
 * Builds the start dialog as three panels in one layout, with mostrar_frame leaving one of them
 * showing, and turns clicks into calls on the exercise model and the main window's procedures.
 * Eight numbered buttons end in Command1_Click, which changes panel, starts a run or the menu, or
 * creates an exercise. A new project makes its folder and then calls Command1_Click(3), the same
 * path that Enter in the name box takes. posar_carpeta_dir1 keeps carpeta_dir1_, the folder list
 * and the file list in step. Strings from the widgets are converted to cp1252 before names are
 * checked or paths built.
 */
#include "player/inici.h"

#include "versio.h"
#include "core/fitxer_qbl.h"
#include "core/model.h"
#include "core/textos/avisos.h"
#include "core/textos/formulari.h"
#include "core/textos/textos.h"
#include "dialogs/dialegs_comuns.h"
#include "platform/caixes.h"
#include "platform/camins.h"
#include "platform/finestres.h"
#include "platform/ini.h"
#include "player/estat_jugador.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// Description and pattern pairs separated by "|"; the whole string is the key given to traduir, so
// a change here must be made in the translations too.
const char* const filtre_qbl = "Fitxers quibolet|*.qbl|Altres fitxers|*.*";
// Two texts of this window's own, beyond the program's numbered and keyed ones.
struct TextPropi {
    // The three texts are UTF-8 literals; text() converts the chosen one to cp1252, as the boxes'
    // other messages are.
    const char* ca;
    const char* es;
    const char* gl;
};
const TextPropi text_nom_no_valid{"El nom no pot contenir \"/\" ni \"\\\" ni ser \".\" o \"..\"",
                                  "El nombre no puede contener \"/\" ni \"\\\" ni ser \".\" o \"..\"",
                                  "O nome non pode conter \"/\" nin \"\\\" nin ser \".\" ou \"..\""};
// Ends in a space because the folder's path is appended to it.
const TextPropi text_carpeta_no_creada{"No s'ha pogut crear la carpeta ", "No se ha podido crear la carpeta ",
                                       "Non se puido crear o cartafol "};

// Catalan is the fallback for any language value that is neither Spanish nor Galician.
std::string text(const TextPropi& t)
{
    if (idioma() == idioma_espanyol)
        return cp1252::de_utf8(t.es);
    if (idioma() == idioma_galego)
        return cp1252::de_utf8(t.gl);
    return cp1252::de_utf8(t.ca);
}

// The layout's twips at 15 to the pixel.
int px(int twips) { return twips / 15; }

// Cuts at the last separator of either kind and drops it: "/a/b/prova.qbl" gives "/a/b". A path
// without a separator gives an empty string.
std::string carpeta_de(const std::string& cami)
{
    const auto p = cami.find_last_of("/\\");
    return p == std::string::npos ? std::string() : cami.substr(0, p);
}

} // namespace

// Only what follows the last dot counts as the extension, so "prova.v1.txt" becomes
// "prova.v1.qbl". The lengths can be subtracted because name and extension are both cp1252, one
// byte to a character: "prova.txt" keeps 9 - 3 = 6 bytes, "prova.", and gets "qbl".
std::string nom_amb_qbl(const std::string& nom)
{
    const QFileInfo fi(cp1252::a_qstring(nom));
    const std::string extensio = cp1252::de_qstring(fi.suffix());
    if (extensio.empty())
        return nom + ".qbl";
    if (vb::ucase(extensio) == "QBL")
        return nom;
    return nom.substr(0, nom.size() - extensio.size()) + "qbl";
}

// Both slashes are refused because carpeta_de takes either for a separator, and a NUL because it
// would end the path early in the system's file calls.
bool nom_valid(const std::string& nom)
{
    if (nom.empty() || nom == "." || nom == "..")
        return false;
    return nom.find_first_of("/\\") == std::string::npos && nom.find('\0') == std::string::npos;
}

// The order matters: the widgets are created first, then registered, then translated, and only
// then are the language and the folder applied, since those last steps use the registered widgets
// and the lists.
inici::inici(Model& model, EstatTorn& estat, Caixes& caixes, FinestraExercici& finestra,
             DispositiusExercici& dispositius, const Serveis& serveis, int16_t& n_menu,
             ProcedimentsInici& procediments, QWidget* propietari)
    : QDialog(propietari), m_(model), e_(estat), caixes_(caixes), finestra_(finestra), d_(dispositius),
      serveis_(serveis), n_menu_(n_menu), procediments_(procediments), registre_(this)
{
    setObjectName(QStringLiteral("inici"));
    // No maximise or minimise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Quibolet - Inici"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 128));
    setPalette(p);

    // The index is both the slot in Command1_ and the case that Command1_Click runs. The calls
    // below must cover 0 to 7 between them, because the registration loop reads all eight slots.
    auto boto = [&](int i, const char* caption, QWidget* pare) {
        auto* b = new QPushButton(cp1252::a_qstring(cp1252::de_utf8(caption)), pare);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Enter belongs to the name box, never to a default button.
        b->setAutoDefault(false);
        Command1_[static_cast<size_t>(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        return b;
    };
    auto etiqueta = [&](const char* nom, const char* caption, QWidget* pare) {
        auto* l = new QLabel(cp1252::a_qstring(cp1252::de_utf8(caption)), pare);
        l->setObjectName(QString::fromLatin1(nom));
        return l;
    };
    auto quadre = [&](const char* nom) {
        auto* f = new QWidget(this);
        f->setObjectName(QString::fromLatin1(nom));
        return f;
    };

    // Frame2: the main panel.
    Frame2_ = quadre("Frame2");
    auto* g2 = new QGridLayout(Frame2_);
    g2->setContentsMargins(4, 4, 4, 4);
    g2->setSpacing(3);
    g2->addWidget(boto(1, "Engegar Exercici", Frame2_), 0, 0);
    g2->addWidget(boto(7, "Menu Exercici", Frame2_), 0, 1);
    g2->addWidget(boto(0, "Crear Nou Exercici ", Frame2_), 1, 0);
    g2->addWidget(boto(2, "Nou Projecte", Frame2_), 1, 1);
    auto* fila_idioma = new QHBoxLayout;
    QLabel* Label1 = etiqueta("Label1", "Idioma", Frame2_);
    fila_idioma->addWidget(Label1);
    // Each language is named in itself, and these buttons are not registered for translation.
    // Their order must match idiomes_model below and the index that mn_idioma_Click receives.
    const char* idiomes[] = {"Català", "Español", "Galego"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(cp1252::a_qstring(cp1252::de_utf8(idiomes[i])), Frame2_);
        r->setObjectName(QStringLiteral("ct_idioma_%1").arg(i));
        ct_idioma_[static_cast<size_t>(i)] = r;
        connect(r, &QRadioButton::clicked, this, [this, i] { ct_idioma_Click(i); });
        fila_idioma->addWidget(r);
    }
    g2->addLayout(fila_idioma, 2, 0, 1, 2);

    // Frame1: a new exercise in a chosen folder.
    Frame1_ = quadre("Frame1");
    auto* g1 = new QGridLayout(Frame1_);
    g1->setContentsMargins(4, 4, 4, 4);
    g1->setSpacing(3);
    cami_dir1_ = new QLabel(Frame1_);
    cami_dir1_->setObjectName(QStringLiteral("cami_Dir1"));
    cami_dir1_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    g1->addWidget(cami_dir1_, 0, 0, 1, 3);
    Dir1_ = new QListView(Frame1_);
    Dir1_->setObjectName(QStringLiteral("Dir1"));
    model_dir1_ = new QFileSystemModel(Dir1_);
    // Only "." is filtered out: ".." stays listed as the way up, and cleanPath turns the activated
    // "/a/b/.." into "/a".
    model_dir1_->setFilter(QDir::AllDirs | QDir::NoDot);
    Dir1_->setModel(model_dir1_);
    connect(Dir1_, &QListView::activated, this, [this](const QModelIndex& i) {
        posar_carpeta_dir1(QDir::cleanPath(model_dir1_->filePath(i)));
    });
    File1_ = new QListView(Frame1_);
    File1_->setObjectName(QStringLiteral("File1"));
    model_file1_ = new QStringListModel(File1_);
    File1_->setModel(model_file1_);
    File1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g1->addWidget(Dir1_, 1, 0, 1, 2);
    g1->addWidget(File1_, 1, 2);
    QLabel* Label3 = etiqueta("Label3", "Nom Fitxer", Frame1_);
    g1->addWidget(Label3, 2, 0);
    Text1_ = new QLineEdit(Frame1_);
    Text1_->setObjectName(QStringLiteral("Text1"));
    // Lets eventFilter see Enter before the line edit does.
    Text1_->installEventFilter(this);
    g1->addWidget(Text1_, 2, 1);
    Command2_ = new QPushButton(QStringLiteral("..."), Frame1_);
    Command2_->setObjectName(QStringLiteral("Command2"));
    Command2_->setAutoDefault(false);
    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    g1->addWidget(Command2_, 2, 2);
    auto* botons1 = new QHBoxLayout;
    botons1->addWidget(boto(3, "Acceptar", Frame1_));
    botons1->addWidget(boto(4, "Cancel·lar", Frame1_));
    g1->addLayout(botons1, 3, 0, 1, 3);

    // Frame3: a new project.
    Frame3_ = quadre("Frame3");
    auto* g3 = new QVBoxLayout(Frame3_);
    g3->setContentsMargins(4, 4, 4, 4);
    g3->setSpacing(3);
    QLabel* Label5 = etiqueta("Label5", "Nom del projecte", Frame3_);
    g3->addWidget(Label5);
    Text2_ = new QLineEdit(Frame3_);
    Text2_->setObjectName(QStringLiteral("Text2"));
    g3->addWidget(Text2_);
    auto* botons3 = new QHBoxLayout;
    botons3->addWidget(boto(5, "Acceptar", Frame3_));
    botons3->addWidget(boto(6, "Cancel·lar", Frame3_));
    g3->addLayout(botons3);

    auto* capsa = new QVBoxLayout(this);
    capsa->setContentsMargins(0, 0, 0, 0);
    for (QWidget* f : {Frame2_, Frame1_, Frame3_})
        capsa->addWidget(f);

    // traduir_formulari works from this register, so a new caption that has to follow the language
    // must be added here.
    for (int i = 0; i < 8; ++i)
        registre_.afegir("Command1", i, Command1_[static_cast<size_t>(i)]);
    registre_.afegir("Label1", Label1);
    registre_.afegir("Label3", Label3);
    registre_.afegir("Label5", Label5);

    RegistreFinestres::actual().registrar(this);

    // The load step.
    traduir_formulari(registre_);
    // This window sets it back to 0 only on the two paths that start something, buttons 1 and 7.
    e_.mode_inici = 2;
    // 1650 by 4500 twips is 110 pixels high and 300 wide.
    mostrar_frame(Frame2_, 1650, 4500);
    const std::string* idiomes_model[] = {&idioma_catala, &idioma_espanyol, &idioma_galego};
    for (int i = 0; i < 3; ++i)
        if (idioma() == *idiomes_model[i]) {
            // setChecked does not emit clicked, so the handler is called by hand to translate the
            // window and put the version in its title.
            ct_idioma_[static_cast<size_t>(i)]->setChecked(true);
            ct_idioma_Click(i);
        }
    posar_carpeta_dir1(QDir::currentPath());
}

inici::~inici() { RegistreFinestres::actual().descarregar(this); }

QString inici::titol_versio()
{
    return cp1252::a_qstring(traduir("Quibolet - Inici")) +
           QStringLiteral(" v:%1.%2.%3").arg(QUIBOLET_VERSIO_MAJOR).arg(QUIBOLET_VERSIO_MINOR).arg(QUIBOLET_VERSIO_REVISIO);
}

// Takes the height first, while resize takes the width first. The layout is recomputed before
// resizing, so that the minimum size of the panel just hidden no longer holds the window larger
// than asked.
void inici::mostrar_frame(QWidget* frame, int alt_twips, int ample_twips)
{
    for (QWidget* f : {Frame1_, Frame2_, Frame3_})
        f->setVisible(f == frame);
    layout()->invalidate();
    layout()->activate();
    resize(px(ample_twips), px(alt_twips));
}

// Asks isHidden and not isVisible, so the current panel is found even while the dialog itself is
// not on screen.
QWidget* inici::frame_visible() const
{
    for (QWidget* f : {Frame1_, Frame2_, Frame3_})
        if (!f->isHidden())
            return f;
    return nullptr;
}

// carpeta_dir1_ has to be set before Dir1_Change, which reads it. setRootPath returns the folder's
// index, which becomes the root of the view.
void inici::posar_carpeta_dir1(const QString& carpeta)
{
    carpeta_dir1_ = carpeta;
    cami_dir1_->setText(carpeta);
    Dir1_->setRootIndex(model_dir1_->setRootPath(carpeta));
    Dir1_Change();
}

void inici::Dir1_Change()
{
    // The folder's exercise files as they are now, listed afresh for each folder: a file-system model that has
    // shown a folder keeps its node and may list it among the files of its parent.
    model_file1_->setStringList(QDir(carpeta_dir1_).entryList({QStringLiteral("*.qbl")}, QDir::Files,
                                                              QDir::Name | QDir::IgnoreCase));
}

// The main window's procedure goes first, so that the texts fetched after it follow its change.
// The title with the version is set last and is the one that remains.
void inici::ct_idioma_Click(int index)
{
    procediments_.mn_idioma_Click(index);
    setWindowTitle(cp1252::a_qstring(traduir("Quibolet - Inici")));
    traduir_formulari(registre_);
    setWindowTitle(titol_versio());
    update();
}

// Only fills in the folder and the name; nothing is created until button 3. For "/a/b/prova.qbl"
// the folder is 4 characters long, and the name starts at position 5, past the separator.
void inici::Command2_Click()
{
    const std::string cami =
        desar_fitxer_dialeg(serveis_, "", this, camins::carpeta_programa(), filtre_dialeg(traduir(filtre_qbl)),
                            traduir("Quibolet - Inici"));
    if (cami.empty())
        return;
    const std::string carpeta = carpeta_de(cami);
    posar_carpeta_dir1(cp1252::a_qstring(carpeta));
    Text1_->setText(cp1252::a_qstring(cami.substr(carpeta.size() + (carpeta.size() < cami.size() ? 1 : 0))));
}

// Shows one box at most: a refusal of the whole path is reported first, and the name's own rule is
// tested only after it. Callers have already dealt with an empty name.
bool inici::nom_acceptable(const QString& carpeta, const QString& nom)
{
    // The whole path: a folder chosen in Dir1 is kept in the exercise's settings as well as the name.
    if (const std::string refus = refus_nom(carpeta + QLatin1Char('/') + nom); !refus.empty()) {
        caixes_.mostrar(refus, Caixes::Botons::ok, Caixes::Icona::critica);
        return false;
    }
    if (nom_valid(cp1252::de_qstring(nom)))
        return true;
    caixes_.mostrar(text(text_nom_no_valid), Caixes::Botons::ok, Caixes::Icona::critica);
    return false;
}

// The object must outlive this call: case 3 of Command1_Click still uses m_ and procediments_
// afterwards.
void inici::descarregar()
{
    close();
    RegistreFinestres::actual().descarregar(this);
}

void inici::Command1_Click(int index)
{
    switch (index) {
    case 0:
        mostrar_frame(Frame1_, 3540, 5325);
        break;
    case 1:
        // Out of the way before the run starts, so that the run gets the keyboard.
        hide();
        m_.fitxer_actual.clear();
        procediments_.mn_engegar_Click();
        e_.mode_inici = 0;
        descarregar();
        break;
    case 2:
        mostrar_frame(Frame3_, 1800, 3510);
        break;
    case 3: {
        const std::string nom = cp1252::de_qstring(Text1_->text());
        // The unsaved-changes question comes first, even for an empty name.
        const bool no_confirmat = avis_modificacions(m_, serveis_);
        // A true answer from avis_modificacions means that the user did not agree to go on, so the
        // current exercise is left alone.
        if (nom.empty() || no_confirmat)
            return;
        if (!nom_acceptable(carpeta_dir1_, Text1_->text()))
            return;
        const std::string fitxer = nom_amb_qbl(nom);
        const std::string carpeta = cp1252::de_qstring(carpeta_dir1_);
        const std::string cami = carpeta + "/" + fitxer;
        // Asks before replacing an existing file; any answer but OK returns before the model is
        // touched. The resolved path serves the disk checks, while desar_qbl gets the path as
        // built.
        if (QFileInfo::exists(camins::resoldre(cami)) &&
            caixes_.mostrar(missatge(81) + fitxer, Caixes::Botons::ok_cancel, Caixes::Icona::critica) !=
                Caixes::Resposta::ok)
            return;
        // This changes the folder for the whole process, so relative paths used from here on start
        // from the exercise's folder.
        QDir::setCurrent(camins::resoldre(carpeta));
        nou_exercici(m_, finestra_, d_, e_.execucio);
        desar_qbl(m_, finestra_, serveis_, cami, carpeta);
        m_.modificat = 0;
        descarregar();
        if (!m_.fitxer_actual.empty())
            procediments_.planificar();
        break;
    }
    // Cancelling leaves the typed names in their boxes. This size is 144 by 308 pixels, against
    // 110 by 300 at load.
    case 4:
    case 6:
        // The main panel comes back at another size than the load's.
        mostrar_frame(Frame2_, 2160, 4620);
        break;
    // For "prova" this makes the folder "prova" under the program's folder, "_prova.ini" inside
    // it, and then, through case 3, the exercise "_prova.qbl".
    case 5: {
        const std::string nom = cp1252::de_qstring(Text2_->text());
        const bool no_confirmat = avis_modificacions(m_, serveis_);
        if (nom.empty() || no_confirmat)
            return;
        if (!nom_acceptable(cp1252::a_qstring(camins::carpeta_programa()), Text2_->text()))
            return;
        const std::string carpeta = camins::carpeta_programa() + "/" + nom;
        // True for a file as well as for a folder of that name.
        if (QFileInfo::exists(camins::resoldre(carpeta))) {
            caixes_.mostrar(missatge(82), Caixes::Botons::ok, Caixes::Icona::cap);
            return;
        }
        // mkdir creates just the last component, so the program's folder must already exist.
        if (!QDir().mkdir(camins::resoldre(carpeta))) {
            caixes_.mostrar(text(text_carpeta_no_creada) + carpeta, Caixes::Botons::ok, Caixes::Icona::critica);
            return;
        }
        // The file panel is shown and filled in before case 3 runs, so if that stops at one of its
        // questions the user can try again from there; the new folder stays.
        mostrar_frame(Frame1_, 3540, 5325);
        posar_carpeta_dir1(camins::resoldre(carpeta));
        Text1_->setText(cp1252::a_qstring("_" + nom));
        // The project settings file: the name the exercise loader looks for in an exercise's folder.
        const std::string ini_carpeta = carpeta + "/_" + nom + ".ini";
        ini::escriure(ini_carpeta, "inici", "home_accio", "");
        ini::escriure(ini_carpeta, "inici", "home_fitxer", "");
        Command1_Click(3);
        break;
    }
    case 7: {
        // Without a stored number n_menu_, the caller's own variable, keeps its value, and the
        // test below judges that. A result under 1 shows a box and leaves this window open.
        const std::string num = ini::llegir(camins::carpeta_programa() + "/quibolet.ini", "menu", "num");
        if (!num.empty())
            n_menu_ = vb::cint_sat(vb::val(vb::left(num, 511)));
        if (n_menu_ < 1) {
            caixes_.mostrar(missatge(92), Caixes::Botons::ok, Caixes::Icona::cap);
            return;
        }
        hide();
        procediments_.menu_engegar(0);
        e_.mode_inici = 0;
        descarregar();
        break;
    }
    default:
        break;
    }
}

// Enter, on the main keys or the keypad, does what button 3 does. Returning true consumes the key,
// so neither the line edit nor the dialog handles it again. Text2_ has no such filter.
bool inici::eventFilter(QObject* objecte, QEvent* event)
{
    if (objecte == Text1_ && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Command1_Click(3);
            return true;
        }
    }
    return QDialog::eventFilter(objecte, event);
}
