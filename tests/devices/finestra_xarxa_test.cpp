// The chat window offscreen, with a second station on loopback (unicast 127.0.0.3 <-> 127.0.0.2).
#include "devices/finestra_xarxa.h"

#include "core/model.h"
#include "devices/serveis_dispositius.h"
#include "platform/finestres.h"
#include "platform/obridors.h"
#include "text/cp1252.h"
#include "support/espera_carrega.h"
#include "support/port_lliure.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QUdpSocket>

namespace {

xarxa::Transport transport(const char* lligada, const char* desti, uint16_t port)
{
    xarxa::Transport t;
    t.adreca = QHostAddress(QString::fromLatin1(lligada));
    t.difusio = QHostAddress(QString::fromLatin1(desti));
    t.port = port;
    return t;
}

QStringList textos(const QListWidget* l)
{
    QStringList s;
    for (int i = 0; i < l->count(); ++i)
        s << l->item(i)->text();
    return s;
}

} // namespace

TEST(FXARXA, XatAmbUnaAltraEstacio)
{
    const uint16_t p = port_lliure();
    ASSERT_NE(p, 0);
    EstatConnexions con;
    EstatDispositius dispositius;
    con.nom_xarxa = "vell";
    Model m;
    FXARXA w(con, dispositius, m, transport("127.0.0.3", "127.0.0.2", p));
    w.show();
    EXPECT_EQ(w.windowTitle(), QString());
    EXPECT_FALSE(w.BtnConectar->isEnabled());
    EXPECT_FALSE(w.TxtChat->isEnabled());
    EXPECT_FALSE(w.LstUser->isEnabled());

    std::string nom_altre = "anna";
    int16_t servidor = 0;
    xarxa::Estacio altra(nom_altre, servidor, [](int16_t, int16_t) { return true; });
    altra.posar_transport(transport("127.0.0.2", "127.0.0.3", p));
    std::vector<std::string> xat_altra;
    altra.posar_receptor([&](const xarxa::Rebut& r) { xat_altra.insert(xat_altra.end(), r.xat.begin(), r.xat.end()); });
    altra.connectar("anna");

    QTest::keyClicks(w.TxtNick, QStringLiteral("pep"));
    EXPECT_TRUE(w.BtnConectar->isEnabled());
    QTest::mouseClick(w.BtnConectar, Qt::LeftButton);
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" [pep]"));
    EXPECT_EQ(con.nom_xarxa, "pep");
    EXPECT_FALSE(w.TxtNick->isEnabled());
    EXPECT_FALSE(w.BtnConectar->isEnabled());
    EXPECT_TRUE(w.BtnDesconectar->isEnabled());
    EXPECT_TRUE(w.TxtChat->isEnabled());
    EXPECT_TRUE(w.BtnEnviar->isEnabled());
    // The other station hears "User" and answers "Conc".
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.LstUser->count() == 1; }, prova::espera_ms(5000)));
    EXPECT_EQ(textos(w.LstUser), QStringList{QStringLiteral("anna")});
    EXPECT_EQ(xat_altra, std::vector<std::string>{"Se ha conectado pep"});

    w.TxtChat->setFocus();
    w.TxtChat->insert(QStringLiteral("hola què tal"));
    QTest::keyClick(w.TxtChat, Qt::Key_Return);
    EXPECT_TRUE(w.TxtChat->text().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return xat_altra.size() == 2; }, prova::espera_ms(5000)));
    EXPECT_EQ(xat_altra[1].substr(8), " pep> hola qu\xE8 tal");

    altra.enviar("anna> bon dia");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.LstChat->count() == 1; }, prova::espera_ms(5000)));
    EXPECT_TRUE(w.LstChat->item(0)->text().endsWith(QStringLiteral(" anna> bon dia")));
    if (const QByteArray f = qgetenv("QUIBOLET_CAPTURA_XAT"); !f.isEmpty())
        w.grab().save(QString::fromLocal8Bit(f));

    // Disconnecting tells the other station and gives the controls back.
    QTest::mouseClick(w.BtnDesconectar, Qt::LeftButton);
    EXPECT_EQ(w.windowTitle(), QString());
    EXPECT_TRUE(w.TxtNick->isEnabled());
    EXPECT_FALSE(w.TxtChat->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return xat_altra.size() == 3; }, prova::espera_ms(5000)));
    EXPECT_EQ(xat_altra[2], "pep ha desconectado.");

    // Connected again, closing the window says "Quit" to the others.
    QTest::mouseClick(w.BtnConectar, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return xat_altra.size() == 4; }, prova::espera_ms(5000)));
    w.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return xat_altra.size() == 5; }, prova::espera_ms(5000)));
    EXPECT_EQ(xat_altra[4], cp1252::de_utf8("pep ha cerrado la aplicación."));
    EXPECT_TRUE(altra.estacions().usuaris.empty());
    altra.desconnectar("anna");
}

