#include "player/form1.h"

#include "core/cp1252.h"
#include "core/ajustos.h"
#include "core/fitxer_qbl.h"
#include "core/reproduir.h"
#include "core/model.h"
#include "devices/serveis_dispositius.h"
#include "platform/caixes.h"
#include "platform/dialegs_qt.h"
#include "platform/finestres.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// Dialegs of the model: its message boxes through the program's, the common dialogs Qt's.
class DialegsCaixes : public DialegsQt {
public:
    explicit DialegsCaixes(Caixes& c) : c_(c) {}
    void critic(const std::string& text) override { c_.mostrar(text, Caixes::Botons::ok, Caixes::Icona::critica); }
    bool critic_acceptar(const std::string& titol, const std::string& text) override
    {
        return c_.mostrar(text, Caixes::Botons::ok_cancel, Caixes::Icona::critica, titol) == Caixes::Resposta::ok;
    }

private:
    Caixes& c_;
};

// Playback pauses the sound engine while a file opens, through this window's devices.
class EntornForm1 : public EntornReproduccio {
public:
    explicit EntornForm1(Form1& f) : f_(f) {}
    int16_t estat_reconeixement() const override { return f_.dispositius().estat().estat_reconeixement; }
    void PararReconeixement() override { f_.dispositius().motor().PararReconeixement(); }
    void IniciarReconeixement() override { f_.dispositius().motor().IniciarReconeixement(); }
    void FinalitzarCapturaNivellDeSo() override { f_.dispositius().motor().FinalitzarCapturaNivellDeSo(); }
    void IniciarCapturaNivellDeSo() override { f_.dispositius().motor().IniciarCapturaNivellDeSo(&f_); }
    void avancar_temps_estimul(float segons) override { f_.estat().temps_estimul[2] += segons; }

private:
    Form1& f_;
};

QTimer* temporitzador(QObject* pare, const char* nom, int interval_ms)
{
    auto* t = new QTimer(pare);
    t->setObjectName(QString::fromLatin1(nom));
    t->setInterval(interval_ms);
    return t;
}

} // namespace

Form1::Form1(Model& model, ServeisDispositius& dispositius, Caixes& caixes)
    : m_(model), d_(dispositius), caixes_(caixes), registre_(this), menus_(*this, registre_),
      execucio_(model, estat_, dispositius, c_, passos_, caixes),
      cicle_(model, estat_, dispositius, c_, menus_, registre_, execucio_, passos_cicle_, caixes)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("QUIBOLET"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QFont lletra(QStringLiteral("MS Sans Serif"));
    lletra.setPointSizeF(8.25);
    lletra.setBold(true);
    setFont(lletra);
    crear_controls();
    instal_lar_serveis_model();

    // Until the key handling of a run arrives: Esc stops the run and gives the menus back.
    passos_.tecla_avall = [this](int& tecla, int) {
        if (tecla == 27) {
            execucio_.exercici_atura();
            menus_.mostrar_menus(true);
        }
    };
    passos_cicle_.llegir_qbl = [this](const std::string& cami) { llegir_qbl(m_, cami); };
    passos_cicle_.llegir_ini_rfid = [] { llegir_ini_rfid(); };
    passos_.reproduir_fitxer = [](const std::string& entrada) { reproduir_fitxer(entrada); };
    passos_.llegir_ini_scan = [this] { llegir_ini_scan(m_); };
    passos_.rfid_port = [] { return std::to_string(ajustos_rfid().rfid_port); };
    entorn_ = std::make_unique<EntornForm1>(*this);
    instal_lar_entorn_reproduccio(entorn_.get());
    QObject::connect(menus_.accio("mn_FI"), &QAction::triggered, this, [this] {
        sortint_ = true;
        cicle_.pas_descarrega();
        sortint_ = false;
    });
    accions_menus_ =
        std::make_unique<AccionsMenus>(m_, estat_, menus_, registre_, execucio_, d_, caixes_, obridors_, this);
    passos_cicle_.mn_inici_Click = [this] { accions_menus_->mn_inici_Click(); };
    RegistreFinestres::actual().posar_principal(this, [this] { cicle_.pas_activacio(); });
}

