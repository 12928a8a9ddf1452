#include "devices/serveis_dispositius.h"
#include "support/dispositius_fals.h"
#include "support/receptor_gravat.h"

#include <gtest/gtest.h>

// With nothing connected every start is a refusal, never a success, and nothing else happens.
TEST(ServeisDispositius, SenseDispositiusCadaEngegadaEsUnRefus)
{
    ServeisDispositius d;
    EXPECT_FALSE(d.motor().IniciarReconeixement().has_value());
    EXPECT_FALSE(d.motor().IniciarCapturaNivellDeSo(nullptr).has_value());
    EXPECT_FALSE(d.motor().IniciarUnitReconeixementDeSonsSenseQuadreInicial(nullptr, 2, "A,I").has_value());
    EXPECT_FALSE(d.motor().CopiarSonsQueSeReconeixerALaCarpeta());
    EXPECT_EQ(d.motor().NumeroVersio(), 0.0f);
    EXPECT_FALSE(d.nivell_so().engegar_nivell_so(nullptr).has_value());
    EXPECT_LT(d.seguidor().ZEBCreate(), 1);
    EXPECT_EQ(d.seguidor().ZEBInitializeWebcam(0, 0, 0, 0), -1);
    EXPECT_EQ(d.seguidor().ZEBGetPixelsNoZero(0, 1, 1, 10, 10), 0);
    EXPECT_TRUE(d.seguidor().ZEBGetWindowsPicture(0, 2, 0).isNull());
    EXPECT_EQ(moviment_zeb(d.seguidor(), 0), 0);
    EXPECT_EQ(d.marcador_color().obrir_captura(nullptr), 0);
    EXPECT_EQ(d.iniciar_mrx(0), 0);
    EXPECT_EQ(d.estat().estat_webcam, 1);
    EXPECT_EQ(d.obrir_lector_rfid("1", "9600,n,8,1"), 255);
    EXPECT_EQ(d.estat().estat_lector_rfid, 0);
    EXPECT_FALSE(d.joysticks().joystick_registrar(1));
    EXPECT_EQ(d.joysticks().joystick_estat(1), "");
    // Nothing from outside reaches anyone until the player sets its receiver.
    d.receptor().datagrama_xarxa({"Be_xarxa", 0, 0, "x"});
    d.receptor().nivell_so(40);
}

// The colour library is not tried again once the webcam failed; an open reader is not opened twice.
TEST(ServeisDispositius, LEstatCompartitGuardaLesEngegades)
{
    DispositiusFals d;
    d.marcador_fals().resultat_mrx = 0;
    EXPECT_EQ(d.iniciar_mrx(3), 0);
    EXPECT_EQ(d.estat().estat_webcam, 1);
    d.marcador_fals().resultat_mrx = 1;
    EXPECT_EQ(d.iniciar_mrx(3), 0);
    EXPECT_EQ(std::count(d.registre.begin(), d.registre.end(), "iniciar_mrx 3"), 1);

    d.estat().estat_webcam = 0;
    EXPECT_EQ(d.iniciar_mrx(2), 1);
    EXPECT_EQ(d.estat().estat_webcam, 0);

    EXPECT_EQ(d.obrir_lector_rfid("3", "9600,n,8,1"), 0);
    EXPECT_EQ(d.estat().estat_lector_rfid, 1);
    EXPECT_EQ(d.obrir_lector_rfid("3", "9600,n,8,1"), 1);
    d.tancar_lector_rfid();
    EXPECT_EQ(d.estat().estat_lector_rfid, 0);
    EXPECT_EQ(d.registre, (RegistreCrides{"iniciar_mrx 3", "iniciar_mrx 2", "obrir_lector_rfid 3 9600,n,8,1",
                                          "tancar_lector_rfid"}));
}

// A device installed over another replaces it; nullptr puts "nothing connected" back.
TEST(ServeisDispositius, InstallarIRetirarUnDispositiu)
{
    ServeisDispositius d;
    RegistreCrides registre;
    d.instal_lar(std::make_unique<SeguidorFals>(registre));
    EXPECT_EQ(d.seguidor().ZEBCreate(), 1);
    d.instal_lar(std::unique_ptr<Seguidor>());
    EXPECT_EQ(d.seguidor().ZEBCreate(), 0);
    EXPECT_EQ(registre, RegistreCrides{"ZEBCreate"});

    ReceptorGravat receptor;
    d.posar_receptor(&receptor);
    d.receptor().datagrama_xarxa({"Estimul_servidor", 1, 1, ""});
    d.posar_receptor(nullptr);
    d.receptor().datagrama_xarxa({"Be_xarxa", 0, 0, "perdut"});
    ASSERT_EQ(receptor.xarxa.size(), 1u);
    EXPECT_EQ(receptor.xarxa[0].resultat, "Estimul_servidor");
}

