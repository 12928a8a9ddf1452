/*
 * Checks how settings are read from quibolet.ini in the program folder and how the card reader's
 * port is found through a registry backed by quibolet.reg or by the system's serial ports. The
 * fixture points the program at a temporary folder, and the tests rewrite those two files before
 * calling the readers. Scan settings land in a struct the caller owns, while the reader's settings
 * land in the shared ajustos_rfid(), which therefore has to be reset before a test starts. Later
 * tests use a fake sysfs tree and a recorder of program starts.
 */
#include "core/ajustos.h"
#include "platform/programes.h"
#include "platform/registre.h"
#include "support/programes_gravats.h"
#include "support/registre_espia.h"
#include "text/cp1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Replaces the whole file, so a second call leaves nothing of the earlier text. A failed
// ASSERT_TRUE leaves this helper but does not stop the calling test.
void escriure(const QString& cami, const QByteArray& dades)
{
    // QFile creates a file but not its folders, so the parent path must exist first.
    QDir().mkpath(QFileInfo(cami).path());
    QFile f(cami);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dades);
}

class Ajustos : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
        // The reader settings are one shared object, so values left by an earlier test would
        // otherwise show through here.
        ajustos_rfid() = AjustosRfid{};
        // Built before any test writes quibolet.reg, yet the lookups see what reg() writes later,
        // so the store must not be read once and for all at this point.
        registre_ = registre::registre_programa();
    }
    void ini(const QByteArray& text) { escriure(carpeta.path() + QStringLiteral("/quibolet.ini"), text); }
    void reg(const QByteArray& text) { escriure(carpeta.path() + QStringLiteral("/quibolet.reg"), text); }
    QTemporaryDir carpeta;
    // The program's registry (the store in the program folder, then the serial ports).
    std::unique_ptr<registre::Registre> registre_;
};

// The port lookup follows a chain: Count is hexadecimal 0c, which is 12, so the last instance is
// "11"; its text names a key under Enum, whose Device Parameters hold COM7. Four backslashes here
// are two in the file, which the .reg format reads as one. The Prova key holds one value of each
// form the text reader is tried on.
const QByteArray store =
    "REGEDIT4\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\FTDIBUS\\Enum]\r\n"
    "\"Count\"=dword:0000000c\r\n"
    "\"11\"=\"FTDIBUS\\\\VID_0403+PID_6001\\\\0000\"\r\n"
    "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS\\VID_0403+PID_6001\\0000\\Device Parameters]\r\n"
    "\"PortName\"=\"COM7\"\r\n"
    "[HKEY_CURRENT_USER\\Software\\Prova]\r\n"
    "@=\"per defecte\"\r\n"
    "\"u\"=dword:00000001\r\n"
    "\"b\"=hex:0a,ff,\\\r\n  10\r\n"
    "\"buit\"=hex:\r\n"
    "\"cadena\"=hex(2):41,00\r\n";

} // namespace

TEST_F(Ajustos, ScanKeysTakeTheLeadingNumberRoundedToEven)
{
    ini("; comentari\r\n[Scan]\r\nCOLOR = 65280\r\ngruix=3abc\r\ninterval=2.5\r\ntipus=\r\n");
    AjustosEscaneig a;
    // A value set beforehand tells "left unchanged" apart from "set to zero".
    a.tipus = 7;
    llegir_ini_scan(a);
    EXPECT_EQ(a.color, 65280);
    EXPECT_EQ(a.gruix, 3);
    EXPECT_EQ(a.interval, 2);
    EXPECT_EQ(a.tipus, 7); // empty: unchanged
    // The same struct is read into again, so gruix must still be 3 from the first file. 2.5 became
    // 2 above and 3.5 becomes 4 here: halves go to the even neighbour.
    ini("[scan]\r\ninterval=3.5\r\ngruix=99999\r\n");
    llegir_ini_scan(a);
    EXPECT_EQ(a.interval, 4);
    EXPECT_EQ(a.gruix, 3); // out of range: unchanged
}

