/*
 * Runs the shop screen: a VIP page, two pages of skins to buy and one of chest skins, above a
 * bottom panel that follows the open page. Init finds the parts and builds the cells; after that
 * Show reads the active game data and refreshes the view, and Hide drops Show's gem subscription
 * and leads on to the menu or the level. A purchase is booked at once, and the _reveal state then
 * plays a light show from Update over several frames, while cell, home and buy clicks are turned
 * away. Selection and ownership change through GameLogicUtil, and the cells are brought in line by
 * hand.
 */
#include "shop/Shop.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "persistence/MavloGameConfig.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Serialization.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progress/BallsData.h"
#include "progress/CommonUtils.h"
#include "progress/GameData.h"
#include "progress/GameLogicUtil.h"
#include "progress/GameVisualData.h"
#include "sdk/Mavlo.h"
#include "services/AnalyticsManager.h"
#include "shop/ScrollingContainer.h"
#include "shop/ShopVipPageController.h"
#include "ui/GameUIManager.h"
#include "ui/InGameHud.h"
#include "ui/LocalizedText.h"
#include "ui/MainMenuPanel.h"
#include "ui/PanelParts.h"
#include "ui/Popups.h"

namespace df {

static const ComponentRegistration<Shop> kShop("Shop", &Shop::Describe);

void Shop::Describe(FieldList<Shop>& f) {
    f("ItemTemplate", &Shop::ItemTemplate)("BorderNotOwned", &Shop::BorderNotOwned)("BorderBought", &Shop::BorderBought);
    f("BorderSelected", &Shop::BorderSelected)("NormalBack", &Shop::NormalBack)("LightBack", &Shop::LightBack);
}

namespace {
// Indexed by pager page. The VIP page takes entry 0, so skin grid g is found at g + 1.
const char* const kPagePaths[] = {"Pages/Content/VIP", "Pages/Content/Balls 1", "Pages/Content/Balls 2", "Pages/Content/Chest Balls"};

// A missing object counts as hidden.
bool Shown(GameObject* g) { return g && g->ActiveSelf(); }
}  // namespace

// Looks up the parts by path, hooks the buttons, builds the cells and starts the pager last, since
// the pager's first page report already uses the parts set up before it.
void Shop::Init(GameUIManager& ui) {
    _ui = &ui;
    GameObject* self = &GetGameObject();
    // Everything but the backdrop and the touch blocker keeps clear of notches.
    GameObject* frame = PanelObject(self, "Frame");
    _gemsText = PanelPart<Label>(frame, "Top Bar/Gems/Amount", "gem balance");
    _title = PanelPart<LocalizedText>(frame, "Top Bar/Title", "title");
    _homeButton = PanelPart<Button>(frame, "Top Bar/Home", "home button");
    _pager = PanelPart<ScrollingContainer>(frame, "Pages", "pager");
    _vipPage = PanelPart<ShopVipPageController>(frame, kPagePaths[0], "VIP page");
    for (int g = 0; g < 3; ++g) _grids[static_cast<size_t>(g)] = PanelPart<RectTransform>(frame, std::string(kPagePaths[g + 1]) + "/Grid", "skin grid");
    // Update scales the rects in _fitted down to fit their pages.
    for (auto& g : _grids) _fitted.push_back(g);
    _fitted.push_back(PanelPart<RectTransform>(frame, std::string(kPagePaths[0]) + "/Layout", "VIP page layout"));
    _bottomPanelGems = PanelObject(frame, "Gems Panel");
    _bottomPanelKeys = PanelObject(frame, "Keys Panel");
    _bottomPanelVip = PanelObject(frame, "VIP Panel");
    _buyRandomButtonHolder = PanelObject(frame, "Gems Panel/Buy Holder");
    _buyRandomButton = PanelPart<Button>(frame, "Gems Panel/Buy Holder/Buy", "buy-random button");
    _unlockRandomPrice = PanelPart<Label>(frame, "Gems Panel/Buy Holder/Buy/Price", "price");
    _getForAdsButton = PanelPart<Button>(frame, "Gems Panel/Free Gems", "free-gems button");
    _gemsForRewarded = PanelPart<Label>(frame, "Gems Panel/Free Gems/Amount", "free-gems amount");
    _inputPrevention = PanelObject(self, "Input Prevention");
    // _keys keeps the order of the slots, which ShowKeysPanel relies on to fill them from the
    // first.
    if (Transform* keys = frame ? frame->GetTransform().Find("Keys Panel/KeysGroup") : nullptr)
        for (Transform* slot : keys->Children())
            if (Transform* key = slot->Find("Key")) _keys.push_back(&key->GetGameObject());

    if (Button* b = _homeButton.Get()) b->onClick.Add([this] { OnHomeClick(); });
    if (Button* b = _buyRandomButton.Get()) b->onClick.Add([this] { BuyRandom(); });
    if (Button* b = _getForAdsButton.Get()) b->onClick.Add([this] { OnGetForAdsClick(); });
    if (Button* b = PanelPart<Button>(frame, "VIP Panel/VIP Holder/VIP", "VIP button")) b->onClick.Add([this] { OnVipClick(); });

    auto* sounds = GetScene().CreateObject("Shop Sounds", &GetTransform());
    _bleepSound = sounds->AddComponent<AudioSource>();
    _bleepSound->SetClip(SoundLibrary::Get("click"));
    _unlockSound = sounds->AddComponent<AudioSource>();
    _unlockSound->SetClip(SoundLibrary::Get("upgrade"));
    _clickSound = sounds->AddComponent<AudioSource>();
    _clickSound->SetClip(SoundLibrary::Get("toggle_click"));

    _data = GameLogicUtil::ResolveActiveGameData();
    // Two gem counts are followed. This one drives the balance text; the game data's own, hooked
    // in Show, drives the state of the buy button.
    if (GameManager* gm = GetScene().FindService<GameManager>()) gm->GetVisualData().OnGemCountChanged.Add(this, &Shop::OnShownGemsChanged);
    if (_data) SetGemsText(_data->GetGemCount());
    if (Label* l = _gemsForRewarded.Get()) l->text = "+ " + std::to_string(Mavlo::gameConfig()->gemsForRewarded);

    // The refresh hides just the panel it last showed, so the three have to start hidden.
    SetShown(_bottomPanelGems.Get(), false);
    SetShown(_bottomPanelKeys.Get(), false);
    SetShown(_bottomPanelVip.Get(), false);
    if (ShopVipPageController* vip = _vipPage.Get()) vip->Init(*this, _bottomPanelVip.Get());
    ScrollingContainer* pager = _pager.Get();
    // Both conditions must hold: an active subscription keeps the VIP page filled even when the
    // config turns VIP off.
    if (Mavlo::gameConfig()->vipEnabled != 1 && !GameLogicUtil::IsSubscriptionActive()) {
        // Without VIP the pager starts at the first ball page; the VIP page stays, but empty.
        Log::Info("VIP is disabled");
        if (ShopVipPageController* vip = _vipPage.Get())
            for (Transform* child : vip->GetTransform().Children()) child->GetGameObject().SetActive(false);
    }
    BuildCells();
    if (pager) {
        // The page count and the callback are set before Init, which copies dots up to TotalPages
        // and ends by raising PageChanged. That first call picks the title and the bottom panel.
        pager->TotalPages = 4;
        pager->PageChanged = [this](int page) { OnPageChanged(page); };
        pager->Init();
    }
}

void Shop::BuildCells() {
    const Template* t = ItemTemplate.Get();
    if (!t) {
        Log::Error("The shop has no skin cell template");
        return;
    }
    for (int id = 0; id < Data::BallsData::TotalBallsAmount; ++id) {
        // Ids fill the grids in blocks of BallsOnShopPage: the quotient is the grid, the remainder
        // the place on it. The total therefore has to fit into the three grids.
        RectTransform* grid = _grids[static_cast<size_t>(id / GameLogicUtil::BallsOnShopPage)].Get();
        if (!grid) continue;
        GameObject* cellObject = GetScene().Instantiate(*t, &grid->GetTransform());
        if (!cellObject) continue;
        cellObject->SetName("Ball " + std::to_string(id));
        BallsViewController& cell = _viewControllers[id];
        cell.id = id;
        cell.root = cellObject->GetComponent<Button>();
        cell.border = PanelPart<Image>(cellObject, "Border", "cell border");
        cell.lockTop = PanelPart<Image>(cellObject, "Lock", "cell lock");
        cell.icon = PanelPart<Image>(cellObject, "Icon", "cell icon");
        // The handler captures the id, and OnCellClick looks the cell up again.
        if (Button* b = cell.root.Get()) b->onClick.Add([this, id] { OnCellClick(id); });
    }
}

// Icon and lock are opposites: an owned ball shows its icon, one not owned shows the lock in its
// unlit colour.
void Shop::ShowCell(BallsViewController& cell, const Data::BallData& ball, bool selected) {
    cell.isSelected = selected;
    if (Image* icon = cell.icon.Get()) {
        // A ball without a sprite keeps the picture the cell already has.
        if (ball.GetSprite()) icon->SetSprite(Sprite{ball.GetSprite(), {}, {}, 1.0f});
        icon->GetGameObject().SetActive(ball.IsOwned());
    }
    if (Image* lock = cell.lockTop.Get()) {
        lock->GetGameObject().SetActive(!ball.IsOwned());
        lock->color = NormalBack;
    }
    // Selected wins over owned, and owned over locked. CellShown reads the state back from this
    // colour.
    if (Image* border = cell.border.Get()) border->color = selected ? BorderSelected : ball.IsOwned() ? BorderBought : BorderNotOwned;
}

// Without game data the cells stay as they were.
void Shop::FillCells() {
    Data::BallsData* balls = _data ? _data->GetBallsData() : nullptr;
    if (!balls) return;
    int selected = balls->GetSelectedBall().id;
    for (auto& [id, cell] : _viewControllers) ShowCell(cell, balls->FindBall(id), id == selected);
}

// Null for an unknown id; operator[] would create an empty cell instead. The method is const so
// that the const queries below can share it, yet it hands out a cell that callers may change.
Shop::BallsViewController* Shop::Cell(int id) const {
    auto it = _viewControllers.find(id);
    return it == _viewControllers.end() ? nullptr : const_cast<BallsViewController*>(&it->second);
}

// Resets the per-visit state, then refreshes cells, balance and panel from freshly resolved game
// data.
void Shop::Show() {
    _data = GameLogicUtil::ResolveActiveGameData();
    SetShown(_inputPrevention.Get(), false);
    // While this is false the attention pumps may run; the player's first cell, buy or free-gems
    // click sets it until the next Show.
    _actionReceivedFromUser = false;
    GetGameObject().SetActive(true);
    // None makes the refresh below switch its panel on even if the page is the same as last time.
    _currentPanel = BottomPanel::None;
    FillCells();
    if (_data) SetGemsText(_data->GetGemCount());
    // The VIP state may have changed while the shop was shut (a level unlocked an effect).
    if (ShopVipPageController* vip = _vipPage.Get()) vip->OnSubscriptionStateChanged();
    RefreshBottomPanelAndTitle();
    Mavlo::showInterstitial("ad_interstitial_shop_opened");
    // The flag keeps a repeated Show from subscribing twice and tells Hide whether there is
    // something to remove.
    if (_data && !_followingGems) {
        _data->OnGemCountChanged().Add(this, &Shop::OnRealGemsChanged);
        _followingGems = true;
    }
    // A one-time request to open on the first skin page. Opening it raises PageChanged, so the
    // title and panel are refreshed again for that page.
    if (_forceBallsPageOnShow) {
        if (ScrollingContainer* p = _pager.Get()) p->OpenPageInstantly(1);
        _forceBallsPageOnShow = false;
    }
}

void Shop::Hide() {
    // Just the subscription made in Show ends here; the one on the visual data from Init stays.
    if (_data && _followingGems) _data->OnGemCountChanged().Remove(this, &Shop::OnRealGemsChanged);
    _followingGems = false;
    GetGameObject().SetActive(false);
    if (!_ui) return;
    // Set by CloseAndPlay: the shop gives way to the level's HUD instead of the main menu. It is
    // cleared here so that the next ordinary closing returns to the menu.
    if (_goToPlayAfterHide) {
        _goToPlayAfterHide = false;
        if (MainMenuPanel* m = _ui->GetMainMenu()) m->HideImmediately();
        if (InGameHud* h = _ui->GetInGameHud()) h->Show();
        if (GameManager* gm = GetScene().FindService<GameManager>()) gm->GetVisualData().Sync();
    } else if (MainMenuPanel* m = _ui->GetMainMenu()) {
        m->Show();
    }
}

void Shop::OnHomeClick() {
    if (IsRevealing()) return;
    Mavlo::showInterstitial("ad_interstitial_shop_closed");
    if (_ui) _ui->GetScreenManager().HideCurrentScreen(GameUIManager::TransitionKeyInstant);
}

void Shop::CloseAndPlay() {
    Mavlo::showInterstitial("ad_interstitial_shop_balls_selected");
    // Has to be set before the screen is hidden, because Hide reads it to choose where to go.
    _goToPlayAfterHide = true;
    if (_ui) _ui->GetScreenManager().HideCurrentScreen(GameUIManager::TransitionKeyInstant);
}

// A click on an owned skin selects it, and a click on the one already selected closes the shop and
// starts play. A locked skin just pops.
void Shop::OnCellClick(int id) {
    BallsViewController* cell = Cell(id);
    Data::BallsData* balls = _data ? _data->GetBallsData() : nullptr;
    if (!cell || !balls || IsRevealing()) return;
    _actionReceivedFromUser = true;
    Data::BallData& ball = balls->FindBall(id);
    Pop(*cell);
    if (!ball.IsOwned()) return;
    // Read before the flag is overwritten, since it tells a first click from a second.
    bool wasSelected = cell->isSelected;
    cell->isSelected = true;
    if (Image* border = cell->border.Get()) border->color = BorderSelected;
    if (wasSelected) {
        CloseAndPlay();
        return;
    }
    // The earlier selection falls back to the bought look, as a selected ball is an owned one.
    for (auto& [otherId, other] : _viewControllers)
        if (otherId != id && other.isSelected) {
            other.isSelected = false;
            if (Image* border = other.border.Get()) border->color = BorderBought;
        }
    GameLogicUtil::SelectBall(ball);
    RefreshBottomPanelAndTitle();
}

int Shop::CurrentPage() const {
    ScrollingContainer* p = _pager.Get();
    return p ? p->CurrentPage : 0;
}

// The argument is not needed: the pager has already updated CurrentPage when it calls, and the
// refresh reads it from there.
void Shop::OnPageChanged(int) {
    RefreshBottomPanelAndTitle();
    Play(_clickSound.Get());
}

// Brings title and bottom panel in line with the open page. It is called after page turns and
// after player actions, so it has to work when nothing has changed.
void Shop::RefreshBottomPanelAndTitle() {
    int page = CurrentPage();
    if (LocalizedText* t = _title.Get()) {
        std::string key = page == PageVip ? "shop_screen_vip_effects_title" : "shop_screen_title";
        // The text is looked up again just when the key differs.
        if (t->key != key) {
            t->key = key;
            t->Refresh();
        }
    }
    // Pages 1 and 2 share the gems panel. An unknown page number is logged and gets that panel
    // too.
    BottomPanel wanted = BottomPanel::Gems;
    if (page == PageVip) wanted = BottomPanel::Vip;
    else if (page == PageKeys) wanted = BottomPanel::Keys;
    else if (page != 1 && page != 2) Log::Error("Unknown page: " + std::to_string(page));
    auto rootOf = [this](BottomPanel p) -> GameObject* {
        switch (p) {
            case BottomPanel::Gems: return _bottomPanelGems.Get();
            case BottomPanel::Keys: return _bottomPanelKeys.Get();
            case BottomPanel::Vip: return _bottomPanelVip.Get();
            default: return nullptr;
        }
    };
    auto refresh = [this](BottomPanel p, bool firstTime) {
        if (p == BottomPanel::Gems) RefreshGemsPanel(firstTime);
        else if (p == BottomPanel::Keys) ShowKeysPanel();
        else if (p == BottomPanel::Vip && _vipPage.Get()) _vipPage->RefreshPanel();
    };
    // The same panel can still need new content: going from page 1 to page 2 keeps the gems panel
    // but changes which balls are for sale.
    if (wanted == _currentPanel) {
        refresh(wanted, false);
        return;
    }
    bool firstTime = _currentPanel == BottomPanel::None;
    SetShown(rootOf(_currentPanel), false);
    SetShown(rootOf(wanted), true);
    _currentPanel = wanted;
    // Runs after the panel has been switched on, so that ShowKeysPanel can switch it off again
    // when no chest ball is locked.
    refresh(wanted, firstTime);
}

void Shop::RefreshGemsPanel(bool) {
    // The VIP page comes first in the pager, so pager pages 1 and 2 are ball pages 0 and 1.
    int ballPage = CurrentPage() - 1;
    if (GameLogicUtil::EvalAvailableForBuyBallsOnPage(ballPage).empty()) {
        // With nothing left to buy on this page the buy button goes, and the attention pump moves
        // to the free-gems button until the player acts.
        SetShown(_buyRandomButtonHolder.Get(), false);
        _buyPump = false;
        _adsPump = !_actionReceivedFromUser;
        return;
    }
    SetShown(_buyRandomButtonHolder.Get(), true);
    int price = GameLogicUtil::EvalNextRandomBallPrice();
    int gems = _data ? _data->GetGemCount() : 0;
    if (Label* l = _unlockRandomPrice.Get()) l->text = GameLogicUtil::FormatAmount(price);
    if (Button* b = _buyRandomButton.Get()) b->interactable = gems >= price;
    // At most one button pumps: Buy when the gems suffice, free gems when they do not, neither
    // after the player's first action. At a price of 250, a balance of exactly 250 is enough.
    _buyPump = gems >= price && !_actionReceivedFromUser;
    _adsPump = gems < price && !_actionReceivedFromUser;
}

void Shop::ShowKeysPanel() {
    if (GameLogicUtil::EvalLockedChestBalls().empty()) {
        SetShown(_bottomPanelKeys.Get(), false);
        return;
    }
    // Keys fill the slots from the first: 2 keys switch on the first two and switch the rest off.
    // More keys than slots simply fill them.
    int k = _data ? _data->GetKeysAmount() : 0;
    for (size_t i = 0; i < _keys.size(); ++i) SetShown(_keys[i].Get(), static_cast<int>(i) < k);
}

// Whether Buy can be afforded depends on the real balance, and just the gems panel shows that.
void Shop::OnRealGemsChanged(int) {
    if (_currentPanel == BottomPanel::Gems) RefreshGemsPanel(false);
}

void Shop::OnShownGemsChanged(int gems) { SetGemsText(gems); }

void Shop::SetGemsText(int gems) {
    if (Label* l = _gemsText.Get()) l->text = GameLogicUtil::FormatAmount(gems);
}

// Buys a ball from the open page. Ownership and payment are settled here in full; the reveal that
// follows is display, apart from selecting the won ball at its end.
void Shop::BuyRandom() {
    if (IsRevealing()) return;
    _actionReceivedFromUser = true;
    RefreshBottomPanelAndTitle();  // the attention pumps stop once the player acts
    Data::BallsData* balls = _data ? _data->GetBallsData() : nullptr;
    if (!balls) return;
    // Taken before the ball changes hands, and the same figure is charged below.
    int price = GameLogicUtil::EvalNextRandomBallPrice();
    if (_data->GetGemCount() < price) {
        Log::Error("Not enough gems for ball");
        return;
    }
    std::vector<Data::BallData*> candidates = GameLogicUtil::EvalAvailableForBuyBallsOnPage(CurrentPage() - 1);
    if (candidates.empty()) return;
    int id = GameLogicUtil::GetNextBallIdToOpen(candidates);
    GameLogicUtil::SetBallOwned(id);
    _data->ChangeGemCount(-price);
    if (GameManager* gm = GetScene().FindService<GameManager>()) gm->GetVisualData().Sync();
    SetGemsText(_data->GetGemCount());
    Log::Info("Ball " + std::to_string(id) + " unlocked for " + std::to_string(price) + " gems");

    _reveal = std::make_unique<Reveal>();
    _reveal->wonId = id;
    // The list was made before SetBallOwned, so the lights hop over the balls that were for sale
    // at the click. Ids are stored, not pointers.
    for (Data::BallData* b : candidates) _reveal->candidates.push_back(b->id);
    _revealLights.clear();
    // Comes before the reveal starts, because FinishReveal, which may run right below, hides the
    // blocker again.
    SetShown(_inputPrevention.Get(), true);
    // A lone candidate has nothing to choose between: it opens at once.
    if (candidates.size() < 2) FinishReveal();
    else StepReveal(0.0f);
}

// `cell` is a place on the page, not an id. The page comes from the won ball, which the candidates
// share: with 9 balls to a page, won id 13 means page 1, and cell 4 is id 13.
void Shop::LightCell(int cell, bool lit) {
    int page = _reveal ? _reveal->wonId / GameLogicUtil::BallsOnShopPage : 0;
    if (BallsViewController* c = Cell(page * GameLogicUtil::BallsOnShopPage + cell))
        if (Image* lock = c->lockTop.Get()) lock->color = lit ? LightBack : NormalBack;
}

// Sets at most one light per call. Steps below RevealSteps light random cells, step RevealSteps
// lights the won one, and the step after that ends the reveal.
void Shop::StepReveal(float dt) {
    Reveal& r = *_reveal;
    r.wait -= dt;
    if (r.wait > 0.0f) return;
    if (r.litCell >= 0) LightCell(r.litCell, false);
    // The last light's wait is over. FinishReveal destroys the Reveal that `r` refers to, so
    // nothing may touch `r` afterwards.
    if (r.step > RevealSteps) {
        FinishReveal();
        return;
    }
    int cell;
    float wait;
    if (r.step < RevealSteps) {
        // Never the same cell twice running: the light visibly hops.
        std::vector<int> others;
        for (int id : r.candidates)
            if (id % GameLogicUtil::BallsOnShopPage != r.litCell) others.push_back(id % GameLogicUtil::BallsOnShopPage);
        // Needs two or more candidates, or `others` could be empty; BuyRandom finishes at once for
        // a lone one.
        cell = CommonUtils::GetRandom(others);
        // The hops slow down: step 0 waits 0.05 s, step 1 waits 0.06 s, and so on.
        wait = static_cast<float>(r.step) * 0.01f + 0.05f;
    } else {
        cell = r.wonId % GameLogicUtil::BallsOnShopPage;
        wait = RevealLastLight;
    }
    LightCell(cell, true);
    Play(_bleepSound.Get());
    _revealLights.push_back(cell);
    r.litCell = cell;
    // Added rather than assigned: the time by which the frame overshot the last wait is taken off
    // this one, so the pace does not drift with the frame rate.
    r.wait += wait;
    ++r.step;
}

void Shop::FinishReveal() {
    // Copied out first, because the reset below destroys the Reveal.
    int id = _reveal->wonId;
    _reveal.reset();
    Play(_unlockSound.Get());
    Data::BallsData* balls = _data ? _data->GetBallsData() : nullptr;
    BallsViewController* won = Cell(id);
    if (balls && won) {
        // The old selection is cleared before the won ball takes it, so one cell at most is marked
        // as selected.
        for (auto& [otherId, other] : _viewControllers)
            if (other.isSelected) {
                other.isSelected = false;
                if (Image* border = other.border.Get()) border->color = BorderBought;
            }
        GameLogicUtil::SelectBall(balls->FindBall(id));
        ShowCell(*won, balls->FindBall(id), true);
        Pop(*won);
    }
    SetShown(_inputPrevention.Get(), false);
    RefreshBottomPanelAndTitle();
}

void Shop::OnGetForAdsClick() {
    _actionReceivedFromUser = true;
    RefreshBottomPanelAndTitle();
    const char* place = "ad_rewarded_get_gems";
    if (!Mavlo::isRewardedAvailable(place)) {
        if (_ui) _ui->ShowNoAdvertMessage();
        return;
    }
    // The advert can end after the shop is gone, so the callback holds a handle and checks it
    // instead of capturing `this`.
    Handle<Shop> self = this;
    Mavlo::showRewarded(place, [self](bool rewarded) {
        Shop* shop = self.Get();
        if (!shop || !rewarded || !shop->_data) return;
        // The amount is read when the advert ends, not at the click.
        int gems = Mavlo::gameConfig()->gemsForRewarded;
        shop->_data->ChangeGemCount(gems);
        if (GameManager* gm = shop->GetScene().FindService<GameManager>()) {
            gm->GetVisualData().Sync();
            gm->AnalyticsManager().LogRewardedAd(AnalyticsManager::RewardedSource::SHOP_GET_FREE_GEMS);
        }
        shop->SetGemsText(shop->_data->GetGemCount());
    });
}

void Shop::OnVipClick() {
    if (!_ui) return;
    if (_ui->HasSubscriptionPanel()) {
        _ui->ShowSubscriptionPanel("ball_effect_shop");
        return;
    }
    // There is no VIP offer to open in this version; say so rather than doing nothing.
    if (InteractionBlockerPopup* b = _ui->GetInteractionBlocker()) b->ShowStatic(2.0f, "messages_popup_label_vip_unavailable");
}

void Shop::Play(AudioSource* s) {
    if (s) s->Play();
}

void Shop::Update() {
    // Unscaled time, so reveal, pops and pumps run on while game time is slowed or stopped.
    float dt = GetTime().UnscaledDeltaTime();
    if (_reveal) StepReveal(dt);
    // A grid (and the VIP page) keeps its proportions and shrinks as a whole to fit short and
    // wide screens.
    for (auto& h : _fitted)
        if (RectTransform* grid = h.Get())
            if (RectTransform* page = grid->ParentRect()) {
                Vec2 room = page->Size(), need = grid->Size();
                // The tighter direction decides, with 16 units of height kept free and 1 as the
                // upper limit. A grid of 400 by 500 in a room of 300 by 516 gets min(1, 0.75, 1) =
                // 0.75. A grid without a size stays at 1.
                float s = need.x > 0 && need.y > 0 ? std::min({1.0f, room.x / need.x, (room.y - 16.0f) / need.y}) : 1.0f;
                // The floor of 0.1 keeps the scale above zero when the page is no higher than the
                // 16 units kept free.
                grid->GetTransform().SetLocalScale({std::max(s, 0.1f), std::max(s, 0.1f), 1.0f});
            }
    for (auto& [id, cell] : _viewControllers) {
        if (cell.pop <= 0.0f) continue;
        // Stopping at exactly 0 makes the last step write a scale of exactly 1 before the cell is
        // skipped again.
        cell.pop = std::max(0.0f, cell.pop - dt);
        // A parabola over the time left: 1 at 0.2 s, 1.12 at 0.1 s and 1 again at 0.
        float s = 1.0f + 0.6f * cell.pop * (1.0f - cell.pop / 0.2f) * 4.0f;
        if (Button* b = cell.root.Get()) b->GetTransform().SetLocalScale({s, s, 1.0f});
    }
    // The attention pump: a slow breathing of the button the player should press next.
    _pumpTime += dt;
    // Swings between 0.95 and 1.05, about once a second.
    float pump = 1.0f + 0.05f * std::sin(_pumpTime * 6.0f);
    // A button that does not pump is set back to 1, so it cannot stay stuck in the middle of a
    // breath.
    if (Button* b = _buyRandomButton.Get()) b->GetTransform().SetLocalScale(_buyPump ? Vec3{pump, pump, 1.0f} : Vec3{1, 1, 1});
    if (Button* b = _getForAdsButton.Get()) b->GetTransform().SetLocalScale(_adsPump ? Vec3{pump, pump, 1.0f} : Vec3{1, 1, 1});
}

bool Shop::InputBlocked() const { return Shown(_inputPrevention.Get()); }

// Reads the state from the border's colour, so the three border colours have to differ. A missing
// cell or border, or another colour, counts as locked.
Shop::CellLook Shop::CellShown(int id) const {
    BallsViewController* c = Cell(id);
    Image* border = c ? c->border.Get() : nullptr;
    if (!border) return CellLook::Locked;
    if (border->color == BorderSelected) return CellLook::Selected;
    if (border->color == BorderBought) return CellLook::Bought;
    return CellLook::Locked;
}

// The icon has to be on and the lock off; a cell without a lock passes the second test.
bool Shop::CellIconShown(int id) const {
    BallsViewController* c = Cell(id);
    return c && c->icon.Get() && c->icon->GetGameObject().ActiveSelf() && !(c->lockTop.Get() && c->lockTop->GetGameObject().ActiveSelf());
}

bool Shop::CellLit(int id) const {
    BallsViewController* c = Cell(id);
    return c && c->lockTop.Get() && c->lockTop->color == LightBack;
}

// Both are tested because a page change hides the panel but leaves the holder's own flag as it
// was.
bool Shop::BuyButtonShown() const { return Shown(_bottomPanelGems.Get()) && Shown(_buyRandomButtonHolder.Get()); }
bool Shop::BuyButtonUsable() const {
    Button* b = _buyRandomButton.Get();
    return BuyButtonShown() && b && b->interactable;
}
std::string Shop::PriceText() const {
    Label* l = _unlockRandomPrice.Get();
    return l ? l->text : std::string();
}
std::string Shop::GemsShown() const {
    Label* l = _gemsText.Get();
    return l ? l->text : std::string();
}
std::string Shop::TitleKey() const {
    LocalizedText* t = _title.Get();
    return t ? t->key : std::string();
}
bool Shop::KeysPanelShown() const { return Shown(_bottomPanelKeys.Get()); }
// Counts the keys by their own flags, so the number can be above zero while the panel is hidden;
// KeysPanelShown tells the two cases apart.
int Shop::KeysShown() const {
    int n = 0;
    for (const auto& k : _keys) n += Shown(k.Get()) ? 1 : 0;
    return n;
}

}  // namespace df
