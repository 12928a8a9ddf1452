#pragma once
// A stage on a real offscreen window of a fixed size, with recording fakes for the services, a scripted random
// source and a pointer that records where it was put.
#include "player/escenari.h"
#include "player/zones_prova.h"

#include "core/menu_general.h"
#include "core/rellotge.h"
#include "core/reproduir.h"
#include "platform/punter.h"
#include "support/globals_prova.h"
#include "text/cp1252.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace prova {

class PresentacionsGravadores : public Presentacions {
public:
    void pps_executa(const std::string& f) override { crides.push_back("pps " + f); }
    void pps_atura() override { crides.push_back("pps_atura"); }
    void flash_obrir(const std::string& e) override { crides.push_back("flash " + e); }
    void flash_tancar() override { crides.push_back("flash_tancar"); }
    std::vector<std::string> crides;
};

struct Escena {
    explicit Escena(int w = 1024, int h = 768, int n_zones = 0)
    {
        // The open medium and the menu page are the program's; each scene starts from none.
        media_obert().clear();
        estat_menu().pagina_menu = 0;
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
        for (int i = 1; i <= n_zones; ++i)
            c.zones.push_back({etiqueta(), etiqueta(), true});
        finestra->show();
        auto p = std::make_unique<PunterGravador>(QPoint());
        punter = p.get();
        Punter::instal_lar(std::move(p));
        presentacions = std::make_shared<PresentacionsGravadores>();
        s.presentacions = presentacions;
        s.reproduir_fitxer = [this](const std::string& e) { crides.push_back("reproduir_fitxer " + e); };
        s.reproduir = [this](const std::string& e) { crides.push_back("reproduir " + e); };
        s.executar_programa = [this](const std::string& f, int mode) -> int64_t {
            crides.push_back("programa " + f + " " + std::to_string(mode));
            return programa_resultat;
        };
        s.tancar_finestra = [this](int64_t h) { crides.push_back("tancar " + std::to_string(h)); };
        s.finestra_existeix = [](int64_t) { return false; };
        s.enviar_xarxa = [this](const std::string& t) { enviats.push_back(t); };
        s.exercici_atura = [this] { crides.push_back("exercici_atura"); };
        s.engegar_exercici = [this] { crides.push_back("engegar_exercici"); };
        s.carregar_qbl = [this](const std::string& f) { crides.push_back("carregar_qbl " + f); };
        s.menu_engegar = [this](int n) { crides.push_back("menu_engegar " + std::to_string(n)); };
        s.activar_t_estimular = [this] { crides.push_back("t_estimular"); };
        s.situar_text_zona = [this](int z) {
            crides.push_back("situar_text_zona " + std::to_string(z) + " " + m.zones[static_cast<size_t>(z)].text);
        };
    }
    ~Escena()
    {
        Punter::instal_lar(nullptr);
        Atzar::instal_lar(nullptr);
        media_obert().clear();
        estat_menu().pagina_menu = 0;
    }

    Escenari& e()
    {
        if (!escenari)
            escenari = std::make_unique<Escenari>(m, t, c, s);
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

    Model m;
    EstatTorn t;
    ControlsForm1 c;
    ServeisEscenari s;
    std::unique_ptr<QWidget> finestra;
    std::unique_ptr<Escenari> escenari;
    PunterGravador* punter = nullptr;
    AtzarGuionat* guio = nullptr;
    std::shared_ptr<PresentacionsGravadores> presentacions;
    std::vector<std::string> crides;
    std::vector<std::string> enviats;
    int64_t programa_resultat = 0;
    QTemporaryDir dir;
};

inline QRect lloc(const QWidget* w) { return w->geometry(); }

// "a»b»c" lists written with "»" in UTF-8 source.
inline std::string llista(const std::string& utf8) { return cp1252::de_utf8(utf8); }

} // namespace prova