// A chat window destroyed while connected (with the main window, at the program's end) still says "Quit".
TEST(FXARXA, DestruidaConnectadaDiuQuit)
{
    const uint16_t p = port_lliure();
    ASSERT_NE(p, 0);
    EstatConnexions con;
    EstatDispositius dispositius;
    Model m;
    std::string nom_altre = "anna";
    int16_t servidor = 0;
    xarxa::Estacio altra(nom_altre, servidor, [](int16_t, int16_t) { return true; });
    altra.posar_transport(transport("127.0.0.2", "127.0.0.3", p));
    std::vector<std::string> xat_altra;
    altra.posar_receptor([&](const xarxa::Rebut& r) { xat_altra.insert(xat_altra.end(), r.xat.begin(), r.xat.end()); });
    altra.connectar("anna");
    {
        FXARXA w(con, dispositius, m, transport("127.0.0.3", "127.0.0.2", p));
        w.TxtNick->setText(QStringLiteral("pep"));
        w.BtnConectar_Click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return xat_altra.size() == 1; }, prova::espera_ms(5000)));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return xat_altra.size() == 2; }, prova::espera_ms(5000)));
    EXPECT_EQ(xat_altra[1], cp1252::de_utf8("pep ha cerrado la aplicación."));
    altra.desconnectar("anna");
}

// Leaving is told where the announcement went, not to the station that last got a "Conc" reply: a third
// station's "User" drew the last reply, and the first one still hears "Quit" (closing) or "DisC" (the button)
// and drops the name. (Loopback unicast stands in for the broadcast address: each station's "broadcast" is
// the address the chat window announces itself to.)
TEST(FXARXA, QuitIDisCVanOnVaUser)
{
    struct Cas {
        const char* nom;
        bool tancar;
        const char* linia;
    };
    const Cas casos[] = {{"close", true, "pep ha cerrado la aplicación."},
                         {"disconnect", false, "pep ha desconectado."}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        const uint16_t p = port_lliure();
        ASSERT_NE(p, 0);
        EstatConnexions con;
        EstatDispositius dispositius;
        Model m;
        int16_t servidor = 0;
        std::string nom_b = "anna", nom_c = "joan";
        xarxa::Estacio b(nom_b, servidor, [](int16_t, int16_t) { return true; });
        b.posar_transport(transport("127.0.0.2", "127.0.0.3", p));
        std::vector<std::string> xat_b;
        b.posar_receptor([&](const xarxa::Rebut& r) { xat_b.insert(xat_b.end(), r.xat.begin(), r.xat.end()); });
        b.connectar("anna");
        xarxa::Estacio e(nom_c, servidor, [](int16_t, int16_t) { return true; });
        e.posar_transport(transport("127.0.0.4", "127.0.0.3", p));

        FXARXA w(con, dispositius, m, transport("127.0.0.3", "127.0.0.2", p));
        w.show();
        QTest::keyClicks(w.TxtNick, QStringLiteral("pep"));
        QTest::mouseClick(w.BtnConectar, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.LstUser->count() == 1; }, prova::espera_ms(5000)));
        // The third station announces itself to the window, which answers it last.
        e.connectar("joan");
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.LstUser->count() == 2 && e.estacions().usuaris.size() == 1; },
                                    prova::espera_ms(5000)));
        ASSERT_EQ(b.estacions().usuaris.size(), 1u);
        EXPECT_EQ(b.estacions().usuaris[0].first, "pep");

        if (c.tancar)
            w.close();
        else
            QTest::mouseClick(w.BtnDesconectar, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return b.estacions().usuaris.empty(); }, prova::espera_ms(5000)))
            << "the first station still lists the one that left";
        ASSERT_FALSE(xat_b.empty());
        EXPECT_EQ(xat_b.back(), cp1252::de_utf8(c.linia));
        b.desconnectar("anna");
        e.desconnectar("joan");
    }
}

// The menu's opener shows one chat window, without blocking, counted among the loaded windows.
TEST(FXARXA, LObridorEnMostraUna)
{
    ObridorsFinestres obridors;
    ServeisDispositius d;
    Model m;
    registrar_fxarxa(obridors, d, m, [] { return xarxa::Transport{}; });
    const int abans = RegistreFinestres::actual().comptar();
    obridors.obrir("FXARXA", nullptr, false);
    obridors.obrir("FXARXA", nullptr, false);
    EXPECT_EQ(RegistreFinestres::actual().comptar(), abans + 1);
    QWidget* w = nullptr;
    for (QWidget* x : RegistreFinestres::actual().carregades())
        if (x->objectName() == QStringLiteral("FXARXA"))
            w = x;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // Never connected: closing sends nothing.
    w->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return RegistreFinestres::actual().comptar() == abans; },
                                prova::espera_ms(5000)));
    EXPECT_EQ(RegistreFinestres::actual().comptar(), abans);
}
