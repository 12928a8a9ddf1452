#include "player/form1.h"
#include "player/capa_zones.h"
#include "player/imatge_estirada.h"

#include "core/ajustos.h"
#include "core/fitxer_qbl.h"
#include "core/menu_general.h"
#include "core/model.h"
#include "core/reproduir.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/accions.h"
#include "dialogs/dialegs_comuns.h"
#include "dialogs/triar_fitxer.h"
#include "editor/planificar.h"
#include "platform/caixes.h"
#include "platform/dialegs_qt.h"
#include "platform/finestres.h"
#include "platform/mci.h"
#include "text/cp1252.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {

// Playback pauses the sound engine and the run's level capture while a file opens, through the devices; level
// reports go to the window.
class EntornForm1 : public mci::EntornReproduccio {
public:
    // video: the main window's surface of videos.
    EntornForm1(const EstatExecucio& x, ServeisDispositius& d, QWidget* finestra, QWidget* video)
        : x_(x), d_(d), finestra_(finestra), video_(video)
    {
    }
    int16_t estat_reconeixement() const override { return d_.estat().estat_reconeixement; }
    int16_t captura_nivell_so() const override { return x_.captura_nivell_so; }
    void PararReconeixement() override { d_.motor().PararReconeixement(); }
    void IniciarReconeixement() override { d_.motor().IniciarReconeixement(); }
    void FinalitzarCapturaNivellDeSo() override { d_.motor().FinalitzarCapturaNivellDeSo(); }
    void IniciarCapturaNivellDeSo() override { d_.motor().IniciarCapturaNivellDeSo(finestra_); }
    unsigned long long mostrar_video(int w, int h) override
    {
        video_->setGeometry(0, 0, w, h);
        video_->show();
        video_->raise();
        return video_->winId();
    }
    void amagar_video() override { video_->hide(); }

private:
    const EstatExecucio& x_;
    ServeisDispositius& d_;
    QWidget* finestra_;
    QWidget* video_;
};

} // namespace

Form1::Form1(Model& model, ServeisDispositius& dispositius, Caixes& caixes, registre::Registre& registre,
             programes::Programes& programes, Punter& punter, mci::Mci& mci, Final& final, Presentacions* presentacions,
             TriadorMenu* triador_menu)
    : m_(model), d_(dispositius), caixes_(caixes), registre_sistema_(registre), programes_(programes),
      punter_(punter), mci_(mci), serveis_{std::make_shared<DialegsQt>(), &caixes, &programes}, registre_(this),
      menus_(*this, registre_),
      partida_(model, *this, dispositius, serveis_, caixes, programes, punter, mci, final, pantalla_, pantalla_, *this,
               menus_.menu_general(), presentacions)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("QUIBOLET"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QFont lletra(QStringLiteral("MS Sans Serif"));
    lletra.setPointSizeF(8.25);
    lletra.setBold(true);
    setFont(lletra);
    crear_controls();

    entorn_ = std::make_unique<EntornForm1>(partida_.torn().execucio, d_, this, c_.Picture1);
    partida_.connectar();
    respostes_ = std::make_unique<RespostesForm1>(pantalla_, c_.fitxa, menus_, partida_, *this, m_, d_, caixes_, final,
                                                  this);
    d_.posar_receptor(respostes_.get());
    mci_.posar_entorn(entorn_.get());
    QObject::connect(menus_.accio("mn_FI"), &QAction::triggered, this, [this] {
        sortint_ = true;
        cicle_->pas_descarrega();
        sortint_ = false;
    });
    // The general menu's pictures and exercises are chosen with the media chooser, unless another was given.
    if (!triador_menu) {
        triador_media_ = std::make_unique<TriadorMenuMedia>(m_, serveis_, mci_);
        triador_menu = triador_media_.get();
    }
    accions_menus_ = std::make_unique<AccionsMenus>(m_, partida_.torn(), menus_, registre_, partida_.execucio(),
                                                    *this, d_, serveis_, caixes_, programes_, obridors_,
                                                    menus_.menu_general(), *triador_menu, this);
    // The expected-action dialog, opened by its object name from the planning window.
    registrar_accions(obridors_, m_, *this, d_, serveis_, caixes_, punter_, mci_);
    // The planning window, opened by its object name from the menus and the start window. When it closes the
    // pointer goes onto the pointer picture and the next activation knows the editor was there.
    registrar_planificar(obridors_, m_, *this, d_, serveis_, punter_, mci_, this);
    cicle_ = std::make_unique<CicleForm1>(m_, partida_.torn(), *this, d_, serveis_, c_, menus_, registre_,
                                          partida_.execucio(), *accions_menus_, registre_sistema_, caixes_, punter_,
                                          final);
    RegistreFinestres::actual().posar_principal(this, *this);
}

