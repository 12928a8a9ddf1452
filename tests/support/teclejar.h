#pragma once
// Types a text into a widget key by key, through the same key events a keyboard gives (QTest::keyClicks only
// knows the ASCII keys; a layout's other characters come as a key event that carries the character's text).
#include <QString>
#include <QTest>
#include <QWidget>

inline void teclejar(QWidget* w, const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        const QString lletra = QString::fromUcs4(&c, 1);
        if (c < 0x80)
            QTest::keyClicks(w, lletra);
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, lletra, Qt::NoModifier);
    }
}
