#pragma once
// The mouse pointer as the program sees it: a show/hide counter (visible while it is not negative), a shape
// (default or busy) and its position in screen pixels. One per program, made where the program is composed and
// handed to whoever shows, hides, shapes or places it; tests hand in a recorder.
#include <QPoint>

class Punter {
public:
    enum class Forma { defecte, ocupat };

    // Gives back the cursor it set, so that the screen's cursor is as it was before this pointer.
    virtual ~Punter();

    // ShowCursor: +1 / -1 on the counter; the pointer is drawn while the counter is not negative.
    virtual int mostrar();
    virtual int amagar();
    int comptador() const { return comptador_; }
    // Shows it again and again until the counter is not negative.
    void mostrar_del_tot();

    virtual void forma(Forma f);
    Forma forma() const { return forma_; }

    // Screen coordinates; a position that is already the pointer's is not set again.
    virtual void situar(QPoint global);
    virtual QPoint posicio() const;

protected:
    void aplicar();

    int comptador_ = 0;
    Forma forma_ = Forma::defecte;
    bool cursor_propi_ = false; // we hold an override cursor
};
