#include "dialogs/rec_graf.h"

#include "core/llistes.h"
#include "core/programes_externs.h"
#include "core/rellotge.h"
#include "core/reproduir.h"
#include "core/textos/formulari.h"
#include "core/textos/textos.h"
#include "dialogs/dialegs_comuns.h"
#include "platform/camins.h"
#include "platform/imatges.h"
#include "platform/mci.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using cp1252::a_qstring;
using cp1252::de_qstring;

int16_t& flag_so_temps()
{
    static int16_t n = 0;
    return n;
}

std::optional<int32_t> decimes_part(std::string_view text)
{
    // Val's reading: leading blanks, a sign, digits, one decimal point; the rest is ignored.
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negatiu = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negatiu = text[i++] == '-';
    int64_t enter = 0;
    int primer_decimal = 0;
    bool algun = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        enter = enter * 10 + (text[i] - '0');
        algun = true;
        if (enter > 100000)
            return std::nullopt;
    }
    if (i < text.size() && text[i] == '.' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
        primer_decimal = text[i + 1] - '0';
        algun = true;
    }
    if (negatiu && algun && (enter > 0 || primer_decimal > 0))
        return std::nullopt;
    // Int((s + 0.5) x 10) for s >= 0 is the whole tenths of s plus 5.
    const int64_t decimes = enter * 10 + primer_decimal + 5;
    if (decimes > 32767)
        return std::nullopt;
    return static_cast<int32_t>(decimes);
}

std::string segons_part(int32_t decimes)
{
    const int32_t d = std::max(0, decimes - 5);
    std::string s = std::to_string(d / 10);
    if (d % 10)
        s += "." + std::to_string(d % 10);
    return s;
}

