#pragma once
// Balloon tooltips for the reader windows' controls: a table of at most n tips, each a small always-on-top
// balloon (information icon and a title row when a title is given, dark blue text on white, wrapped at 80 px)
// that shows while the pointer rests on its control, for at most 30 s, and hides as soon as the pointer leaves
// the control. A balloon takes no clicks: they reach what lies under it. Releasing the object removes every
// balloon made through it.
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

class QTimer;
class QWidget;

class Tooltip : public QObject {
public:
    static constexpr int amplada_maxima_px = 80;
    static constexpr int ocultar_ms = 30000;
    // How often the pointer is looked at while a balloon shows.
    static constexpr int vigia_ms = 100;

    Tooltip();
    ~Tooltip() override;
    Tooltip(const Tooltip&) = delete;
    Tooltip& operator=(const Tooltip&) = delete;

    // A new, empty table of slots 0..iMaxCtrlTip; at most iMaxCtrlTip tips. The tips made before stay.
    void IniMaxTip(int16_t iMaxCtrlTip);
    // Removes every tip and empties the count.
    void IniTip();
    // Gives `control` a tip; false when the table is full (nothing done).
    bool CreateTip(QWidget* control, const QString& sText, const QString& sTitle);

    int16_t comptar() const { return compte_; }
    // The balloon of slot `i` (tests), or nullptr.
    QWidget* globus(int i) const;

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    struct Punta {
        QPointer<QWidget> control;
        QPointer<QWidget> globus;
        QPointer<QTimer> temps;
    };
    void destruir(Punta& p);
    void mostrar(Punta& p);
    // Hides each balloon whose control the pointer is not on; stops looking once none shows.
    void vigilar();

    int16_t iMaxCtrlTip_ = 0;
    int16_t compte_ = 0;
    std::vector<Punta> punts_;
    QTimer* vigia_;
};
