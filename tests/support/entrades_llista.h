#pragma once
// The entries a list or a combo box shows, as Windows-1252 bytes, first to last.
#include "text/cp1252.h"

#include <QComboBox>
#include <QListWidget>

#include <string>
#include <vector>

inline std::vector<std::string> entrades(const QListWidget* l)
{
    std::vector<std::string> v;
    for (int i = 0; i < l->count(); ++i)
        v.push_back(cp1252::de_qstring(l->item(i)->text()));
    return v;
}

inline std::vector<std::string> entrades(const QComboBox* c)
{
    std::vector<std::string> v;
    for (int i = 0; i < c->count(); ++i)
        v.push_back(cp1252::de_qstring(c->itemText(i)));
    return v;
}
