#pragma once
// The zone editor's frame: a rectangle with eight handles around it, the hit test that tells which handle lies
// under a point, how a drag of each handle changes the frame, and the rectangle the pointer is held in meanwhile.
// All values, no window: the editor draws with dibuixar_nanses and decides with the rest.
#include <cstdint>
#include <type_traits>

class QPainter;

// A frame by its top-left corner and its size, in the editor's surface units. It covers the points from (x, y) to
// (x + width, y + height), both corners included.
struct Marc {
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;

    bool operator==(const Marc&) const = default;
};

// Handle numbers: 0 top-left, 1 top-middle, 2 top-right, 3 right-middle, 4 bottom-right, 5 bottom-middle,
// 6 bottom-left, 7 left-middle; the hit test also answers 8 (inside the frame) and 9 (anywhere else).
inline constexpr int nansa_dins = 8;
inline constexpr int nansa_fora = 9;

// The top-left corner of a handle's 4 x 4 square (0..7), 3 to 7 units outside the frame; the middle ones at
// x + width / 2 - 2 and y + height / 2 - 2, halves to even.
struct Punt {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Punt&) const = default;
};
Punt cantonada_nansa(const Marc& marc, int nansa);

// All four edges count as inside.
bool punt_dins(const Marc& marc, int32_t x, int32_t y);
// The handle under (x, y): 9 outside the 7-unit band, 8 inside the frame, a handle's number on its square (ends
// included), 9 elsewhere in the band.
int nansa_del_punt(const Marc& marc, int32_t x, int32_t y);

// The larger and the smaller of two numbers, compared as numbers; on a tie maxim gives a and minim gives b.
template <typename A, typename B>
constexpr std::common_type_t<A, B> maxim(A a, B b)
{
    using C = std::common_type_t<A, B>;
    return static_cast<C>(a) < static_cast<C>(b) ? static_cast<C>(b) : static_cast<C>(a);
}
template <typename A, typename B>
constexpr std::common_type_t<A, B> minim(A a, B b)
{
    using C = std::common_type_t<A, B>;
    return static_cast<C>(a) < static_cast<C>(b) ? static_cast<C>(a) : static_cast<C>(b);
}

// The frame after dragging handle `nansa` (0..8) to (x, y): a left or top handle keeps the opposite edge, a right
// or bottom one puts its edge one unit beyond the pointer, 8 moves the frame keeping the pointer's offset from the
// corner. Results rounded halves to even and held to 16 bits.
Marc arrossegar_nansa(const Marc& marc, int nansa, double x, double y, int16_t desplacament_x,
                      int16_t desplacament_y);

// Where the pointer may go while handle `nansa` is dragged, so that no edge passes the opposite one: left and top
// at least 0, right and bottom at most those of the desktop (`dreta`, `baix`).
struct Limits {
    int32_t esquerra = 0;
    int32_t dalt = 0;
    int32_t dreta = 0;
    int32_t baix = 0;
    bool operator==(const Limits&) const = default;
};
Limits confinament_nansa(const Marc& marc, int nansa, int32_t dreta, int32_t baix);

// The dotted frame and its eight filled handles, in the painter's pen colour and units.
void dibuixar_nanses(QPainter& p, const Marc& marc);
