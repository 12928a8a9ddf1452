#pragma once
// A pseudo-terminal pair standing in for a serial device: the program opens the slave path as its port and the
// test plays the device on the master descriptor, byte for byte. The slave side is set raw at once, so that no
// byte is changed on the way, and kept open here so that the pair lives as long as this object.
#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

class Pseudoterminal {
public:
    Pseudoterminal()
    {
        char nom[256] = {};
        if (openpty(&mestre_, &esclau_, nom, nullptr, nullptr) != 0) {
            mestre_ = esclau_ = -1;
            return;
        }
        cami_ = nom;
        termios t{};
        tcgetattr(esclau_, &t);
        cfmakeraw(&t);
        tcsetattr(esclau_, TCSANOW, &t);
        fcntl(mestre_, F_SETFL, fcntl(mestre_, F_GETFL) | O_NONBLOCK);
    }
    ~Pseudoterminal()
    {
        tancar_mestre();
        if (esclau_ >= 0)
            ::close(esclau_);
    }
    Pseudoterminal(const Pseudoterminal&) = delete;
    Pseudoterminal& operator=(const Pseudoterminal&) = delete;

    bool valid() const { return mestre_ >= 0; }
    const std::string& cami() const { return cami_; }
    QString cami_q() const { return QString::fromLocal8Bit(cami_.c_str()); }
    int mestre() const { return mestre_; }
    int esclau() const { return esclau_; }

    // The device sends.
    bool escriure(const std::string& bytes)
    {
        std::size_t fet = 0;
        while (fet < bytes.size()) {
            const ssize_t n = ::write(mestre_, bytes.data() + fet, bytes.size() - fet);
            if (n < 0 && errno == EAGAIN) {
                pollfd p{mestre_, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            if (n <= 0)
                return false;
            fet += static_cast<std::size_t>(n);
        }
        return true;
    }

    // What the program wrote, gathered until `n` bytes have come or `ms` have passed without them (this blocks
    // the thread: the program's side must not need the event loop to write, as a pseudo-terminal takes the
    // bytes at once).
    std::string llegir(std::size_t n, int ms)
    {
        std::string rebut;
        const auto fi = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (rebut.size() < n) {
            const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
                fi - std::chrono::steady_clock::now()).count();
            if (resta <= 0)
                break;
            pollfd p{mestre_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(resta)) <= 0)
                continue;
            char buf[512];
            const ssize_t k = ::read(mestre_, buf, sizeof buf);
            if (k <= 0)
                break;
            rebut.append(buf, static_cast<std::size_t>(k));
        }
        return rebut;
    }

    // What the device sent that nobody has read, once the event loop has seen it waiting at the port: a link
    // still reading the port is woken in the same pass and would have taken it. Waits up to `ms` for that pass.
    std::string no_llegit(int ms)
    {
        {
            QEventLoop bucle;
            QSocketNotifier vist(esclau_, QSocketNotifier::Read);
            QObject::connect(&vist, &QSocketNotifier::activated, &bucle, [&] {
                vist.setEnabled(false);
                bucle.quit();
            });
            QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
            bucle.exec();
        }
        QCoreApplication::processEvents(); // what the same pass posted for the others
        std::string r;
        pollfd p{esclau_, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            char buf[512];
            const ssize_t k = ::read(esclau_, buf, sizeof buf);
            if (k <= 0)
                break;
            r.append(buf, static_cast<std::size_t>(k));
        }
        return r;
    }

    // The device goes away: writes on the slave fail from now on.
    void tancar_mestre()
    {
        if (mestre_ >= 0)
            ::close(mestre_);
        mestre_ = -1;
    }

private:
    int mestre_ = -1;
    int esclau_ = -1;
    std::string cami_;
};
