// An element with a temperature: Temperature::Cold or Temperature::Hot.
#pragma once

namespace korrin {

class IThermal {
public:
    virtual ~IThermal() = default;
    virtual int Temperature() const = 0;
    virtual void SetTemperature(int temperature) = 0;
};

} // namespace korrin
