#pragma once
// Test stand-ins for the program's two replaceable globals, the clock and the random source, and a mouse pointer
// that tests hand to the windows instead of the real one.
#include "core/rellotge.h"
#include "platform/punter.h"

#include <QElapsedTimer>
#include <QPoint>

#include <deque>
#include <memory>
#include <vector>

// Seconds on the continuous clock. Stopped at `t`, which the test moves by writing it; or from `inici`, running
// `velocitat` times as fast as real time (so that the program's waits end).
class RellotgeProva : public Rellotge {
public:
    explicit RellotgeProva(const double& t) : t_(&t) {}
    RellotgeProva(double inici, double velocitat) : propi_(inici), t_(&propi_), velocitat_(velocitat)
    {
        transcorregut_.start();
    }
    double segons() const override
    {
        if (velocitat_ == 0)
            return *t_;
        return *t_ + velocitat_ * static_cast<double>(transcorregut_.nsecsElapsed()) / 1e9;
    }

private:
    double propi_ = 0;
    const double* t_;
    double velocitat_ = 0;
    QElapsedTimer transcorregut_;
};

// Seconds that move on `pas` at every reading, from `t`, which the test may move too. A wait on it ends after so
// many readings however slowly a busy machine runs them, also a wait that handles no events; and what it shows
// of a wait's length is the program's own count, not the machine's speed.
class RellotgeLectures : public Rellotge {
public:
    RellotgeLectures(double& t, double pas) : t_(&t), pas_(pas) {}
    double segons() const override
    {
        const double v = *t_;
        *t_ += pas_;
        return v;
    }

private:
    double* t_;
    double pas_;
};

// A RellotgeLectures installed as the program's clock for a test's scope; `ara` is its time.
struct RellotgeLecturesInstallat {
    explicit RellotgeLecturesInstallat(double pas = 0.01) { Rellotge::instal_lar(std::make_unique<RellotgeLectures>(ara, pas)); }
    ~RellotgeLecturesInstallat() { Rellotge::instal_lar(nullptr); }
    RellotgeLecturesInstallat(const RellotgeLecturesInstallat&) = delete;
    RellotgeLecturesInstallat& operator=(const RellotgeLecturesInstallat&) = delete;
    double ara = 1000;
};

// Hands out the values queued (its own queue, or one the test keeps filling), then `resta`; counts the draws.
class AtzarGuionat : public Atzar {
public:
    explicit AtzarGuionat(std::deque<double>& cua) : cua_(&cua) {}
    AtzarGuionat(std::deque<double> valors_, double resta) : valors(std::move(valors_)), cua_(&valors), resta_(resta) {}
    double treure() override
    {
        ++trets;
        if (cua_->empty())
            return resta_;
        const double v = cua_->front();
        cua_->pop_front();
        return v;
    }
    std::deque<double> valors;
    int trets = 0;

private:
    std::deque<double>* cua_;
    double resta_ = 0;
};

// A pointer that never moves the real one: it keeps every place it was put, and answers the last (or `inici`).
class PunterGravador : public Punter {
public:
    explicit PunterGravador(QPoint inici = {-1, -1}) : inici_(inici) {}
    void situar(QPoint global) override { llocs.push_back(global); }
    QPoint posicio() const override { return llocs.empty() ? inici_ : llocs.back(); }
    std::vector<QPoint> llocs;

private:
    QPoint inici_;
};
