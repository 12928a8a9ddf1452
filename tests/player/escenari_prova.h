#pragma once
// A stage on a real offscreen window of a fixed size, with recording fakes for the services, a scripted random
// source and a pointer that records where it was put.
#include "player/capa_zones.h"
#include "player/controls_form1.h"
#include "player/escenari.h"
#include "player/pantalla_form1.h"
#include "player/zones_prova.h"

#include "core/menu_general.h"
#include "core/rellotge.h"
#include "core/reproduir.h"
#include "platform/punter.h"
#include "support/final_gravat.h"
#include "support/globals_prova.h"
#include "support/presentacions_gravadores.h"
#include "support/mci_gravador.h"
#include "text/cp1252.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace prova {

struct Escena : MediaEscena,
                ProgramesEscena,
                FinestraEscena,
                XarxaEscena,
                CicleExercici,
                EncadenamentRun,
                MenuGeneralRun {
    explicit Escena(int w = 1024, int h = 768, int n_zones = 0)
    {
        finestra = std::make_unique<QWidget>();
        finestra->setFixedSize(w, h);
        auto etiqueta = [&] {
            auto* l = new QLabel(finestra.get());
            l->hide();
            return l;
        };
        c.llenc = finestra.get();
        c.ImaTge_fons = etiqueta();
        c.Image1 = etiqueta();
        c.Image1->setGeometry(w / 2 - 16, h / 2 - 16, 32, 32);
        c.Image2 = etiqueta();
        c.Label_par = etiqueta();
        c.guanyador = etiqueta();
        c.Picture1 = etiqueta();
        // The zones' layers, as the layout leaves them: every zone hidden.
        c.textos_zona = new CapaTextosZona(finestra.get(), nullptr);
        c.textos_zona->dimensionar(n_zones);
        c.imatges_zona = new CapaImatgesZona(finestra.get());
        c.imatges_zona->dimensionar(n_zones);
        finestra->show();
        t_estimular.setInterval(100);
    }
    ~Escena() override
    {
        Atzar::instal_lar(nullptr);
    }

    Escenari& e()
    {
        if (!escenari)
            escenari = std::make_unique<Escenari>(m, t, pantalla,
                                                  RolsEscenari{*this, *this, *this, *this, *this, *this, *this,
                                                               final_escena ? *final_escena : final_gravat,
                                                               t_estimular,
                                                               presentacions ? presentacions : gravades.get()},
                                                  *punter, gravador_mci, menu);
        return *escenari;
    }

    void atzar(std::deque<double> v, double resta = 0.0)
    {
        auto a = std::make_unique<AtzarGuionat>(std::move(v), resta);
        guio = a.get();
        Atzar::instal_lar(std::move(a));
    }

    // A picture file of w×h in the test's folder, one colour.
    std::string imatge(const std::string& nom, int w, int h, QColor color = Qt::red)
    {
        QImage im(w, h, QImage::Format_RGB32);
        im.fill(color);
        const QString cami = dir.filePath(QString::fromStdString(nom));
        if (cami.endsWith(QStringLiteral(".gif"))) {
            // Qt reads GIF but cannot write it.
            const QString png = cami + QStringLiteral(".png");
            im.save(png);
            QProcess::execute(QStringLiteral("convert"), {png, cami});
        } else {
            im.save(cami);
        }
        return cp1252::de_qstring(cami);
    }
    std::string cami(const std::string& nom) { return cp1252::de_qstring(dir.filePath(QString::fromStdString(nom))); }

    // What the stage asks of the rest of the program, written down in crides (and enviats).
    void reproduir_fitxer(const std::string& e) override
    {
        if (en_reproduir_fitxer)
            en_reproduir_fitxer(e);
        else
            crides.push_back("reproduir_fitxer " + e);
    }
    void reproduir(const std::string& e) override { crides.push_back("reproduir " + e); }
    int64_t executar_programa(const std::string& f, int mode) override
    {
        crides.push_back("programa " + f + " " + std::to_string(mode));
        return programa_resultat;
    }
    void tancar_finestra(int64_t h) override { crides.push_back("tancar " + std::to_string(h)); }
    bool finestra_existeix(int64_t) override { return false; }
    void situar_text_zona(int z) override
    {
        crides.push_back("situar_text_zona " + std::to_string(z) + " " + m.zones[static_cast<size_t>(z)].text);
    }
    std::string ajustar_text(const std::string& text, int32_t twips) override
    {
        return ajustar ? ajustar(text, twips) : text;
    }
    void enviar_xarxa(const std::string& t) override { enviats.push_back(t); }
    void exercici_atura() override { crides.push_back("exercici_atura"); }
    void tornar_als_menus() override { crides.push_back("tornar_als_menus"); }
    void engegar_exercici() override
    {
        crides.push_back("engegar_exercici");
        t_estimular_en_engegar = t_estimular.isActive();
    }
    bool carregar_qbl(std::string f) override
    {
        crides.push_back("carregar_qbl " + f);
        return true;
    }
    void menu_engegar(int n) override { crides.push_back("menu_engegar " + std::to_string(n)); }
    void ENGEGA_general_home_fitxer() override { crides.push_back("engegar_home"); }
    void descarregar_inici() override { crides.push_back("descarregar_inici"); }

    Model m;
    EstatTorn t;
    ControlsForm1 c;
    // The run's screen on those controls, as the stage sees the window.
    PantallaForm1 pantalla{c};
    // The general menu whose pages the page orders turn; each scene starts from none.
    EstatMenu menu;
    // The run's stimulus timer (100 ms, the pause order's unit); whether it ran when a run was started.
    QTimer t_estimular;
    FinalGravat final_gravat;
    // The program's end the stage is made with: the record above unless a test sets another before e().
    Final* final_escena = nullptr;
    bool t_estimular_en_engegar = false;
    // The multimedia commands the stage sends itself.
    mci::MciGravador gravador_mci;
    // Set by a test: the text wrapping, and what playing a medium does instead of being written down.
    std::function<std::string(const std::string&, int32_t)> ajustar;
    std::function<void(const std::string&)> en_reproduir_fitxer;
    std::unique_ptr<QWidget> finestra;
    // The stage's mouse pointer: it records where it was put.
    std::unique_ptr<PunterGravador> punter = std::make_unique<PunterGravador>(QPoint());
    std::unique_ptr<Escenari> escenari;
    AtzarGuionat* guio = nullptr;
    std::unique_ptr<PresentacionsGravadores> gravades = std::make_unique<PresentacionsGravadores>();
    // The slide shows and films the stage is made with: the record above unless a test sets others before e().
    Presentacions* presentacions = nullptr;
    std::vector<std::string> crides;
    std::vector<std::string> enviats;
    int64_t programa_resultat = 0;
    QTemporaryDir dir;
};

inline QRect lloc(const QWidget* w) { return w->geometry(); }

// "a»b»c" lists written with "»" in UTF-8 source.
inline std::string llista(const std::string& utf8) { return cp1252::de_utf8(utf8); }

} // namespace prova
