#pragma once
// The program's clock and its random source: one each, reachable through one accessor that tests replace.
#include <cstdint>
#include <functional>
#include <algorithm>
#include <memory>

// Seconds since the midnight before the program started; continuous, it never wraps at midnight.
class Rellotge {
public:
    virtual ~Rellotge() = default;
    virtual double segons() const = 0;

    static Rellotge& actual();
    // Installs another clock (tests); nullptr restores the system clock.
    static void instal_lar(std::unique_ptr<Rellotge> r);
};

// Uniform draws in [0, 1); a position among n is the integer part of n × draw.
class Atzar {
public:
    virtual ~Atzar() = default;
    virtual double treure() = 0;
    int posicio(int n) { return n <= 0 ? 0 : std::min(n - 1, static_cast<int>(n * treure())); }

    static Atzar& actual();
    static void instal_lar(std::unique_ptr<Atzar> a);
};
