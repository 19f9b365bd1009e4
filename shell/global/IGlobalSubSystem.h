#pragma once

namespace Quellmoor::Global
{

// A subsystem the root object owns and drives for the whole run. The root object calls, in this
// order: PreInit once at registration, Init once after every manager exists, PostInit once after the
// build information is read, Tick each frame for the ticked ones (with the frame's game-time
// delta), then PreShutdown for every subsystem followed by Shutdown for every subsystem.
class IGlobalSubSystem
{
public:
    virtual ~IGlobalSubSystem() = default;

    virtual void PreInit() = 0;
    virtual void Init() = 0;
    virtual void PostInit() = 0;
    virtual void Tick(float i_fTimeDelta) = 0;
    virtual void PreShutdown() = 0;
    virtual void Shutdown() = 0;
};

} // namespace Quellmoor::Global