TEST_F(Ajustos, RfidSectionAndRegistryPortLookup)
{
    ini("[inici]\r\nidioma=catala\r\n");
    // Set to something other than the default, to show that a missing section writes the defaults
    // instead of leaving the fields alone.
    ajustos_rfid().rfid_lector = "KEYBOARDUSB";
    llegir_ini_rfid(*registre_);
    EXPECT_EQ(ajustos_rfid().rfid_lector, "COMM"); // no section
    EXPECT_EQ(ajustos_rfid().rfid_tipus, "");
    EXPECT_EQ(ajustos_rfid().rfid_clau_seguretat, "&H5C");

    reg(store);
    // Port -1 asks for the registry lookup. The trailing letter in 12x makes the key code refused,
    // while 14x for rfid_tipus is cut to 14.
    ini("[RFID]\r\nrfid_lector=keyboardusb\r\nrfid_key_code_i=12x\r\nrfid_key_code_f= 13 \r\nrfid_port=-1\r\n"
        "rfid_tipus=14x\r\nrfid_service=ftdibus\r\nrfid_clau_seguretat=&H3E\r\n");
    ajustos_rfid().rfid_key_code_i = 5;
    llegir_ini_rfid(*registre_);
    EXPECT_EQ(ajustos_rfid().rfid_lector, "keyboardusb");
    EXPECT_EQ(ajustos_rfid().rfid_key_code_i, 5); // not a whole number: kept
    EXPECT_EQ(ajustos_rfid().rfid_key_code_f, 13);
    EXPECT_EQ(ajustos_rfid().rfid_tipus, "14");
    EXPECT_EQ(ajustos_rfid().rfid_clau_seguretat, "&H3E");
    EXPECT_EQ(ajustos_rfid().rfid_port, 7); // Count 12 -> instance "11" -> COM7

    ini("[RFID]\r\nrfid_port=-1\r\nrfid_service=\r\n");
    // This call reads the service name from the settings file itself; with no service, or one the
    // registry does not know, the port is 0.
    EXPECT_EQ(port_rfid_registre(*registre_), 0);
    ini("[RFID]\r\nrfid_port=-1\r\nrfid_service=cap\r\n");
    EXPECT_EQ(port_rfid_registre(*registre_), 0);

    // The spy counts lookups: a port given outright, here 4, must be used without asking the
    // registry at all.
    RegistreEspia espia;
    ini("[RFID]\r\nrfid_port=4\r\nrfid_service=ftdibus\r\n");
    llegir_ini_rfid(espia);
    EXPECT_EQ(ajustos_rfid().rfid_port, 4);
    EXPECT_EQ(espia.consultes, 0);
}

TEST_F(Ajustos, RegistryValuesAsText)
{
    reg(store);
    using namespace std::string_literals;
    EXPECT_EQ(llegir_valor_registre(*registre_, "hkey_current_user", "Software\\PROVA", "u"), "dword:00000001");
    // The continued line is joined to the first, and the digits come back in upper case.
    EXPECT_EQ(llegir_valor_registre(*registre_, "HKEY_CURRENT_USER", "Software\\Prova", "b"), "hex:0A,FF,10");
    EXPECT_EQ(llegir_valor_registre(*registre_, "HKEY_CURRENT_USER", "Software\\Prova", "buit"), "hex");
    // An empty name reads the key's default value. Text values come back with a closing NUL, so
    // the s suffix is needed: a plain literal would end before it.
    EXPECT_EQ(llegir_valor_registre(*registre_, "HKEY_CURRENT_USER", "Software\\Prova", ""), "per defecte\0"s);
    EXPECT_EQ(llegir_valor_registre(*registre_, "HKEY_LOCAL_MACHINE",
                                    "SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS\\VID_0403+PID_6001\\0000\\Device Parameters",
                                    "PortName"),
              "COM7\0"s);
    EXPECT_EQ(llegir_valor_registre(*registre_, "HKEY_CURRENT_USER", "Software\\Prova", "cadena"), ""); // another type
    EXPECT_EQ(llegir_valor_registre(*registre_, "HKEY_CLASSES_ROOT", "Software\\Prova", "u"), "");
    EXPECT_EQ(llegir_valor_registre(*registre_, "HKEY_CURRENT_USER", "Software\\Prova", "cap"), "");
}

