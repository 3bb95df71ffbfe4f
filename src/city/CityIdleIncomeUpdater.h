#pragma once

namespace df {

class CityData;

/// The city's idle-income clock: run once a frame in either scene, it moves every earning
/// slot's cycle on by the real time passed since its last refresh.
class CityIdleIncomeUpdater {
public:
    explicit CityIdleIncomeUpdater(CityData& data) : _data(data) {}
    void Update();

private:
    CityData& _data;
};

}  // namespace df
