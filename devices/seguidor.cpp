#include "devices/seguidor.h"

int16_t moviment_zeb(Seguidor& seguidor, TrackerHandle tracker)
{
    seguidor.ZEBCaptureFrame(tracker, 640, 480);
    int32_t amplada = 640;
    int32_t alcada = 480;
    seguidor.ZEBGetFrameSize(tracker, amplada, alcada);
    return seguidor.ZEBCalculateMovement(tracker) == 0 ? 1 : 0;
}
