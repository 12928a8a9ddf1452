#pragma once
// The exercise's background picture as the zone editor's menu asks for it: the window that opened the action
// dialog chooses it its own way (the planning window through its background button, which also rescales the
// zones). Without one, the dialog offers the media chooser itself.
class FonsZones {
public:
    virtual void triar_fons_zones() = 0;

protected:
    ~FonsZones() = default;
};
