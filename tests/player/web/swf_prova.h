#pragma once
// A small SWF film written byte by byte (Debian has no SWF writer): one frame of a stage of the given size in
// pixels, in a background colour of its own.
#include <QByteArray>
#include <QColor>

#include <cstdint>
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

inline QByteArray swf_fons(int amplada_px, int alcada_px, QColor fons)
{
    const int32_t w = amplada_px * 20, h = alcada_px * 20;
    QByteArray etiquetes;
    {
        BitsSwf b;
        b.rgb(fons);
        etiqueta(etiquetes, 9, b.bytes()); // SetBackgroundColor
    }
    etiqueta(etiquetes, 1, {}); // ShowFrame
    etiquetes += QByteArray(2, '\0'); // End

    BitsSwf cap;
    cap.rect(0, w, 0, h);
    cap.u16(12 << 8); // 12 frames a second
    cap.u16(1);       // one frame
    const QByteArray cos = cap.bytes() + etiquetes;
    BitsSwf inici;
    inici.u8('F');
    inici.u8('W');
    inici.u8('S');
    inici.u8(8);
    inici.u32(static_cast<uint32_t>(8 + cos.size()));
    return inici.bytes() + cos;
}

} // namespace prova