Form1::~Form1()
{
    instal_lar_entorn_reproduccio(nullptr);
    m_.serveis.posar_titol = nullptr;
    m_.serveis.finestra_maximitzada = nullptr;
    m_.serveis.rectangle_escriptori = nullptr;
    m_.serveis.joystick_registrar = nullptr;
    m_.serveis.restaurar_procediments = nullptr;
    m_.serveis.dialegs.reset();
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

    auto etiqueta = [&](const char* nom, bool clics) {
        auto* l = new QLabel(llenc);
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
    c_.Image2 = etiqueta("Image2", false);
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
    c_.scan_marc = new MarcEscaneig(llenc);
    c_.scan_marc->setObjectName(QStringLiteral("scan_marc"));
    c_.scan_marc->hide();
    c_.web_cursor = etiqueta("web_cursor", false);
    c_.fitxa = new QLineEdit(llenc);
    c_.fitxa->setObjectName(QStringLiteral("fitxa"));
    c_.fitxa->hide();
    c_.forat = new QLineEdit(llenc);
    c_.forat->setObjectName(QStringLiteral("forat"));
    c_.forat->setEnabled(false);
    c_.forat->hide();
    c_.t_total = new EtiquetaTotal(this);
    c_.t_total->setObjectName(QStringLiteral("t_total"));

    c_.t_estimular = temporitzador(this, "t_estimular", 100);
    c_.t_joystick = temporitzador(this, "t_joystick", 100);
    c_.T_so = temporitzador(this, "T_so", 100);
    c_.t_web = temporitzador(this, "t_web", 100);
    c_.Timer1 = temporitzador(this, "Timer1", 100);
    c_.t_web_control = temporitzador(this, "t_web_control", 10);

    c_.mn_opcions = menus_.mn_opcions();
    c_.mn_conf = menus_.mn_conf();
    c_.mn_id = menus_.mn_id();
    c_.mn_Ajuda = menus_.mn_Ajuda();

    registre_.afegir("Label_par", c_.Label_par);
}

void Form1::instal_lar_serveis_model()
{
    m_.serveis.posar_titol = [this](const std::string& t) { setWindowTitle(cp1252::a_qstring(t)); };
    m_.serveis.finestra_maximitzada = [this] { return isMaximized(); };
    m_.serveis.rectangle_escriptori = [this]() -> std::optional<Rectangle> {
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (!s)
            return std::nullopt;
        const QRect r = s->geometry();
        return Rectangle{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    };
    m_.serveis.joystick_registrar = [this](int16_t n) { return d_.joystick_registrar(n); };
    m_.serveis.restaurar_procediments = [this] { d_.restaurar_procediments(); };
    m_.serveis.dialegs = std::make_shared<DialegsCaixes>(caixes_);
}

bool Form1::carregar(const std::string& linia_ordres)
{
    cicle_.posar_linia_ordres(linia_ordres);
    return cicle_.pas_carrega();
}

void Form1::mostrar_i_activar()
{
    show();
    QTimer::singleShot(0, this, [this] { cicle_.pas_activacio(); });
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The exit menu has already asked; any other close asks now, and a cancelled answer keeps the window.
    if (sortint_ || cicle_.pas_descarrega())
        event->accept();
    else
        event->ignore();
}

void Form1::keyPressEvent(QKeyEvent* event)
{
    int tecla = event->key() == Qt::Key_Escape ? 27 : 0;
    if (tecla != 0 && passos_.tecla_avall) {
        passos_.tecla_avall(tecla, 0);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool Form1::eventFilter(QObject* objecte, QEvent* event)
{
    if (objecte == c_.llenc && event->type() == QEvent::Resize)
        cicle_.situar_controls();
    return QMainWindow::eventFilter(objecte, event);
}