TEST_F(Ajustos, SerialPortsOfADriverFromSysfs)
{
    QTemporaryDir sys;
    // Lays out one port as sysfs does: class/tty/<name>/device links to the device folder, whose
    // driver link ends in the driver's name. The folders come first because a link cannot be made
    // in a missing one.
    auto tty = [&](const char* nom, const char* driver) {
        const QString dev = sys.path() + QStringLiteral("/devices/") + QLatin1String(nom);
        const QString drv = sys.path() + QStringLiteral("/bus/drivers/") + QLatin1String(driver);
        QDir().mkpath(dev);
        QDir().mkpath(drv);
        QDir().mkpath(sys.path() + QStringLiteral("/class/tty/") + QLatin1String(nom));
        ASSERT_TRUE(QFile::link(drv, dev + QStringLiteral("/driver")));
        ASSERT_TRUE(QFile::link(dev, sys.path() + QStringLiteral("/class/tty/") + QLatin1String(nom) + QStringLiteral("/device")));
    };
    tty("ttyUSB0", "cp210x");
    tty("ttyUSB10", "ftdi_sio");
    // Made after ttyUSB10 on purpose: instances go by number, so ttyUSB2 is 0 and ttyUSB10 is 1,
    // where text order would swap them.
    tty("ttyUSB2", "ftdi_sio");
    tty("ttyS0", "serial8250");
    auto c = std::make_unique<registre::RegistreCompost>();
    c->afegir(std::make_unique<registre::RegistreSerie>(sys.path()));
    // Replaces the fixture's registry, so the serial ports are the sole source in this test.
    registre_ = std::move(c);
    ini("[RFID]\r\nrfid_port=-1\r\nrfid_service=FTDI_SIO\r\n");
    using namespace std::string_literals;
    const std::string enumera = "SYSTEM\\CurrentControlSet\\Services\\ftdi_sio\\Enum";
    EXPECT_EQ(llegir_valor_registre(*registre_, "HKEY_LOCAL_MACHINE", enumera, "Count"), "dword:00000002");
    EXPECT_EQ(llegir_valor_registre(*registre_, "HKEY_LOCAL_MACHINE", enumera, "1"), "TTY\\ttyUSB10\0"s);
    llegir_ini_rfid(*registre_);
    EXPECT_EQ(ajustos_rfid().rfid_port, 11); // the last instance, ttyUSB10
    EXPECT_EQ(registre::cami_port(11, fitxer_ajustos()), QStringLiteral("/dev/ttyUSB10"));
    // Port numbers keep device families apart: ttyUSB10 is 11, ttyACM0 is 65 and ttyS1 is 130. A
    // name of no known family gives 0.
    EXPECT_EQ(registre::port_de_tty("ttyACM0"), 65);
    EXPECT_EQ(registre::port_de_tty("ttyS1"), 130);
    EXPECT_EQ(registre::port_de_tty("tty1"), 0);
    // The settings file names another device for a port (a pseudo-terminal in tests).
    ini("[ports]\r\nCOM11=/dev/pts/9\r\n");
    EXPECT_EQ(registre::cami_port(11, fitxer_ajustos()), QStringLiteral("/dev/pts/9"));
}

TEST_F(Ajustos, MorixStartsFromItsInstallEntryOnly)
{
    programes::ProgramesGravats gravats;
    // With no install entry the result is 0 and the recorder must see no start.
    EXPECT_EQ(engegar_morix(*registre_, gravats), 0);
    EXPECT_TRUE(gravats.crides.empty());

    QTemporaryDir morix;
    escriure(morix.path() + QStringLiteral("/bin/Morix.exe"), "#!/bin/sh\nsleep 30\n");
    QFile(morix.path() + QStringLiteral("/bin/Morix.exe")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QByteArray carpeta = morix.path().toUtf8();
    // The path is stored in Windows form, each slash as an escaped backslash. The expected path
    // below has slashes again, so the code under test has to translate it back.
    carpeta.replace('/', "\\\\");
    reg("REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Morix_is1]\r\n"
        "\"Inno Setup: App Path\"=\"" + carpeta + "\"\r\n");
    EXPECT_EQ(engegar_morix(*registre_, gravats), 1);
    ASSERT_EQ(gravats.crides.size(), 1u);
    EXPECT_EQ(gravats.crides[0].cami, morix.path() + QStringLiteral("/bin/Morix.exe"));
}