namespace {

const char* const patro_inicial = "*.bmp;*.wmf;*.GIF;*.JPG";

QString tres_xifres(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

bool es_de(const std::string& e, std::initializer_list<const char*> llista)
{
    for (const char* x : llista)
        if (e == x)
            return true;
    return false;
}

} // namespace

RecGraf::RecGraf(Model& m, const Serveis& serveis, mci::Mci& mci, QWidget* pare)
    : QDialog(pare), m_(m), serveis_(serveis), mci_(mci)
{
    construir();
    // Loading: the window's captions in the user's language.
    formularis::RegistreFormulari r(this);
    r.afegir("Command1", 0, Command1[0]);
    r.afegir("Command1", 1, Command1[1]);
    r.afegir("Frame1", Frame1);
    r.afegir("Label2", Label2);
    r.afegir("Label3", Label3);
    for (int i = 0; i < 3; ++i) {
        r.afegir("MIDA_GRAF", i, MIDA_GRAF[static_cast<size_t>(i)]);
        r.afegir("Option1", i, Option1[static_cast<size_t>(i)]);
    }
    traduir_formulari(r);
}

RecGraf::~RecGraf() = default;

void RecGraf::construir()
{
    setObjectName(QStringLiteral("rec_graf"));
    setWindowTitle(QStringLiteral("Fitxers"));
    // No control box: the window closes through its own buttons only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    Label2 = new QLabel(QStringLiteral("Tipus Fitxer"), this);
    Tipus_fitxer = new QComboBox(this);
    Tipus_fitxer->setEditable(true);
    Tipus_fitxer->setInsertPolicy(QComboBox::NoInsert);
    Label3 = new QLabel(QStringLiteral("Nom Fitxer"), this);
    Text1 = new QLineEdit(this);
    Command2 = new QToolButton(this);
    Command2->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    dir1_cami = new QLabel(this);
    dir1_cami->setTextFormat(Qt::PlainText);
    Dir1 = new QListWidget(this);
    File1 = new QListWidget(this);
    File1->setSelectionMode(QAbstractItemView::SingleSelection);

    Image1 = new QLabel(this);
    Image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image1->setScaledContents(true);
    Image1->setFixedSize(200, 150);

    Frame1 = new QGroupBox(QStringLiteral("Mida Gràfics"), this);
    const char* mides[] = {"Mida Original", "Pantalla Sencera", "Percentatge"};
    auto* f1 = new QGridLayout(Frame1);
    for (int i = 0; i < 3; ++i) {
        MIDA_GRAF[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(mides[i]), Frame1);
        f1->addWidget(MIDA_GRAF[static_cast<size_t>(i)], i, 0, 1, 2);
    }
    HScroll1 = new QScrollBar(Qt::Horizontal, Frame1);
    HScroll1->setRange(0, 100);
    HScroll1->setSingleStep(5);
    HScroll1->setPageStep(5);
    dibuix_percent = new QLineEdit(Frame1);
    dibuix_percent->setMaximumWidth(50);
    f1->addWidget(HScroll1, 3, 0);
    f1->addWidget(dibuix_percent, 3, 1);

    Frame2 = new QGroupBox(this);
    const char* opcions[] = {"Ajustar So a l'estimul", "Part So", "Tot el so"};
    auto* f2 = new QGridLayout(Frame2);
    for (int i = 0; i < 3; ++i) {
        Option1[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(opcions[i]), Frame2);
        f2->addWidget(Option1[static_cast<size_t>(i)], i, 0, 1, 3);
    }
    audio_temps = new QLineEdit(Frame2);
    audio_temps_total = new QLineEdit(Frame2);
    audio_temps_total->setReadOnly(true);
    audio_scroll = new QScrollBar(Qt::Horizontal, Frame2);
    audio_scroll->setRange(0, 100);
    audio_scroll->setSingleStep(5);
    f2->addWidget(audio_temps, 3, 0);
    f2->addWidget(audio_temps_total, 3, 1);
    f2->addWidget(audio_scroll, 4, 0, 1, 3);
    // The play/run button sits below the sound panel, not in it: a film or a slide show disables both panels
    // (and its type hides the sound panel), and the button must still start it.
    so0 = new QPushButton(this);

    mn_zona = new QComboBox(this);
    mn_zona->setEditable(true);
    mn_zona->setInsertPolicy(QComboBox::NoInsert);

    Command1[0] = new QPushButton(QStringLiteral("Acceptar"), this);
    Command1[1] = new QPushButton(QString::fromUtf8("Cancel·lar"), this);
    for (auto* b : {Command1[0], Command1[1], so0}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* esquerra = new QVBoxLayout;
    esquerra->addWidget(Label2);
    esquerra->addWidget(Tipus_fitxer);
    esquerra->addWidget(Label3);
    auto* nom = new QHBoxLayout;
    nom->addWidget(Text1);
    nom->addWidget(Command2);
    esquerra->addLayout(nom);
    esquerra->addWidget(dir1_cami);
    auto* llistes = new QHBoxLayout;
    llistes->addWidget(Dir1);
    llistes->addWidget(File1);
    esquerra->addLayout(llistes, 1);
    auto* dreta = new QVBoxLayout;
    dreta->addWidget(Image1, 0, Qt::AlignHCenter);
    dreta->addWidget(Frame1);
    dreta->addWidget(Frame2);
    dreta->addWidget(so0, 0, Qt::AlignLeft);
    dreta->addWidget(mn_zona);
    dreta->addStretch();
    auto* botons = new QHBoxLayout;
    botons->addWidget(Command1[0]);
    botons->addWidget(Command1[1]);
    dreta->addLayout(botons);
    auto* tot = new QHBoxLayout(this);
    tot->addLayout(esquerra, 3);
    tot->addLayout(dreta, 2);
    resize(720, 480);

    // The state at load, before any handler is connected (design-time values fire nothing).
    MIDA_GRAF[0]->setChecked(true);
    HScroll1->setEnabled(false);
    dibuix_percent->setEnabled(false);
    Frame2->setVisible(false);
    Option1[0]->setChecked(true);
    audio_temps->setEnabled(false);
    audio_temps_total->setEnabled(false);
    audio_scroll->setEnabled(false);
    mn_zona->setVisible(false);
    so0->setVisible(false);
    posar_boto_so(Boto::Play);
    T_so.setInterval(100);
    patro_ = QString::fromLatin1(patro_inicial);
    posar_carpeta(QDir::currentPath());

    // A list choice (click) and typing are separate events; text set by the program is neither.
    connect(Tipus_fitxer, &QComboBox::activated, this, [this](int) { tipus_click(); });
    connect(Tipus_fitxer->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { tipus_escrit(t); });
    connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) {
        const QString desti = it->data(Qt::UserRole).toString();
        if (!desti.isEmpty())
            posar_carpeta(desti);
    });
    // A file is chosen when it becomes the selected one. A mouse press moves the current row before it selects,
    // so the current-row change would come too early to see the choice; the keys select as they move.
    connect(File1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!seleccio_file1().isEmpty())
            file1_click();
    });
    connect(Text1, &QLineEdit::returnPressed, this, [this] { posar_nom_fitxer(de_qstring(Text1->text())); });
    connect(Command2, &QToolButton::clicked, this, [this] { navegar(); });
    // Option buttons act when set, by the teacher or by the program.
    for (int i = 0; i < 3; ++i) {
        connect(MIDA_GRAF[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                mida_graf(i);
        });
        connect(Option1[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                option1(i);
        });
    }
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { hscroll1_canvi(v); });
    connect(dibuix_percent, &QLineEdit::editingFinished, this, [this] { dibuix_percent_deixat(); });
    connect(mn_zona, &QComboBox::activated, this, [this](int i) { zona_click(i); });
    connect(audio_temps, &QLineEdit::textChanged, this, [this] { audio_temps_canvi(); });
    connect(audio_temps, &QLineEdit::editingFinished, this, [this] { audio_temps_deixat(); });
    connect(so0, &QPushButton::clicked, this, [this] { so_click(); });
    connect(&T_so, &QTimer::timeout, this, [this] { t_so(); });
    connect(Command1[0], &QPushButton::clicked, this, [this] { command1(0); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { command1(1); });
}

