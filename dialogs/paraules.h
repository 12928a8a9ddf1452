#pragma once
// The zone-text dialog: a text and the place where it shows (the top, the centre, the foot or a random place of
// the screen or of a zone). Its answer is a positioned text, the position word in upper case, "_" and the text,
// written into the text box it was given (the order-cell window's Text1); exec() tells whether it wrote one.
#include "platform/controls.h"
#include "platform/formularis.h"

#include <QDialog>

#include <string>

struct Model;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The answer for a position and a text: the position in upper case, "_", the text.
std::string text_posicionat(std::string_view posicio, std::string_view text);

class paraules : public QDialog {
    Q_OBJECT
public:
    // `desti` receives the answer on Acceptar; nothing else is written there.
    paraules(Model& model, QLineEdit* desti, QWidget* propietari = nullptr);
    ~paraules() override;

    // 0 Cancel·lar: closes (rejected), nothing written. 1 Acceptar: with a text, writes the answer and closes
    // accepted; without one, closes as Cancel·lar does.
    void Command1_Click(int index);

    QPlainTextEdit* Text1() const { return Text1_; }
    QComboBox* Combo1() const { return Combo1_; }
    QPushButton* Command1(int index) const { return Command1_(index); }
    // The text of Text1 with its line breaks as CR LF, Windows-1252.
    std::string text() const;
    void posar_text(std::string_view text);
    void posar_posicio(std::string_view posicio);

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Model& m_;
    QLineEdit* desti_;
    formularis::RegistreFormulari registre_;
    QPlainTextEdit* Text1_ = nullptr;
    QComboBox* Combo1_ = nullptr;
    MatriuControls<QPushButton> Command1_{"Command1"};
};
