#pragma once
// The real dialogs: Qt's own (never the desktop's native ones, so that every platform behaves alike and tests can
// drive them).
#include "platform/dialegs.h"

#include <QColor>

class DialegsQt : public Dialegs {
public:
    std::optional<uint32_t> color(QWidget* propietari, std::optional<uint32_t> inicial) override;
    bool lletra(QWidget* propietari, LletraDialeg& lletra) override;
    QString obrir(QWidget* propietari, const std::string& titol, const std::string& carpeta,
                  const std::string& filtre, bool ha_d_existir) override;
    QString desar(QWidget* propietari, const std::string& titol, const std::string& carpeta,
                      const std::string& filtre, const std::string& nom) override;
};

namespace dialegs {
// Object names that tests use to find the parts of the font dialog.
inline constexpr const char* nom_dialeg_lletra = "dialeg_lletra";
inline constexpr const char* nom_triador_lletra = "triador_lletra";
inline constexpr const char* nom_boto_color = "color_text";
// The smallest and largest point sizes offered.
inline constexpr int punts_minims = 10;
inline constexpr int punts_maxims = 72;

QColor a_qcolor(uint32_t colorref);
uint32_t de_qcolor(const QColor& c);
} // namespace dialegs