void RecGraf::afegir_tipus(const std::string& text) { Tipus_fitxer->addItem(a_qstring(text)); }

void RecGraf::triar_tipus(int index)
{
    if (index < 0 || index >= Tipus_fitxer->count())
        return;
    Tipus_fitxer->setCurrentIndex(index);
    tipus_click();
}

QString RecGraf::seleccio_file1() const
{
    const auto* it = File1->currentItem();
    return it && it->isSelected() ? it->text() : QString();
}

QString RecGraf::cami_seleccionat() const
{
    const QString nom = seleccio_file1();
    return nom.isEmpty() ? QString() : QDir(carpeta_file1_).filePath(nom);
}

std::string RecGraf::extensio4() const { return vb::ucase(vb::right(de_qstring(seleccio_file1()), 4)); }

void RecGraf::posar_boto_so(Boto b)
{
    boto_so_ = b;
    const QStyle::StandardPixmap p = b == Boto::Play  ? QStyle::SP_MediaPlay
                                     : b == Boto::Stop ? QStyle::SP_MediaStop
                                                       : QStyle::SP_MediaSeekForward;
    so0->setIcon(style()->standardIcon(p));
}

void RecGraf::netejar_previsualitzacio() { Image1->clear(); }

// ---- Lists ----

void RecGraf::posar_carpeta(const QString& carpeta)
{
    const QString neta = QDir::cleanPath(QDir(carpeta).absolutePath());
    // Names from ":" on are the program's built-in resources, never a folder of the teacher's.
    if (neta.startsWith(QLatin1Char(':')) || !QFileInfo(neta).isDir())
        return;
    carpeta_file1_ = neta;
    omplir_dir1();
    omplir_file1();
}

