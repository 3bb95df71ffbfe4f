#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "persistence/KeystoreValues.h"
#include "progress/CarData.h"

namespace df {

/// The twenty cars, the one in use, the one being progressed towards, and the car upgrade
/// steps that raise the level gem reward. Car 0 is always owned.
class CarsData {
public:
    static constexpr int CarsAmount = 20;
    static constexpr int Version = 1;
    static const char* const CarIdNames[CarsAmount];

    CarsData();

    /// An unknown id throws std::out_of_range.
    CarData& FindCar(int id);
    CarData* TryFindCar(int id);
    const std::vector<CarData*>& GetCars() const { return _carsList; }
    /// "--" for an id outside the table.
    static std::string GetCarName(int id);

    int GetSelectedCarId() const { return _selectedCar.GetValue(); }
    CarData& GetSelectedCar();
    void SetSelectedCar(int id) { _selectedCar.SetValue(id); }
    void SetSelectedCar(const CarData& car) { SetSelectedCar(car.Id); }

    /// The car with the id stored under "NextTargetCar" (a damaged id reads as the car after
    /// the selected one).
    CarData& GetNextTargetCar();
    void SetNextTargetCar(int id) { _nextTargetCar.SetValue(id); }
    /// The first LOCKED car in id order; when none is locked, the one after the current target.
    void ChangeNextTargetCar();

    /// Pending + 1, held at the int's end.
    void IncrementGemsIncreasePendingSteps();
    void ConsumeGemsIncreasePendingSteps();
    bool HasPendingUpgrades() const { return _gemsIncreaseStepsPending.GetValue() > 0; }
    int GetGemsIncreaseStepsApproved() const { return _gemsIncreaseStepsApproved.GetValue(); }
    int GetGemsIncreaseStepsPending() const { return _gemsIncreaseStepsPending.GetValue(); }
    /// carGemsRatioStep x approved steps (0.05 is 5 %), from the current settings.
    float GetGemsIncreaseRate() const;
    float GetGemsIncreaseRateForNextCar() const;

private:
    KeystoreNonNegativeIntValue _selectedCar;
    KeystoreNonNegativeIntValue _gemsIncreaseStepsApproved;
    KeystoreNonNegativeIntValue _gemsIncreaseStepsPending;
    KeystoreNonNegativeIntValue _version;
    KeystoreNonNegativeIntValue _nextTargetCar;
    std::map<int, std::unique_ptr<CarData>> _cars;
    std::vector<CarData*> _carsList;
};

}  // namespace df
