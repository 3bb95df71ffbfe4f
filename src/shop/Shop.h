/*
 * Declares the shop screen, which is both a scene component and a UiScreen, together with the
 * state it carries between frames. Skin cells are kept in a map by id, and the run of lights that
 * leads to a won skin has a Reveal object of its own, whose presence alone marks that one is in
 * progress. Widgets are reached through handles. The VIP page is a separate component that calls
 * back into CloseAndPlay and CurrentPage.
 */
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TemplateRef.h"
#include "ui/ScreenManager.h"

namespace df {

// Forward declarations are enough here because these types appear only behind pointers, references
// and handles; a source file that uses their members includes their headers itself.
class AudioSource;
class Button;
class GameData;
class GameObject;
class GameUIManager;
class Image;
class Label;
class LocalizedText;
class ProgressBar;
class RectTransform;
class ScrollingContainer;
class ShopVipPageController;

namespace Data {
class BallData;
class BallEffectData;
}  // namespace Data

/// The ball shop: a VIP effects page, two pages of skins bought with gems at random, and a page
/// of the chest-room skins, side by side in a pager with a bottom panel per page.
class Shop : public Component, public UiScreen {
public:
    static constexpr int PageVip = 0;
    static constexpr int PageKeys = 3;
    static constexpr float RevealLastLight = 0.25f;
    // With 18 steps, steps 0 to 17 light random cells and step 18 lights the won one.
    static constexpr int RevealSteps = 18;

    enum class CellLook { Locked, Bought, Selected };
    enum class BottomPanel { None, Gems, Keys, Vip };

    /// One skin cell of a grid.
    class BallsViewController {
    public:
        int id = 0;
        bool isSelected = false;
        Handle<Button> root;
        Handle<Image> border;
        Handle<Image> lockTop;
        Handle<Image> icon;
        float pop = 0.0f;  // seconds left of the cell's pop after a select, unlock or click
    };

    TemplateRef ItemTemplate{"Panels/ShopItem"};
    Color BorderNotOwned = Color::Hex(0xd9c8b4);
    Color BorderBought = Color::Hex(0xffd98e);
    Color BorderSelected = Color::Hex(0x2ec4b6);
    Color NormalBack = Color::Hex(0xc9b79c);
    Color LightBack = Color::Hex(0xffc93c);

    void Init(GameUIManager& ui);
    void Show() override;
    void Hide() override;
    void BuyRandom();
    // The VIP page calls this when the player clicks a tile that is already both selected and
    // previewed.
    void CloseAndPlay();
    // Only raises a flag; the pager does not move during this call.
    void ForceBallsPageOnShow() { _forceBallsPageOnShow = true; }
    void OnCellClick(int id);
    void OnHomeClick();
    void OnGetForAdsClick();
    void OnVipClick();
    void Update() override;

    // What the screen shows, for the tests and tools.
    ScrollingContainer* Pager() const { return _pager.Get(); }
    ShopVipPageController* VipPage() const { return _vipPage.Get(); }
    // The VIP page compares this with PageVip to decide whether it is the page on show.
    int CurrentPage() const;
    CellLook CellShown(int id) const;
    bool CellIconShown(int id) const;
    bool CellLit(int id) const;
    // There is no separate flag to keep in step: a reveal is running exactly while _reveal holds
    // an object.
    bool IsRevealing() const { return _reveal != nullptr; }
    bool InputBlocked() const;
    /// The cells lit one after another by the last reveal, the won cell last (ids mod 9).
    const std::vector<int>& RevealLights() const { return _revealLights; }
    BottomPanel ShownBottomPanel() const { return _currentPanel; }
    bool BuyButtonShown() const;
    bool BuyButtonUsable() const;
    bool BuyAttention() const { return _buyPump; }
    bool FreeGemsAttention() const { return _adsPump; }
    std::string PriceText() const;
    std::string GemsShown() const;
    std::string TitleKey() const;
    bool KeysPanelShown() const;
    int KeysShown() const;

    static void Describe(FieldList<Shop>& f);

private:
    struct Reveal {
        int wonId = 0;
        std::vector<int> candidates;  // ids
        int step = 0;                 // 0..RevealSteps-1 the random lights, RevealSteps the won cell
        // A cell number, not a skin id: won id 13 gives cell 13 mod 9 = 4. It starts at -1, which
        // no such remainder of a non-negative id can equal.
        int litCell = -1;
        float wait = 0.0f;
    };

    void BuildCells();
    void FillCells();
    void ShowCell(BallsViewController& cell, const Data::BallData& ball, bool selected);
    BallsViewController* Cell(int id) const;
    void OnPageChanged(int page);
    void RefreshBottomPanelAndTitle();
    void RefreshGemsPanel(bool firstTime);
    void ShowKeysPanel();
    void OnRealGemsChanged(int gems);
    void OnShownGemsChanged(int gems);
    void SetGemsText(int gems);
    void StepReveal(float dt);
    void LightCell(int cell, bool lit);
    void FinishReveal();
    // Sets the time rather than adding to it, so a second pop within 0.2 seconds restarts the
    // first.
    void Pop(BallsViewController& cell) { cell.pop = 0.2f; }
    void Play(AudioSource* s);

    // Plain pointers that own nothing and are null until they are set.
    GameUIManager* _ui = nullptr;
    GameData* _data = nullptr;
    Handle<ScrollingContainer> _pager;
    Handle<ShopVipPageController> _vipPage;
    Handle<Label> _gemsText;
    Handle<LocalizedText> _title;
    // Three grids serve four pages, because page 0 holds the VIP tiles instead of skin cells.
    std::array<Handle<RectTransform>, 3> _grids;
    std::vector<Handle<RectTransform>> _fitted;
    Handle<Button> _homeButton;
    Handle<GameObject> _bottomPanelGems;
    Handle<GameObject> _bottomPanelKeys;
    Handle<GameObject> _bottomPanelVip;
    Handle<GameObject> _buyRandomButtonHolder;
    Handle<Button> _buyRandomButton;
    Handle<Button> _getForAdsButton;
    Handle<Label> _unlockRandomPrice;
    Handle<Label> _gemsForRewarded;
    std::vector<Handle<GameObject>> _keys;
    Handle<GameObject> _inputPrevention;
    Handle<AudioSource> _bleepSound;
    Handle<AudioSource> _unlockSound;
    Handle<AudioSource> _clickSound;
    // Keyed by skin id. A std::map keeps its elements in place, so a pointer to one cell stays
    // valid while others are added.
    std::map<int, BallsViewController> _viewControllers;
    std::unique_ptr<Reveal> _reveal;
    // Kept outside Reveal so that the sequence can still be read after the reveal object is gone.
    std::vector<int> _revealLights;
    BottomPanel _currentPanel = BottomPanel::None;
    bool _goToPlayAfterHide = false;
    bool _actionReceivedFromUser = false;
    bool _forceBallsPageOnShow = false;
    bool _followingGems = false;
    bool _buyPump = false;
    bool _adsPump = false;
    float _pumpTime = 0.0f;
};

}  // namespace df
