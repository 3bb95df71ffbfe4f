/*
 * Owns the car objects and the stored ids and step counts that tie them together. The constructor
 * loads the cars, then repairs the save so that car 0 and the selected car are PLAYABLE; the
 * getters for the selected and target car still fall back to a valid one when a stored id matches
 * none. Upgrade steps wait as pending until they are consumed into approved, and only approved
 * ones count in the current gem rate.
 */
#include "progress/CarsData.h"

#include <stdexcept>

#include "progress/EconomyMath.h"
#include "sdk/Mavlo.h"

namespace df {
namespace {
// Wide, so a damaged stored id at the int's end still wraps instead of overflowing.
int Wrap(int64_t id) { return static_cast<int>(((id % CarsData::CarsAmount) + CarsData::CarsAmount) % CarsData::CarsAmount); }
}  // namespace

// The position is the car id, and that id is part of each car's storage keys, so reordering the
// names would attach them to other cars' progress.
const char* const CarsData::CarIdNames[CarsAmount] = {
    "pickup", "truck", "police", "retro",     "doggy",    "hot",     "pricep", "kareta", "trall", "hippie",
    "rolls",  "tuktuk", "beetle", "rocket", "christmas", "xmascar", "jungle", "fruit",  "water", "underground"};

CarsData::CarsData()
    : _selectedCar("SelectedCar", 0),
      _gemsIncreaseStepsApproved("GemsIncreaseStepsApproved", 0),
      _gemsIncreaseStepsPending("GemsIncreaseStepsPending", 0),
      _version("CarsDataVersion", 0),
      // The default only matters when the key is absent.
      _nextTargetCar("NextTargetCar", Wrap(int64_t{_selectedCar.GetValue()} + 1)) {
    int savedVersion = _version.GetValue();
    for (int id = 0; id < CarsAmount; ++id) {
        auto car = std::make_unique<CarData>(id, GetCarName(id), savedVersion, Version);
        _carsList.push_back(car.get());
        _cars.emplace(id, std::move(car));
    }
    // Stored after the loop, when every car has been built with the old version; on the next
    // construction the saved 1 keeps progress from being multiplied again.
    _version.SetValue(Version);

    CarData& first = FindCar(0);
    if (first.GetState() != CarDataState::PLAYABLE) {
        // Filling the unlock bar sets the state to UNLOCKED, so PLAYABLE must be set after it.
        first.SetUnlockProgress(first.GetUnlockProgressTarget());
        first.SetState(CarDataState::PLAYABLE);
        first.SetLevel(0);
        first.SetLevelProgress(0);
    }

    CarData* selected = TryFindCar(GetSelectedCarId());
    if (!selected || selected->GetState() != CarDataState::PLAYABLE) {
        int best = 0;
        // The last match wins: with cars 0, 3 and 7 PLAYABLE, car 7 is selected and 8 becomes the
        // target. After car 19 the target wraps to 0.
        for (CarData* car : _carsList)
            if (car->GetState() == CarDataState::PLAYABLE) best = car->Id;
        SetSelectedCar(best);
        SetNextTargetCar(Wrap(int64_t{best} + 1));
    }
}

CarData& CarsData::FindCar(int id) {
    CarData* car = TryFindCar(id);
    if (!car) throw std::out_of_range("No car with id " + std::to_string(id));
    return *car;
}

CarData* CarsData::TryFindCar(int id) {
    auto it = _cars.find(id);
    return it == _cars.end() ? nullptr : it->second.get();
}

std::string CarsData::GetCarName(int id) { return id >= 0 && id < CarsAmount ? CarIdNames[id] : "--"; }

CarData& CarsData::GetSelectedCar() {
    CarData* car = TryFindCar(GetSelectedCarId());
    return car ? *car : FindCar(0);
}

CarData& CarsData::GetNextTargetCar() {
    CarData* car = TryFindCar(_nextTargetCar.GetValue());
    // Wrap keeps the id in 0..19, so this FindCar cannot throw, whatever selected id is stored.
    return car ? *car : FindCar(Wrap(int64_t{GetSelectedCarId()} + 1));
}

void CarsData::ChangeNextTargetCar() {
    for (CarData* car : _carsList)
        if (car->GetState() == CarDataState::LOCKED) {
            SetNextTargetCar(car->Id);
            return;
        }
    SetNextTargetCar(Wrap(int64_t{_nextTargetCar.GetValue()} + 1));
}

void CarsData::IncrementGemsIncreasePendingSteps() {
    _gemsIncreaseStepsPending.SetValue(EconomyMath::SaturateToInt(EconomyMath::Add(_gemsIncreaseStepsPending.GetValue(), 1)));
}

void CarsData::ConsumeGemsIncreasePendingSteps() {
    // Saturates at the int's end rather than refusing, so the pending steps are never lost twice.
    _gemsIncreaseStepsApproved.SetValue(
        EconomyMath::SaturateToInt(EconomyMath::Add(_gemsIncreaseStepsApproved.GetValue(), _gemsIncreaseStepsPending.GetValue())));
    _gemsIncreaseStepsPending.SetValue(0);
}

float CarsData::GetGemsIncreaseRate() const {
    return Mavlo::gameConfig()->carGemsRatioStep * static_cast<float>(_gemsIncreaseStepsApproved.GetValue());
}

float CarsData::GetGemsIncreaseRateForNextCar() const {
    // The rate once the pending steps and one more are approved: with a step of 0.05, 4 approved
    // and 1 pending, 0.2 + 0.1 = 0.3. The sum is 64-bit so that a pending count at the int's end
    // can take the + 1.
    return GetGemsIncreaseRate() +
           Mavlo::gameConfig()->carGemsRatioStep * static_cast<float>(int64_t{_gemsIncreaseStepsPending.GetValue()} + 1);
}

}  // namespace df
