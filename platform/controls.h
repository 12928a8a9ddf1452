#pragma once
// The classic forms runtime's control semantics that Qt widgets lack, one small class each, shared by the
// editor and the dialogs:
// - MatriuControls: a control array whose indexes may leave gaps (0..28 and 31..37); each member carries its
//   index in the "index" property and is named "<array>_<index>" so that tests find it.
// - BarraDesplacament: a scroll bar whose Change (valueChanged) also fires on a value set by code, as Qt's does,
//   but that refuses a maximum below its minimum instead of moving the minimum.
// - CasellaIcona: a picture cell that stretches its picture, flat or raised (selected), and reports the mouse
//   as the classic events (MouseDown, MouseMove, DblClick) with the pointer in the cell's own pixels.
#include <QLabel>
#include <QScrollBar>
#include <QString>
#include <QVariant>

#include <map>
#include <string>
#include <vector>

class QFrame;

template <typename T>
class MatriuControls {
public:
    explicit MatriuControls(std::string nom = {}) : nom_(std::move(nom)) {}

    const std::string& nom() const { return nom_; }

    // Adds (or replaces) the member `index`; the control is named and tagged with its index.
    T* afegir(int index, T* control)
    {
        if (control) {
            control->setObjectName(QString::fromLatin1(nom_.c_str()) + QStringLiteral("_%1").arg(index));
            control->setProperty("index", index);
        }
        controls_[index] = control;
        return control;
    }
    // The member, or nullptr when the array has no such index.
    T* operator()(int index) const
    {
        const auto it = controls_.find(index);
        return it == controls_.end() ? nullptr : it->second;
    }
    bool existeix(int index) const { return controls_.count(index) != 0; }
    int comptar() const { return static_cast<int>(controls_.size()); }
    int lbound() const { return controls_.empty() ? 0 : controls_.begin()->first; }
    int ubound() const { return controls_.empty() ? -1 : controls_.rbegin()->first; }
    std::vector<int> indexos() const
    {
        std::vector<int> v;
        for (const auto& [i, c] : controls_)
            v.push_back(i);
        return v;
    }
    // The members by index from 0 to ubound, nullptr in the gaps (for routines that take a plain table).
    template <typename U = QFrame>
    std::vector<U*> taula() const
    {
        std::vector<U*> v(static_cast<size_t>(ubound() + 1), nullptr);
        for (const auto& [i, c] : controls_)
            if (i >= 0)
                v[static_cast<size_t>(i)] = c;
        return v;
    }
    auto begin() const { return controls_.begin(); }
    auto end() const { return controls_.end(); }

private:
    std::string nom_;
    std::map<int, T*> controls_;
};

class BarraDesplacament : public QScrollBar {
    Q_OBJECT
public:
    explicit BarraDesplacament(Qt::Orientation orientacio, QWidget* pare = nullptr);

    // Max and Min as the classic runtime sets them: a maximum below the minimum (or a minimum above the maximum)
    // is refused and false returned, with nothing changed. A value outside the new range is moved inside it,
    // which fires Change.
    bool posar_max(int max);
    bool posar_min(int min);
    // Ends the repeat of an arrow or page press held down: the press moves the bar once.
    void aturar_repeticio() { setRepeatAction(QAbstractSlider::SliderNoAction); }
};

class CasellaIcona : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool seleccionada READ seleccionada)
public:
    explicit CasellaIcona(QWidget* pare = nullptr);

    // Raised (selected) or flat.
    bool seleccionada() const;
    void seleccionar(bool alçada);
    // The name of the palette picture it shows ("" for none), as the icon routines set it.
    QString paleta() const { return property("paleta").toString(); }
    bool te_imatge() const;

signals:
    void MouseDown(Qt::MouseButton boto, Qt::KeyboardModifiers tecles, QPoint posicio);
    void MouseMove(Qt::MouseButtons botons, Qt::KeyboardModifiers tecles, QPoint posicio);
    void MouseUp(Qt::MouseButton boto, Qt::KeyboardModifiers tecles, QPoint posicio);
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};
