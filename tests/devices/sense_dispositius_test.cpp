#include "devices/serveis_dispositius.h"

#include <gtest/gtest.h>

// Without the device libraries every start is a refusal, never a success.
TEST(SenseDispositius, CadaEngegadaEsUnRefus)
{
    auto d = serveis_sense_dispositius();
    EXPECT_FALSE(d->motor().IniciarReconeixement().has_value());
    EXPECT_FALSE(d->motor().IniciarCapturaNivellDeSo(nullptr).has_value());
    EXPECT_FALSE(d->engegar_nivell_so(nullptr).has_value());
    EXPECT_LT(d->seguidor().ZEBCreate(), 1);
    EXPECT_EQ(d->seguidor().ZEBInitializeWebcam(0, 0, 0, 0), -1);
    EXPECT_EQ(d->obrir_captura(nullptr), 0);
    EXPECT_EQ(d->iniciar_mrx(0), 0);
    EXPECT_EQ(d->estat().estat_webcam, 1);
    EXPECT_EQ(d->obrir_lector_rfid("1", "9600,n,8,1"), 255);
    EXPECT_EQ(d->estat().estat_lector_rfid, 0);
    EXPECT_FALSE(d->joystick_registrar(1));
}
