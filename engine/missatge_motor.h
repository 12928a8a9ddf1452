#pragma once
// MissatgeDelMotor as the host receives it: a custom event sent synchronously to the host window, which it
// catches with an event filter. Check it by type() and static_cast; the event crosses a library boundary, so
// never dynamic_cast it.
#include <QEvent>
#include <cstdint>

namespace sorvin {

inline constexpr int TipusMissatgeDelMotor = QEvent::User + 0x400;

class MissatgeDelMotorEvent : public QEvent {
public:
    MissatgeDelMotorEvent(int32_t w, int32_t l) : QEvent(QEvent::Type(TipusMissatgeDelMotor)), wParam(w), lParam(l) {}
    // 0 = level report (lParam 0..128), -1 = training finished, 1..32 = the recognised word.
    int32_t wParam;
    int32_t lParam;
};

} // namespace sorvin
