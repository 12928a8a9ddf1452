#pragma once
// The run's timers and its time-limit label, owned by the run: the timers' handlers are hooked to them, the run
// start and stop turn them on and off.
#include <QObject>
#include <QTimer>

#include <string>
#include <tuple>

// A hidden label whose caption is the run's start time when the run has a time limit; a change of caption is
// reported at once (the time-limit handler ends the run on a negative number).
class EtiquetaTotal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const std::string& caption() const { return caption_; }
    void posar_caption(const std::string& c)
    {
        if (c == caption_)
            return;
        caption_ = c;
        emit canviat();
    }
signals:
    void canviat();

private:
    std::string caption_;
};

struct RellotgesPartida {
    RellotgesPartida()
    {
        for (auto [t, nom, ms] : {std::tuple{&t_estimular, "t_estimular", 100}, {&t_joystick, "t_joystick", 100},
                                  {&T_so, "T_so", 100}, {&t_web, "t_web", 100}, {&Timer1, "Timer1", 100},
                                  {&t_web_control, "t_web_control", 10}}) {
            t->setObjectName(QString::fromLatin1(nom));
            t->setInterval(ms);
        }
        t_total.setObjectName(QStringLiteral("t_total"));
    }

    // The next stimulus and the time limit; the joysticks; the sound level; the webcam and its cursor; the
    // automatic scanning.
    QTimer t_estimular, t_joystick, T_so, t_web, t_web_control, Timer1;
    EtiquetaTotal t_total;
};

// Starts a timer that is not running: start() would restart a running countdown.
inline void encendre(QTimer& t)
{
    if (!t.isActive())
        t.start();
}