void Form1::activacio_principal() { cicle_->pas_activacio(); }

Form1::~Form1()
{
    mci_.posar_entorn(nullptr);
    d_.posar_receptor(nullptr);
}

void Form1::crear_controls()
{
    c_.finestra = this;
    auto* llenc = new QWidget(this);
    llenc->setObjectName(QStringLiteral("llenc"));
    // Pointer movement with no button pressed is an answer for some items.
    llenc->setMouseTracking(true);
    llenc->setAutoFillBackground(true);
    QPalette p = llenc->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    llenc->setPalette(p);
    setCentralWidget(llenc);
    llenc->installEventFilter(this);
    c_.llenc = llenc;

    auto etiqueta = [&](const char* nom, bool clics, QLabel* l = nullptr) {
        if (!l)
            l = new QLabel(llenc);
        l->setObjectName(QString::fromLatin1(nom));
        if (!clics)
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->hide();
        return l;
    };
    c_.ImaTge_fons = etiqueta("ImaTge_fons", false);
    c_.ImaTge_fons->setScaledContents(true);
    c_.Image1 = etiqueta("Image1", true);
    {
        // The pointer picture: a small cross where the pointer is parked.
        QPixmap creu(32, 32);
        creu.fill(Qt::transparent);
        QPainter pintor(&creu);
        pintor.setPen(QPen(Qt::white, 2));
        pintor.drawLine(16, 4, 16, 28);
        pintor.drawLine(4, 16, 28, 16);
        pintor.end();
        c_.Image1->setPixmap(creu);
        c_.Image1->resize(32, 32);
    }
    // The stimulus picture, stretched only as far as the canvas shows it: a size option may make it many screens
    // wide.
    c_.Image2 = etiqueta("Image2", false, new EtiquetaImatge(llenc));
    c_.Label_par = etiqueta("Label_par", true);
    {
        QFont f(QStringLiteral("Arial"), 24);
        f.setBold(true);
        c_.Label_par->setFont(f);
        c_.Label_par->setText(QStringLiteral("Label1"));
    }
    c_.guanyador = etiqueta("guanyador", false);
    c_.I_zona0 = etiqueta("I_zona", false);
    c_.I_zona0->setScaledContents(true);
    c_.e_zona0 = etiqueta("e_zona", true);
    {
        QPalette pe = c_.e_zona0->palette();
        pe.setColor(QPalette::WindowText, Qt::white);
        c_.e_zona0->setPalette(pe);
    }
    // The zones' texts and pictures, shown by the first run's layout.
    c_.textos_zona = new CapaTextosZona(llenc, c_.e_zona0);
    c_.textos_zona->hide();
    c_.imatges_zona = new CapaImatgesZona(llenc);
    c_.imatges_zona->hide();
    c_.scan_marc = new MarcEscaneig(llenc);
    c_.scan_marc->setObjectName(QStringLiteral("scan_marc"));
    c_.scan_marc->hide();
    c_.web_cursor = etiqueta("web_cursor", false);
    // The surface videos play in, black until a video's first frame.
    c_.Picture1 = new QWidget(llenc);
    c_.Picture1->setObjectName(QStringLiteral("Picture1"));
    c_.Picture1->setAutoFillBackground(true);
    c_.Picture1->hide();
    c_.fitxa = new QLineEdit(llenc);
    c_.fitxa->setObjectName(QStringLiteral("fitxa"));
    c_.fitxa->hide();
    c_.forat = new QLineEdit(llenc);
    c_.forat->setObjectName(QStringLiteral("forat"));
    c_.forat->setEnabled(false);
    c_.forat->hide();
    c_.mn_opcions = menus_.mn_opcions();
    c_.mn_conf = menus_.mn_conf();
    c_.mn_id = menus_.mn_id();
    c_.mn_Ajuda = menus_.mn_Ajuda();
    // The text label is not listed with the captions: its text is the run's (the item's question, a reaction's
    // words), and the captions are translated again at every activation of this window, after a film, a dialog or
    // the planning window, which would write the label's design caption over the pupil's text.
}

