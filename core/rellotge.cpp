/*
 * Holds the program's one clock and one random source, each built as the system version on first
 * request unless another was installed before. Installing replaces the held object, so a reference
 * obtained from an accessor must not be kept across an install.
 */
#include "core/rellotge.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <random>

namespace {

class RellotgeSistema : public Rellotge {
public:
    RellotgeSistema()
    {
        // The time of day is read only once and elapsed time is added: two seconds after 23:59:59
        // gives 86401, not 1.
        inici_ = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
        pas_.start();
    }
    double segons() const override { return inici_ + pas_.nsecsElapsed() / 1e9; }

private:
    double inici_;
    QElapsedTimer pas_;
};

class AtzarSistema : public Atzar {
public:
    AtzarSistema() : gen_(std::random_device{}()) {}
    double treure() override { return std::uniform_real_distribution<double>(0.0, 1.0)(gen_); }

private:
    std::mt19937_64 gen_;
};

std::unique_ptr<Rellotge>& rellotge() { static std::unique_ptr<Rellotge> r; return r; }
std::unique_ptr<Atzar>& atzar() { static std::unique_ptr<Atzar> a; return a; }

} // namespace

Rellotge& Rellotge::actual()
{
    if (!rellotge())
        rellotge() = std::make_unique<RellotgeSistema>();
    return *rellotge();
}
void Rellotge::instal_lar(std::unique_ptr<Rellotge> r) { rellotge() = std::move(r); }

Atzar& Atzar::actual()
{
    if (!atzar())
        atzar() = std::make_unique<AtzarSistema>();
    return *atzar();
}
void Atzar::instal_lar(std::unique_ptr<Atzar> a) { atzar() = std::move(a); }
