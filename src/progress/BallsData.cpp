/*
 * Builds the ball list from stored unlock flags and the supplied looks, then restores the selected
 * ball. Unlocking and selecting update both the stored values and the objects in memory, which
 * must stay in step.
 */
#include "progress/BallsData.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"

namespace df::Data {

BallsData::BallsData(const std::vector<BallLook>& looks)
    : _ballsUnlockInfo(KeyBallsUnlockInfo, TotalBallsAmount, false), _selectedBallInfo(KeySelectedBall, 0) {
    // Ball 0 is owned from the start and serves as the fallback selection; this must precede the
    // loop that reads the flags.
    _ballsUnlockInfo.SetValueAt(0, true);
    for (int id = 0; id < TotalBallsAmount; ++id) {
        // Ids 0 to 17 are GEMS and 18 upwards CHEST_ROOM; a missing look becomes a default one.
        auto ball = std::make_unique<BallData>(id, id > 17 ? UnlockType::CHEST_ROOM : UnlockType::GEMS,
                                               _ballsUnlockInfo.GetValueAt(id), id == 8 || id == 13,
                                               static_cast<size_t>(id) < looks.size() ? looks[static_cast<size_t>(id)] : BallLook{});
        _ballsList.push_back(ball.get());
        _balls.emplace(id, std::move(ball));
    }
    _selectedBall = &FindBall(std::clamp(_selectedBallInfo.GetValue(), 0, TotalBallsAmount - 1));
    if (!_selectedBall->IsOwned()) _selectedBall = &FindBall(0);
}

BallData& BallsData::FindBall(int id) {
    auto it = _balls.find(id);
    if (it == _balls.end()) throw std::out_of_range("No ball with id " + std::to_string(id));
    return *it->second;
}

void BallsData::SetBallOwned(int id) {
    // Looked up first, so an unknown id throws before anything is stored.
    BallData& ball = FindBall(id);
    _ballsUnlockInfo.SetValueAt(id, true);
    ball.SetOwned(true);
}

void BallsData::SetSelectedBall(BallData& ballData) {
    if (!ballData.IsOwned()) {
        Log::Error("Trying to select locked ball");
        return;
    }
    _selectedBallInfo.SetValue(ballData.id);
    _selectedBall = &ballData;
}

}  // namespace df::Data