void RecGraf::omplir_dir1()
{
    Dir1->clear();
    dir1_cami->setText(carpeta_file1_);
    QDir d(carpeta_file1_);
    if (d.cdUp()) {
        auto* amunt = new QListWidgetItem(QStringLiteral(".."), Dir1);
        amunt->setData(Qt::UserRole, d.absolutePath());
    }
    const QDir aqui(carpeta_file1_);
    for (const QString& sub : aqui.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* it = new QListWidgetItem(sub, Dir1);
        it->setData(Qt::UserRole, aqui.filePath(sub));
    }
}

void RecGraf::omplir_file1()
{
    QStringList filtres;
    for (const QString& p : patro_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString net = p.trimmed();
        filtres.append(net == QStringLiteral("*.*") ? QStringLiteral("*") : net);
    }
    QStringList noms;
    if (!filtres.isEmpty())
        // Without QDir::CaseSensitive the patterns match without regard to case, as on the classic system.
        noms = QDir(carpeta_file1_).entryList(filtres, QDir::Files, QDir::Name | QDir::IgnoreCase);
    const QSignalBlocker b(File1);
    File1->clear();
    File1->addItems(noms);
    File1->setCurrentRow(-1);
}

void RecGraf::posar_patro(const QString& patro)
{
    patro_ = patro;
    omplir_file1();
}

// ---- Types ----

void RecGraf::tipus_click()
{
    so0->setVisible(false);
    netejar_previsualitzacio();
    aplicar_tipus(de_qstring(Tipus_fitxer->currentText()));
}

void RecGraf::aplicar_tipus(const std::string& text)
{
    const bool zona = de_qstring(windowTitle()) == missatge(77);
    const bool no = flag_graf_ == "no";
    auto segon = [this]() -> char { return flag_graf_.size() >= 2 ? flag_graf_[1] : '\0'; };
    if (text == missatge(39)) {
        posar_patro(QStringLiteral("*.GIF;*.JPG;*.BMP;*.WMF"));
        Frame1->setVisible(!zona && !no);
        Frame1->setEnabled(true);
        Frame2->setVisible(false);
        if (Frame1->isVisibleTo(this) && segon() != 'P')
            flag_graf_.clear();
    } else if (text == missatge(40)) {
        posar_patro(QStringLiteral("*.Wav;*.MID;*.MP3"));
        Frame1->setVisible(false);
        Frame2->setVisible(true);
        if (segon() != 'T' && !no)
            flag_graf_.clear();
    } else if (text == missatge(41) || text == missatge(42) || text == missatge(43) || text == missatge(47)) {
        const int n = text == missatge(41) ? 41 : text == missatge(42) ? 42 : text == missatge(43) ? 43 : 47;
        posar_patro(n == 41 ? QStringLiteral("*.Qbl")
                    : n == 42 ? QStringLiteral("*.Swf;*.AVI")
                    : n == 43 ? QStringLiteral("*.scr")
                              : QStringLiteral("*.exe"));
        Frame1->setVisible(false);
        Frame2->setVisible(false);
    } else if (text == missatge(44)) {
        posar_patro(QStringLiteral("*.*"));
        Frame1->setVisible(!no);
        Frame1->setEnabled(false);
        Frame2->setVisible(false);
    } else {
        // An unknown type lists nothing and shows an empty pattern; the panels and the options stay.
        posar_patro(QString());
    }
    Text1->setText(patro_);
}

void RecGraf::tipus_escrit(const QString& text)
{
    posar_patro(text);
    flag_graf_.clear();
}

void RecGraf::extensio_fitxer(const std::string& nom)
{
    const std::string e = vb::ucase(vb::right(nom, 4));
    int n = 44;
    if (e == ".QBL")
        n = 41;
    else if (es_de(e, {".GIF", ".JPG", ".BMP", ".WMF"}))
        n = 39;
    else if (es_de(e, {".WAV", ".MID", ".MP3"}))
        n = 40;
    else if (es_de(e, {".SWF", ".AVI"}))
        n = 42;
    else if (e == ".SCR")
        n = 43;
    const QString text = a_qstring(missatge(n));
    const int index = Tipus_fitxer->findText(text, Qt::MatchExactly);
    if (index >= 0)
        Tipus_fitxer->setCurrentIndex(index);
    else
        Tipus_fitxer->setEditText(text);
    tipus_click();
}

