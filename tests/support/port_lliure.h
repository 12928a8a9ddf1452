#pragma once
// A UDP port that is free now (0 when none could be bound), for a test's own stations.
#include <QHostAddress>
#include <QUdpSocket>

#include <cstdint>

inline uint16_t port_lliure()
{
    QUdpSocket s;
    return s.bind(QHostAddress::AnyIPv4, 0) ? s.localPort() : 0;
}
