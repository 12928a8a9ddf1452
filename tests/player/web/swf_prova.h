#pragma once
// Small SWF films written byte by byte (Debian has no SWF writer).
#include <QByteArray>
#include <QColor>

#include <cstdint>
#include <utility>
#include <vector>

namespace prova {

class BitsSwf {
public:
    void bits(uint32_t valor, int n)
    {
        for (int i = n - 1; i >= 0; --i) {
            actual_ = static_cast<uint8_t>((actual_ << 1) | ((valor >> i) & 1u));
            if (++n_ == 8)
                buidar();
        }
    }
    void amb_signe(int32_t valor, int n) { bits(static_cast<uint32_t>(valor) & ((1u << n) - 1u), n); }
    void alinear()
    {
        if (n_ > 0) {
            actual_ = static_cast<uint8_t>(actual_ << (8 - n_));
            buidar();
        }
    }
    void u8(uint8_t v)
    {
        alinear();
        bytes_.append(static_cast<char>(v));
    }
    void u16(uint16_t v)
    {
        u8(static_cast<uint8_t>(v & 0xff));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v)
    {
        u16(static_cast<uint16_t>(v & 0xffff));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void rgb(QColor c)
    {
        u8(static_cast<uint8_t>(c.red()));
        u8(static_cast<uint8_t>(c.green()));
        u8(static_cast<uint8_t>(c.blue()));
    }
    // A rectangle in twips, with 16 bits a value (enough for any stage here).
    void rect(int32_t xmin, int32_t xmax, int32_t ymin, int32_t ymax)
    {
        alinear();
        bits(16, 5);
        for (int32_t v : {xmin, xmax, ymin, ymax})
            amb_signe(v, 16);
        alinear();
    }
    QByteArray bytes()
    {
        alinear();
        return bytes_;
    }

private:
    void buidar()
    {
        bytes_.append(static_cast<char>(actual_));
        actual_ = 0;
        n_ = 0;
    }
    QByteArray bytes_;
    uint8_t actual_ = 0;
    int n_ = 0;
};

inline void etiqueta(QByteArray& swf, int codi, const QByteArray& cos)
{
    BitsSwf b;
    // The long form always: any length fits.
    b.u16(static_cast<uint16_t>((codi << 6) | 0x3f));
    b.u32(static_cast<uint32_t>(cos.size()));
    swf += b.bytes() + cos;
}

// The file (version 8): a stage of w by h pixels, `per_segon` frames a second, `fotogrames` frames, the tags
// from the background's colour on (the end tag added).
inline QByteArray swf(int amplada_px, int alcada_px, int per_segon, int fotogrames, QColor fons,
                      const QByteArray& etiquetes)
{
    QByteArray cos;
    {
        BitsSwf cap;
        cap.rect(0, amplada_px * 20, 0, alcada_px * 20);
        cap.u16(static_cast<uint16_t>(per_segon << 8));
        cap.u16(static_cast<uint16_t>(fotogrames));
        cos = cap.bytes();
        BitsSwf b;
        b.rgb(fons);
        etiqueta(cos, 9, b.bytes()); // SetBackgroundColor
        cos += etiquetes + QByteArray(2, '\0');
    }
    BitsSwf inici;
    inici.u8('F');
    inici.u8('W');
    inici.u8('S');
    inici.u8(8);
    inici.u32(static_cast<uint32_t>(8 + cos.size()));
    return inici.bytes() + cos;
}

// One frame of a stage of the given size in pixels, in a background colour of its own.
inline QByteArray swf_fons(int amplada_px, int alcada_px, QColor fons)
{
    QByteArray etiquetes;
    etiqueta(etiquetes, 1, {}); // ShowFrame
    return swf(amplada_px, alcada_px, 12, 1, fons, etiquetes);
}

// A film of a stage of the given size in pixels at one frame a second: a rectangle over the whole stage in the
// first colour for its first `segons` frames, then the background (the second colour), where it stops.
inline QByteArray swf_dos_colors(int amplada_px, int alcada_px, QColor primer, QColor segon, int segons)
{
    const int32_t w = amplada_px * 20, h = alcada_px * 20;
    QByteArray etiquetes;
    {
        BitsSwf b; // DefineShape 1: one solid fill, no line, a rectangle drawn with its fill on the right
        b.u16(1);
        b.rect(0, w, 0, h);
        b.u8(1);
        b.u8(0);
        b.rgb(primer);
        b.u8(0);
        b.bits(1, 4);
        b.bits(0, 4);
        b.bits(0b000101, 6); // style change: fill 1 and a move
        b.bits(1, 5);
        b.amb_signe(0, 1);
        b.amb_signe(0, 1);
        b.bits(1, 1);
        for (auto [dx, dy] : {std::pair{w, 0}, std::pair{0, h}, std::pair{-w, 0}, std::pair{0, -h}}) {
            b.bits(0b11, 2);   // a straight edge
            b.bits(17 - 2, 4); // of 17 bits
            b.bits(0, 1);      // horizontal or vertical
            b.bits(dx == 0 ? 1 : 0, 1);
            b.amb_signe(dx == 0 ? dy : dx, 17);
        }
        b.bits(0, 6); // end of the shape
        etiqueta(etiquetes, 2, b.bytes());
    }
    {
        BitsSwf b; // PlaceObject2: shape 1 at depth 1, identity matrix
        b.u8(0x06);
        b.u16(1);
        b.u16(1);
        b.u8(0);
        etiqueta(etiquetes, 26, b.bytes());
    }
    for (int i = 0; i < segons; ++i)
        etiqueta(etiquetes, 1, {}); // ShowFrame
    {
        BitsSwf b; // RemoveObject2 at depth 1
        b.u16(1);
        etiqueta(etiquetes, 28, b.bytes());
    }
    etiqueta(etiquetes, 12, QByteArray("\x07\x00", 2)); // DoAction: stop
    etiqueta(etiquetes, 1, {});
    return swf(amplada_px, alcada_px, 1, segons + 1, segon, etiquetes);
}

} // namespace prova