void RecGraf::file1_click()
{
    so0->setVisible(false);
    netejar_previsualitzacio();
    Text1->setText(seleccio_file1());
    const std::string e = extensio4();
    if (es_de(e, {".SWF", ".SCR", ".AVI", ".PPT", ".PPS"})) {
        Frame1->setEnabled(false);
        Frame2->setEnabled(false);
        posar_boto_so(Boto::Run);
        so0->setVisible(true);
    } else if (es_de(e, {".WAV", ".MID", ".MP3"})) {
        Frame1->setEnabled(false);
        Frame2->setEnabled(true);
        const auto durada = durada_so(mci_, de_qstring(cami_seleccionat()));
        if (durada) {
            audio_temps_total->setText(a_qstring(vb::str_single(*durada)));
            audio_scroll->setMaximum(vb::cint_sat(*durada));
        }
        posar_boto_so(Boto::Play);
        so0->setVisible(true);
    } else if (es_de(e, {".GIF", ".JPG", ".BMP", ".WMF"})) {
        Frame1->setEnabled(true);
        Frame2->setEnabled(false);
        const QImage i = imatges::carregar(cp1252::de_qstring(cami_seleccionat()));
        if (!i.isNull())
            Image1->setPixmap(QPixmap::fromImage(i));
    } else {
        Frame1->setEnabled(false);
        Frame2->setEnabled(false);
    }
}