// A window that hands its input on to this one (a film in front of the run) holds no device answer back either.
bool Form1::ocupada() const
{
    return menus_.menus_visibles() || RegistreFinestres::actual().comptar_amb_entrada() > 1;
}

// The chaining and the general menu's orders start pages through the menus; the home action has just read
// [menu] num for itself.
void Form1::menu_engegar(int desplacament)
{
    if (!accions_menus_)
        return;
    accions_menus_->llegir_n_menu();
    accions_menus_->menu_engegar(desplacament);
}

void Form1::descarregar_inici()
{
    if (accions_menus_)
        accions_menus_->descarregar_inici();
}

void Form1::restaurar_finestra()
{
    showNormal();
    if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        auto px = [](double v) { return static_cast<int>(std::floor(v)); };
        setGeometry(r.x() + px(r.width() * 0.05), r.y() + px(r.height() * 0.05), px(r.width() * 0.9),
                    px(r.height() * 0.9));
    }
}

void Form1::posar_titol(const std::string& titol) { setWindowTitle(cp1252::a_qstring(titol)); }

std::optional<Rectangle> Form1::escriptori() const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return std::nullopt;
    const QRect r = s->geometry();
    return Rectangle{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

std::optional<QPoint> Form1::centre_punter() const
{
    if (!c_.Image1)
        return std::nullopt;
    return c_.Image1->mapToGlobal(c_.Image1->rect().center());
}

void Form1::planificar_tancat(int16_t n_linies_be)
{
    estat().mode_inici = 2;
    estat().n_linies_be = n_linies_be;
}

void Form1::ajuda() { accions_menus_->Ajuda_Click(); }

void Form1::activar_patrons(int des_de, int fins_a)
{
    if (accions_menus_)
        accions_menus_->activar_nafuro(des_de, fins_a);
}

bool Form1::configurant_menu_general() const { return accions_menus_ && accions_menus_->configurar_menu() != 0; }

void Form1::obrir_mn_medit(int16_t zona)
{
    if (accions_menus_)
        accions_menus_->obrir_mn_medit(zona);
}

void Form1::tecla_avall(int& tecla, int shift)
{
    if (respostes_)
        respostes_->tecla_avall(tecla, shift);
}

bool Form1::carregar(const std::string& linia_ordres)
{
    cicle_->posar_linia_ordres(linia_ordres);
    return cicle_->pas_carrega();
}

void Form1::mostrar_i_activar()
{
    show();
    QTimer::singleShot(0, this, [this] { cicle_->pas_activacio(); });
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The exit menu has already asked; any other close asks now, and a cancelled answer keeps the window.
    if (sortint_ || cicle_->pas_descarrega())
        event->accept();
    else
        event->ignore();
}

void Form1::keyPressEvent(QKeyEvent* event)
{
    respostes_->tecla_qt(*event);
}

bool Form1::eventFilter(QObject* objecte, QEvent* event)
{
    if (objecte == c_.llenc && event->type() == QEvent::Resize && cicle_)
        cicle_->situar_controls();
    if (objecte == c_.llenc &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
         event->type() == QEvent::MouseMove))
        return respostes_->ratoli_qt(objecte, *event);
    return QMainWindow::eventFilter(objecte, event);
}