// One movement step: the frame at 640 × 480, its size, then the motion; 1 only when the motion was computed.
TEST(ServeisDispositius, PasDeMoviment)
{
    RegistreCrides registre;
    SeguidorFals s(registre);
    s.resultat_moviment = 0;
    EXPECT_EQ(moviment_zeb(s, 7), 1);
    EXPECT_EQ(registre, (RegistreCrides{"ZEBCaptureFrame 7 640 480", "ZEBGetFrameSize 7", "ZEBCalculateMovement 7"}));
    s.resultat_moviment = -1;
    EXPECT_EQ(moviment_zeb(s, 7), 0);
}

// The devices' part of a new exercise: the level and recognition hooks given back while no engine is loaded, the
// card code cleared, the joysticks registered at sensitivity 1 up to the first that does not answer (only while
// none is counted), the webcam's unset timings and thresholds to their defaults (a set one kept), and outside a
// run the sound patterns marked not ready.
TEST(ServeisDispositius, UnExerciciNouReiniciaLaPartDelsDispositius)
{
    DispositiusFals d;
    struct DosJoysticks : SenseJoysticks {
        std::vector<int> registrats;
        bool joystick_registrar(int n) override
        {
            registrats.push_back(n);
            return n < 3; // two joysticks answer
        }
    };
    auto joysticks = std::make_unique<DosJoysticks>();
    DosJoysticks& j = *joysticks;
    d.instal_lar(std::move(joysticks));
    d.dispositius().patrons_preparats = -1;
    d.dispositius().codi_targeta = "0123";
    d.webcam().zeb_sensi = 7;
    d.webcam().wc_modus = 1;
    d.webcam().moviment_zones = {0, 40, 12};

    d.nou_exercici(false);
    EXPECT_TRUE(d.ha_cridat("restaurar_procediments"));
    EXPECT_TRUE(d.ha_cridat("restaurar_procediments_sons"));
    EXPECT_TRUE(d.dispositius().codi_targeta.empty());
    EXPECT_EQ(j.registrats, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(d.dispositius().sensibilitat_joystick, (std::array<int16_t, 5>{0, 1, 1, 1, 0}));
    EXPECT_EQ(d.webcam().zeb_sensi, 7);
    EXPECT_EQ(d.webcam().zeb_precis, 80);
    EXPECT_EQ(d.webcam().zeb_retard, 100);
    EXPECT_EQ(d.webcam().wc_retard, 100);
    EXPECT_EQ(d.webcam().wc_modus, 0);
    EXPECT_TRUE(d.webcam().moviment_zones.empty()); // measured in the old exercise's zones
    EXPECT_EQ(d.dispositius().patrons_preparats, 0);

    // During a run the patterns stay ready; with an engine loaded the hooks stay; counted joysticks stay.
    d.registre.clear();
    j.registrats.clear();
    d.dispositius().patrons_preparats = -1;
    d.dispositius().versio_motor_sons = 89;
    d.dispositius().n_joysticks = 2;
    d.nou_exercici(true);
    EXPECT_EQ(d.dispositius().patrons_preparats, -1);
    EXPECT_TRUE(d.registre.empty());
    EXPECT_TRUE(j.registrats.empty());
}

// A loaded exercise's folder reaches the stations only from the network server; pattern folders open in the
// recogniser.
TEST(ServeisDispositius, CarregaIPatronsDelFitxer)
{
    DispositiusFals d;
    d.exercici_carregat("/ex/");
    EXPECT_FALSE(d.ha_cridat("enviar_xarxa SERVIDOR|Load|/ex/"));
    d.dispositius().servidor_xarxa = -1;
    d.exercici_carregat("/ex/");
    EXPECT_TRUE(d.ha_cridat("enviar_xarxa SERVIDOR|Load|/ex/"));
    d.reconeixement_fals().resultat_obrir = true;
    EXPECT_TRUE(d.obrir_patrons("/ex/sons.pat"));
    EXPECT_TRUE(d.ha_cridat("obrir_patrons_carpeta /ex/sons.pat"));
}