void RecGraf::posar_nom_fitxer(const std::string& entrada)
{
    // A colon with no drive in front (":*.GIF") names the current folder, the exercise's; to Qt it would name
    // the program's built-in resources. A pattern there asks for that folder with its type, nothing chosen.
    std::string nom = entrada;
    if (!nom.empty() && nom[0] == ':') {
        nom = vb::trim(nom.substr(1));
        if (nom.find_first_of("*?") != std::string::npos && nom.find('/') == std::string::npos &&
            nom.find('\\') == std::string::npos) {
            posar_carpeta(QDir::currentPath());
            extensio_fitxer(nom);
            return;
        }
    }
    const std::string absolut = completar_camins(nom);
    QString resolt = camins::resoldre(absolut.empty() ? nom : absolut);
    // A wildcard name stands for the first file it matches, as a directory lookup gives it.
    if (const QString patro = QFileInfo(resolt).fileName();
        patro.contains(QLatin1Char('*')) || patro.contains(QLatin1Char('?'))) {
        const QDir carpeta = QFileInfo(resolt).absoluteDir();
        const QStringList trobats = carpeta.entryList({patro}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        if (!trobats.isEmpty())
            resolt = carpeta.filePath(trobats.first());
    }
    const QFileInfo info(resolt);
    posar_carpeta(info.absolutePath());
    // The name as the folder holds it; "" when there is no such file.
    const QString llistat = info.isFile() ? info.fileName() : QString();
    extensio_fitxer(de_qstring(llistat));
    if (llistat.isEmpty())
        return;
    const std::string buscat = vb::ucase(de_qstring(llistat));
    for (int i = 0; i < File1->count(); ++i)
        if (vb::ucase(de_qstring(File1->item(i)->text())) == buscat) {
            File1->setCurrentRow(i);
            File1->item(i)->setSelected(true);
            break;
        }
}

// ---- Picture size ----

void RecGraf::mida_graf(int i)
{
    if (i == 0) {
        dibuix_percent->setEnabled(false);
        HScroll1->setEnabled(false);
        HScroll1->setValue(0);
        flag_graf_.clear();
    } else if (i == 1) {
        dibuix_percent->setEnabled(false);
        HScroll1->setEnabled(false);
        HScroll1->setValue(100);
    } else {
        dibuix_percent->setEnabled(true);
        HScroll1->setEnabled(true);
        HScroll1->setValue(50);
    }
}

void RecGraf::hscroll1_canvi(int v)
{
    dibuix_percent->setText(QString::number(v));
    text_percent_ = std::to_string(v);
    flag_graf_ = ":P" + de_qstring(tres_xifres(v));
}

void RecGraf::dibuix_percent_deixat()
{
    const std::string t = vb::trim(de_qstring(dibuix_percent->text()));
    bool ok = !t.empty();
    int v = 0;
    for (char c : t) {
        if (c < '0' || c > '9' || v > 100) {
            ok = false;
            break;
        }
        v = v * 10 + (c - '0');
    }
    if (!ok || v > 100) {
        // Refused: the box shows the value in force again.
        dibuix_percent->setText(QString::number(HScroll1->value()));
        return;
    }
    HScroll1->setValue(v);
}

// ---- Zone ----

void RecGraf::zona_click(int index)
{
    if (index >= 0)
        flag_graf_ = de_qstring(tres_xifres(index + 1));
}

// ---- Sound ----

void RecGraf::option1(int i)
{
    if (i == 0) {
        audio_temps->setEnabled(false);
        audio_temps_total->setEnabled(false);
        audio_scroll->setEnabled(false);
        if (flag_so_temps() > 0)
            --flag_so_temps();
        flag_graf_.clear();
    } else if (i == 1) {
        audio_temps->setEnabled(true);
        audio_temps_total->setEnabled(true);
        audio_scroll->setEnabled(true);
        ++flag_so_temps();
    } else {
        audio_temps->setEnabled(false);
        audio_temps_total->setEnabled(false);
        audio_scroll->setEnabled(false);
        ++flag_so_temps();
        flag_graf_ = ":T---";
    }
}

void RecGraf::audio_temps_canvi()
{
    // Only the part option is written from the box; the other two keep their own options text.
    if (!Option1[1]->isChecked())
        return;
    const std::string text = de_qstring(audio_temps->text());
    const auto d = decimes_part(text);
    if (!d)
        return;
    text_temps_ = text;
    // The seconds shown for the stored part give that part back unchanged, also a part below five tenths
    // that no typed value can write.
    flag_graf_ = text == part_mostrada_.first ? part_mostrada_.second : ":T0" + vb::hex(*d);
}

void RecGraf::audio_temps_deixat()
{
    const std::string text = de_qstring(audio_temps->text());
    if (!decimes_part(text)) {
        audio_temps->setText(a_qstring(text_temps_));
        return;
    }
    const std::string total = de_qstring(audio_temps_total->text());
    if (!vb::trim(total).empty() && vb::val(text) > vb::val(total))
        audio_temps->setText(audio_temps_total->text());
}

void RecGraf::so_click()
{
    const std::string e = extensio4();
    const std::string cami = de_qstring(cami_seleccionat());
    if (boto_so_ != Boto::Stop) {
        if (es_de(e, {".SWF", ".SCR", ".AVI", ".PPT", ".PPS"})) {
            if (serveis_.programes)
                executar_programa(*serveis_.programes, cami, 1);
        } else if (es_de(e, {".MID", ".MP3", ".WAV"})) {
            audio_temps->clear();
            posar_boto_so(Boto::Stop);
            so_vist_ = false;
            inici_so_ = Rellotge::actual().segons();
            reproduir_fitxer(mci_, cami);
            if (Option1[1]->isChecked() && !T_so.isActive())
                T_so.start();
        }
        return;
    }
    posar_boto_so(Boto::Play);
    T_so.stop();
    if (es_de(e, {".WAV", ".MID", ".MP3", ".AVI"}))
        reproduir_fitxer(mci_, "");
}

void RecGraf::t_so()
{
    mci_.enviar("Set " + mci_.media_obert() + " time format milliseconds");
    std::string resposta;
    double segons = 0;
    if (mci_.enviar("Status " + mci_.media_obert() + " position", &resposta) == mci::correcte)
        segons = vb::val(resposta) / 1000.0;
    audio_scroll->setValue(vb::cint_sat(segons));
    if (segons > 0)
        so_vist_ = true;
    // A sound that has not started yet also reads 0: the end counts once the sound was seen to play, or a
    // second after play was pressed.
    const bool comencat = so_vist_ || Rellotge::actual().segons() - inici_so_ >= 1.0;
    if (segons == 0 && !audio_temps->text().isEmpty() && comencat) {
        audio_temps->setText(audio_temps_total->text());
        so_click();
    } else {
        audio_temps->setText(a_qstring(vb::str(segons)));
    }
}

// ---- Browse, close, show ----

void RecGraf::navegar()
{
    std::string filtre = de_qstring(Tipus_fitxer->currentText());
    filtre.push_back('\0');
    filtre += de_qstring(Text1->text());
    const std::string triat =
        obrir_fitxer_dialeg(serveis_, this, de_qstring(carpeta_file1_), filtre, "si");
    if (triat.empty())
        return;
    const QFileInfo info(camins::resoldre(triat));
    posar_carpeta(info.absolutePath());
    for (int i = 0; i < File1->count(); ++i)
        if (File1->item(i)->text() == info.fileName()) {
            File1->setCurrentRow(i);
            File1->item(i)->setSelected(true);
            break;
        }
}

void RecGraf::command1(int i)
{
    if (!m_.carpeta_actual.empty())
        QDir::setCurrent(camins::resoldre(m_.carpeta_actual));
    if (i == 1) {
        const QSignalBlocker b(File1);
        File1->setCurrentRow(-1);
        File1->clearSelection();
    }
    T_so.stop();
    done(i == 0 ? QDialog::Accepted : QDialog::Rejected);
}

void RecGraf::reject() { command1(1); }

void RecGraf::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once per show: dialogs opened over the window must not run it again.
    if (!mostrat_) {
        mostrat_ = true;
        mostrant();
    }
}

