#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace df {

class Button;
class GameObject;
class Image;
class LocalizedText;
class ProgressBar;
class Shop;

namespace Data {
class BallEffectData;
}

/// One tile of the VIP page: an effect (id 0..3), the empty tile (id -1, no effect) or a
/// coming-soon tile that does nothing yet.
class ShopVipEffectItem : public Component {
public:
    bool isComingSoon = false;
    int id = -1;

    Data::BallEffectData* GetData() const { return _data; }
    bool IsSelected() const { return _isSelected; }
    bool IsPreviewing() const { return _isPreviewing; }
    bool LockShown() const;
    bool CheckmarkShown() const;

    static void Describe(FieldList<ShopVipEffectItem>& f);

private:
    friend class ShopVipPageController;
    void Refresh(bool owned);
    Handle<Button> _root;
    Handle<Image> _icon;
    Handle<GameObject> _borderPreview;
    Handle<GameObject> _comingSoonContent;
    Handle<GameObject> _checkmarkIcon;
    Handle<GameObject> _lockIcon;
    Data::BallEffectData* _data = nullptr;
    bool _isSelected = false;
    bool _isPreviewing = false;
    float _pop = 0.0f;
};

/// The VIP page: the player previews each ball effect and, while the subscription is active,
/// selects one they own. Its bottom panel offers VIP or says how many subscription days the
/// previewed effect still needs.
class ShopVipPageController : public Component {
public:
    void Init(Shop& shop, GameObject* bottomPanel);
    void OnItemClick(ShopVipEffectItem& item);
    /// The bottom panel's state (the VIP button, the lock description).
    void RefreshPanel();
    void OnSubscriptionStateChanged();
    void Update() override;

    const std::vector<Handle<ShopVipEffectItem>>& Items() const { return _items; }
    ShopVipEffectItem* Item(int id) const;
    ShopVipEffectItem* Previewed() const;
    bool PreviewLockShown() const;
    bool PreviewCheckmarkShown() const;
    bool PreviewNoEffectShown() const;
    bool VipButtonShown() const;
    bool LockDescriptionShown() const;
    std::string LockDescriptionText() const;
    float ProgressFill() const;

    static void Describe(FieldList<ShopVipPageController>&) {}

private:
    bool CountsAsOwned(const ShopVipEffectItem& item) const;
    void SelectionStep(ShopVipEffectItem& item, bool select);
    void SetLockDescription(const Data::BallEffectData* effect);
    void ClearLockDescription();
    void RefreshItems();
    void OnEffectUnlocked(Data::BallEffectData& effect);
    void OnDaysChanged();
    bool PageShown() const;

    Shop* _shop = nullptr;
    std::vector<Handle<ShopVipEffectItem>> _items;
    Handle<Image> _previewPlayer;
    Handle<GameObject> _previewCheckmarkIcon;
    Handle<GameObject> _previewLockIcon;
    Handle<GameObject> _previewNoEffectText;
    Handle<GameObject> _buttonVipHolder;
    Handle<GameObject> _lockDescriptionGroup;
    Handle<LocalizedText> _lockDescription;
    Handle<ProgressBar> _progressBar;
};

}  // namespace df
