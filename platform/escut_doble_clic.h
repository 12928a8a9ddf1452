#pragma once
// A press can open a window under the pointer (a grid cell opens the order-cell window as the button goes down).
// The second click of the teacher's double click then lands on that window and would press whatever button lies
// there. The shield drops such a press, with its double click and its release: a press on a window that appeared
// after the previous press, with the same button, within the double-click time and distance of it. A later click
// on the new window, or one elsewhere, goes through as ever.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWindow>

#include <cstdint>
#include <optional>
#include <vector>

// One press as the window system stamped it.
struct Premuda {
    std::uint64_t temps_ms = 0;
    QPoint global;
    Qt::MouseButton boto = Qt::NoButton;
};

// True when `nova`, given to a window that was shown since `anterior` (finestra_nova), is the second click of the
// double click that `anterior` began.
bool segon_clic_sobre_finestra_nova(const Premuda& anterior, const Premuda& nova, bool finestra_nova,
                                    int interval_ms, int distancia_px);

class EscutDobleClic : public QObject {
public:
    // Watches every window of the application while it lives.
    EscutDobleClic();
    ~EscutDobleClic() override;

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    std::optional<Premuda> anterior_;
    QPointer<QWindow> finestra_anterior_;
    // The windows shown since that press.
    std::vector<QPointer<QWindow>> noves_;
    // The window whose press was dropped: its double click and release go with it.
    QPointer<QWindow> empassada_;
    Qt::MouseButton boto_empassat_ = Qt::NoButton;
};