void RecGraf::hideEvent(QHideEvent* e)
{
    QDialog::hideEvent(e);
    if (!isVisible())
        mostrat_ = false;
}

void RecGraf::mostrant()
{
    const std::string opcions = flag_graf_;
    size_t inici = 0;
    while (inici <= opcions.size()) {
        size_t fi = opcions.find(':', inici);
        if (fi == std::string::npos)
            fi = opcions.size();
        const std::string part = opcions.substr(inici, fi - inici);
        inici = fi + 1;
        if (part.empty())
            continue;
        if (part[0] == 'P') {
            const int percent = vb::cint_sat(vb::val(part.substr(1)));
            if (percent == 100) {
                MIDA_GRAF[1]->setChecked(true);
            } else if (percent >= 0 && percent <= 100) {
                MIDA_GRAF[2]->setChecked(true);
                HScroll1->setValue(percent);
            }
        } else if (part[0] == 'T') {
            if (part == "T---") {
                Option1[2]->setChecked(true);
            } else {
                Option1[1]->setChecked(true);
                --flag_so_temps(); // the option's own selection raised it
                const auto decimes = vb::clng_sat(vb::val("&H" + part.substr(1)));
                part_mostrada_ = {segons_part(decimes), ":" + part};
                audio_temps->setText(a_qstring(part_mostrada_.first));
            }
        }
    }
    if (de_qstring(windowTitle()) == missatge(77)) {
        for (int n = mn_zona->count() + 1; n <= m_.n_zones(); ++n)
            mn_zona->addItem(a_qstring("Zona" + vb::str(n)));
        mn_zona->setEditText(a_qstring("Zona" + vb::str(vb::cint_sat(vb::val(flag_graf_)))));
        mn_zona->setVisible(true);
    }
}
