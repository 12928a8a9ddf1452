#pragma once
// Answers the program's real message boxes as a teacher does: each box stays up for a while (the teacher reads
// it, the mouse button may still be held on what raised it), then one of its buttons is clicked. Every box's
// text is kept. A box with no answer left gets Cancel; past `limit` boxes `prou` runs once (to end what keeps
// raising them) and every box is closed, so that a faulty loop of questions still ends.
#include "support/espera_carrega.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class RespostesCaixes {
public:
    explicit RespostesCaixes(std::deque<QMessageBox::StandardButton> respostes = {}, int lectura_ms = 700,
                             int limit = 20, std::function<void()> prou = {})
        : respostes(std::move(respostes)), lectura_ms_(lectura_ms), limit_(limit), prou_(std::move(prou))
    {
        temporitzador_.setInterval(10);
        QObject::connect(&temporitzador_, &QTimer::timeout, [this] { mirar(); });
        temporitzador_.start();
    }

    // Waits, dispatching, until no box has been up for `quiet_ms` (stretched with the machine's load: a busy
    // machine may bring the next box late, and a spell too short would end the wait before it).
    void esperar(int quiet_ms = 300)
    {
        const int calma_ms = prova::espera_ms(quiet_ms);
        QElapsedTimer calma;
        calma.start();
        while (calma.elapsed() < calma_ms) {
            QTest::qWait(10);
            if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                calma.restart();
        }
    }

    std::deque<QMessageBox::StandardButton> respostes;
    std::vector<std::string> textos;

private:
    void mirar()
    {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa)
            return;
        if (caixa != actual_) {
            actual_ = caixa;
            textos.push_back(caixa->text().toStdString());
            rellotge_.start();
            return;
        }
        if (rellotge_.elapsed() < lectura_ms_)
            return;
        if (static_cast<int>(textos.size()) > limit_) {
            if (prou_) {
                auto p = std::move(prou_);
                prou_ = {};
                p();
            }
            actual_ = nullptr;
            caixa->reject();
            return;
        }
        QMessageBox::StandardButton r = QMessageBox::Cancel;
        if (!respostes.empty()) {
            r = respostes.front();
            respostes.pop_front();
        }
        actual_ = nullptr;
        if (QAbstractButton* b = caixa->button(r))
            QTest::mouseClick(b, Qt::LeftButton);
        else
            caixa->reject();
    }

    QTimer temporitzador_;
    QPointer<QMessageBox> actual_;
    QElapsedTimer rellotge_;
    int lectura_ms_;
    int limit_;
    std::function<void()> prou_;
};
