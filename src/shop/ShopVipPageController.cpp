/*
 * Runs a page of effect tiles: it finds the tiles and widgets by path, tracks which tile is
 * previewed and which is selected, and shows that through borders, icons and a lock description.
 * Init has to come first, since it fills the handles, the tile list and the event subscriptions.
 * Clicks, unlocks and subscription changes can all lead to SelectionStep, which updates one tile
 * and the preview area and, for a selection, passes the effect to GameLogicUtil. The flags live on
 * the tiles, so a caller that moves them clears the other tiles itself.
 */
#include "shop/ShopVipPageController.h"

#include <algorithm>

#include "balls/BallEffects.h"
#include "balls/BallsMaterialManager.h"
#include "events/BaseEventsManager.h"
#include "events/EventsManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "progress/BallEffectsData.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "persistence/MavloGameConfig.h"
#include "sdk/Mavlo.h"
#include "shop/Shop.h"
#include "ui/LocalizedText.h"
#include "ui/PanelParts.h"
#include "ui/ProgressBar.h"

namespace df {

static const ComponentRegistration<ShopVipEffectItem> kItem("ShopVipEffectItem", &ShopVipEffectItem::Describe);
static const ComponentRegistration<ShopVipPageController> kPage("ShopVipPageController", &ShopVipPageController::Describe);

// Only the two authored values are described; the handles, data pointer and flags are filled in at
// run time.
void ShopVipEffectItem::Describe(FieldList<ShopVipEffectItem>& f) {
    f("isComingSoon", &ShopVipEffectItem::isComingSoon)("id", &ShopVipEffectItem::id);
}

// Reads the icon object rather than a stored flag, so it reports what Refresh last drew. A missing
// icon counts as hidden.
bool ShopVipEffectItem::LockShown() const {
    GameObject* g = _lockIcon.Get();
    return g && g->ActiveSelf();
}

bool ShopVipEffectItem::CheckmarkShown() const {
    GameObject* g = _checkmarkIcon.Get();
    return g && g->ActiveSelf();
}

// Draws from the tile's flags without changing them, so it can be repeated freely. Ownership is
// passed in because it also depends on the subscription, which the page checks.
void ShopVipEffectItem::Refresh(bool owned) {
    SetShown(_borderPreview.Get(), _isPreviewing);
    SetShown(_checkmarkIcon.Get(), _isSelected);
    SetShown(_lockIcon.Get(), !owned && !isComingSoon);
    if (Image* icon = _icon.Get()) {
        if (isComingSoon) {
            icon->GetGameObject().SetActive(false);
        } else if (id >= 0) {
            auto* materials = GetScene().FindService<BallsMaterialManager>();
            // The list is shifted by one against the tile ids: id 0 reads entry 1 and id 3 reads
            // entry 4. A missing service, a short list or an empty entry leaves the sprite as it
            // was.
            size_t entry = static_cast<size_t>(id) + 1;
            if (materials && entry < materials->ballEffects.size() && materials->ballEffects[entry] && materials->ballEffects[entry]->Icon)
                icon->SetSprite(Sprite{materials->ballEffects[entry]->Icon, {}, {}, 1.0f});
        }
    }
}

namespace {
// Looked up afresh on each call and null when there is no active game data, so callers check the
// result.
Data::BallEffectsData* Effects() {
    GameData* data = GameLogicUtil::ResolveActiveGameData();
    return data ? data->GetBallEffectsData() : nullptr;
}

// Missing data and negative counts both become 0, which keeps the progress fraction from going
// below zero.
int SubscriptionDays() {
    GameData* data = GameLogicUtil::ResolveActiveGameData();
    return data ? std::max(0, data->GetSubscriptionData().GetSubscriptionDays()) : 0;
}
}  // namespace

// Meant to run once per page: each call appends the tiles to _items again and adds another click
// handler to their buttons.
void ShopVipPageController::Init(Shop& shop, GameObject* bottomPanel) {
    _shop = &shop;
    GameObject* self = &GetGameObject();
    _previewPlayer = PanelPart<Image>(self, "Layout/Preview/Effect", "effect preview");
    _previewCheckmarkIcon = PanelObject(self, "Layout/Preview/Checkmark");
    _previewLockIcon = PanelObject(self, "Layout/Preview/Lock");
    _previewNoEffectText = PanelObject(self, "Layout/Preview/No Effect");
    _buttonVipHolder = PanelObject(bottomPanel, "VIP Holder");
    _lockDescriptionGroup = PanelObject(bottomPanel, "Lock Description");
    _lockDescription = PanelPart<LocalizedText>(bottomPanel, "Lock Description/Text", "lock description");
    _progressBar = PanelPart<ProgressBar>(bottomPanel, "Lock Description/Progress", "progress bar");

    Data::BallEffectsData* effects = Effects();
    if (Transform* tiles = GetTransform().Find("Layout/Tiles"))
        for (Transform* t : tiles->Children()) {
            auto* item = t->GetGameObject().GetComponent<ShopVipEffectItem>();
            if (!item) continue;
            GameObject* tile = &item->GetGameObject();
            item->_root = tile->GetComponent<Button>();
            item->_icon = PanelPart<Image>(tile, "Icon", "effect icon");
            item->_borderPreview = PanelObject(tile, "Preview Border");
            item->_checkmarkIcon = PanelObject(tile, "Checkmark");
            item->_lockIcon = PanelObject(tile, "Lock");
            item->_comingSoonContent = PanelObject(tile, "Coming Soon");
            SetShown(item->_comingSoonContent.Get(), item->isComingSoon);
            if (Button* b = item->_root.Get()) {
                if (item->isComingSoon) b->interactable = false;
                // The handler keeps a handle instead of the raw tile pointer, so a click does
                // nothing if the tile no longer resolves.
                Handle<ShopVipEffectItem> h = item;
                b->onClick.Add([this, h] {
                    if (ShopVipEffectItem* i = h.Get()) OnItemClick(*i);
                });
            }
            // Only ids 0 to 3 receive data. The empty tile and coming-soon tiles keep a null
            // pointer, which the rest of the page reads as "no effect". The stored address also
            // identifies the tile when an unlock event arrives.
            if (!item->isComingSoon && item->id >= 0 && effects && item->id <= 3) item->_data = &effects->FindEffect(item->id);
            _items.push_back(item);
            // Has to follow the _data assignment, because CountsAsOwned treats null data as owned
            // and would hide the lock.
            item->Refresh(CountsAsOwned(*item));
        }

    ShopVipEffectItem* start = nullptr;
    Data::BallEffectData* selected = effects ? effects->GetSelectedEffect() : nullptr;
    // When no effect is selected, only a tile with a negative id may match, since an effect tile
    // that got no data also holds null.
    for (auto& h : _items)
        if (ShopVipEffectItem* i = h.Get(); i && !i->isComingSoon && i->_data == selected && (selected || i->id < 0)) {
            start = i;
            break;
        }
    if (!start && !_items.empty()) start = _items.front().Get();
    // A starting tile that does not count as owned is only previewed. For example, a stored effect
    // 2 without an active subscription gets the preview border but no checkmark.
    if (start) SelectionStep(*start, CountsAsOwned(*start));

    if (auto* events = GetScene().FindService<EventsManager>()) events->BallEffectUnlocked.Add(this, &ShopVipPageController::OnEffectUnlocked);
    if (auto* base = GetScene().FindService<BaseEventsManager>()) {
        base->SubscriptionStatusChanged.Add(this, &ShopVipPageController::OnSubscriptionStateChanged);
        base->SubscriptionActiveDaysChanged.Add(this, &ShopVipPageController::OnDaysChanged);
    }
}

// A tile without an effect always counts as owned, so "no effect" can be chosen without a
// subscription. A real effect needs both ownership and an active subscription.
bool ShopVipPageController::CountsAsOwned(const ShopVipEffectItem& item) const {
    return !item._data || (item._data->IsOwned() && GameLogicUtil::IsSubscriptionActive());
}

// Applies a click or a restored choice to one tile. It never clears flags on other tiles, so
// callers do that first; with select false it also leaves this tile's _isSelected as it was.
void ShopVipPageController::SelectionStep(ShopVipEffectItem& item, bool select) {
    if (select) {
        item._isSelected = true;
        item._isPreviewing = true;
        ClearLockDescription();
    } else {
        item._isPreviewing = true;
        // Days left matter only to a subscriber; without a subscription, RefreshPanel can offer
        // the VIP button instead.
        if (GameLogicUtil::IsSubscriptionActive()) SetLockDescription(item._data);
    }
    item._pop = 0.2f;
    // Comes after the flag changes because Refresh draws from them.
    item.Refresh(CountsAsOwned(item));
    SetShown(_previewCheckmarkIcon.Get(), item._isSelected);
    SetShown(_previewLockIcon.Get(), !CountsAsOwned(item));
    SetShown(_previewNoEffectText.Get(), item._data == nullptr);
    // The preview shows the effect's look where a clip of it would play.
    if (Image* player = _previewPlayer.Get()) {
        player->GetGameObject().SetActive(item._data != nullptr);
        if (Image* icon = item._icon.Get()) player->SetSprite(icon->GetSprite());
    }
    // Only a selection is passed on; previewing a locked effect leaves the player's stored choice
    // alone.
    if (select) GameLogicUtil::SelectBallEffect(item._data, false);
}

// The first click on an owned tile selects it, and a further click closes the shop to play. The
// first click on a locked tile previews it, and a further click only makes it pop.
void ShopVipPageController::OnItemClick(ShopVipEffectItem& item) {
    if (item.isComingSoon) return;
    if (item._isSelected && item._isPreviewing) {
        if (_shop) _shop->CloseAndPlay();
        return;
    }
    bool owned = CountsAsOwned(item);
    if (item._isPreviewing && !item._isSelected && !owned) {
        item._pop = 0.2f;
        return;
    }
    for (auto& h : _items)
        if (ShopVipEffectItem* other = h.Get(); other && other != &item) {
            other->_isPreviewing = false;
            // Previewing a locked tile keeps the earlier selection. With effect 1 selected,
            // clicking locked effect 2 moves the border to 2 and leaves the checkmark on 1;
            // clicking an owned effect 3 then clears both.
            if (owned) other->_isSelected = false;
            other->Refresh(CountsAsOwned(*other));
        }
    SelectionStep(item, owned);
}

void ShopVipPageController::RefreshItems() {
    for (auto& h : _items)
        if (ShopVipEffectItem* i = h.Get()) i->Refresh(CountsAsOwned(*i));
}

void ShopVipPageController::OnSubscriptionStateChanged() {
    // Both flags are wiped on all tiles first, so the old preview cannot remain beside the
    // restored selection.
    for (auto& h : _items)
        if (ShopVipEffectItem* i = h.Get()) {
            i->_isSelected = false;
            i->_isPreviewing = false;
        }
    Data::BallEffectsData* effects = Effects();
    Data::BallEffectData* selected = effects ? effects->GetSelectedEffect() : nullptr;
    for (auto& h : _items)
        if (ShopVipEffectItem* i = h.Get(); i && !i->isComingSoon && i->_data == selected) {
            // Takes the stored choice as selected without asking CountsAsOwned again. If no tile
            // matches, nothing is left selected or previewed.
            SelectionStep(*i, true);
            break;
        }
    // SelectionStep redraws just its own tile, so the others still need their borders and locks
    // updated.
    RefreshItems();
    RefreshPanel();
}

void ShopVipPageController::OnDaysChanged() {
    if (!PageShown()) return;
    // The previewed tile that is not selected is the one whose remaining days may be on show, so
    // its text and bar are rebuilt from the new count.
    for (auto& h : _items)
        if (ShopVipEffectItem* i = h.Get(); i && i->_isPreviewing && !i->_isSelected) SetLockDescription(i->_data);
}

// On the visible page, an unlock acts like a click on the tile, so an effect that now counts as
// owned is selected at once. Otherwise the tile is just redrawn, and the choice stays with the
// player.
void ShopVipPageController::OnEffectUnlocked(Data::BallEffectData& effect) {
    ShopVipEffectItem* tile = nullptr;
    for (auto& h : _items)
        if (ShopVipEffectItem* i = h.Get(); i && i->_data == &effect) tile = i;
    if (!tile) return;
    if (PageShown()) {
        bool anySelected = std::any_of(_items.begin(), _items.end(), [](const Handle<ShopVipEffectItem>& h) {
            ShopVipEffectItem* i = h.Get();
            return i && i->_isSelected;
        });
        if (anySelected) RefreshItems();
        OnItemClick(*tile);
        return;
    }
    tile->Refresh(CountsAsOwned(*tile));
    // The description on show may belong to this tile, and its day count no longer applies.
    if (tile->_isPreviewing) ClearLockDescription();
}

// Needs both an active shop and the pager on the VIP page; before Init there is no shop and the
// answer is false.
bool ShopVipPageController::PageShown() const { return _shop && _shop->GetGameObject().ActiveInHierarchy() && _shop->CurrentPage() == Shop::PageVip; }

void ShopVipPageController::RefreshPanel() {
    bool active = GameLogicUtil::IsSubscriptionActive();
    bool vipEnabled = Mavlo::gameConfig()->vipEnabled == 1;
    // This comes down to: show the button when the config enables VIP and no subscription is
    // active.
    SetShown(_buttonVipHolder.Get(), (vipEnabled || active) && !active);
}

void ShopVipPageController::SetLockDescription(const Data::BallEffectData* effect) {
    // Hiding first means that a null effect or a reached day count leaves the group hidden.
    ClearLockDescription();
    if (!effect) return;
    int d = SubscriptionDays();
    // Past this check daysToUnlock is at least 1, because d is never negative, so the division
    // below cannot be by zero. With 3 days of 7, the text receives 7 and the bar 3/7, about 0.43.
    if (d >= effect->daysToUnlock) return;
    SetShown(_lockDescriptionGroup.Get(), true);
    if (LocalizedText* t = _lockDescription.Get()) {
        t->key = "shop_screen_vip_item_label_description";
        t->Refresh(std::to_string(effect->daysToUnlock));
    }
    if (ProgressBar* p = _progressBar.Get())
        p->SetProgress(d, effect->daysToUnlock, static_cast<float>(d) / static_cast<float>(effect->daysToUnlock));
}

void ShopVipPageController::ClearLockDescription() { SetShown(_lockDescriptionGroup.Get(), false); }

// Coming-soon tiles are skipped because their id may still be the default -1, which the empty tile
// uses too.
ShopVipEffectItem* ShopVipPageController::Item(int id) const {
    for (auto& h : _items)
        if (ShopVipEffectItem* i = h.Get(); i && i->id == id && !i->isComingSoon) return i;
    return nullptr;
}

// Null when no tile is previewed, which can happen after a subscription change that matched no
// tile.
ShopVipEffectItem* ShopVipPageController::Previewed() const {
    for (auto& h : _items)
        if (ShopVipEffectItem* i = h.Get(); i && i->_isPreviewing) return i;
    return nullptr;
}

bool ShopVipPageController::PreviewLockShown() const {
    GameObject* g = _previewLockIcon.Get();
    return g && g->ActiveSelf();
}
bool ShopVipPageController::PreviewCheckmarkShown() const {
    GameObject* g = _previewCheckmarkIcon.Get();
    return g && g->ActiveSelf();
}
bool ShopVipPageController::PreviewNoEffectShown() const {
    GameObject* g = _previewNoEffectText.Get();
    return g && g->ActiveSelf();
}
bool ShopVipPageController::VipButtonShown() const {
    GameObject* g = _buttonVipHolder.Get();
    return g && g->ActiveSelf();
}
bool ShopVipPageController::LockDescriptionShown() const {
    GameObject* g = _lockDescriptionGroup.Get();
    return g && g->ActiveSelf();
}
// Returns the finished text from the Label on the same object, not the localization key; it is
// empty if either part is missing.
std::string ShopVipPageController::LockDescriptionText() const {
    LocalizedText* t = _lockDescription.Get();
    Label* l = t ? t->GetGameObject().GetComponent<Label>() : nullptr;
    return l ? l->text : std::string();
}
// Reads the fill from the bar's image, so it gives the drawn value instead of recomputing the
// fraction.
float ShopVipPageController::ProgressFill() const {
    ProgressBar* p = _progressBar.Get();
    Image* i = p ? p->progressBar.Get() : nullptr;
    return i ? i->fillAmount : 0.0f;
}

void ShopVipPageController::Update() {
    // Unscaled time lets the pop run at the same speed when game time is slowed or paused.
    float dt = GetTime().UnscaledDeltaTime();
    for (auto& h : _items)
        if (ShopVipEffectItem* i = h.Get()) {
            i->_pop = std::max(0.0f, i->_pop - dt);
            // The size falls in a straight line until 0.1 seconds remain, then eases out with the
            // square of the time left: 0.2 gives 1.08, 0.1 gives 1.04, 0.05 gives 1.01 and 0 gives
            // 1. Both branches agree at 0.1, so there is no jump. The scale is written every
            // frame, which overrides any scale set on a tile elsewhere.
            float s = 1.0f + 0.4f * i->_pop * (i->_pop > 0.1f ? 1.0f : i->_pop * 10.0f);
            i->GetTransform().SetLocalScale({s, s, 1.0f});
        }
}

}  // namespace df
