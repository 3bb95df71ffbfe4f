#pragma once

#include <map>
#include <memory>
#include <vector>

#include "persistence/KeystoreValues.h"
#include "platform/render/Texture.h"

namespace df {
class Mesh;
}

namespace df::Data {

enum class UnlockType { GEMS = 0, CHEST_ROOM = 1 };

/// The picture (shop, rewards) and mesh of a skin, from the ball style of the same index.
struct BallLook {
    TexturePtr sprite;
    std::shared_ptr<Mesh> mesh;
};

/// One ball skin: ownership, kind and look.
class BallData {
public:
    BallData(int ballId, UnlockType unlockType, bool isOwned, bool hasSecondMaterial, BallLook look = {})
        : id(ballId), _look(std::move(look)), _unlockType(unlockType), _isOwned(isOwned), _hasSecondMaterial(hasSecondMaterial) {}

    const int id;
    /// Null while the scene has no style for this skin.
    const TexturePtr& GetSprite() const { return _look.sprite; }
    const std::shared_ptr<Mesh>& GetMesh() const { return _look.mesh; }
    bool IsOwned() const { return _isOwned; }
    bool HasSecondMaterial() const { return _hasSecondMaterial; }
    UnlockType GetUnlockType() const { return _unlockType; }

private:
    friend class BallsData;
    void SetOwned(bool isOwned) { _isOwned = isOwned; }

    BallLook _look;
    UnlockType _unlockType;
    bool _isOwned;
    bool _hasSecondMaterial;
};

/// The 27 ball skins the player can own (0..17 for gems, 18..26 from the chest room), and the
/// selected one. Skin 0 is always owned.
class BallsData {
public:
    static constexpr int TotalBallsAmount = 27;
    static constexpr int PurchasableBallsAmount = 18;
    static constexpr const char* KeyBallsUnlockInfo = "BallMeshBought";
    static constexpr const char* KeySelectedBall = "SelectedBallMesh";

    /// looks[id] is skin id's look (the scene's ball styles); skins past its end have none.
    explicit BallsData(const std::vector<BallLook>& looks = {});

    /// Out-of-range ids throw std::out_of_range.
    BallData& FindBall(int id);
    const std::vector<BallData*>& GetBalls() const { return _ballsList; }
    void SetBallOwned(int id);
    void SetBallOwned(BallData& ballData) { SetBallOwned(ballData.id); }
    BallData& GetSelectedBall() { return *_selectedBall; }
    /// A locked skin is refused with an error line.
    void SetSelectedBall(BallData& ballData);

private:
    KeystoreBoolArray _ballsUnlockInfo;
    KeystoreNonNegativeIntValue _selectedBallInfo;
    std::map<int, std::unique_ptr<BallData>> _balls;
    std::vector<BallData*> _ballsList;
    BallData* _selectedBall = nullptr;
};

}  // namespace df::Data
